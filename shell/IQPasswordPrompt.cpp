/*
 * Asks again for the current user's password only at the High security level, through a modal
 * input dialog that hides the typed text; any other level passes at once.
 */
#include "IQPasswordPrompt.h"

#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "UserName.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

bool IQPasswordPrompt::confirm(QWidget* parent, const QString& label)
{
    if (IQSecurityManager::instance()->securityLevel() != HighLevel)
        return true;
    bool accepted = false;
    const QString answer = QInputDialog::getText(parent, tr("Password"), label.isEmpty() ? tr("Password") : label,
                                                 QLineEdit::Password, QString(), &accepted);
    if (!accepted)
        return false;
    // The answer is trimmed before checking, as on the login screen.
    if (IQPasswordManager::instance()->verify(currentUserName(), answer.trimmed()))
        return true;
    QMessageBox::warning(parent, QGuiApplication::applicationDisplayName(), tr("The password is incorrect."),
                         QMessageBox::Ok);
    return false;
}
