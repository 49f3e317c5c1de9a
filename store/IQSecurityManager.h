#pragma once

#include <QObject>

enum IQSecurityLevel { StandardLevel = 0, HighLevel = 1 };

// Holds the security level and the lock option and their record
// "com.vault.US".
class IQSecurityManager : public QObject
{
    Q_OBJECT
public:
    explicit IQSecurityManager(QObject* parent = nullptr);

    static IQSecurityManager* instance();
    static void createInstance();

    bool loadSecuritySettings();
    // Writes the record and takes the values (even when the record could
    // not be written: false then). In a run that may not write
    // (PasswordChange::writesAllowed()) nothing is written or taken: false
    // unless the values are those in force.
    bool saveSecuritySettings(int level, int lockOnMinimize);

    int securityLevel() const { return m_securityLevel; }
    int lockOnMinimize() const { return m_lockOnMinimize; }

    static QString recordPath();

private:
    int m_securityLevel = StandardLevel;
    int m_lockOnMinimize = 1;
};

// The static initialiser behind both managers' instances.
void createSecurityManagers();
