/*
 * Tests the password record and the security-settings record: the machine fingerprint they are
 * tied to, how passwords are set up, verified, loaded and upgraded, and what a write does when the
 * disk is full or refuses a sync. Before each test the application data is reset and a fixed
 * machine id is written to a file in a temporary folder that MachineIdSource is pointed at, so the
 * fingerprint stays the same until a test swaps the id. Tests plant legacy, foreign or malformed
 * records directly with writeSecureMap under the deployment's keys, and fresh IQPasswordManager
 * and IQSecurityManager objects stand in for a restart. The full-disk and failed-sync tests share
 * helpers that prepare the prior state, attempt the write, and check that the old record and its
 * folder are untouched.
 */
#include "FullDisk.h"
#include "SyncFailure.h"
#include "TestSupport.h"

#include "DeploymentSettings.h"
#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "MachineFingerprint.h"
#include "MachineIdSource.h"
#include "SecureMapFile.h"
#include "UserName.h"

#include <functional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fingerprintHash_data();
    void fingerprintHash();
    void fingerprintSource_data();
    void fingerprintSource();
    void userNameIsTheAccountName();

    void freshStartHasNoCredentialsAndDefaults();
    void setupThenVerify();
    void credentialsSurviveARestart();
    void legacyRecordIsRewrittenWithOnlyAHash();
    void recordsOfAnotherMachineDoNotLoad();
    void recordWithoutSecretCountsAsMissing();
    void unacceptableHashes_data();
    void unacceptableHashes();
    void unwritableFolderMakesSetupFail();
    void fullDiskKeepsTheRecord_data();
    void fullDiskKeepsTheRecord();
    void failedSyncKeepsTheRecord_data();
    void failedSyncKeepsTheRecord();
    void securitySettingsRoundTrip();
    void missingLockOptionTurnsLockOff();

private:
    void useMachineId(const QByteArray& id);
    // The key for reading and writing the password record; the security record uses
    // userSettingsKey instead.
    QString userKey() const { return DeploymentSettings::current().userDataKey; }
    // Holds the machine-id files for the whole run; tests rewrite them as they need.
    QTemporaryDir m_dir;
};

void TestCredentials::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestCredentials::init()
{
    resetAppData();
    // With a fixed id, machineFingerprint is the same throughout a test, so records written
    // earlier load. recordsOfAnotherMachineDoNotLoad calls this again with another id to change
    // the fingerprint.
    useMachineId("0123456789abcdef0123456789abcdef");
}

void TestCredentials::cleanupTestCase()
{
    // Clears the paths set by useMachineId, so none of them points into the temporary folder once
    // that folder is removed.
    MachineIdSource::setPaths({});
}

void TestCredentials::useMachineId(const QByteArray& id)
{
    const QString file = m_dir.filePath(QStringLiteral("machine-id"));
    // The trailing newline matches what a real id file holds; fingerprintSource shows that it is
    // trimmed.
    QVERIFY(writeFile(file, id + "\n"));
    MachineIdSource::setPaths({file});
}

void TestCredentials::fingerprintHash_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << QByteArray("abc");
    // Seven and eight bytes sit on either side of the length of a 64-bit word.
    QTest::newRow("seven") << QByteArray("1234567");
    QTest::newRow("eight") << QByteArray("12345678");
    QTest::newRow("machine id") << QByteArray("4c4c4544003510588056b4c04f4b3732");
    // The length is given explicitly, so every byte, including the high ones and the CR and LF, is
    // part of the input.
    QTest::newRow("high bytes") << QByteArray("\xff\xfe\x80 id\r\n", 8);
}

void TestCredentials::fingerprintHash()
{
    QFETCH(QByteArray, text);
    const std::string s = text.toStdString();
    // Our own copy of the hash equals the standard library's on this build.
    QCOMPARE(hashBytes64(s.data(), s.size(), 0xc70f6907u), uint64_t(std::hash<std::string>{}(s)));
    const std::string fp = fingerprintOf(s);
    // The fingerprint is the low 32 bits in decimal: at most 10 digits, because 2^32 - 1 is
    // 4294967295, and no leading zero unless the value is 0.
    QVERIFY(!fp.empty() && fp.size() <= 10);
    QVERIFY(fp == "0" || fp[0] != '0');
    QCOMPARE(QString::fromStdString(fp), QString::number(std::hash<std::string>{}(s)&0xffffffffu));
}

