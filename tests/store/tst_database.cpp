/*
 * Exercises the encrypted catalogue manager IQDatabaseMgr, its SQL driver and the PasswordChange
 * flow with Qt Test. The areas covered are the first set-up, the on-disk cipher format as read by
 * the external sqlcipher shell, and refusal of unreadable, short or damaged files. They also
 * include per-password row partitions, re-keying, batch rollback, removal of vault files and
 * sliced listings. Before each slot, init() resets the app data folder, makes sure "first
 * password" is in memory and starts a WarningRecorder. cleanup() requires that recorder to be
 * empty, so any recorded warning fails the slot. Fault cases inject SQL triggers, blocked
 * credential records, failing syncs or a full disk, then compare counts and file bytes with what
 * was there before.
 */
#include "BlockedRecord.h"
#include "CatalogueRows.h"
#include "FullDisk.h"
#include "SyncFailure.h"
#include "TestSupport.h"

#include "CatalogueDamage.h"

#include "DeploymentSettings.h"
#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "PasswordChange.h"
#include "SqlCipherDriver.h"
#include "UserName.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QUuid>

#include <dlfcn.h>
#include <memory>

using namespace TestSupport;

namespace {

// The exact set of tables a new catalogue must hold. It is sorted before comparison, so the order
// here does not matter. It is also matched one name at a time against the shell's .tables output.
const QStringList kTables = {QStringLiteral("encrypted_file_entity"), QStringLiteral("encrypted_album_entity"),
                             QStringLiteral("encrypted_album_file_entity")};

// WithoutBraces gives the bare hyphenated form, which is used both as an entry's fileId and as a
// vault file name stem.
QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Builds an entry that has not been saved yet. Its original and thumbnail paths lie in vault/TFO
// and vault/TFT and share one uuid, which comes from a separate createUuid call and so differs
// from fileId. Nothing is written to disk here; makeVaultFiles does that when a test needs real
// files.
IQEncryptedFilePtr makeFile(const QString& name, int type = StaticImage)
{
    auto file = std::make_shared<IQEncryptedFile>();
    const QString uuid = newUuid();
    file->fileId = newUuid();
    file->fileDisplayName = name;
    file->fileCreationDate = QDateTime::fromSecsSinceEpoch(1600000000);
    file->fileSize = 1234;
    file->fileType = type;
    file->fileFormat = QStringLiteral("png");
    file->filePath = appDataDir() + QStringLiteral("/vault/TFO/") + uuid + QStringLiteral(".TFO");
    file->fileThumbnail = appDataDir() + QStringLiteral("/vault/TFT/") + uuid + QStringLiteral(".TFT");
    return file;
}

// Sorted so that a comparison ignores listing order. Duplicates are kept, so a row listed twice
// still makes the comparison fail.
QStringList idsOf(const QList<IQEncryptedFilePtr>& files)
{
    QStringList ids;
    for (const auto& file : files)
        ids << file->fileId;
    ids.sort();
    return ids;
}

// Left unsorted, so comparing its result also checks the order in which albums are listed, as with
// First, Second, Third in albumLinksAndRemoval.
QStringList namesOf(const QList<IQEncryptedAlbumPtr>& albums)
{
    QStringList names;
    for (const auto& album : albums)
        names << album->albumName;
    return names;
}

// One value from the catalogue's own connection.
QVariant scalar(const QString& sql)
{
    // Runs on the default connection, the one the manager's open catalogue uses. A failed
    // statement and an empty result both give an invalid QVariant, so callers then see 0 from
    // toInt() or an empty string from toString().
    QSqlQuery query(QSqlDatabase::database());
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

bool execSql(const QString& sql)
{
    // Shares the manager's connection, so triggers and tables created through it act on the
    // manager's own later statements.
    QSqlQuery query(QSqlDatabase::database());
    return query.exec(sql);
}

// Passwords whose partition key starts with U+0000: a key cut at its first
// zero would make them all the empty string.
QStringList passwordsWithLeadingZero(int count)
{
    // Tries "zero-0", "zero-1" and so on, keeping each candidate whose key has a U+0000 first
    // character and at least one more character. The loop ends only once count candidates are
    // found.
    QStringList found;
    for (int i = 0; found.size() < count; ++i) {
        const QString candidate = QStringLiteral("zero-%1").arg(i);
        const QString key = IQDatabaseMgr::partitionKey(candidate);
        if (key.size() > 1 && key.at(0) == QChar(0))
            found << candidate;
    }
    return found;
}

// exitCode stays -1 and both texts stay empty when the shell is missing or does not start, so
// checks on its output then fail instead of passing.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Debian's sqlcipher shell; the commands (key included) go in on stdin so
// the password never shows in a process list.
CliResult runSqlcipher(const QString& database, const QString& commands)
{
    CliResult result;
    // Searched on PATH. An empty result leaves the default CliResult above.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (tool.isEmpty())
        return result;
    QProcess process;
    // The database path is the shell's only argument; everything else arrives on stdin.
    process.start(tool, {database});
    if (!process.waitForStarted())
        return result;
    process.write(commands.toUtf8());
    // Closing stdin ends the shell's input, so it exits after the last command instead of waiting
    // for more until the timeout.
    process.closeWriteChannel();
    // The wait is in milliseconds. Output is read only after the wait, so both streams hold
    // everything the shell printed.
    process.waitForFinished(30000);
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString keyCommand(const QString& password)
{
    QString quoted = password;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("PRAGMA key='%1';\n").arg(quoted);
}

} // namespace

// Qt Test runs every private slot as a test function. A slot named x_data supplies the rows that x
// reads with QFETCH, and the run repeats x once per row.
class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshFolderGetsTheCatalogue();
    void cipherSettingsAreSqlCipher3Defaults();
    void commandLineToolReadsTheCatalogue();
    void unopenableCatalogue_data();
    void unopenableCatalogue();
    void shortCatalogueFile_data();
    void shortCatalogueFile();
    void fullDiskAtFirstStart();

    void fieldsRoundTrip();
    void datesAreSignedSecondCounts_data();
    void datesAreSignedSecondCounts();
    void listsByKind();
    void partitionsAreIsolated();
    void changeKeyMovesEveryRow();
    void changeKeyFailureChangesNothing();
    void passwordChangeOutcomes_data();
    void passwordChangeOutcomes();
    void failedBatchRollsBack();
    void albumLinksAndRemoval();
    void favouritesAreExactlyRatingOne();
    void removeFilesDeletesOnlyVaultFiles();
    void failedRemoveKeepsTheFiles();
    void damagedCatalogueListsNothing_data();
    void damagedCatalogueListsNothing();
    void listingInSlices();

    void driverStatements();
    void noSystemSqliteInTheProcess();

private:
    bool usePassword(const QString& password);
    std::unique_ptr<IQDatabaseMgr> freshManager();
    void makeVaultFiles(const IQEncryptedFilePtr& file);

    // Recreated for each test in init() and drained in cleanup().
    std::unique_ptr<WarningRecorder> m_warnings;
};

void TestDatabase::initTestCase()
{
    // Stops the whole run at the start when the shell is absent, because several slots read the
    // catalogue through it.
    QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("sqlcipher")).isEmpty());
}

void TestDatabase::init()
{
    // Runs before the password check, so every slot starts from app data folders with no catalogue
    // and no vault files.
    resetAppData();
    // Set up anew only when a test left another password in use (each set-up
    // derives a hash); the catalogue reads only the password in memory.
    if (IQPasswordManager::instance()->password() != QLatin1String("first password"))
        QVERIFY(usePassword(QStringLiteral("first password")));
    // Created after the set-up above, so recording begins only once set-up has run.
    m_warnings = std::make_unique<WarningRecorder>();
}

