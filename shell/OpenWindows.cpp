#include "OpenWindows.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>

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

bool OpenWindows::isEmpty() const
{
    for (const QPointer<QWidget>& window : m_windows) {
        if (window)
            return false;
    }
    return true;
}
