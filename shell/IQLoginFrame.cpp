/*
 * Password screen shown inside an IQFrame. Unlock stays disabled until the entry is long enough;
 * Unlock or Return then checks the trimmed entry with IQPasswordManager for the current user. A
 * match emits loginFinished, and a failure shows a warning box. A notice row, built in code rather
 * than in the form, sits under the password box and is visible only while it holds text. activate
 * and deactivate set or clear the focus, the default button and the entry.
 */
#include "IQLoginFrame.h"

#include "IQPasswordManager.h"
#include "UserName.h"
#include "ui_IQLoginFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>

namespace {
// Entries must be longer than this (untrimmed) before Unlock can be pressed.
constexpr int kShortestRejected = 5;
} // namespace

IQLoginFrame::IQLoginFrame(QWidget* parent)
    : IQFrame(parent, Qt::WindowFlags())
    , ui(new Ui_IQLoginFrame)
{
    ui->setupUi(this);
    initUi();
}

IQLoginFrame::~IQLoginFrame()
{
    delete ui;
}

void IQLoginFrame::initUi()
{
    ui->helloLabel->setText(tr("Hello %1").arg(currentUserName()));
    ui->passwordLabel->setText(tr("Please input your password."));
    ui->loginButn->setText(tr("Unlock"));
    // Starts disabled because no textChanged arrives until the user types.
    ui->loginButn->setEnabled(false);
    ui->passwordEdit->setEchoMode(QLineEdit::Password);
    connect(ui->passwordEdit, &QLineEdit::textChanged, this, &IQLoginFrame::onPasswordTextChanged);
    connect(ui->passwordEdit, &QLineEdit::returnPressed, this, &IQLoginFrame::onPasswordReturnPressed);

    // Below the password box, as wide as a line of reading text.
    noticeBox = new QWidget(this);
    noticeBox->setObjectName(QStringLiteral("noticeBox"));
    auto* row = new QHBoxLayout(noticeBox);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(noticeBox);
    const int iconSide = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSide, iconSide));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);
    noticeLabel = new QLabel(noticeBox);
    noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    noticeLabel->setTextFormat(Qt::PlainText);
    noticeLabel->setWordWrap(true);
    noticeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(noticeLabel, 1);
    // About 72 average characters of the frame's font plus the icon, so a long notice wraps
    // instead of widening the frame.
    noticeBox->setMaximumWidth(fontMetrics().averageCharWidth() * 72 + iconSide);
    noticeBox->hide();
    // Index 2 of the form's vertical layout puts the row after that layout's first two items.
    ui->verticalLayout_2->insertWidget(2, noticeBox, 0, Qt::AlignHCenter);
}

void IQLoginFrame::setNotice(const QString& text)
{
    noticeLabel->setText(text);
    // An empty text hides the whole row, icon included.
    noticeBox->setVisible(!text.isEmpty());
}

QString IQLoginFrame::notice() const
{
    return noticeLabel->text();
}

void IQLoginFrame::onPasswordTextChanged(const QString& text)
{
    // Counts untrimmed characters, so six spaces enable the button; on_loginButn_clicked trims and
    // checks again.
    const bool acceptable = text.size() > kShortestRejected;
    ui->loginButn->setEnabled(acceptable);
    ui->loginButn->setDefault(acceptable);
}

void IQLoginFrame::onPasswordReturnPressed()
{
    // Return on a too-short entry does nothing, matching the disabled button.
    if (ui->passwordEdit->text().size() > kShortestRejected)
        on_loginButn_clicked();
}

void IQLoginFrame::on_loginButn_clicked()
{
    const QString userName = currentUserName();
    const QString password = ui->passwordEdit->text().trimmed();
    // Example: "  abc  " has 7 characters and enables Unlock, but trims to 3, so this warning
    // shows.
    if (password.size() <= kShortestRejected) {
        warn(tr("At least 6 characters long."));
        ui->passwordEdit->setFocus();
        return;
    }
    if (IQPasswordManager::instance()->verify(userName, password)) {
        emit loginFinished(this);
        return;
    }
    // The entry stays, so that a typo can be corrected.
    warn(tr("The password is incorrect."));
    ui->passwordEdit->setFocus();
}

void IQLoginFrame::warn(const QString& text)
{
    QMessageBox::warning(this, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void IQLoginFrame::activate()
{
    ui->passwordEdit->setFocus();
    ui->loginButn->setDefault(true);
}

void IQLoginFrame::deactivate()
{
    // Clearing the entry also disables Unlock through onPasswordTextChanged.
    ui->passwordEdit->clear();
    ui->passwordEdit->clearFocus();
    ui->loginButn->setDefault(false);
}
