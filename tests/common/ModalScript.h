#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace TestSupport {

// The active modal widget, but only once its own event loop has come round
// (seen when the loop last went idle); null otherwise. Between two dialogs
// of one slot (the first closed, its exec() not yet returned, the next not
// yet open) the parent is briefly the active modal widget while the slot
// is still running: an answer given to it then, such as Escape for "the
// dialog the script ends on", would close the parent under the slot and
// leave the next dialog unanswered for ever.
QWidget* settledModalWidget();

// Clicks the visible button of `dialog` whose text (mnemonic '&' ignored)
// is `text`; false when there is none.
bool clickButton(QWidget* dialog, const QString& text);

// Answers the modal dialogs that open while it lives, one step per dialog,
// in the order given. Unlike a one-shot answer it ends with its owner, so
// a step that was not needed cannot answer a later test's dialog, and each
// step names the dialog it is for. Steps see only settled dialogs (see
// settledModalWidget), so a parent dialog that is briefly active again
// between two of its children is not taken for the next one. A step returns
// false while the active modal widget is not the one it waits for. A step
// that opens a further modal dialog (clicks a button whose slot calls
// exec()) must do so queued, because the script runs from a timer that
// cannot fire again inside its own callback.
class ModalScript : public QObject
{
public:
    using Step = std::function<bool(QWidget* modal)>;
    using Action = std::function<void(QWidget* widget)>;

    explicit ModalScript(QObject* parent = nullptr);

    ModalScript& then(Step step);
    // The next dialog that inherits `className` (null: whatever opens
    // next): `action` runs on it. "QMenu" stands for onPopup().
    ModalScript& on(const char* className, Action action);
    // The next active popup (a menu run with exec()): `action` runs on it.
    // Popups are answered in their own order, beside the dialogs.
    ModalScript& onPopup(Action action);

    // A message box: its text is recorded, then its button `button` (by
    // text, '&' ignored) is pressed.
    ModalScript& pressButton(const QString& button);
    // A dialog of `className`: its visible button `button` is pressed.
    ModalScript& pressButton(const char* className, const QString& button);
    // A file dialog: moved to the folder `path`, then accepted there (a
    // folder dialog answers with its current folder).
    ModalScript& acceptFolderDialog(const QString& path);
    // An input dialog: `text` entered, then accepted.
    ModalScript& typeIntoPrompt(const QString& text);
    // Once the steps before it are done, every further dialog is answered
    // and recorded (a message box by its text, any other dialog by its
    // title): a message box by its button `button`, else its default or
    // escape button; other dialogs are rejected.
    ModalScript& answerEvery(const QString& button = QString());

    // No step or popup left to answer.
    bool finished() const { return m_steps.isEmpty() && m_popups.isEmpty(); }
    // Steps and popups answered so far.
    int handled() const { return m_handled; }
    QStringList texts() const { return m_texts; }

private:
    void poll();
    void pollPopups();
    void answer(QWidget* modal);

    QList<Step> m_steps;
    QList<Action> m_popups;
    QStringList m_texts;
    int m_handled = 0;
    bool m_answerEvery = false;
    QString m_everyButton;
    QPointer<QWidget> m_lastAnswered;
    QPointer<QWidget> m_lastPopup;
};

} // namespace TestSupport
