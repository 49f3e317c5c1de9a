#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>

class QAction;
class QDialog;
class QMenu;
class QWidget;

// The prompts and menus a page has open in their own event loops, so that
// a lock can close them unanswered: each loop then returns as if the user
// had cancelled, and its caller saves nothing. Dialogs without a parent
// (the page's questions and name prompts) are found nowhere else.
class OpenWindows
{
public:
    // Runs the dialog's exec() while it is on record; returns its result.
    int exec(QDialog* dialog);
    // Runs the menu at `pos` while it is on record; returns the chosen
    // action, or null.
    QAction* exec(QMenu* menu, const QPoint& pos);

    // Newest first, each as closeUnanswered does.
    void closeAll();

    // A menu closes, a message box answers as with Escape, any other
    // dialog is rejected.
    static void closeUnanswered(QWidget* window);

    bool isEmpty() const;

private:
    QList<QPointer<QWidget>> m_windows;
};
