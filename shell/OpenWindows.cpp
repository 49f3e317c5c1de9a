#include "OpenWindows.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>

#include <algorithm>
#include <utility>

namespace {

// Busy indicators of running work: closing them would not stop the work,
// and they offer nothing to act on.
bool isBusyIndicator(const QWidget* widget)
{
    return qobject_cast<const QProgressDialog*>(widget) || widget->inherits("QWaitingDialog");
}

} // namespace

int OpenWindows::exec(QDialog* dialog)
{
    m_windows.append(dialog);
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    if (guard)
        m_windows.removeAll(guard.data());
    m_windows.removeAll(nullptr);
    return result;
}

QAction* OpenWindows::exec(QMenu* menu, const QPoint& pos)
{
    m_windows.append(menu);
    QPointer<QMenu> guard(menu);
    QAction* chosen = menu->exec(pos);
    if (guard)
        m_windows.removeAll(guard.data());
    m_windows.removeAll(nullptr);
    return chosen;
}

void OpenWindows::closeAll()
{
    // A prompt opened from another's loop is newer; it goes first, so that
    // every loop ends from the inside out.
    const QList<QPointer<QWidget>> windows = m_windows;
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        if (windows.at(i))
            closeUnanswered(windows.at(i));
    }
}

void OpenWindows::closeUnanswered(QWidget* window)
{
    // A message box answers as with Escape: its No, Cancel or only button.
    if (qobject_cast<QMessageBox*>(window)) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
    }
    QPointer<QWidget> guard(window);
    if (!guard || !guard->isVisible())
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

void OpenWindows::closeWindowsOf(QWidget* window)
{
    if (!window)
        return;
    closePopups();
    discardEditors(window);
    closeDialogsOf(window);
}

void OpenWindows::closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        QPointer<QWidget> guard(popup);
        popup->close();
        // One that refuses to close is hidden, so that the walk ends.
        if (guard && QApplication::activePopupWidget() == guard)
            guard->hide();
        if (guard && QApplication::activePopupWidget() == guard)
            break;
    }
}

void OpenWindows::discardEditors(QWidget* root)
{
    if (!root)
        return;
    const QList<QAbstractItemView*> found = root->findChildren<QAbstractItemView*>();
    const QList<QPointer<QAbstractItemView>> views(found.cbegin(), found.cend());
    for (const QPointer<QAbstractItemView>& view : views) {
        // The view ignores widgets that are not its editors.
        if (!view || !view->itemDelegate())
            continue;
        const QList<QWidget*> children =
            view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        const QList<QPointer<QWidget>> editors(children.cbegin(), children.cend());
        for (const QPointer<QWidget>& editor : editors) {
            // A hidden one is an editor already let go, waiting for its
            // deletion: the view no longer knows it.
            if (view && editor && editor->isVisible())
                emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void OpenWindows::closeDialogsOf(QWidget* root)
{
    if (!root)
        return;
    // findChildren lists a parent before its children and older siblings
    // before newer ones; read backwards, then ordered by depth.
    const QList<QDialog*> found = root->findChildren<QDialog*>();
    QList<std::pair<int, QPointer<QDialog>>> dialogs;
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        QDialog* dialog = *it;
        if (!dialog->isVisible() || isBusyIndicator(dialog))
            continue;
        int depth = 0;
        for (QWidget* owner = dialog->parentWidget(); owner && owner != root; owner = owner->parentWidget())
            ++depth;
        dialogs.append({depth, dialog});
    }
    std::stable_sort(dialogs.begin(), dialogs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& entry : std::as_const(dialogs)) {
        if (entry.second && entry.second->isVisible())
            closeUnanswered(entry.second);
    }
}

bool OpenWindows::isEmpty() const
{
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            return false;
    }
    return true;
}
