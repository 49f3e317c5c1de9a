/*
 * Holds the toolbar look shared by the pages: a style sheet for tool buttons, and one call that
 * gives a push button its lock-button size, colours and focus rule.
 */
#include "ToolbarLook.h"

#include <QPushButton>

QString toolButtonStyle()
{
    return QStringLiteral("QToolButton {background-color:transparent; border:none; border-radius:2px;}"
                          "QToolButton:hover {background-color:#333333;}");
}

void setUpLockButton(QPushButton* button)
{
    button->setFlat(true);
    button->setFixedSize(64, 32);
    button->setStyleSheet(QStringLiteral("QPushButton{background-color: #439cf3;border: 0px;border-radius:0px}"
                                         "QPushButton:pressed{background-color: gray;}"));
    // With NoFocus a click does not move keyboard focus onto the button.
    button->setFocusPolicy(Qt::NoFocus);
}
