#pragma once

#include <QString>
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

} // namespace DialogAnswerer