void TestCredentials::fingerprintSource_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("hashed");
    // The first file wins, with its spaces and newline trimmed, and the second is never used.
    QTest::newRow("first file, trimmed") << QByteArray("  abc \n") << QByteArray("zzz") << QByteArray("abc");
    // A first file holding only a newline trims to empty, so the second file is read.
    QTest::newRow("first empty, second used") << QByteArray("\n") << QByteArray("def\n") << QByteArray("def");
    // A null value means the file is not written at all; with neither file present, the
    // fingerprint is that of the empty string.
    QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray();
}

void TestCredentials::fingerprintSource()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, hashed);
    const QString a = m_dir.filePath(QStringLiteral("id-a"));
    const QString b = m_dir.filePath(QStringLiteral("id-b"));
    // Removed first because files from the previous row stay in m_dir.
    QFile::remove(a);
    QFile::remove(b);
    if (!first.isNull())
        writeFile(a, first);
    if (!second.isNull())
        writeFile(b, second);
    MachineIdSource::setPaths({a, b});
    // Standard output is captured to prove that finding the id prints nothing, even when no file
    // exists.
    StdoutCapture out;
    out.start();
    const std::string fp = machineFingerprint();
    // Called twice to check that the result does not change between calls.
    const std::string again = machineFingerprint();
    QCOMPARE(out.stop(), QByteArray()); // nothing printed
    QCOMPARE(fp, fingerprintOf(hashed.toStdString()));
    QCOMPARE(again, fp);
}

void TestCredentials::userNameIsTheAccountName()
{
    const struct passwd* entry = getpwuid(geteuid());
    QVERIFY(entry);
    // The expected name is the account name of the effective user id.
    QCOMPARE(currentUserName(), QString::fromLocal8Bit(entry->pw_name));
}

void TestCredentials::freshStartHasNoCredentialsAndDefaults()
{
    IQPasswordManager passwords;
    IQSecurityManager security;
    // With no record, loading fails and the defaults below apply: level 0 and lock on minimize 1.
    QVERIFY(!passwords.loadCredentials(QStringLiteral("jdoe")));
    QVERIFY(!passwords.isLoaded());
    QVERIFY(!security.loadSecuritySettings());
    QCOMPARE(security.securityLevel(), 0);
    QCOMPARE(security.lockOnMinimize(), 1);
    QVERIFY(!passwords.verify(QStringLiteral("jdoe"), QStringLiteral("secret1")));
    // The process-wide objects exist before anything asks for them.
    QVERIFY(IQPasswordManager::instance());
    QVERIFY(IQSecurityManager::instance());
}

