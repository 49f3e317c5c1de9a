#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// Asks the logged-in user for the password again before a guarded step
// (the settings dialog, an export) when the security level is High.
class IQPasswordPrompt
{
    Q_DECLARE_TR_FUNCTIONS(IQPasswordPrompt)
public:
    // True at the Standard level without asking, or when the entered text,
    // trimmed, is the user's password. Cancelling returns false without a
    // message; a wrong password shows "The password is incorrect." first.
    // `label` is the prompt's label; empty gives "Password".
    static bool confirm(QWidget* parent, const QString& label = QString());
};