void TestDatabase::cleanup()
{
    // Taken before the recorder is destroyed. QVERIFY2 prints every message, one per line, as the
    // failure text.
    const QStringList warnings = m_warnings->messages();
    m_warnings.reset();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

bool TestDatabase::usePassword(const QString& password)
{
    // Sets up credentials for the current system user. The password it leaves in memory decides
    // which partition key the manager's reads and writes use.
    return IQPasswordManager::instance()->setupPassword(currentUserName(), password);
}

std::unique_ptr<IQDatabaseMgr> TestDatabase::freshManager()
{
    // Constructing IQDatabaseMgr opens the catalogue and prints to stdout. The capture keeps that
    // output out of the test log. Slots that check the output construct the manager themselves
    // inside their own StdoutCapture.
    StdoutCapture quiet;
    quiet.start();
    auto manager = std::make_unique<IQDatabaseMgr>();
    quiet.stop();
    return manager;
}

void TestDatabase::makeVaultFiles(const IQEncryptedFilePtr& file)
{
    // Parent folders first, since writeFile is given the full path. The written contents let
    // removal tests see whether a file was deleted.
    QDir().mkpath(QFileInfo(file->filePath).path());
    QDir().mkpath(QFileInfo(file->fileThumbnail).path());
    QVERIFY(writeFile(file->filePath, "original"));
    QVERIFY(writeFile(file->fileThumbnail, "thumbnail"));
}

void TestDatabase::freshFolderGetsTheCatalogue()
{
    // Removes the app data folder itself, so the manager has to create the folder and the
    // catalogue from nothing.
    QDir(appDataDir()).removeRecursively();
    const QString path = IQDatabaseMgr::databasePath();
    QCOMPARE(path, appDataDir() + QStringLiteral("/vault_V1.database"));
    QByteArray afterFirstOpen;
    {
        auto manager = freshManager();
        QVERIFY(manager->isOpen());
        QVERIFY(manager->lastOpenError().isEmpty());
        // The catalogue takes the default connection; scalar() and execSql() depend on this to
        // reach the same database.
        QCOMPARE(QSqlDatabase::database().connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
        QCOMPARE(QSqlDatabase::database().driverName(), QStringLiteral("QtSQLiteCipher"));
        QStringList tables = QSqlDatabase::database().tables(QSql::Tables);
        tables.sort();
        QStringList expected = kTables;
        expected.sort();
        QCOMPARE(tables, expected);
        // The stored schema is part of the file format (SQLite keeps the
        // statement as given, with its first two words in capitals).
        QCOMPARE(scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'encrypted_album_file_entity'"))
                     .toString(),
                 QStringLiteral("CREATE TABLE encrypted_album_file_entity (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "albumId INTEGER,fileId VARCHAR(256))"));
        QCOMPARE(
            scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'encrypted_album_entity'")).toString(),
            QStringLiteral(
                "CREATE TABLE encrypted_album_entity (id INTEGER PRIMARY KEY AUTOINCREMENT, albumName "
                "VARCHAR(256),albumCreationDate INTEGER, albumPassword VARCHAR(256), albumKey VARCHAR(256))"));
        QCOMPARE(
            scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'encrypted_file_entity'")).toString(),
            QStringLiteral("CREATE TABLE encrypted_file_entity (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "fileDisplayName VARCHAR(256),fileCreationDate INTEGER, fileImportedDate INTEGER, "
                           "fileRating INTEGER, fileSize BIGINT, fileThumbnail VARCHAR(256),filePath "
                           "VARCHAR(1024), fileId VARCHAR(256), fileType INTEGER, fileFormat VARCHAR(8),fileKey "
                           "VARCHAR(256), fileState INTEGER DEFAULT 1, fileRotation INTEGER DEFAULT 0)"));
        // Gives the second start a row to find.
        QVERIFY(manager->insertFiles({makeFile(QStringLiteral("a.png"))}));
    }
    // Owner-only modes: 0700 for the folder and 0600 for the catalogue, checked after the manager
    // has gone out of scope.
    QCOMPARE(modeOf(appDataDir()), 0700);
    QCOMPARE(modeOf(path), 0600);
    afterFirstOpen = readFile(path);
    // At least one 1024-byte page was written. A file that does not start with the plain SQLite
    // header string is encrypted from its first byte.
    QVERIFY(afterFirstOpen.size() >= 1024);
    QVERIFY(!afterFirstOpen.startsWith("SQLite format 3"));

    // A second start finds everything and writes nothing.
    auto manager = freshManager();
    // The second start reuses the existing file. The byte comparison below would catch even a
    // header rewrite.
    QVERIFY(manager->isOpen());
    QCOMPARE(manager->allFiles().size(), 1);
    QCOMPARE(readFile(path), afterFirstOpen);
}

void TestDatabase::cipherSettingsAreSqlCipher3Defaults()
{
    auto manager = freshManager();
    QVERIFY(manager->insertFiles({makeFile(QStringLiteral("a.png"))}));
    QCOMPARE(scalar(QStringLiteral("PRAGMA cipher")).toString(), QStringLiteral("AES-256-CBC"));
    QCOMPARE(scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt(), 1024);
    QCOMPARE(scalar(QStringLiteral("PRAGMA kdf_iter")).toInt(), 64000);
    QCOMPARE(scalar(QStringLiteral("PRAGMA cipher_use_hmac")).toInt(), 1);
    QCOMPARE(scalar(QStringLiteral("PRAGMA fast_kdf_iter")).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("PRAGMA cipher_hmac_salt_mask")).toString(), QStringLiteral("3a"));
    QCOMPARE(scalar(QStringLiteral("PRAGMA cipher_hmac_pgno")).toString(), QStringLiteral("le"));
    manager.reset();

    // The file itself: whole 1024-byte pages, readable with the settings
    // spelled out and not with another iteration count.
    const QString path = IQDatabaseMgr::databasePath();
    // The file is made of whole pages, so its size is a multiple of 1024.
    QCOMPARE(QFileInfo(path).size() % 1024, 0);
    // The key comes from the deployment settings, the same value the manager uses to open the
    // file.
    const QString key = keyCommand(DeploymentSettings::current().databasePassword);
    const QString count = QStringLiteral("SELECT count(*) FROM encrypted_file_entity;\n");
    const CliResult pinned =
        runSqlcipher(path, key
                               + QStringLiteral("PRAGMA cipher_page_size=1024;\nPRAGMA kdf_iter=64000;\n"
                                                "PRAGMA cipher_use_hmac=ON;\n")
                               + count);
    QCOMPARE(pinned.out.trimmed(), QStringLiteral("1"));
    // Only the iteration count is changed, so a different key is derived. The shell prints no row
    // and reports the file as not a database.
    const CliResult otherKdf = runSqlcipher(path, key + QStringLiteral("PRAGMA kdf_iter=4000;\n") + count);
    QVERIFY(otherKdf.out.trimmed().isEmpty());
    QVERIFY2(otherKdf.err.contains(QStringLiteral("not a database")), qPrintable(otherKdf.err));
}

void TestDatabase::commandLineToolReadsTheCatalogue()
{
    {
        auto manager = freshManager();
        // Two files and one album give the shell known rows, in insertion order, to print.
        QVERIFY(manager->insertFiles({makeFile(QStringLiteral("first.png")), makeFile(QStringLiteral("second.jpg"))}));
        QVERIFY(manager->insertAlbum(QStringLiteral("Holidays")));
    }
    const QString path = IQDatabaseMgr::databasePath();
    // A snapshot taken after the manager has closed, compared once both shell runs are done.
    const QByteArray before = readFile(path);

    const CliResult ok =
        runSqlcipher(path, keyCommand(DeploymentSettings::current().databasePassword)
                               + QStringLiteral(".tables\n"
                                                "SELECT fileDisplayName FROM encrypted_file_entity ORDER BY id;\n"
                                                "SELECT albumName FROM encrypted_album_entity;\n"));
    QCOMPARE(ok.exitCode, 0);
    for (const QString& table : kTables)
        QVERIFY2(ok.out.contains(table), qPrintable(ok.out));
    // The three values must appear on consecutive lines: the file names in id order, then the
    // album name.
    QVERIFY2(ok.out.contains(QStringLiteral("first.png\nsecond.jpg\nHolidays")), qPrintable(ok.out));

    const CliResult wrong =
        runSqlcipher(path, keyCommand(QStringLiteral("###-not-the-password-###"))
                               + QStringLiteral(".tables\nSELECT count(*) FROM encrypted_file_entity;\n"));
    QVERIFY2(!wrong.out.contains(QStringLiteral("encrypted_")), qPrintable(wrong.out));
    QVERIFY2(wrong.err.contains(QStringLiteral("not a database")), qPrintable(wrong.err));
    // Neither the good key nor the wrong one changed a byte of the file.
    QCOMPARE(readFile(path), before);
}

void TestDatabase::unopenableCatalogue_data()
{
    // Each row's bytes are written as the catalogue file itself, except the empty row, which is
    // handled differently.
    QTest::addColumn<QByteArray>("content"); // empty: a catalogue under another password
    QTest::newRow("wrong database password") << QByteArray();
    QTest::newRow("random bytes") << randomBytes(8192, 7);
    QTest::newRow("short text file") << QByteArray("not a database\n");
    // The plain SQLite header string with its terminating zero, padded with zero bytes to 4096
    // bytes in all.
    QTest::newRow("plain sqlite header") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0');
}

void TestDatabase::unopenableCatalogue()
{
    QFETCH(QByteArray, content);
    const QString path = IQDatabaseMgr::databasePath();
    // Kept so that the line after the last call can restore it before any check. A failing QVERIFY
    // then cannot leave later slots running under the other database password.
    const DeploymentSettings::Values original = DeploymentSettings::current();
    DeploymentSettings::Values other = original;
    other.databasePassword = QStringLiteral("%%%-another-secret-%%");
    // A real catalogue is written under the deployment's own password, then the setting is
    // switched, so the next open uses the wrong key on a valid file.
    if (content.isEmpty()) {
        auto manager = freshManager();
        QVERIFY(manager->insertFiles({makeFile(QStringLiteral("kept.png"))}));
        manager.reset();
        QVERIFY(DeploymentSettings::setCurrent(other));
    } else {
        QVERIFY(QDir().mkpath(appDataDir()));
        QVERIFY(writeFile(path, content));
    }
    const QByteArray before = readFile(path);

    StdoutCapture log;
    log.start();
    // Constructed directly rather than through freshManager, because the captured output is
    // checked below.
    auto manager = std::make_unique<IQDatabaseMgr>();
    const bool opened = manager->isOpen();
    // Every call is made on the unopened manager and its result stored; the checks come only after
    // the settings are restored.
    const bool inserted = manager->insertFiles({makeFile(QStringLiteral("refused.png"))});
    const bool albumInserted = manager->insertAlbum(QStringLiteral("Refused"));
    const auto files = manager->allFiles();
    const auto album = manager->albumByName(QStringLiteral("Refused"));
    const int rating = manager->fileRatingOf(makeFile(QStringLiteral("x.png")));
    const QString error = manager->lastOpenError();
    manager.reset();
    const QByteArray output = log.stop();
    QVERIFY(DeploymentSettings::setCurrent(original));

    QVERIFY(!opened);
    QVERIFY(!inserted);
    QVERIFY(!albumInserted);
    QVERIFY(files.isEmpty());
    QVERIFY(!album);
    QCOMPARE(rating, 0);
    QVERIFY2(error.contains(QStringLiteral("not a database")), qPrintable(error));
    QVERIFY2(output.contains("not a database"), output.constData());
    // Neither database password appears in the logged output.
    QVERIFY(!output.contains(original.databasePassword.toUtf8()));
    QVERIFY(!output.contains(other.databasePassword.toUtf8()));
    // The refused open and the refused writes left the file's bytes exactly as they were.
    QCOMPARE(readFile(path), before);

    if (content.isEmpty()) { // the right password still reads it
        auto again = freshManager();
        // Reading with the restored password confirms the file was kept whole.
        QCOMPARE(again->allFiles().size(), 1);
    }
}

void TestDatabase::shortCatalogueFile_data()
{
    // The catalogue's bytes, used only when present is true.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    // "" none, "folders" the vault's folders without a file, "files" one of
    // its files in each.
    QTest::addColumn<QByteArray>("vault");
    // Whether the start must succeed. inserted must match it as well.
    QTest::addColumn<bool>("opens");
    // An interrupted first start can leave an empty file: set up afresh.
    QTest::newRow("empty") << QByteArray() << true << QByteArray() << true;
    QTest::newRow("missing") << QByteArray() << false << QByteArray() << true;
    QTest::newRow("empty beside empty vault folders") << QByteArray() << true << QByteArray("folders") << true;
    // Beside vault files, a catalogue was lost: not a first start.
    QTest::newRow("empty beside vault files") << QByteArray() << true << QByteArray("files") << false;
    QTest::newRow("missing beside vault files") << QByteArray() << false << QByteArray("files") << false;
    // Single bytes and a 1023-byte file are all shorter than one 1024-byte page.
    QTest::newRow("one byte") << QByteArray("x") << true << QByteArray() << false;
    QTest::newRow("one zero byte") << QByteArray(1, '\0') << true << QByteArray() << false;
    QTest::newRow("one byte short of a page") << randomBytes(1023, 3) << true << QByteArray() << false;
}

// A file shorter than one page cannot hold a catalogue: it is damaged, not
// new, and is refused and left as it is. No catalogue at all is new only
// while the vault holds no files.
void TestDatabase::shortCatalogueFile()
{
    // Rows with present false never create the catalogue file, so the missing-file case is tested
    // as well.
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(QByteArray, vault);
    QFETCH(bool, opens);
    const QString path = IQDatabaseMgr::databasePath();
    QVERIFY(QDir().mkpath(appDataDir()));
    if (present)
        QVERIFY(writeFile(path, content));
    // One uuid names both a TFO and a TFT file, the same pairing makeFile uses.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QStringList vaultFiles{appDataDir() + QStringLiteral("/vault/TFO/") + uuid + QStringLiteral(".TFO"),
                                 appDataDir() + QStringLiteral("/vault/TFT/") + uuid + QStringLiteral(".TFT")};
    // With "folders" only the vault folders are made; with "files" each also gets a file.
    for (const QString& file : vaultFiles) {
        if (!vault.isEmpty())
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        if (vault == "files")
            QVERIFY(writeFile(file, "an item of the lost catalogue"));
    }

    StdoutCapture log;
    log.start();
    // Constructed inside the capture, so the logged output can be checked for the path.
    auto manager = std::make_unique<IQDatabaseMgr>();
    const bool opened = manager->isOpen();
    const bool inserted = manager->insertFiles({makeFile(QStringLiteral("a.png"))});
    const QString error = manager->lastOpenError();
    manager.reset();
    const QByteArray output = log.stop();

    // An open start must also accept a write. A refused start must accept neither.
    QCOMPARE(opened, opens);
    QCOMPARE(inserted, opens);
    if (opens) {
        QVERIFY(error.isEmpty());
        // A new manager finding the one row shows the set-up and the write reached the file.
        auto again = freshManager();
        QCOMPARE(again->allFiles().size(), 1);
        return;
    }
    // A refusal must name the catalogue's path and call it damaged.
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("damaged")), qPrintable(error));
    QVERIFY2(output.contains(QFile::encodeName(path)), output.constData());
    // A refused start creates no file where none was, and keeps the bytes of one that was present.
    QCOMPARE(QFileInfo::exists(path), present);
    if (present)
        QCOMPARE(readFile(path), content);
    // No other file beginning with the catalogue's name, such as a journal or a renamed copy, was
    // left beside it.
    QCOMPARE(QDir(appDataDir()).entryList({QStringLiteral("vault_V1.database*")}, QDir::Files),
             present ? QStringList{QStringLiteral("vault_V1.database")} : QStringList());
    // The vault files that outlived the lost catalogue keep their content.
    for (const QString& file : vaultFiles) {
        if (vault == "files")
            QCOMPARE(readFile(file), QByteArray("an item of the lost catalogue"));
    }
}

