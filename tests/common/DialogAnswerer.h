#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace DialogAnswerer {

// Waits (from the event loop of the exec() that follows) for a modal dialog
// to become active, then runs `action` on it. Gives up after `timeoutMs`.
void whenModal(std::function<void(QWidget* dialog)> action, int timeoutMs = 5000);

// The same for a popup (a menu opened with exec()). An action that opens
// a further loop must do so queued: the wait runs from a timer that does
// not fire again inside its own callback.
void whenPopup(std::function<void(QWidget* popup)> action, int timeoutMs = 5000);

// Presses the button whose text (mnemonic '&' ignored) is `text` in the
// next modal dialog.
void pressButton(const QString& text, int timeoutMs = 5000);

// Clicks the visible button of `dialog` whose text (mnemonic '&' ignored)
// is `text`; false when there is none.
bool clickButton(QWidget* dialog, const QString& text);

// Answers every modal dialog that opens while it lives and records it (a
// message box by its text, any other dialog by its title): a message box
// by the button whose text is `button`, else its default or escape button;
// other dialogs are rejected.
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(const QString& button = QString(), QObject* parent = nullptr);
    QStringList texts() const { return m_texts; }

private:
    void poll();
    QString m_button;
    QStringList m_texts;
    QPointer<QWidget> m_last;
};

} // namespace DialogAnswerer
