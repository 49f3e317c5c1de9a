#include "ListItemDelegate.h"

#include <QAbstractItemView>
#include <QLineEdit>

ListItemDelegate::ListItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void ListItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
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
    if (view->isPersistentEditorOpen(index))
        view->closePersistentEditor(index);
    else if (QWidget* editor = view->indexWidget(index))
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_discarding = false;
}