void TestCredentials::setupThenVerify()
{
    IQPasswordManager passwords;
    QVERIFY(passwords.setupPassword(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
    // A successful set-up keeps the password in memory.
    QCOMPARE(passwords.password(), QStringLiteral("Secret-1"));
    QVERIFY(passwords.verify(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
    // Passwords and user names compare case-sensitively, and an empty password fails; none of
    // these failures clears the remembered password.
    QVERIFY(!passwords.verify(QStringLiteral("jdoe"), QStringLiteral("secret-1")));
    QVERIFY(!passwords.verify(QStringLiteral("JDoe"), QStringLiteral("Secret-1")));
    QVERIFY(!passwords.verify(QStringLiteral("jdoe"), QString()));
    QCOMPARE(passwords.password(), QStringLiteral("Secret-1"));

    const QString record = IQPasswordManager::recordPath();
    // The record is readable and writable only by its owner, and its folder is accessible only to
    // the owner.
    QCOMPARE(modeOf(record), 0600);
    QCOMPARE(modeOf(QFileInfo(record).path()), 0700);
    const SecureMap stored = readSecureMap(record, userKey());
    // Exactly these four keys are stored, with no plain password field.
    QCOMPARE(stored.keys(), QStringList({"fingerPrint", "passwordHash", "username", "vendor"}));
    QVERIFY(stored.value("passwordHash").startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")));
    QCOMPARE(stored.value("vendor"), QStringLiteral("TQC"));
    QCOMPARE(stored.value("fingerPrint"), QString::fromStdString(machineFingerprint()));
    // The raw file bytes must not contain the password itself.
    QVERIFY(!readFile(record).contains("Secret-1"));
}

void TestCredentials::credentialsSurviveARestart()
{
    {
        IQPasswordManager first;
        QVERIFY(first.setupPassword(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
    }
    IQPasswordManager later;
    // Loading compares the user name case-sensitively.
    QVERIFY(!later.loadCredentials(QStringLiteral("JDOE")));
    QVERIFY(later.loadCredentials(QStringLiteral("jdoe")));
    // After loading, no password is known until a verify succeeds; a failed verify leaves it
    // empty, and a successful one remembers it.
    QVERIFY(later.password().isEmpty());
    QVERIFY(!later.verify(QStringLiteral("jdoe"), QStringLiteral("Secret-2")));
    QVERIFY(later.password().isEmpty());
    QVERIFY(later.verify(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
    QCOMPARE(later.password(), QStringLiteral("Secret-1"));
}

void TestCredentials::legacyRecordIsRewrittenWithOnlyAHash()
{
    // The legacy form stores the password in clear under "password" instead of a hash.
    const SecureMap legacy{{QStringLiteral("vendor"), QStringLiteral("TQC")},
                           {QStringLiteral("fingerPrint"), QString::fromStdString(machineFingerprint())},
                           {QStringLiteral("username"), QStringLiteral("jdoe")},
                           {QStringLiteral("password"), QStringLiteral("old-secret")}};
    QVERIFY(writeSecureMap(legacy, IQPasswordManager::recordPath(), userKey()));

    IQPasswordManager passwords;
    // Loading the legacy record rewrites it: the old password still verifies, the clear field is
    // gone and an Argon2id hash replaces it.
    QVERIFY(passwords.loadCredentials(QStringLiteral("jdoe")));
    QVERIFY(passwords.password().isEmpty());
    QVERIFY(passwords.verify(QStringLiteral("jdoe"), QStringLiteral("old-secret")));
    const SecureMap now = readSecureMap(IQPasswordManager::recordPath(), userKey());
    QVERIFY(!now.contains(QStringLiteral("password")));
    QVERIFY(now.value(QStringLiteral("passwordHash")).startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(!readFile(IQPasswordManager::recordPath()).contains("old-secret"));
}

void TestCredentials::recordsOfAnotherMachineDoNotLoad()
{
    {
        IQPasswordManager passwords;
        IQSecurityManager security;
        QVERIFY(passwords.setupPassword(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
        // Level 1 and lock 0 differ from the defaults, so the check after the id change shows the
        // saved values were not used.
        QVERIFY(security.saveSecuritySettings(1, 0));
    }
    useMachineId("ffffffffffffffffffffffffffffffff");
    IQPasswordManager passwords;
    IQSecurityManager security;
    QVERIFY(!passwords.loadCredentials(QStringLiteral("jdoe")));
    QVERIFY(!passwords.verify(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
    // Unlike the password record, the security record still reports a successful load, but with
    // the defaults in place of the other machine's values.
    QVERIFY(security.loadSecuritySettings());
    QCOMPARE(security.securityLevel(), 0);
    QCOMPARE(security.lockOnMinimize(), 1);
}

void TestCredentials::recordWithoutSecretCountsAsMissing()
{
    // A record with neither passwordHash nor password counts as no credentials.
    const SecureMap record{{QStringLiteral("vendor"), QStringLiteral("TQC")},
                           {QStringLiteral("fingerPrint"), QString::fromStdString(machineFingerprint())},
                           {QStringLiteral("username"), QStringLiteral("jdoe")}};
    QVERIFY(writeSecureMap(record, IQPasswordManager::recordPath(), userKey()));
    IQPasswordManager passwords;
    QVERIFY(!passwords.loadCredentials(QStringLiteral("jdoe")));
    QVERIFY(!passwords.isLoaded());
}

void TestCredentials::unacceptableHashes_data()
{
    QTest::addColumn<QString>("hash");
    QTest::addColumn<bool>("acceptable");
    const QString tail = QStringLiteral("$c29tZXNhbHQ$RdescudvJCsgt3ub+b+dWRWJTmaaJObG");
    // The only two accepted rows are the Argon2id parameters that set-up writes and an Argon2i
    // form. Each rejected Argon2 row changes exactly one parameter from the first row: memory,
    // passes or lanes.
    QTest::newRow("interactive argon2id") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1") + tail << true;
    QTest::newRow("argon2i") << QStringLiteral("$argon2i$v=19$m=32768,t=4,p=1") + tail << true;
    QTest::newRow("bcrypt") << QStringLiteral("$2y$10$abcdefghijklmnopqrstuuLxGzEWO6o1Yj6sZ5") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("4 GiB of memory") << QStringLiteral("$argon2id$v=19$m=4194304,t=2,p=1") + tail << false;
    QTest::newRow("1000 passes") << QStringLiteral("$argon2id$v=19$m=65536,t=1000,p=1") + tail << false;
    QTest::newRow("four lanes") << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=4") + tail << false;
    QTest::newRow("plain text") << QStringLiteral("Secret-1") << false;
}

void TestCredentials::unacceptableHashes()
{
    QFETCH(QString, hash);
    QFETCH(bool, acceptable);
    // A rejected hash must also be refused in use: stored in an otherwise valid record, it lets no
    // password verify.
    QCOMPARE(IQPasswordManager::isAcceptableHash(hash), acceptable);
    if (acceptable)
        return;
    const SecureMap record{{QStringLiteral("vendor"), QStringLiteral("TQC")},
                           {QStringLiteral("fingerPrint"), QString::fromStdString(machineFingerprint())},
                           {QStringLiteral("username"), QStringLiteral("jdoe")},
                           {QStringLiteral("passwordHash"), hash.isEmpty() ? QStringLiteral("x") : hash}};
    QVERIFY(writeSecureMap(record, IQPasswordManager::recordPath(), userKey()));
    IQPasswordManager passwords;
    // Whether this load succeeds is not checked; in either case the verify below must fail and
    // leave no password remembered.
    passwords.loadCredentials(QStringLiteral("jdoe"));
    QVERIFY(!passwords.verify(QStringLiteral("jdoe"), QStringLiteral("Secret-1")));
    QVERIFY(passwords.password().isEmpty());
}

void TestCredentials::unwritableFolderMakesSetupFail()
{
    const QString folder = appDataPath();
    // Mode 0500 leaves the folder readable and searchable but not writable, so no new file can be
    // created in it.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
    bool setUp = true;
    bool loadedAfter = true;
    {
        ScopedUnprivilegedFiles asNobody;
        IQPasswordManager passwords;
        setUp = passwords.setupPassword(QStringLiteral("jdoe"), QStringLiteral("Secret-1"));
        loadedAfter = passwords.isLoaded();
    }
    // Write access is restored before the checks, so a failing QVERIFY cannot leave the folder
    // unwritable for later tests.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    QVERIFY(!setUp);
    QVERIFY(!loadedAfter);
    QVERIFY(!QFileInfo::exists(IQPasswordManager::recordPath()));
}

namespace {

// Two rows shared by the full-disk and failed-sync tests: a first password set-up, and replacing
// an existing security record.
void addRecordOperations()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("first set-up") << QStringLiteral("setup");
    QTest::newRow("security save") << QStringLiteral("security");
}

const QString kUser = QStringLiteral("jdoe");

// The state before `operation`; returns the record it would replace.
QString prepareRecord(const QString& operation, IQPasswordManager& passwords, IQSecurityManager& security)
{
    // For the security operation, a first record at StandardLevel with lock 1 is saved so that
    // there is one to replace; the set-up operation starts with no record. An empty return means
    // that first save failed.
    if (operation == QLatin1String("security")) {
        if (!security.saveSecuritySettings(StandardLevel, 1))
            return {};
        return IQSecurityManager::recordPath();
    }
    return IQPasswordManager::recordPath();
}

bool attemptRecordWrite(const QString& operation, IQPasswordManager& passwords, IQSecurityManager& security)
{
    if (operation == QLatin1String("setup"))
        return passwords.setupPassword(kUser, QStringLiteral("Secret-1"));
    // Both values change, to HighLevel and 0, so a record that was written can be told apart from
    // one that was kept.
    return security.saveSecuritySettings(HighLevel, 0);
}

// The failed write left `record` as it was, and nothing beside it; a
// restart reads the state before the write.
void verifyRecordKept(const QString& operation, const IQPasswordManager& passwords, const QString& record,
                      bool existed, const QByteArray& before)
{
    QCOMPARE(QFileInfo::exists(record), existed);
    QCOMPARE(readFile(record), before);
    // Hidden files are listed too, so nothing may remain beside the record, not even a dot-named
    // file.
    const QStringList left = QDir(appDataDir()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left == (existed ? QStringList{QFileInfo(record).fileName()} : QStringList()),
             qPrintable(left.join(QLatin1String(", "))));

    // Fresh objects read the files as a restart would.
    IQPasswordManager restartedPasswords;
    IQSecurityManager restartedSecurity;
    if (operation == QLatin1String("setup")) {
        // A failed set-up must not leave the manager marked as loaded.
        QVERIFY(!passwords.isLoaded());
        QVERIFY(!restartedPasswords.loadCredentials(kUser));
    } else {
        QVERIFY(restartedSecurity.loadSecuritySettings());
        QCOMPARE(restartedSecurity.securityLevel(), int(StandardLevel));
        QCOMPARE(restartedSecurity.lockOnMinimize(), 1);
    }
}

} // namespace

void TestCredentials::fullDiskKeepsTheRecord_data()
{
    addRecordOperations();
}

// A write on a full disk reports failure, and the record the operation
// would have replaced is still there, byte for byte (or still absent).
void TestCredentials::fullDiskKeepsTheRecord()
{
    QFETCH(QString, operation);
    ScopedFullDisk disk(appDataDir());
    qInfo("Full disk: %s", qPrintable(disk.how()));

    IQPasswordManager passwords;
    IQSecurityManager security;
    const QString record = prepareRecord(operation, passwords, security);
    QVERIFY(!record.isEmpty());
    const bool existed = QFileInfo::exists(record);
    const QByteArray before = readFile(record);
    // Only the security operation has a prior record.
    QCOMPARE(existed, operation != QLatin1String("setup"));
    // A non-empty prior record keeps the byte-for-byte comparison meaningful.
    QVERIFY(!existed || !before.isEmpty());

    // The disk is full only for the attempt; it is released before the checks, so the reads in
    // verifyRecordKept have room to work.
    QVERIFY(disk.fillUp());
    const bool saved = attemptRecordWrite(operation, passwords, security);
    disk.release();

    QVERIFY(!saved);
    verifyRecordKept(operation, passwords, record, existed, before);
}

void TestCredentials::failedSyncKeepsTheRecord_data()
{
    addRecordOperations();
}

// A record whose sync the disk refused was not written: the operation
// reports failure and the record it would have replaced is still there.
void TestCredentials::failedSyncKeepsTheRecord()
{
    QFETCH(QString, operation);
    IQPasswordManager passwords;
    IQSecurityManager security;
    const QString record = prepareRecord(operation, passwords, security);
    QVERIFY(!record.isEmpty());
    const bool existed = QFileInfo::exists(record);
    const QByteArray before = readFile(record);
    QCOMPARE(existed, operation != QLatin1String("setup"));

    bool saved = true;
    int refused = 0;
    {
        // Only syncs of file data are refused.
        ScopedSyncFailure failing(ScopedSyncFailure::bit(DiskSyncCall::FileData));
        SilentStdout quiet;
        saved = attemptRecordWrite(operation, passwords, security);
        // Read inside the scope, while the failure object still exists.
        refused = failing.refusedSyncs();
    }
    QVERIFY(!saved);
    // A count of exactly 1 shows the write reached a file-data sync, and that this refusal is what
    // made it fail, not an earlier error.
    QCOMPARE(refused, 1);
    verifyRecordKept(operation, passwords, record, existed, before);
}

void TestCredentials::securitySettingsRoundTrip()
{
    {
        IQSecurityManager security;
        QVERIFY(security.saveSecuritySettings(1, 0));
        QCOMPARE(security.securityLevel(), 1);
        QCOMPARE(security.lockOnMinimize(), 0);
    }
    // The security record has the same owner-only mode as the password record.
    QCOMPARE(modeOf(IQSecurityManager::recordPath()), 0600);
    const SecureMap stored =
        readSecureMap(IQSecurityManager::recordPath(), DeploymentSettings::current().userSettingsKey);
    // Values are stored as decimal strings.
    QCOMPARE(stored.value(QStringLiteral("securityLevel")), QStringLiteral("1"));
    QCOMPARE(stored.value(QStringLiteral("lockOnMinimize")), QStringLiteral("0"));
    IQSecurityManager later;
    QVERIFY(later.loadSecuritySettings());
    QCOMPARE(later.securityLevel(), 1);
    QCOMPARE(later.lockOnMinimize(), 0);
}

void TestCredentials::missingLockOptionTurnsLockOff()
{
    // The lockOnMinimize key is absent.
    const SecureMap record{{QStringLiteral("vendor"), QStringLiteral("TQC")},
                           {QStringLiteral("fingerPrint"), QString::fromStdString(machineFingerprint())},
                           {QStringLiteral("securityLevel"), QStringLiteral("1")}};
    QVERIFY(writeSecureMap(record, IQSecurityManager::recordPath(), DeploymentSettings::current().userSettingsKey));
    IQSecurityManager security;
    QVERIFY(security.loadSecuritySettings());
    QCOMPARE(security.securityLevel(), 1);
    // A missing lockOnMinimize key reads as 0, turning the lock off, whereas a missing record
    // defaults it to 1.
    QCOMPARE(security.lockOnMinimize(), 0);
}

TARVELO_TEST_MAIN(TestCredentials)
#include "tst_credentials.moc"