// No table can be created on a full disk: the catalogue does not count as
// open, says why, and a later start with room sets it up.
void TestDatabase::fullDiskAtFirstStart()
{
    // Results are stored here and checked only after the full-disk scope has ended, so the disk is
    // released whatever the outcome.
    const QString path = IQDatabaseMgr::databasePath();
    bool opened = true;
    bool inserted = true;
    QString error;
    {
        ScopedFullDisk disk(appDataDir());
        // Reports in the log how the full disk was produced.
        qInfo("Full disk: %s", qPrintable(disk.how()));
        QVERIFY(disk.fillUp());
        StdoutCapture log;
        log.start();
        auto manager = std::make_unique<IQDatabaseMgr>();
        opened = manager->isOpen();
        inserted = manager->insertFiles({makeFile(QStringLiteral("a.png"))});
        error = manager->lastOpenError();
        manager.reset();
        log.stop();
        // Released before the checks below, so the later start has room.
        disk.release();
        // What the failed start left is set up once there is room again.
        QVERIFY(!QFileInfo::exists(path) || QFileInfo(path).size() == 0);
        // Started in the same scope and while the disk is released; its open state and its tables
        // show the set-up completed.
        auto later = freshManager();
        QVERIFY2(later->isOpen(), qPrintable(later->lastOpenError()));
        QStringList tables = QSqlDatabase::database().tables(QSql::Tables);
        tables.sort();
        QStringList expected = kTables;
        expected.sort();
        QCOMPARE(tables, expected);
        QVERIFY(later->insertFiles({makeFile(QStringLiteral("b.png"))}));
        QCOMPARE(later->allFiles().size(), 1);
    }
    QVERIFY(!opened);
    QVERIFY(!inserted);
    QVERIFY2(error.contains(path), qPrintable(error));
}

