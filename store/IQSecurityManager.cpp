/*
 * Reads and writes the security level and the lock-on-minimize option in the encrypted record
 * "com.vault.US", keyed by the deployment's user-settings key and tagged with the vendor and
 * machine fingerprint. One instance is made lazily and lives for the process.
 */
#include "IQSecurityManager.h"

#include "DeploymentSettings.h"
#include "IQPasswordManager.h"
#include "MachineFingerprint.h"
#include "PasswordChange.h"
#include "SecureMapFile.h"

namespace {
IQSecurityManager* g_securityManager = nullptr;
}

IQSecurityManager::IQSecurityManager(QObject* parent)
    : QObject(parent)
{
}

void IQSecurityManager::createInstance()
{
    if (!g_securityManager)
        g_securityManager = new IQSecurityManager;
}

IQSecurityManager* IQSecurityManager::instance()
{
    // Goes through createSecurityManagers, which makes the password manager too and then calls
    // createInstance.
    if (!g_securityManager)
        createSecurityManagers();
    return g_securityManager;
}

QString IQSecurityManager::recordPath()
{
    return appDataPath() + QStringLiteral("/com.vault.US");
}

bool IQSecurityManager::loadSecuritySettings()
{
    const SecureMap record = readSecureMap(recordPath(), DeploymentSettings::current().userSettingsKey);
    // An empty or unreadable record gives false, and the defaults stay in force (standard level,
    // lock on minimize 1).
    if (record.isEmpty())
        return false;
    // A record with another vendor tag or another machine's fingerprint counts as loaded: true,
    // with the current values kept.
    if (record.value(QStringLiteral("vendor")) != QLatin1String(IQPasswordManager::vendorTag())
        || record.value(QStringLiteral("fingerPrint")) != QString::fromStdString(machineFingerprint()))
        return true;
    m_securityLevel = record.value(QStringLiteral("securityLevel")).toInt();
    // toInt gives 0 for a missing or non-numeric value, so a record without this key turns the
    // lock off rather than keeping the default 1.
    m_lockOnMinimize = record.value(QStringLiteral("lockOnMinimize")).toInt();
    return true;
}

bool IQSecurityManager::saveSecuritySettings(int level, int lockOnMinimize)
{
    // A run that writes nothing keeps the settings it started with; with
    // nothing to change there is nothing to refuse.
    if (!PasswordChange::writesAllowed())
        return level == m_securityLevel && lockOnMinimize == m_lockOnMinimize;
    const SecureMap record{
        {QStringLiteral("vendor"), QLatin1String(IQPasswordManager::vendorTag())},
        {QStringLiteral("fingerPrint"), QString::fromStdString(machineFingerprint())},
        {QStringLiteral("securityLevel"), QString::number(level)},
        {QStringLiteral("lockOnMinimize"), QString::number(lockOnMinimize)},
    };
    const bool saved = writeSecureMap(record, recordPath(), DeploymentSettings::current().userSettingsKey);
    // Taken even when the write failed, so this run uses the new values while the disk keeps the
    // old record.
    m_securityLevel = level;
    m_lockOnMinimize = lockOnMinimize;
    return saved;
}
