#include "IQSettingsDialog.h"
#include "ui_IQSettingsDialog.h"

#include "IQSecurityFrame.h"
#include "IQSettingsFrame.h"
#include "PasswordChange.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QTabWidget>

IQSettingsDialog::IQSettingsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::IQSettingsDialog)
{
    ui->setupUi(this);
    buildTabs();
    setWindowTitle(tr("Settings..."));
}

IQSettingsDialog::~IQSettingsDialog()
{
    delete ui;
}

void IQSettingsDialog::buildTabs()
{
    ui->closeButn->setText(tr("Close"));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    ui->widgetLayout->addWidget(tabWidget);
    accountFrame = new IQSettingsFrame(this);
    tabWidget->addTab(accountFrame, tr("Account"));
    securityFrame = new IQSecurityFrame(this);
    tabWidget->addTab(securityFrame, tr("Security"));
    tabWidget->setCurrentWidget(accountFrame);
}

void IQSettingsDialog::on_closeButn_clicked()
{
    // The manager takes the values even when its record cannot be written;
    // say so rather than let the next start bring the old ones back. A run
    // that writes nothing keeps them as they were, and says why.
    if (!securityFrame->saveSettings())
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(),
                             PasswordChange::failedWriteText(tr("The security settings could not be saved. They "
                                                                "apply until the application is closed.")),
                             QMessageBox::Ok);
    done(1);
}
