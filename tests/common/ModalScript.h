#pragma once

#include <QObject>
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

// Answers the modal dialogs that open while it lives, one step per dialog,
// in the order given. Unlike a one-shot answer it ends with its owner, so
// a step that was not needed cannot answer a later test's dialog, and each
// step names the dialog it is for. Steps see only settled dialogs (see
// settledModalWidget), so a parent dialog that is briefly active again
// between two of its children is not taken for the next one. A step returns
// false while the active modal widget is not the one it waits for. A step that opens a further modal dialog
// (clicks a button whose slot calls exec()) must do so queued, because the
// script runs from a timer that cannot fire again inside its own callback.
class ModalScript : public QObject
{
public:
    using Step = std::function<bool(QWidget* modal)>;

    explicit ModalScript(QObject* parent = nullptr);

    ModalScript& then(Step step);
    // A message box: its text is recorded, then its button `button` (by
    // text, '&' ignored) is pressed.
    ModalScript& pressButton(const QString& button);

    bool finished() const { return m_steps.isEmpty(); }
    QStringList texts() const { return m_texts; }

private:
    void poll();

    QList<Step> m_steps;
    QStringList m_texts;
};

} // namespace TestSupport
