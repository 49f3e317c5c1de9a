/*
 * Collects the old password and the new one twice, checks them in order (all filled, old one
 * verified for the current user, new ones at least six characters, new ones equal) and then hands
 * the change to PasswordChange with the catalogue and the password manager. Each refusal shows a
 * warning and leaves the dialog open for another try; only a completed change closes it with 1,
 * and Cancel closes it with 0.
 */
#include "IQChangePasswordDialog.h"
#include "ui_IQChangePasswordDialog.h"

#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "PasswordChange.h"
#include "UserName.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace {
// Counted in QString code units, after trimming.
constexpr int kMinimumPasswordLength = 6;
}

IQChangePasswordDialog::IQChangePasswordDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::IQChangePasswordDialog)
{
    ui->setupUi(this);
    setWindowTitle(QString());
    ui->oldPasswordLabel->setText(tr("Old password:"));
    ui->newPasswordLabel->setText(tr("New password:"));
    ui->confirmPasswordLabel->setText(tr("Confirm new password:"));
    ui->okButn->setText(tr("OK"));
    ui->cancelButn->setText(tr("Cancel"));
}

IQChangePasswordDialog::~IQChangePasswordDialog()
{
    delete ui;
}

void IQChangePasswordDialog::on_cancelButn_clicked()
{
    done(0);
}

void IQChangePasswordDialog::on_okButn_clicked()
{
    // Trimmed before every check, and the trimmed new password is what gets stored: "  secret1 "
    // becomes "secret1".
    const QString oldPassword = ui->oldPasswordEdit->text().trimmed();
    const QString newPassword = ui->newPasswordEdit->text().trimmed();
    const QString confirmPassword = ui->confirmPasswordEdit->text().trimmed();

    if (oldPassword.isEmpty() || newPassword.isEmpty() || confirmPassword.isEmpty()) {
        warn(tr("Please input your password."));
        return;
    }
    // Checked before length and match, so a wrong old password is reported even when the new ones
    // are too short.
    if (!IQPasswordManager::instance()->verify(currentUserName(), oldPassword)) {
        warn(tr("The password is incorrect."));
        return;
    }
    if (newPassword.size() < kMinimumPasswordLength || confirmPassword.size() < kMinimumPasswordLength) {
        warn(tr("Atleast 6 characters long."));
        return;
    }
    if (newPassword != confirmPassword) {
        warn(tr("Passwords do not match."));
        return;
    }
    // On a false result the warning has already been shown in changeTo, and the dialog stays open.
    if (changeTo(newPassword))
        done(1);
}

bool IQChangePasswordDialog::changeTo(const QString& newPassword)
{
    // Each result maps to at most one warning; only Changed returns true and so closes the dialog.
    switch (PasswordChange::change(*IQDatabaseMgr::instance(), *IQPasswordManager::instance(), currentUserName(),
                                   newPassword)) {
    case PasswordChange::Result::Changed:
        return true;
    case PasswordChange::Result::Refused:
        warn(PasswordChange::writeRefusal());
        return false;
    case PasswordChange::Result::Unchanged:
        warn(tr("The password could not be changed. Your old password is still in use."));
        return false;
    case PasswordChange::Result::RowsUnderNewPassword:
        // The rows stay under the new key, and the program goes on with it:
        // the next start puts the new credentials in place.
        warn(tr("The password could not be changed, and the library could not be returned to your old password. "
                "Nothing is lost: until the application closes, your old password still unlocks it, and from its "
                "next start your new password does. To finish the change now, try again with the same new "
                "password."));
        return false;
    }
    // Reached only for a result outside the four cases above.
    return false;
}

void IQChangePasswordDialog::warn(const QString& text)
{
    QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}
