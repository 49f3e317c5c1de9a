/*
 * Account page: its one button opens the password change dialog modally, and a message confirms
 * the reset when that dialog ends with result 1.
 */
#include "IQSettingsFrame.h"
#include "ui_IQSettingsFrame.h"

#include "IQChangePasswordDialog.h"

#include <QGuiApplication>
#include <QMessageBox>

IQSettingsFrame::IQSettingsFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::IQSettingsFrame)
{
    ui->setupUi(this);
    ui->changePasswordButn->setText(tr("Change Password..."));
    ui->passwordGroupBox->setTitle(tr("Password"));
}

IQSettingsFrame::~IQSettingsFrame()
{
    delete ui;
}

void IQSettingsFrame::on_changePasswordButn_clicked()
{
    IQChangePasswordDialog dialog(this);
    // Any other result, such as a cancel, shows nothing.
    if (dialog.exec() == 1)
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), tr("Your password has been reset."),
                             QMessageBox::Ok);
}