void TestDatabase::fieldsRoundTrip()
{
    auto manager = freshManager();
    // Non-ASCII letters check that the display name survives the round trip unchanged.
    auto file = makeFile(QStringLiteral("Über große Datei.webp"), AnimatedImage);
    file->fileCreationDate = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
    file->fileImportedDate = QDateTime(QDate(2000, 1, 1), QTime(0, 0)); // replaced by the insert time
    // Five billion is beyond the 32-bit integer range, so it survives only if the size is stored
    // and read as 64 bits.
    file->fileSize = 5'000'000'000LL;
    file->fileRating = 0;
    file->fileRotation = 270;
    file->fileFormat = QStringLiteral("webp");
    // before and after bracket the insert, since the stored import time is the insert's own clock
    // reading.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QVERIFY(manager->insertFiles({file}));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    auto read = manager->allFiles();
    QCOMPARE(read.size(), 1);
    IQEncryptedFilePtr got = read.first();
    QCOMPARE(got->fileId, file->fileId);
    QCOMPARE(got->fileDisplayName, file->fileDisplayName);
    QCOMPARE(got->fileCreationDate, file->fileCreationDate);
    QVERIFY(got->fileImportedDate.toSecsSinceEpoch() >= before && got->fileImportedDate.toSecsSinceEpoch() <= after);
    QCOMPARE(got->fileThumbnail, file->fileThumbnail);
    QCOMPARE(got->filePath, file->filePath);
    QCOMPARE(got->fileSize, file->fileSize);
    QCOMPARE(got->fileType, int(AnimatedImage));
    QCOMPARE(got->fileRating, 0);
    QCOMPARE(got->fileRotation, 270);
    QCOMPARE(got->fileFormat, QStringLiteral("webp"));
    // decryptedPath has no column, so a read leaves it empty.
    QVERIFY(got->decryptedPath.isEmpty());
    // Two reads of the same row give objects with different id() values, so callers never share
    // one entry object.
    QVERIFY(got->id() != manager->allFiles().first()->id()); // a new object per read
    // The insert does not set fileState, so the column's default of 1 is stored.
    QCOMPARE(scalar(QStringLiteral("SELECT fileState FROM encrypted_file_entity")).toInt(), 1);

    // Both updates are given the original object, not the copy read back.
    QVERIFY(manager->renameFile(file, QStringLiteral("renamed.webp")));
    QVERIFY(manager->setRotation({file}, 90));
    got = manager->allFiles().first();
    QCOMPARE(got->fileDisplayName, QStringLiteral("renamed.webp"));
    QCOMPARE(got->fileRotation, 90);

    QVERIFY(manager->insertAlbum(QStringLiteral("Trip")));
    const auto album = manager->albumByName(QStringLiteral("Trip"));
    QVERIFY(album);
    QVERIFY(album->id > 0);
    QVERIFY(album->albumPassword.isEmpty());
    // The album's creation date is the insert time, allowed to be up to 5 seconds away from now.
    QVERIFY(qAbs(album->albumCreationDate.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()) < 5);
    QVERIFY(manager->renameAlbum(QStringLiteral("Trip"), QStringLiteral("Journey")));
    QVERIFY(!manager->albumByName(QStringLiteral("Trip")));
    // Renaming keeps the album's id, so its links to files stay valid.
    QCOMPARE(manager->albumByName(QStringLiteral("Journey"))->id, album->id);
}

void TestDatabase::datesAreSignedSecondCounts_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::newRow("epoch") << qint64(0);
    // One year of 86400-second days before the epoch, a negative count of -31536000.
    QTest::newRow("before 1970") << qint64(-86400 * 365);
    // 2^31, one past the largest signed 32-bit value.
    QTest::newRow("2038") << qint64(2147483648LL);
    // 2^32 + 5, past the unsigned 32-bit range.
    QTest::newRow("after 2106") << qint64(4294967296LL + 5);
}

void TestDatabase::datesAreSignedSecondCounts()
{
    QFETCH(qint64, seconds);
    auto manager = freshManager();
    auto file = makeFile(QStringLiteral("a.png"));
    file->fileCreationDate = QDateTime::fromSecsSinceEpoch(seconds);
    QVERIFY(manager->insertFiles({file}));
    // Compared as a second count rather than as a QDateTime, so only the stored instant matters.
    QCOMPARE(manager->allFiles().first()->fileCreationDate.toSecsSinceEpoch(), seconds);
}

void TestDatabase::listsByKind()
{
    auto manager = freshManager();
    auto still = makeFile(QStringLiteral("s.png"), StaticImage);
    auto animated = makeFile(QStringLiteral("a.gif"), AnimatedImage);
    auto video = makeFile(QStringLiteral("v.mp4"), Video);
    auto pdf = makeFile(QStringLiteral("p.pdf"), Pdf);
    QVERIFY(manager->insertFiles({still, animated, video, pdf}));
    QCOMPARE(idsOf(manager->allFiles()), idsOf({still, animated, video, pdf}));
    // Photos include both still and animated images. Videos and PDFs each have their own list.
    QCOMPARE(idsOf(manager->photoFiles()), idsOf({still, animated}));
    QCOMPARE(idsOf(manager->videoFiles()), idsOf({video}));
    QCOMPARE(idsOf(manager->pdfFiles()), idsOf({pdf}));
    // Empty batches commit nothing and succeed.
    QVERIFY(manager->insertFiles({}));
    // Empty album removal succeeds too.
    QVERIFY(manager->removeAlbums({}));
}

void TestDatabase::partitionsAreIsolated()
{
    // Both keys begin with U+0000 yet differ. A key cut at the zero would make them equal, so the
    // two passwords would share rows.
    const QStringList zeroes = passwordsWithLeadingZero(2);
    const QString first = zeroes.at(0);
    const QString second = zeroes.at(1);
    QVERIFY(IQDatabaseMgr::partitionKey(first) != IQDatabaseMgr::partitionKey(second));

    auto manager = freshManager();
    // The manager was opened under "first password". Switching afterwards works because each call
    // uses the password in memory at that moment.
    QVERIFY(usePassword(first));
    auto mine = makeFile(QStringLiteral("mine.png"));
    QVERIFY(manager->insertFiles({mine}));
    QVERIFY(manager->insertAlbum(QStringLiteral("Trip")));
    const int myAlbum = manager->albumByName(QStringLiteral("Trip"))->id;
    QVERIFY(manager->insertFilesToAlbum({mine}, myAlbum));
    QVERIFY(manager->setRating({mine}, 1));
    // The whole key is stored, zero and replacement characters included.
    QCOMPARE(scalar(QStringLiteral("SELECT hex(fileKey) FROM encrypted_file_entity")).toString(),
             QString::fromLatin1(IQDatabaseMgr::partitionKey(first).toUtf8().toHex().toUpper()));

    QVERIFY(usePassword(second));
    // Under the second key none of the first key's rows, favourites, albums or links can be seen.
    QVERIFY(manager->allFiles().isEmpty());
    QVERIFY(manager->favouriteFiles().isEmpty());
    QVERIFY(manager->albums().isEmpty());
    QVERIFY(manager->albumFiles(myAlbum).isEmpty());
    // A file outside the current partition reads as rating 0.
    QCOMPARE(manager->fileRatingOf(mine), 0);
    auto theirs = makeFile(QStringLiteral("theirs.png"));
    QVERIFY(manager->insertFiles({theirs}));
    QVERIFY(manager->insertAlbum(QStringLiteral("Trip"))); // the same name under another key
    const auto theirAlbum = manager->albumByName(QStringLiteral("Trip"));
    QVERIFY(theirAlbum && theirAlbum->id != myAlbum);
    QCOMPARE(idsOf(manager->allFiles()), idsOf({theirs}));
    // Renaming by name stays inside the key.
    QVERIFY(manager->renameAlbum(QStringLiteral("Trip"), QStringLiteral("Theirs")));

    QVERIFY(usePassword(first)); // the first password again: its rows are back
    QCOMPARE(idsOf(manager->allFiles()), idsOf({mine}));
    QCOMPARE(idsOf(manager->favouriteFiles()), idsOf({mine}));
    QCOMPARE(manager->fileRatingOf(mine), 1);
    QCOMPARE(namesOf(manager->albums()), QStringList{QStringLiteral("Trip")});
    QCOMPARE(manager->albumByName(QStringLiteral("Trip"))->id, myAlbum);
}

