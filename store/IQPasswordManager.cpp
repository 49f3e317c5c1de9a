#include "IQPasswordManager.h"

#include "DeploymentSettings.h"
#include "IQSecurityManager.h"
#include "MachineFingerprint.h"
#include "SecureMapFile.h"

#include <QRegularExpression>

#include <sodium.h>

namespace {

// Both managers exist before main() runs and live for the whole process.
IQPasswordManager* g_passwordManager = nullptr;

QString fingerprintText()
{
    return QString::fromStdString(machineFingerprint());
}

// Upper bounds for a stored hash: a tampered record must not make a login
// allocate gigabytes or spin for minutes.
constexpr qint64 kMaxMemoryKiB = 1024 * 1024; // 1 GiB
constexpr qint64 kMaxPasses = 10;

} // namespace

void createSecurityManagers()
{
    if (!g_passwordManager)
        g_passwordManager = new IQPasswordManager;
    IQSecurityManager::createInstance();
}

namespace {
struct SecurityManagersInit {
    SecurityManagersInit() { createSecurityManagers(); }
} g_securityManagersInit;
} // namespace

IQPasswordManager::IQPasswordManager(QObject* parent)
    : QObject(parent)
{
}

IQPasswordManager::~IQPasswordManager() = default;

IQPasswordManager* IQPasswordManager::instance()
{
    if (!g_passwordManager)
        createSecurityManagers();
    return g_passwordManager;
}

QString IQPasswordManager::recordPath()
{
    return appDataPath() + QStringLiteral("/com.vault.UD");
}

bool IQPasswordManager::isAcceptableHash(const QString& hash)
{
    static const QRegularExpression form(
        QStringLiteral("^\\$argon2id?\\$v=19\\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,3})\\$"
                       "[A-Za-z0-9+/]+\\$[A-Za-z0-9+/]+$"));
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QRegularExpressionMatch match = form.match(hash);
    if (!match.hasMatch())
        return false;
    const qint64 memory = match.captured(1).toLongLong();
    const qint64 passes = match.captured(2).toLongLong();
    const qint64 lanes = match.captured(3).toLongLong();
    return memory >= 8 && memory <= kMaxMemoryKiB && passes >= 1 && passes <= kMaxPasses && lanes == 1;
}

bool IQPasswordManager::loadCredentials(const QString& userName)
{
    const SecureMap record = readSecureMap(recordPath(), DeploymentSettings::current().userDataKey);
    const bool noSecret =
        record.value(QStringLiteral("passwordHash")).isEmpty() && !record.contains(QStringLiteral("password"));
    if (record.isEmpty() || noSecret) {
        // A record with neither a hash nor a password cannot be logged into.
        m_loaded = false;
        return false;
    }
    if (record.value(QStringLiteral("vendor")) != QLatin1String(vendorTag())
        || record.value(QStringLiteral("fingerPrint")) != fingerprintText()
        || record.value(QStringLiteral("username")) != userName)
        return m_loaded;

    m_userName = userName;
    if (record.contains(QStringLiteral("passwordHash"))) {
        m_passwordHash = record.value(QStringLiteral("passwordHash"));
    } else {
        // Earlier record form: the password itself. Store only its hash.
        if (!saveCredentials(userName, record.value(QStringLiteral("password"))) && m_passwordHash.isEmpty())
            return m_loaded;
    }
    m_loaded = true;
    return true;
}

bool IQPasswordManager::verify(const QString& userName, const QString& password)
{
    if (!m_loaded || userName != m_userName || password.isEmpty())
        return false;
    if (!isAcceptableHash(m_passwordHash))
        return false;
    QByteArray utf8 = password.toUtf8();
    const QByteArray hash = m_passwordHash.toLatin1();
    const bool match = crypto_pwhash_str_verify(hash.constData(), utf8.constData(), size_t(utf8.size())) == 0;
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (match)
        m_password = password;
    return match;
}

bool IQPasswordManager::saveCredentials(const QString& userName, const QString& password)
{
    QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES] = {};
    const int rc = crypto_pwhash_str(hash, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (rc != 0)
        return false;
    m_passwordHash = QString::fromLatin1(hash);
    const SecureMap record{
        {QStringLiteral("vendor"), QLatin1String(vendorTag())},
        {QStringLiteral("fingerPrint"), fingerprintText()},
        {QStringLiteral("username"), userName},
        {QStringLiteral("passwordHash"), m_passwordHash},
    };
    return writeSecureMap(record, recordPath(), DeploymentSettings::current().userDataKey);
}

bool IQPasswordManager::setupPassword(const QString& userName, const QString& password)
{
    const State before = state();
    m_userName = userName;
    m_password = password;
    m_loaded = true;
    if (saveCredentials(userName, password))
        return true;
    // Not saved: nothing was set up, the welcome frame asks again.
    restore(before);
    return false;
}

bool IQPasswordManager::changePassword(const QString& userName, const QString& password)
{
    const State before = state();
    m_userName = userName;
    m_password = password;
    if (saveCredentials(userName, password))
        return true;
    // The record still holds the old password: keep using it.
    restore(before);
    return false;
}

IQPasswordManager::State IQPasswordManager::state() const
{
    return State{m_password, m_userName, m_loaded, m_passwordHash};
}

void IQPasswordManager::restore(const State& state)
{
    m_password = state.password;
    m_userName = state.userName;
    m_loaded = state.loaded;
    m_passwordHash = state.passwordHash;
}
