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
//
// The static half is the one walk a lock makes over what a window has open
// (closeWindowsOf): the main window runs it over itself, a page over itself
// when it is left; the page's own record and editors come on top.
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

    // What `window` has open, closed as at a lock, inner loops first:
    // every popup, the item editors under it, then its dialogs.
    static void closeWindowsOf(QWidget* window);

    // Every open popup of the application, the newest first. A popup takes
    // all input, so one left open would stay over the locked window.
    static void closePopups();
    // The open item editors of the views under `root` (dialogs included),
    // dropped without committing.
    static void discardEditors(QWidget* root);
    // The shown dialogs under `root` (its own and those over them), deepest
    // first and, on one level, newest first, each as closeUnanswered does: a
    // dialog opened over another goes first, because hiding its parent would
    // end its loop without an answer. Busy indicators of running work stay:
    // closing them would not stop the work.
    static void closeDialogsOf(QWidget* root);

    bool isEmpty() const;

private:
    QList<QPointer<QWidget>> m_windows;
};