void TestDatabase::changeKeyMovesEveryRow()
{
    const QString oldPassword = QStringLiteral("first password");
    const QString newPassword = QStringLiteral("second password");
    auto manager = freshManager();
    auto a = makeFile(QStringLiteral("a.png"));
    auto b = makeFile(QStringLiteral("b.png"));
    QVERIFY(manager->insertFiles({a, b}));
    QVERIFY(manager->insertAlbum(QStringLiteral("One")));
    QVERIFY(manager->insertAlbum(QStringLiteral("Two")));
    const int one = manager->albumByName(QStringLiteral("One"))->id;
    QVERIFY(manager->insertFilesToAlbum({a}, one));
    const QStringList filesBefore = idsOf(manager->allFiles());
    const QStringList albumsBefore = namesOf(manager->albums());

    // Moves rows from the old key to the new one without touching the password in memory, hence
    // the explicit switch after it.
    QVERIFY(manager->changeKey(oldPassword, newPassword));
    QVERIFY(usePassword(newPassword));
    QCOMPARE(idsOf(manager->allFiles()), filesBefore);
    QCOMPARE(namesOf(manager->albums()), albumsBefore);
    // The album keeps its id and its link to a after re-keying.
    QCOMPARE(idsOf(manager->albumFiles(one)), idsOf({a}));

    QVERIFY(usePassword(oldPassword));
    // The old password now sees nothing: every row moved rather than being copied.
    QVERIFY(manager->allFiles().isEmpty());
    QVERIFY(manager->albums().isEmpty());
}

void TestDatabase::changeKeyFailureChangesNothing()
{
    const QString oldPassword = QStringLiteral("first password");
    const QString newPassword = QStringLiteral("second password");
    auto manager = freshManager();
    QVERIFY(manager->insertFiles({makeFile(QStringLiteral("a.png")), makeFile(QStringLiteral("b.png"))}));
    QVERIFY(manager->insertAlbum(QStringLiteral("One")));
    const QStringList filesBefore = idsOf(manager->allFiles());
    // The second re-keying statement fails after the first has run.
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_rekey BEFORE UPDATE OF albumKey ON encrypted_album_entity "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));

    StdoutCapture log;
    log.start();
    // The file rows move first, then the album update aborts. The false result must come with the
    // whole change undone.
    const bool changed = manager->changeKey(oldPassword, newPassword);
    const QByteArray output = log.stop();
    QVERIFY(!changed);
    QVERIFY2(output.contains("injected failure"), output.constData());

    // The password in memory is still the old one, and it sees every file and the album again, so
    // the file rows already moved were rolled back.
    QCOMPARE(idsOf(manager->allFiles()), filesBefore);
    QCOMPARE(namesOf(manager->albums()), QStringList{QStringLiteral("One")});
    QVERIFY(usePassword(newPassword));
    QVERIFY(manager->allFiles().isEmpty());
    QVERIFY(manager->albums().isEmpty());
    // Nothing was left half-done in an open transaction.
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_rekey")));
    // The trigger is gone and the old password set up again. A second change succeeding on the
    // same connection shows no transaction was left open.
    QVERIFY(usePassword(oldPassword));
    QVERIFY(manager->changeKey(oldPassword, newPassword));
    // The password in memory is still the old one, so after the successful move it sees no rows.
    QVERIFY(manager->allFiles().isEmpty());
}

void TestDatabase::passwordChangeOutcomes_data()
{
    // A token naming the injected fault, empty for none. outcome is the expected
    // PasswordChange::Result as an int.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("outcome");
    QTest::newRow("changed") << QString() << int(PasswordChange::Result::Changed);
    QTest::newRow("re-keying fails") << "re-keying" << int(PasswordChange::Result::Unchanged);
    QTest::newRow("credentials not written") << "credentials" << int(PasswordChange::Result::Unchanged);
    QTest::newRow("credentials not synced") << "sync" << int(PasswordChange::Result::Unchanged);
    // Only this fault leaves the rows under the new password. Every other failure must end with
    // things as they were.
    QTest::newRow("rows not moved back") << "move back" << int(PasswordChange::Result::RowsUnderNewPassword);
}

// The catalogue and the credentials change together, or the password in use
// still opens everything.
void TestDatabase::passwordChangeOutcomes()
{
    // The fault is applied only around the change call and removed before the checks, so the
    // checks see the state the change left.
    QFETCH(QString, fault);
    QFETCH(int, outcome);
    const QString oldPassword = QStringLiteral("first password");
    const QString newPassword = QStringLiteral("second password");
    IQPasswordManager* passwords = IQPasswordManager::instance();
    // init() leaves the record out when the password in use is already right.
    QVERIFY(usePassword(oldPassword));
    auto manager = freshManager();
    auto a = makeFile(QStringLiteral("a.png"));
    QVERIFY(manager->insertFiles({a, makeFile(QStringLiteral("b.png"))}));
    QVERIFY(manager->insertAlbum(QStringLiteral("One")));
    const int one = manager->albumByName(QStringLiteral("One"))->id;
    QVERIFY(manager->insertFilesToAlbum({a}, one));
    const QStringList filesBefore = idsOf(manager->allFiles());
    // The credential record's bytes before the change, compared afterwards whenever the change did
    // not complete.
    const QByteArray recordBefore = readFile(IQPasswordManager::recordPath());
    QVERIFY(!recordBefore.isEmpty());

    if (fault == QLatin1String("re-keying")) {
        // The album rows refuse to move after the file rows have.
        QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_rekey BEFORE UPDATE OF albumKey ON "
                                       "encrypted_album_entity BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
    } else if (fault == QLatin1String("move back")) {
        // The first re-keying of the album row passes; the one back does not.
        QVERIFY(execSql(QStringLiteral("CREATE TABLE rekeyings(n INTEGER)")));
        // Each album key update adds a row to rekeyings. The refusing trigger fires only once that
        // table is non-empty. With the single album row here, the move to the new key passes and
        // the move back aborts.
        QVERIFY(execSql(QStringLiteral("CREATE TRIGGER count_rekeying AFTER UPDATE OF albumKey ON "
                                       "encrypted_album_entity BEGIN INSERT INTO rekeyings VALUES(1); END")));
        QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_rekey BEFORE UPDATE OF albumKey ON "
                                       "encrypted_album_entity WHEN (SELECT count(*) FROM rekeyings) > 0 "
                                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
    }
    PasswordChange::Result result;
    QByteArray output;
    {
        std::unique_ptr<BlockedRecord> blocked;
        // A blocked record stops the new credentials being written. With move back, the failure to
        // roll the rows back is what leaves them under the new key.
        if (fault == QLatin1String("credentials") || fault == QLatin1String("move back"))
            blocked = std::make_unique<BlockedRecord>(IQPasswordManager::recordPath());
        std::unique_ptr<ScopedSyncFailure> unsynced;
        if (fault == QLatin1String("sync"))
            unsynced = std::make_unique<ScopedSyncFailure>(ScopedSyncFailure::bit(DiskSyncCall::FileData));
        StdoutCapture log;
        log.start();
        result = PasswordChange::change(*manager, *passwords, currentUserName(), newPassword);
        output = log.stop();
    }
    // Only the refusing trigger is dropped. The counting table and its trigger stay, but they no
    // longer block anything.
    if (fault == QLatin1String("re-keying") || fault == QLatin1String("move back"))
        QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_rekey")));

    QCOMPARE(int(result), outcome);
    const bool changed = result == PasswordChange::Result::Changed;
    // The password in memory changes only on full success.
    QCOMPARE(passwords->password(), changed ? newPassword : oldPassword);
    QCOMPARE(rowsUnder(changed || fault == QLatin1String("move back") ? newPassword : oldPassword), 3);
    // The message about rows not moved back appears exactly in the move back case.
    QCOMPARE(output.contains("could not be moved back"), fault == QLatin1String("move back"));
    if (!changed)
        QCOMPARE(readFile(IQPasswordManager::recordPath()), recordBefore);
    // The new credentials stay beside the old only while the rows are
    // under the new key and the old credentials in place.
    QCOMPARE(IQPasswordManager::sideRecords().size(), fault == QLatin1String("move back") ? 1 : 0);
    // What a new start would find on disk, once it settled the change.
    const PasswordChange::Settled settled = silently([] { return PasswordChange::settle(); });
    const bool newOpens = changed || fault == QLatin1String("move back");
    QCOMPARE(int(settled), int(fault == QLatin1String("move back") ? PasswordChange::Settled::NewPassword
                                                                   : PasswordChange::Settled::Nothing));
    // A separate manager loading from disk shows what a new start would accept, apart from the
    // instance in memory.
    IQPasswordManager fresh;
    QVERIFY(fresh.loadCredentials(currentUserName()));
    QCOMPARE(fresh.verify(currentUserName(), oldPassword), !newOpens);
    QCOMPARE(fresh.verify(currentUserName(), newPassword), newOpens);

    // Only the partial outcome is retried. Since the rows already sit under the new key, the retry
    // moves nothing and completes the change.
    if (result == PasswordChange::Result::RowsUnderNewPassword) {
        // The same change again finds nothing left to move and completes it.
        result = PasswordChange::change(*manager, *passwords, currentUserName(), newPassword);
        QCOMPARE(int(result), int(PasswordChange::Result::Changed));
        QCOMPARE(passwords->password(), newPassword);
        QVERIFY(IQPasswordManager::sideRecords().isEmpty());
    }
    // Whichever password is in use now lists every row and link.
    QCOMPARE(idsOf(manager->allFiles()), filesBefore);
    QCOMPARE(namesOf(manager->albums()), QStringList{QStringLiteral("One")});
    QCOMPARE(idsOf(manager->albumFiles(one)), idsOf({a}));
}

