#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace DialogAnswerer {

// Waits (from the event loop of the exec() that follows) for a modal dialog
// to become active, then runs `action` on it. Gives up after `timeoutMs`.
void whenModal(std::function<void(QWidget* dialog)> action, int timeoutMs = 5000);

// Presses the button whose text (mnemonic '&' ignored) is `text` in the
// next modal dialog.
void pressButton(const QString& text, int timeoutMs = 5000);

} // namespace DialogAnswerer
