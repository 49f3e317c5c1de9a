#include "IQPasswordManager.h"

#include "DeploymentSettings.h"
#include "DiskSync.h"
#include "IQSecurityManager.h"
#include "MachineFingerprint.h"
#include "PasswordChange.h"
#include "SecureMapFile.h"
#include "VaultLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>
#include <cstdio>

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

// "com.vault.UD.new-<16 hex digits>-<16 hex digits>": a side record, named
// by the digests of the rows' key before and after the move. Its temporary
// files (QSaveFile's "<name>.XXXXXX") do not match.
const char* const kSidePrefix = "com.vault.UD.new-";

QRegularExpression sideRecordPattern()
{
    return QRegularExpression(QStringLiteral("^com\\.vault\\.UD\\.new-([0-9a-f]{16})-([0-9a-f]{16})$"));
}

SecureMap credentialsRecord(const QString& userName, const QString& passwordHash)
{
    return SecureMap{
        {QStringLiteral("vendor"), QLatin1String(IQPasswordManager::vendorTag())},
        {QStringLiteral("fingerPrint"), fingerprintText()},
        {QStringLiteral("username"), userName},
        {QStringLiteral("passwordHash"), passwordHash},
    };
}

// A rename is durable only with its folder's entry. Not being able to sync
// it changes nothing for a caller: either name is settled at the next start.
bool renameDurably(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    if (!syncFolder(QFileInfo(to).absolutePath()))
        logError("The folder of the credentials could not be synced to the disk.");
    return true;
}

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

QString IQPasswordManager::hashPassword(const QString& password)
{
    QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES] = {};
    const int rc = crypto_pwhash_str(hash, utf8.constData(), size_t(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    return rc == 0 ? QString::fromLatin1(hash) : QString();
}

bool IQPasswordManager::saveCredentials(const QString& userName, const QString& password)
{
    const QString hash = hashPassword(password);
    if (hash.isEmpty())
        return false;
    m_passwordHash = hash;
    if (!PasswordChange::writesAllowed())
        return false;
    return writeSecureMap(credentialsRecord(userName, m_passwordHash), recordPath(),
                          DeploymentSettings::current().userDataKey);
}

QString IQPasswordManager::rowsCheck(const QString& passwordHash, const QByteArray& rowsKey)
{
    const QByteArray digest =
        QCryptographicHash::hash(passwordHash.toLatin1() + '\0' + rowsKey, QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(8).toHex());
}

QString IQPasswordManager::sideRecordName(const QString& fromCheck, const QString& toCheck)
{
    return QLatin1String(kSidePrefix) + fromCheck + QLatin1Char('-') + toCheck;
}

bool IQPasswordManager::stageChange(const QString& userName, const QString& password, const QString& passwordHash,
                                    const QByteArray& fromKey, const QByteArray& toKey, StagedChange& staged)
{
    staged = StagedChange{appDataPath() + QLatin1Char('/')
                              + sideRecordName(rowsCheck(passwordHash, fromKey), rowsCheck(passwordHash, toKey)),
                          userName, password, passwordHash};
    if (writeSecureMap(credentialsRecord(userName, passwordHash), staged.path,
                       DeploymentSettings::current().userDataKey))
        return true;
    discardStaged(staged);
    return false;
}

bool IQPasswordManager::completeChange(const StagedChange& staged)
{
    if (!renameDurably(staged.path, recordPath()))
        return false;
    m_userName = staged.userName;
    m_password = staged.password;
    m_passwordHash = staged.passwordHash;
    // Older side records (a change that could not finish earlier in this
    // run) describe rows that have moved on.
    for (const SideRecord& side : sideRecords())
        removeSideRecord(side.path);
    return true;
}

void IQPasswordManager::discardStaged(const StagedChange& staged)
{
    removeSideRecord(staged.path);
}

QList<IQPasswordManager::SideRecord> IQPasswordManager::sideRecords()
{
    const QDir folder(appDataPath());
    const QRegularExpression name = sideRecordPattern();
    QList<SideRecord> found;
    QList<QDateTime> written;
    // Whatever has a side record's name: a folder in its place, say, is one
    // that cannot be read now.
    for (const QFileInfo& entry :
         folder.entryInfoList({QLatin1String(kSidePrefix) + QLatin1Char('*')},
                              QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (!match.hasMatch() || entry.isSymLink())
            continue;
        bool readFailed = true;
        // Only a regular file is opened (a FIFO would block the start): a
        // folder or a FIFO in its place reads as failed.
        const SecureMap record =
            readSecureMap(entry.filePath(), DeploymentSettings::current().userDataKey, &readFailed);
        found.append(SideRecord{entry.filePath(), match.captured(1), match.captured(2),
                                record.value(QStringLiteral("passwordHash")), readFailed});
        written.append(entry.lastModified());
    }
    // Oldest first, so that a later one settles last.
    QList<int> order;
    for (int i = 0; i < found.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return written.at(a) < written.at(b); });
    QList<SideRecord> sorted;
    for (const int i : order)
        sorted << found.at(i);
    return sorted;
}

void IQPasswordManager::removePartialSideRecords()
{
    // QSaveFile writes "<name>.XXXXXX" and renames it to <name>.
    static const QRegularExpression partial(QStringLiteral("^com\\.vault\\.UD\\.new-[0-9a-f]{16}-[0-9a-f]{16}\\.[A-Za-z0-9]{6}$"));
    const QDir folder(appDataPath());
    for (const QString& name :
         folder.entryList({QLatin1String(kSidePrefix) + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (partial.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

bool IQPasswordManager::promoteSideRecord(const QString& path)
{
    return renameDurably(path, recordPath());
}

bool IQPasswordManager::removeSideRecord(const QString& path)
{
    if (!QFile::remove(path) && QFileInfo::exists(path))
        return false;
    syncFolder(QFileInfo(path).absolutePath());
    return true;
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