void TestDatabase::failedBatchRollsBack()
{
    auto manager = freshManager();
    auto kept = makeFile(QStringLiteral("kept.png"));
    QVERIFY(manager->insertFiles({kept}));
    // bad.png is the second of three rows, so good.png is already inserted in the same batch when
    // the abort comes; late.png is never reached.
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_bad BEFORE INSERT ON encrypted_file_entity "
                                   "WHEN NEW.fileDisplayName = 'bad.png' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // A rating of 7 aborts the update, so the setRating call below must fail.
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_rating BEFORE UPDATE OF fileRating ON encrypted_file_entity "
                                   "WHEN NEW.fileRating = 7 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    StdoutCapture quiet;
    quiet.start();
    const bool inserted =
        manager->insertFiles({makeFile(QStringLiteral("good.png")), makeFile(QStringLiteral("bad.png")),
                              makeFile(QStringLiteral("late.png"))});
    const bool rated = manager->setRating({kept}, 7);
    quiet.stop();
    QVERIFY(!inserted);
    QVERIFY(!rated);
    // Only the row from before the batch remains, so good.png was rolled back with the rest of the
    // batch.
    QCOMPARE(idsOf(manager->allFiles()), idsOf({kept}));
    // The refused update left the rating unchanged.
    QCOMPARE(manager->fileRatingOf(kept), 0);
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(manager->insertFiles({makeFile(QStringLiteral("after.png"))}));
    QCOMPARE(manager->allFiles().size(), 2);
}

