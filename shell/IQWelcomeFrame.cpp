/*
 * First-run password setup. Done is enabled only while both fields are long enough. Pressing it
 * trims both fields, checks their length and equality, and stores the password for the current
 * user through IQPasswordManager. passwordSetupFinished is emitted only after a successful store;
 * each failure shows a warning and leaves the frame in place.
 */
#include "IQWelcomeFrame.h"

#include "IQPasswordManager.h"
#include "PasswordChange.h"
#include "TQEnv.h"
#include "UserName.h"
#include "ui_IQWelcomeFrame.h"

#include <QApplication>
#include <QMessageBox>

namespace {
constexpr int kShortestRejected = 5;
} // namespace

IQWelcomeFrame::IQWelcomeFrame(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , ui(new Ui_IQWelcomeFrame)
{
    ui->setupUi(this);
    initUi();
}

IQWelcomeFrame::~IQWelcomeFrame()
{
    delete ui;
}

void IQWelcomeFrame::initUi()
{
    // The translations add the product's name as %2. One arg() call, so
    // that a "%2" inside the user name stays as typed.
    const QString hello = tr("Hello %1");
    // Example: with a translation "Hello %1, welcome to %2", one arg call fills both places; a
    // second separate arg call would replace a "%2" that the first one copied in from the user
    // name.
    ui->welcomeLabel->setText(hello.contains(QLatin1String("%2")) ? hello.arg(currentUserName(), productDisplayName())
                                                                  : hello.arg(currentUserName()));
    ui->setupBox->setTitle(tr("Please set up your password"));
    ui->passwordLabel->setText(tr("Please input your password."));
    ui->secondPasswordLabel->setText(tr("Password confirm:"));
    ui->limitionLabel->setText(tr("* At least 6 characters long."));
    ui->doneButn->setText(tr("Done"));
    ui->passwordEdit->setEchoMode(QLineEdit::Password);
    ui->secondPasswordEdit->setEchoMode(QLineEdit::Password);
    ui->doneButn->setEnabled(false);
    connect(ui->passwordEdit, &QLineEdit::textChanged, this, &IQWelcomeFrame::updateDoneButton);
    connect(ui->secondPasswordEdit, &QLineEdit::textChanged, this, &IQWelcomeFrame::updateDoneButton);
}

void IQWelcomeFrame::updateDoneButton()
{
    // Untrimmed lengths, as on the login frame; the trimmed check in on_doneButn_clicked is the
    // one that decides.
    ui->doneButn->setEnabled(ui->passwordEdit->text().size() > kShortestRejected
                             && ui->secondPasswordEdit->text().size() > kShortestRejected);
}

void IQWelcomeFrame::on_doneButn_clicked()
{
    const QString first = ui->passwordEdit->text().trimmed();
    const QString second = ui->secondPasswordEdit->text().trimmed();
    if (first.size() <= kShortestRejected || second.size() <= kShortestRejected) {
        warn(tr("At least 6 characters long."));
        // Focus goes to the first field that is too short.
        if (first.size() <= kShortestRejected)
            ui->passwordEdit->setFocus();
        else
            ui->secondPasswordEdit->setFocus();
        return;
    }
    if (first != second) {
        // Neither field is cleared, so the user can correct either one.
        warn(tr("Passwords do not match."));
        return;
    }
    if (!IQPasswordManager::instance()->setupPassword(currentUserName(), first)) {
        // Nothing was stored: going on would lock the user out at the next
        // start, so stay here for another try.
        warn(PasswordChange::failedWriteText(
            tr("The password could not be saved. Check that the data folder is writable and try again.")));
        return;
    }
    emit passwordSetupFinished(this);
}

void IQWelcomeFrame::warn(const QString& text)
{
    QMessageBox::warning(this, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}
