/*
 * Item delegate that reports committed line-edit text through commitItemText and never writes it
 * to the model. Its helpers close editors while a flag makes setModelData return early, so the
 * closing itself cannot commit.
 */
#include "ListItemDelegate.h"

#include <QAbstractItemView>
#include <QLineEdit>

ListItemDelegate::ListItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void ListItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // Set only while discardEditor or discardEditors runs, so it covers a commit raised
    // synchronously as an editor closes.
    if (m_discarding)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        emit commitItemText(edit->text(), index);
}

void ListItemDelegate::discardEditor(QAbstractItemView* view, const QModelIndex& index)
{
    if (!view || !index.isValid())
        return;
    m_discarding = true;
    // A persistent editor is closed through the view; any other open editor through the
    // closeEditor signal, which the view handles.
    if (view->isPersistentEditorOpen(index))
        view->closePersistentEditor(index);
    else if (QWidget* editor = view->indexWidget(index))
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_discarding = false;
}

void ListItemDelegate::discardEditors(QAbstractItemView* view)
{
    if (!view)
        return;
    m_discarding = true;
    // The editors are the view's visible viewport children; the view ignores
    // a close for any widget that is not one of its editors.
    const QList<QWidget*> widgets = view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* widget : widgets) {
        if (widget->isVisible())
            emit closeEditor(widget, QAbstractItemDelegate::RevertModelCache);
    }
    m_discarding = false;
}
