#pragma once

#include <QString>

class QPushButton;

// The look the pages' toolbars share: flat icon buttons that light up under
// the mouse, and the blue lock button at the right end.
QString toolButtonStyle();
// The caller sets the text: each page translates it in its own context.
void setUpLockButton(QPushButton* button);
