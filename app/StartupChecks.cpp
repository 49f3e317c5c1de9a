#include "StartupChecks.h"

#include "DeploymentSettings.h"

#include <QCoreApplication>
#include <QMessageBox>

#include <cstdio>

bool checkDeploymentSettings()
{
    QString error;
    if (DeploymentSettings::loadFromConfiguredPath(&error))
        return true;
    fprintf(stderr, "%s\n", qPrintable(error));
    QMessageBox::critical(
        nullptr, QCoreApplication::applicationName(),
        QCoreApplication::translate("StartupChecks", "The deployment settings are not valid:\n%1").arg(error));
    return false;
}