void TestDatabase::albumLinksAndRemoval()
{
    auto manager = freshManager();
    auto a = makeFile(QStringLiteral("a.png"));
    auto b = makeFile(QStringLiteral("b.png"));
    auto c = makeFile(QStringLiteral("c.png"));
    QVERIFY(manager->insertFiles({a, b, c}));
    QVERIFY(manager->insertAlbum(QStringLiteral("First")));
    QVERIFY(manager->insertAlbum(QStringLiteral("Second")));
    QVERIFY(manager->insertAlbum(QStringLiteral("Third")));
    QCOMPARE(namesOf(manager->albums()),
             (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
    const int first = manager->albumByName(QStringLiteral("First"))->id;
    const int second = manager->albumByName(QStringLiteral("Second"))->id;
    const int third = manager->albumByName(QStringLiteral("Third"))->id;

    QVERIFY(manager->insertFilesToAlbum({a, b}, first));
    // Linking a file already in the album succeeds without adding a row.
    QVERIFY(manager->insertFilesToAlbum({a}, first)); // already there: no second link
    QVERIFY(manager->insertFilesToAlbum({a, c}, second));
    QVERIFY(manager->insertFilesToAlbum({b}, third));
    // Two links in First, two in Second and one in Third make five; the repeated link to a added
    // none.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM encrypted_album_file_entity")).toInt(), 5);
    const auto inFirst = manager->albumFiles(first);
    QCOMPARE(idsOf(inFirst), idsOf({a, b}));
    for (const auto& file : inFirst) // the file's columns, not the link's
        QVERIFY(file->fileDisplayName == QLatin1String("a.png") || file->fileDisplayName == QLatin1String("b.png"));

    // Unlinks b from First only; its link in Third stays.
    QVERIFY(manager->removeFilesFromAlbum({b}, first));
    QCOMPARE(idsOf(manager->albumFiles(first)), idsOf({a}));
    QCOMPARE(idsOf(manager->albumFiles(third)), idsOf({b}));

    // Removing the albums also removes their links: a and b from First, a and c from Second. Only
    // b in Third remains, one row.
    QVERIFY(manager->removeAlbums({first, second}));
    QCOMPARE(namesOf(manager->albums()), QStringList{QStringLiteral("Third")});
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM encrypted_album_file_entity")).toInt(), 1);
    QVERIFY(manager->albumFiles(first).isEmpty());
    QCOMPARE(manager->allFiles().size(), 3); // the files stay in the vault
}

void TestDatabase::favouritesAreExactlyRatingOne()
{
    auto manager = freshManager();
    auto none = makeFile(QStringLiteral("none.png"));
    auto liked = makeFile(QStringLiteral("liked.png"));
    auto other = makeFile(QStringLiteral("other.png"));
    QVERIFY(manager->insertFiles({none, liked, other}));
    QVERIFY(manager->setRating({liked}, 1));
    QVERIFY(manager->setRating({other}, 2));
    // A rating of 2 is not a favourite, and the rating is still read back as 2.
    QCOMPARE(idsOf(manager->favouriteFiles()), idsOf({liked}));
    QCOMPARE(manager->fileRatingOf(other), 2);
    QVERIFY(manager->setRating({liked, none}, 1));
    QCOMPARE(idsOf(manager->favouriteFiles()), idsOf({liked, none}));
    // Setting 0 drops liked from the favourites, leaving none.
    QVERIFY(manager->setRating({liked}, 0));
    QCOMPARE(idsOf(manager->favouriteFiles()), idsOf({none}));
    // The read ran in a transaction that was closed again.
    QVERIFY(QSqlDatabase::database().transaction());
    QVERIFY(QSqlDatabase::database().rollback());
}

void TestDatabase::removeFilesDeletesOnlyVaultFiles()
{
    auto manager = freshManager();
    auto inVault = makeFile(QStringLiteral("in.png"));
    makeVaultFiles(inVault);
    auto strayRow = makeFile(QStringLiteral("stray.png"));
    // A path outside the vault folder: the row is removed, but this file must stay.
    strayRow->filePath = appDataDir() + QStringLiteral("/outside.TFO");
    // The .. resolves to vault/escape.TFT, outside TFT, so the thumbnail it names must not be
    // deleted.
    strayRow->fileThumbnail = appDataDir() + QStringLiteral("/vault/TFT/../escape.TFT");
    QVERIFY(writeFile(strayRow->filePath, "not in the vault"));
    QVERIFY(writeFile(appDataDir() + QStringLiteral("/vault/escape.TFT"), "not in TFT"));
    // The thumbnail path lies in TFO rather than TFT, and it too must survive removal.
    auto swapped = makeFile(QStringLiteral("swapped.png")); // thumbnail path in TFO
    swapped->fileThumbnail = appDataDir() + QStringLiteral("/vault/TFO/swapped.TFT");
    QVERIFY(writeFile(swapped->fileThumbnail, "wrong folder"));

    QVERIFY(manager->insertFiles({inVault, strayRow, swapped}));
    QVERIFY(manager->insertAlbum(QStringLiteral("A")));
    const int album = manager->albumByName(QStringLiteral("A"))->id;
    QVERIFY(manager->insertFilesToAlbum({inVault, strayRow}, album));

    StdoutCapture quiet;
    quiet.start();
    // All three rows are removed, but only the files that really lie in their own vault folders
    // are deleted.
    const bool removed = manager->removeFiles({inVault, strayRow, swapped});
    quiet.stop();
    QVERIFY(removed);
    QVERIFY(manager->allFiles().isEmpty());
    // The links of removed files go with them.
    QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM encrypted_album_file_entity")).toInt(), 0);
    QVERIFY(!QFile::exists(inVault->filePath));
    QVERIFY(!QFile::exists(inVault->fileThumbnail));
    QVERIFY(QFile::exists(strayRow->filePath));
    QVERIFY(QFile::exists(appDataDir() + QStringLiteral("/vault/escape.TFT")));
    QVERIFY(QFile::exists(swapped->fileThumbnail));
}

void TestDatabase::failedRemoveKeepsTheFiles()
{
    auto manager = freshManager();
    auto first = makeFile(QStringLiteral("first.png"));
    auto second = makeFile(QStringLiteral("second.png"));
    makeVaultFiles(first);
    makeVaultFiles(second);
    QVERIFY(manager->insertFiles({first, second}));
    // The delete of second.png aborts after the first row in the batch has been deleted.
    QVERIFY(
        execSql(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON encrypted_file_entity "
                               "WHEN OLD.fileDisplayName = 'second.png' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    StdoutCapture quiet;
    quiet.start();
    const bool removed = manager->removeFiles({first, second});
    quiet.stop();
    // The batch fails as a whole: both rows stay listed, and neither file's original or thumbnail
    // was deleted.
    QVERIFY(!removed);
    QCOMPARE(idsOf(manager->allFiles()), idsOf({first, second}));
    for (const auto& file : {first, second}) {
        QVERIFY(QFile::exists(file->filePath));
        QVERIFY(QFile::exists(file->fileThumbnail));
    }
}

void TestDatabase::damagedCatalogueListsNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("page zeroed") << int(CatalogueDamage::ZeroedPage);
    QTest::newRow("byte flipped") << int(CatalogueDamage::FlippedByte);
}

void TestDatabase::damagedCatalogueListsNothing()
{
    QFETCH(int, kind);
    const QString path = IQDatabaseMgr::databasePath();
    QList<IQEncryptedFilePtr> rows;
    // 300 rows spread the file over many pages, so a damaged page in the middle holds some of
    // them.
    for (int i = 0; i < 300; ++i)
        rows << makeFile(QStringLiteral("photo-%1.png").arg(i, 3, 10, QLatin1Char('0')));
    {
        auto manager = freshManager();
        QVERIFY(manager->insertFiles(rows));
        QVERIFY(manager->insertAlbum(QStringLiteral("Kept")));
        QCOMPARE(manager->allFiles().size(), 300);
    }
    // Damages one page in place and returns a positive value on success.
    QVERIFY(CatalogueDamage::damageMiddlePage(path, CatalogueDamage::Kind(kind)) > 0);
    const QByteArray damaged = readFile(path);

    StdoutCapture log;
    log.start();
    // Constructed directly so its output, including the read-failure message, is captured.
    auto manager = std::make_unique<IQDatabaseMgr>();
    const bool opened = manager->isOpen();
    // The damage lies part-way through the rows: a bare read lists some of
    // them and then fails.
    int rawRows = 0;
    QString rawError;
    {
        // A forward-only query on the same connection reads past the manager, to show the damage
        // is reached only part-way through.
        QSqlQuery raw(QSqlDatabase::database());
        raw.setForwardOnly(true);
        if (raw.exec(QStringLiteral("SELECT * FROM encrypted_file_entity"))) {
            while (raw.next())
                ++rawRows;
        }
        rawError = raw.lastError().text();
    }
    // Opening alone does not notice the damage; only the manager's own full read marks it.
    const bool damagedBefore = manager->isDamaged();
    const QList<IQEncryptedFilePtr> all = manager->allFiles();
    const bool damagedAfter = manager->isDamaged();
    const QString why = manager->damageError();
    // Photos, favourites and albums together must all come back empty once the catalogue is marked
    // damaged.
    const int listedLater =
        int(manager->photoFiles().size() + manager->favouriteFiles().size() + manager->albums().size());
    const bool albumFound = bool(manager->albumByName(QStringLiteral("Kept")));
    const int rating = manager->fileRatingOf(rows.last());
    const bool inserted = manager->insertFiles({makeFile(QStringLiteral("after.png"))});
    const bool renamed = manager->renameFile(rows.first(), QStringLiteral("renamed.png"));
    const bool albumInserted = manager->insertAlbum(QStringLiteral("New"));
    QSet<QString> named;
    // Even this read reports failure and leaves the set empty.
    const bool namedRead = manager->namedVaultFiles(named);
    manager.reset();
    const QByteArray output = log.stop();

    QVERIFY(opened);
    QVERIFY2(rawRows > 0 && rawRows < 300 && !rawError.isEmpty(),
             qPrintable(QStringLiteral("%1 rows, %2").arg(rawRows).arg(rawError)));
    QVERIFY(!damagedBefore);
    // Not part of the library as if it were all of it.
    QCOMPARE(all.size(), 0);
    QVERIFY(damagedAfter);
    QVERIFY(!why.isEmpty());
    QVERIFY2(output.contains("Reading the catalogue failed"), output.constData());
    // Once damaged, nothing more is read from it or written into it.
    QCOMPARE(listedLater, 0);
    QVERIFY(!albumFound);
    QCOMPARE(rating, 0);
    QVERIFY(!inserted);
    QVERIFY(!renamed);
    QVERIFY(!albumInserted);
    QVERIFY(!namedRead);
    QVERIFY(named.isEmpty());
    // Not a byte of the damaged file was rewritten by any of the calls above.
    QCOMPARE(readFile(path), damaged);

    // A new connection finds the same damage; the file stays as it is.
    log.start();
    // A new manager also opens, finds nothing to list and marks itself damaged by its own read.
    auto again = std::make_unique<IQDatabaseMgr>();
    const bool againOpened = again->isOpen();
    const bool againEmpty = again->allFiles().isEmpty();
    const bool againDamaged = again->isDamaged();
    again.reset();
    log.stop();
    QVERIFY(againOpened && againEmpty && againDamaged);
    QCOMPARE(readFile(path), damaged);

    // Read a row at a time, the damage ends the listing with nothing.
    log.start();
    auto sliced = std::make_unique<IQDatabaseMgr>();
    // Reads one row per slice. readListingSlice returns true when the listing has ended; the bound
    // of 300 stops the loop if it never does.
    const quint64 ticket = sliced->beginListing(IQDatabaseMgr::Listing::AllFiles);
    int slices = 1;
    while (!sliced->readListingSlice(ticket, 1, -1) && slices <= 300)
        ++slices;
    const QList<IQEncryptedFilePtr> slicedRows = sliced->takeListing(ticket);
    const bool slicedDamaged = sliced->isDamaged();
    sliced.reset();
    log.stop();
    // More than one slice was read before the damage ended the listing.
    QVERIFY2(slices > 1 && slices <= 300, qPrintable(QString::number(slices)));
    QVERIFY(slicedRows.isEmpty());
    QVERIFY(slicedDamaged);
    QCOMPARE(readFile(path), damaged);
}

void TestDatabase::listingInSlices()
{
    auto manager = freshManager();
    QList<IQEncryptedFilePtr> rows;
    for (int i = 0; i < 20; ++i)
        rows << makeFile(QStringLiteral("slice-%1.png").arg(i), i % 5 == 0 ? Video : StaticImage);
    QVERIFY(manager->insertFiles(rows));
    QVERIFY(manager->insertAlbum(QStringLiteral("Trip")));
    const int album = manager->albumByName(QStringLiteral("Trip"))->id;
    // Rows 4 to 9 go into the album.
    QVERIFY(manager->insertFilesToAlbum(rows.mid(4, 6), album));
    using Listing = IQDatabaseMgr::Listing;
    // Counts calls to readListingSlice in *slices. The first call counts as 1, and each call that
    // returns false, because rows remain, adds one.
    const auto readInSlices = [&](Listing which, int albumId, int* slices) {
        const quint64 ticket = manager->beginListing(which, albumId);
        *slices = 1;
        while (!manager->readListingSlice(ticket, 3, -1))
            ++*slices;
        return manager->takeListing(ticket);
    };

    // Every row, in the order of the listing in one piece.
    int slices = 0;
    QCOMPARE(idsOf(readInSlices(Listing::AllFiles, 0, &slices)), idsOf(manager->allFiles()));
    // Twenty rows in slices of three: six full slices and a seventh of two rows that ends the
    // listing, so 7 calls.
    QCOMPARE(slices, 7);
    QCOMPARE(idsOf(readInSlices(Listing::Photos, 0, &slices)), idsOf(manager->photoFiles()));
    QCOMPARE(idsOf(readInSlices(Listing::Videos, 0, &slices)), idsOf(manager->videoFiles()));
    QCOMPARE(idsOf(readInSlices(Listing::Album, album, &slices)), idsOf(rows.mid(4, 6)));

    // A write meanwhile reads the pending rows first: they are those from
    // before it.
    quint64 ticket = manager->beginListing(Listing::AllFiles);
    // The first slice is read and the listing is still pending.
    QVERIFY(!manager->readListingSlice(ticket, 3, -1));
    QVERIFY(manager->insertFiles({makeFile(QStringLiteral("later.png"))}));
    // The write went ahead, and the next read ends the listing. It holds only the original 20
    // rows, not later.png.
    QVERIFY(manager->readListingSlice(ticket, 3, -1));
    QCOMPARE(idsOf(manager->takeListing(ticket)), idsOf(rows));
    QCOMPARE(manager->allFiles().size(), 21);

    // A new listing, and a new connection, abandon the pending one.
    ticket = manager->beginListing(Listing::AllFiles);
    // A listing of every file is left pending here, then superseded by the next one.
    QVERIFY(!manager->readListingSlice(ticket, 3, -1));
    const quint64 next = manager->beginListing(Listing::Photos);
    // A superseded ticket reads as ended and yields an empty list.
    QVERIFY(manager->readListingSlice(ticket, 3, -1));
    QVERIFY(manager->takeListing(ticket).isEmpty());
    QVERIFY(!manager->readListingSlice(next, 3, -1));
    // Re-opening the catalogue abandons the listing that was still pending, just as a new listing
    // does.
    QVERIFY(manager->open());
    QVERIFY(manager->readListingSlice(next, 3, -1));
    QVERIFY(manager->takeListing(next).isEmpty());
    QVERIFY(!manager->isDamaged());
    // Abandoning listings damaged nothing: all 21 rows are still listed.
    QCOMPARE(manager->allFiles().size(), 21);
}

void TestDatabase::driverStatements()
{
    // Makes the QtSQLiteCipher driver available under its name. This file uses it here on its own
    // connection, apart from the catalogue's.
    SqlCipherDriver::registerDriver();
    const QString path = QDir::tempPath() + QStringLiteral("/driver-%1.db").arg(newUuid());
    {
        // A separate named connection, so the default connection the catalogue uses is left alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QtSQLiteCipher"), QStringLiteral("driver"));
        db.setDatabaseName(path);
        // The failed open must not even create the file.
        QVERIFY(!db.open()); // no password: never an unencrypted file
        QVERIFY(!QFile::exists(path));
        db.setPassword(QStringLiteral("driver password"));
        QVERIFY2(db.open(), qPrintable(db.lastError().text()));
        QCOMPARE(modeOf(path), 0600);

        QSqlQuery query(db);
        QVERIFY(
            query.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, big BIGINT, "
                                      "data BLOB, ratio REAL)")));
        QVERIFY(db.tables(QSql::Tables).contains(QStringLiteral("t")));
        // The sqlite_sequence table that AUTOINCREMENT adds is left out of the list of tables.
        QVERIFY(!db.tables(QSql::Tables).contains(QStringLiteral("sqlite_sequence")));

        // A string with an embedded U+0000 and a U+FFFD, to check text is stored at full length.
        const QString withZero = QStringLiteral("a") + QChar(0) + QStringLiteral("b\uFFFD");
        QVERIFY(db.transaction());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO t(name, big, data, ratio) VALUES(?, ?, ?, ?)")));
        query.addBindValue(withZero);
        // 2^40 needs more than 32 bits.
        query.addBindValue(qint64(1) << 40);
        query.addBindValue(QByteArray("\x00\x01\x02", 3));
        query.addBindValue(0.5);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QCOMPARE(query.numRowsAffected(), 1);
        QCOMPARE(query.lastInsertId().toLongLong(), 1);
        // Rebinding by position reuses the prepared insert for a second row.
        query.bindValue(0, QString()); // a null string is NULL
        query.bindValue(1, -7);
        query.bindValue(2, QByteArray());
        query.bindValue(3, QVariant());
        QVERIFY(query.exec());
        QCOMPARE(query.lastInsertId().toLongLong(), 2);
        QVERIFY(db.commit());

        QVERIFY(query.exec(QStringLiteral("SELECT * FROM t ORDER BY id")));
        QVERIFY(query.isSelect());
        QVERIFY(query.next());
        QCOMPARE(query.value(QStringLiteral("NAME")).toString(), withZero); // case-insensitive, full length
        QCOMPARE(query.value(QStringLiteral("big")).toLongLong(), qint64(1) << 40);
        QCOMPARE(query.value(QStringLiteral("data")).toByteArray(), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(query.value(QStringLiteral("ratio")).toDouble(), 0.5);
        QVERIFY(query.next());
        // Column 1 is name, read back as NULL.
        QVERIFY(query.isNull(1));
        QVERIFY(query.value(1).isNull());
        // Column 2 is big, which holds the -7 bound at position 1.
        QCOMPARE(query.value(2).toInt(), -7);
        QVERIFY(!query.next());
        // Not forward-only: it can go back.
        QVERIFY(query.first());
        QCOMPARE(query.value(0).toInt(), 1);
        QVERIFY(query.last());
        QCOMPARE(query.value(0).toInt(), 2);
        QVERIFY(query.previous());
        QCOMPARE(query.value(0).toInt(), 1);

        QVERIFY(db.transaction());
        QVERIFY(query.exec(QStringLiteral("DELETE FROM t")));
        QCOMPARE(query.numRowsAffected(), 2);
        QVERIFY(db.rollback());
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM t")) && query.next());
        QCOMPARE(query.value(0).toInt(), 2);

        // Errors carry SQLite's text; one statement at a time.
        QVERIFY(!query.exec(QStringLiteral("SELECT * FROM missing")));
        QVERIFY(query.lastError().text().contains(QStringLiteral("no such table: missing")));
        // Two statements in one call fail as a whole, and the DROP never runs.
        QVERIFY(!query.exec(QStringLiteral("SELECT 1; DROP TABLE t")));
        QVERIFY(db.tables().contains(QStringLiteral("t")));
        QVERIFY(query.prepare(QStringLiteral("SELECT ?")));
        QVERIFY(!query.exec()); // a parameter left unbound
        query.addBindValue(1);
        // Two values for one placeholder are refused, as is none.
        query.addBindValue(2);
        QVERIFY(!query.exec()); // one too many

        // A query that outlives the close fails cleanly.
        QVERIFY(query.exec(QStringLiteral("SELECT * FROM t")));
        // Closing the database while the query is still active.
        db.close();
        QVERIFY(!query.next());
    }
    // Removed only after the block has ended, once no QSqlDatabase or QSqlQuery for the connection
    // is left alive.
    QSqlDatabase::removeDatabase(QStringLiteral("driver"));
    QFile::remove(path);
}

void TestDatabase::noSystemSqliteInTheProcess()
{
    auto manager = freshManager();
    QVERIFY(manager->insertFiles({makeFile(QStringLiteral("a.png"))}));
    QCOMPARE(manager->allFiles().size(), 1);
    QVERIFY(QSqlDatabase::drivers().contains(QStringLiteral("QtSQLiteCipher")));

    // SQLCipher is linked in: no SQLite library is mapped, and no sqlite3_*
    // symbol is offered to anything loaded later.
    const QByteArray maps = readFile(QStringLiteral("/proc/self/maps"));
    // /proc/self/maps lists every file mapped into this process, shared libraries and Qt plugins
    // included.
    QVERIFY(!maps.isEmpty());
    QVERIFY(!maps.contains("libsqlite3"));
    QVERIFY(!maps.contains("libsqlcipher"));
    QVERIFY(!maps.contains("qsqlite"));
    // RTLD_DEFAULT searches the global symbol scope, so a null result means no loaded object
    // exports the function.
    QVERIFY(!dlsym(RTLD_DEFAULT, "sqlite3_open_v2"));
    QVERIFY(!dlsym(RTLD_DEFAULT, "sqlite3_key"));
}

TARVELO_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
