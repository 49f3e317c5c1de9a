#include "BlockedRecord.h"
#include "CatalogueRows.h"
#include "FolderLocks.h"
#include "ReadOnlyFolder.h"
#include "TestSupport.h"

#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "PasswordChange.h"
#include "UserName.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <memory>
#include <optional>

using namespace TestSupport;

namespace {

const QString kOldPassword = QStringLiteral("old password 1");
const QString kNewPassword = QStringLiteral("new password 2");
// Rows of an earlier password, which no change may touch.
const QString kOtherPassword = QStringLiteral("earlier password");
// The old password's own rows: 5 files and 2 albums.
constexpr int kOwnRows = 7;

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

IQEncryptedFilePtr makeFile(const QString& name)
{
    auto file = std::make_shared<IQEncryptedFile>();
    const QString uuid = newUuid();
    file->fileId = newUuid();
    file->fileDisplayName = name;
    file->fileType = StaticImage;
    file->fileFormat = QStringLiteral("png");
    file->filePath = appDataDir() + QStringLiteral("/vault/TFO/") + uuid + QStringLiteral(".TFO");
    file->fileThumbnail = appDataDir() + QStringLiteral("/vault/TFT/") + uuid + QStringLiteral(".TFT");
    return file;
}

// What the password in use lists: files, albums and one album's files.
struct Listing {
    QStringList files;
    QStringList albums;
    QStringList inAlbum;
    bool operator==(const Listing& other) const
    {
        return files == other.files && albums == other.albums && inAlbum == other.inAlbum;
    }
};

Listing listing(IQDatabaseMgr& catalogue)
{
    Listing seen;
    for (const auto& file : catalogue.allFiles())
        seen.files << file->fileId;
    int albumId = -1;
    for (const auto& album : catalogue.albums()) {
        seen.albums << album->albumName;
        if (album->albumName == QLatin1String("One"))
            albumId = album->id;
    }
    for (const auto& file : catalogue.albumFiles(albumId))
        seen.inAlbum << file->fileId;
    seen.files.sort();
    seen.inAlbum.sort();
    return seen;
}

std::unique_ptr<IQDatabaseMgr> openCatalogue()
{
    return silently([] { return std::make_unique<IQDatabaseMgr>(); });
}

struct HostRun {
    bool started = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    qint64 changeMs = -1; // from "change begins" to the exit
    QByteArray output;
};

// Runs the change in the helper process: killed at `step`, or `killAfterMs`
// after the change begins (never when negative).
HostRun runHost(const QString& step, int killAfterMs, const QString& newPassword = kNewPassword)
{
    HostRun run;
    QProcess host;
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(PASSWORD_CHANGE_HOST), {kOldPassword, newPassword, step});
    if (!host.waitForStarted())
        return run;
    QElapsedTimer clock;
    const bool begun = QTest::qWaitFor(
        [&] {
            run.output += host.readAllStandardOutput();
            return run.output.contains("change begins\n") || host.state() == QProcess::NotRunning;
        },
        30000);
    clock.start();
    if (begun && killAfterMs >= 0 && host.state() != QProcess::NotRunning) {
        QThread::usleep(ulong(killAfterMs) * 1000);
        host.kill(); // SIGKILL
    }
    run.started = begun && host.waitForFinished(60000);
    run.changeMs = clock.elapsed();
    run.output += host.readAllStandardOutput() + host.readAllStandardError();
    run.status = host.exitStatus();
    run.exitCode = host.exitCode();
    return run;
}

bool execSql(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database());
    return query.exec(sql);
}

// The record files of the data folder: the credentials and any side record.
QStringList recordFiles()
{
    return QDir(appDataDir()).entryList({QStringLiteral("com.vault.UD*")}, QDir::Files | QDir::Hidden);
}

// `password`'s key as the catalogue stores it, read on the open catalogue.
QByteArray storedKeyOf(const QString& password)
{
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(QStringLiteral("SELECT CAST(? AS BLOB)"));
    query.addBindValue(IQDatabaseMgr::partitionKey(password));
    return query.exec() && query.next() ? query.value(0).toByteArray() : QByteArray();
}

// Copies the files of `from` into `to`, folders and modes as they are.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator entries(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    if (!QDir().mkpath(to))
        return false;
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString target = to + entry.filePath().mid(from.size());
        if (entry.isDir() ? !QDir().mkpath(target) : !QFile::copy(entry.filePath(), target))
            return false;
        QFile::setPermissions(target, entry.permissions());
    }
    return true;
}

// The one of `passwords` that the credentials on disk accept, as a start
// reads them; empty when none or more than one does.
QString acceptedPassword(const QStringList& passwords)
{
    IQPasswordManager fresh;
    if (!fresh.loadCredentials(currentUserName()))
        return QString();
    QStringList accepted;
    for (const QString& password : passwords) {
        if (fresh.verify(currentUserName(), password))
            accepted << password;
    }
    return accepted.size() == 1 ? accepted.first() : QString();
}

} // namespace

// A password change killed at any moment: the next start opens every row
// with one of the two passwords and refuses the other.
class TestPasswordChange : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedChangeLeavesOnePasswordOpeningEverything_data();
    void killedChangeLeavesOnePasswordOpeningEverything();
    void unreadableCatalogueLeavesTheChangePending();
    void settleDecidesOnEvidence_data();
    void settleDecidesOnEvidence();
    void refusedWrites_data();
    void refusedWrites();
    void undecidedStartsWrites_data();
    void undecidedStartsWrites();
    void strandedRowsAreFollowed_data();
    void strandedRowsAreFollowed();

private:
    // A vault under the old password, with rows of another one beside it;
    // the catalogue closed, for the helper to change.
    void makeVault();
    // The vault makeVault() made first, copied back, with its password in
    // use: a new one costs two password hashes.
    void restoreVault();
    // What a new start finds: the change settled, then a login.
    void checkFreshStart(const QString& expected, int settled);
    // What a change cut off at `step` leaves in the restored vault, and
    // what the next start finds beside it (`finds`, as in the settle table).
    struct CutOff {
        QString side;         // the side record
        QByteArray sideBytes; // its bytes, as a start that can read it finds them
        QString aside;        // where the catalogue was put away
        std::optional<ScopedReadOnlyFolder> readOnly;
        std::optional<BlockedRecord> blocked;
        bool cannotBeMade = false; // the folder cannot be made read-only here
    };
    void cutOff(const QString& step, const QString& newPassword, const QString& finds, CutOff& cut);
    // Undoes what `finds` did: the folder writable, the side record readable,
    // the catalogue back in its place.
    static void repair(CutOff& cut);

    Listing m_before;
    qint64 m_changeMs = 0;
    QTemporaryDir m_vault;
    Listing m_vaultListing;
};

void TestPasswordChange::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(PASSWORD_CHANGE_HOST)));
    // How long a whole change takes here, for the kills at random moments.
    makeVault();
    QVERIFY(m_vault.isValid() && copyTree(appDataDir(), m_vault.path()));
    m_vaultListing = m_before;
    const HostRun run = runHost(QStringLiteral("none"), -1);
    QVERIFY2(run.started && run.status == QProcess::NormalExit && run.exitCode == 0, run.output.constData());
    m_changeMs = run.changeMs;
    qInfo("A whole password change takes %lld ms", m_changeMs);
}

void TestPasswordChange::restoreVault()
{
    resetAppData();
    QVERIFY(copyTree(m_vault.path(), appDataDir()));
    m_before = m_vaultListing;
    // As a new start: nothing is pending, so every write is allowed again.
    QCOMPARE(int(PasswordChange::settle()), int(PasswordChange::Settled::Nothing));
    IQPasswordManager* passwords = IQPasswordManager::instance();
    QVERIFY(passwords->loadCredentials(currentUserName()));
    QVERIFY(passwords->verify(currentUserName(), kOldPassword));
}

void TestPasswordChange::makeVault()
{
    resetAppData();
    QCOMPARE(int(PasswordChange::settle()), int(PasswordChange::Settled::Nothing));
    IQPasswordManager* passwords = IQPasswordManager::instance();
    QVERIFY(passwords->setupPassword(currentUserName(), kOtherPassword));
    auto catalogue = openCatalogue();
    QVERIFY(catalogue->isOpen());
    QVERIFY(catalogue->insertFiles({makeFile(QStringLiteral("earlier.png"))}));
    QVERIFY(catalogue->insertAlbum(QStringLiteral("Earlier")));

    QVERIFY(passwords->setupPassword(currentUserName(), kOldPassword));
    QList<IQEncryptedFilePtr> files;
    for (int i = 0; i < 5; ++i)
        files << makeFile(QStringLiteral("f%1.png").arg(i));
    QVERIFY(catalogue->insertFiles(files));
    QVERIFY(catalogue->insertAlbum(QStringLiteral("One")));
    QVERIFY(catalogue->insertAlbum(QStringLiteral("Two")));
    QVERIFY(catalogue->insertFilesToAlbum(files.mid(1, 2), catalogue->albumByName(QStringLiteral("One"))->id));
    m_before = listing(*catalogue);
    QCOMPARE(m_before.files.size(), 5);
    QCOMPARE(m_before.inAlbum.size(), 2);
    QCOMPARE(rowsUnder(kOtherPassword), 2);
}

void TestPasswordChange::checkFreshStart(const QString& expected, int settled)
{
    const PasswordChange::Settled found = silently([] { return PasswordChange::settle(); });
    QVERIFY(IQPasswordManager::sideRecords().isEmpty());
    // Nothing of the change is left beside the record, not even a part-written file.
    const QStringList records = QDir(appDataDir()).entryList({QStringLiteral("com.vault.UD*")}, QDir::Files);
    QCOMPARE(records, QStringList{QStringLiteral("com.vault.UD")});

    IQPasswordManager* passwords = IQPasswordManager::instance();
    QVERIFY(passwords->loadCredentials(currentUserName()));
    const bool oldOpens = passwords->verify(currentUserName(), kOldPassword);
    const bool newOpens = passwords->verify(currentUserName(), kNewPassword);
    QVERIFY2(oldOpens != newOpens, oldOpens ? "both passwords log in" : "neither password logs in");
    if (expected == QLatin1String("either"))
        qInfo("The %s password opens the vault", oldOpens ? "old" : "new");
    else if (expected == QLatin1String("old"))
        QVERIFY(oldOpens);
    else if (expected == QLatin1String("new"))
        QVERIFY(newOpens);
    QCOMPARE(passwords->password(), oldOpens ? kOldPassword : kNewPassword);

    auto catalogue = openCatalogue();
    QVERIFY(catalogue->isOpen());
    const Listing now = listing(*catalogue);
    QCOMPARE(now.files, m_before.files);
    QCOMPARE(now.albums, m_before.albums);
    QCOMPARE(now.inAlbum, m_before.inAlbum);
    QCOMPARE(rowsUnder(oldOpens ? kNewPassword : kOldPassword), 0);
    QCOMPARE(rowsUnder(kOtherPassword), 2);
    if (settled >= 0)
        QCOMPARE(int(found), settled);
}

void TestPasswordChange::killedChangeLeavesOnePasswordOpeningEverything_data()
{
    using Step = PasswordChange::Step;
    using Settled = PasswordChange::Settled;
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("when"); // a share of a whole change, for a random moment
    QTest::addColumn<QString>("opens");
    QTest::addColumn<int>("settled"); // -1: either
    auto name = [](Step step) { return QString::fromLatin1(PasswordChange::stepName(step)); };
    QTest::newRow("not killed") << QStringLiteral("none") << -1.0 << "new" << int(Settled::Nothing);
    QTest::newRow("new hash made") << name(Step::Hashed) << -1.0 << "old" << int(Settled::Nothing);
    QTest::newRow("new record staged") << name(Step::RecordStaged) << -1.0 << "old" << int(Settled::OldPassword);
    QTest::newRow("rows moved") << name(Step::RowsMoved) << -1.0 << "new" << int(Settled::NewPassword);
    QTest::newRow("record replaced") << name(Step::RecordReplaced) << -1.0 << "new" << int(Settled::Nothing);
    for (const double when : {0.2, 0.5, 0.8, 0.95})
        QTest::addRow("random moment near %d%%", int(when * 100)) << QStringLiteral("none") << when << "either" << -1;
}

void TestPasswordChange::killedChangeLeavesOnePasswordOpeningEverything()
{
    QFETCH(QString, step);
    QFETCH(double, when);
    QFETCH(QString, opens);
    QFETCH(int, settled);
    makeVault();
    if (QTest::currentTestFailed())
        return;
    int killAfterMs = -1;
    if (when >= 0) {
        const double jitter = QRandomGenerator::global()->bounded(0.1) - 0.05;
        killAfterMs = int(qMax(0.0, (when + jitter) * double(m_changeMs)));
        qInfo("Killed %d ms after the change began", killAfterMs);
    }
    const HostRun run = runHost(step, killAfterMs);
    QVERIFY2(run.started, run.output.constData());
    if (step != QLatin1String("none"))
        QCOMPARE(run.status, QProcess::CrashExit);
    else if (run.status == QProcess::NormalExit)
        QVERIFY2(run.exitCode == 0, run.output.constData());
    checkFreshStart(opens, settled);
}

// A change cut off while the rows moved, and a catalogue that cannot be
// read at the next start: nothing is decided, nothing removed; a later
// start that reads it settles the change.
void TestPasswordChange::unreadableCatalogueLeavesTheChangePending()
{
    makeVault();
    const QString rowsMoved = QString::fromLatin1(PasswordChange::stepName(PasswordChange::Step::RowsMoved));
    const HostRun run = runHost(rowsMoved, -1);
    QVERIFY2(run.started && run.status == QProcess::CrashExit, run.output.constData());
    const QString path = IQDatabaseMgr::databasePath();
    const QString aside = path + QStringLiteral(".aside");
    QVERIFY(QFile::rename(path, aside));
    QVERIFY(writeFile(path, QByteArray(100, 'x'))); // shorter than a page
    const QByteArray record = readFile(IQPasswordManager::recordPath());
    QCOMPARE(IQPasswordManager::sideRecords().size(), 1);
    const QString side = IQPasswordManager::sideRecords().first().path;
    const QByteArray staged = readFile(side);

    QCOMPARE(int(silently([] { return PasswordChange::settle(); })),
             int(PasswordChange::Settled::Undecided));
    QCOMPARE(readFile(IQPasswordManager::recordPath()), record);
    QCOMPARE(readFile(side), staged);

    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(aside, path));
    checkFreshStart(QStringLiteral("new"), int(PasswordChange::Settled::NewPassword));
}

void TestPasswordChange::settleDecidesOnEvidence_data()
{
    using Settled = PasswordChange::Settled;
    using Pending = PasswordChange::Pending;
    QTest::addColumn<QString>("step");   // where the change was cut off
    QTest::addColumn<QString>("target"); // "new", or "earlier": a password whose rows are there already
    QTest::addColumn<QString>("finds");  // what the start finds beside it
    QTest::addColumn<int>("settled");
    QTest::addColumn<int>("pending");
    QTest::addColumn<int>("repaired"); // the next start's outcome once `finds` is undone; -1: nothing to undo
    QTest::addColumn<QString>("opens"); // the password the credentials then accept
    QTest::addColumn<QString>("rows");  // the password whose key all the rows carry; "none"
    const QString staged = QString::fromLatin1(PasswordChange::stepName(PasswordChange::Step::RecordStaged));
    const QString moved = QString::fromLatin1(PasswordChange::stepName(PasswordChange::Step::RowsMoved));
    auto row = [](const char* name, const QString& step, const char* target, const char* finds, Settled settled,
                  Pending pending, int repaired, const char* opens, const char* rows) {
        QTest::newRow(name) << step << QString::fromLatin1(target) << QString::fromLatin1(finds) << int(settled)
                            << int(pending) << repaired << QString::fromLatin1(opens) << QString::fromLatin1(rows);
    };
    const int none = -1;
    const int toNew = int(Settled::NewPassword);
    const int toOld = int(Settled::OldPassword);
    row("rows under the new key", moved, "new", "", Settled::NewPassword, Pending::None, none, "new", "new");
    row("rows under the old key", staged, "new", "", Settled::OldPassword, Pending::None, none, "old", "old");
    row("earlier password's rows beside the old key", staged, "earlier", "", Settled::OldPassword, Pending::None,
        none, "old", "old");
    row("earlier password's rows and the moved ones", moved, "earlier", "", Settled::NewPassword, Pending::None, none,
        "earlier", "earlier");
    row("side record named for other keys", staged, "new", "renamed side record", Settled::Undecided,
        Pending::RowsUnderNeither, none, "old", "old");
    row("rows under neither key", staged, "new", "rows elsewhere", Settled::Undecided, Pending::RowsUnderNeither,
        none, "old", "elsewhere");
    row("side record damaged", staged, "new", "damaged side record", Settled::Undecided, Pending::RecordDamaged,
        none, "old", "old");
    row("side record unreadable", staged, "new", "blocked side record", Settled::Undecided,
        Pending::RecordUnreadable, toOld, "old", "old");
    row("catalogue missing beside vault files", staged, "new", "catalogue missing", Settled::Undecided,
        Pending::CatalogueMissing, toOld, "old", "old");
    row("catalogue missing beside vault files, rows moved", moved, "new", "catalogue missing", Settled::Undecided,
        Pending::CatalogueMissing, toNew, "new", "new");
    row("catalogue empty beside vault files", staged, "new", "catalogue empty", Settled::Undecided,
        Pending::CatalogueMissing, toOld, "old", "old");
    row("catalogue without rows beside vault files", staged, "new", "catalogue without rows", Settled::Undecided,
        Pending::CatalogueMissing, toOld, "old", "old");
    row("catalogue shorter than a page", staged, "new", "catalogue short", Settled::Undecided,
        Pending::CatalogueUnreadable, toOld, "old", "old");
    row("catalogue of noise", staged, "new", "catalogue noise", Settled::Undecided, Pending::CatalogueUnreadable,
        toOld, "old", "old");
    row("data folder not writable", moved, "new", "read-only folder", Settled::Undecided,
        Pending::FolderNotWritable, toNew, "new", "new");
    row("no catalogue and no vault files", staged, "new", "catalogue gone", Settled::NewPassword, Pending::None,
        none, "new", "none");
}

namespace {
const QString kElsewhere = QStringLiteral("elsewhere password");

QString passwordOf(const QString& which)
{
    return which == QLatin1String("old")         ? kOldPassword
           : which == QLatin1String("elsewhere") ? kElsewhere
           : which == QLatin1String("earlier")   ? kOtherPassword
                                                 : kNewPassword;
}
} // namespace

void TestPasswordChange::cutOff(const QString& step, const QString& newPassword, const QString& finds, CutOff& cut)
{
    restoreVault();
    if (QTest::currentTestFailed())
        return;
    {
        // What a change cut off at `step` leaves (the killed changes above
        // show it): the new credentials beside the current ones, and the
        // rows moved or not.
        auto catalogue = openCatalogue();
        IQPasswordManager::StagedChange staged;
        QVERIFY(IQPasswordManager::instance()->stageChange(currentUserName(), newPassword,
                                                           IQPasswordManager::hashPassword(newPassword),
                                                           storedKeyOf(kOldPassword), storedKeyOf(newPassword), staged));
        if (step == QLatin1String("rows-moved"))
            QVERIFY(catalogue->changeKey(kOldPassword, newPassword));
    }
    QCOMPARE(IQPasswordManager::sideRecords().size(), 1);
    cut.side = IQPasswordManager::sideRecords().first().path;

    const QString database = IQDatabaseMgr::databasePath();
    cut.aside = database + QStringLiteral(".aside");
    auto addVaultFile = [] {
        const QString folder = appDataDir() + QStringLiteral("/vault/TFO");
        return QDir().mkpath(folder) && writeFile(folder + QLatin1Char('/') + newUuid() + QStringLiteral(".TFO"), "x");
    };
    if (finds == QLatin1String("renamed side record")) {
        const QString renamed = appDataDir() + QLatin1Char('/')
                                + IQPasswordManager::sideRecordName(QStringLiteral("0123456789abcdef"),
                                                                    QStringLiteral("fedcba9876543210"));
        QVERIFY(QFile::rename(cut.side, renamed));
        cut.side = renamed;
    } else if (finds == QLatin1String("rows elsewhere")) {
        auto catalogue = openCatalogue();
        QVERIFY(catalogue->changeKey(kOldPassword, kElsewhere));
    } else if (finds == QLatin1String("damaged side record")) {
        QVERIFY(writeFile(cut.side, QByteArray(64, '\x5a')));
    } else if (finds.startsWith(QLatin1String("catalogue"))) {
        QVERIFY(QFile::rename(database, cut.aside));
        if (finds == QLatin1String("catalogue empty"))
            QVERIFY(writeFile(database, QByteArray()));
        else if (finds == QLatin1String("catalogue short"))
            QVERIFY(writeFile(database, QByteArray(100, 'x')));
        else if (finds == QLatin1String("catalogue noise"))
            QVERIFY(writeFile(database, randomBytes(64 * 1024)));
        else if (finds == QLatin1String("catalogue without rows"))
            QVERIFY(openCatalogue()->isOpen()); // a new one, with its tables
        if (finds == QLatin1String("catalogue gone"))
            QVERIFY(QFile::remove(cut.aside));
        else
            QVERIFY(addVaultFile());
    }
    cut.sideBytes = readFile(cut.side);
    if (finds == QLatin1String("blocked side record")) {
        cut.blocked.emplace(cut.side);
    } else if (finds == QLatin1String("read-only folder")) {
        cut.readOnly.emplace(appDataDir());
        cut.cannotBeMade = !cut.readOnly->active();
    }
}

void TestPasswordChange::repair(CutOff& cut)
{
    cut.readOnly.reset();
    cut.blocked.reset();
    if (QFileInfo::exists(cut.aside)) {
        const QString database = IQDatabaseMgr::databasePath();
        QVERIFY(!QFileInfo::exists(database) || QFile::remove(database));
        QVERIFY(QFile::rename(cut.aside, database));
    }
}

// A start decides a cut-off change only on what the rows show: the new
// credentials take over when rows carry the new key (or there is nothing
// for either to open), go when rows carry the old one, and otherwise both
// stay, byte for byte, until a start that can tell.
void TestPasswordChange::settleDecidesOnEvidence()
{
    QFETCH(QString, step);
    QFETCH(QString, target);
    QFETCH(QString, finds);
    QFETCH(int, settled);
    QFETCH(int, pending);
    QFETCH(int, repaired);
    QFETCH(QString, opens);
    QFETCH(QString, rows);
    const QString newPassword = target == QLatin1String("earlier") ? kOtherPassword : kNewPassword;
    CutOff cut;
    cutOff(step, newPassword, finds, cut);
    if (QTest::currentTestFailed())
        return;
    if (cut.cannotBeMade)
        QSKIP("The data folder cannot be made read-only here.");
    const QByteArray record = readFile(IQPasswordManager::recordPath());

    PasswordChange::Pending why = PasswordChange::Pending::None;
    const PasswordChange::Settled found = silently([&] { return PasswordChange::settle(&why); });
    cut.readOnly.reset();
    cut.blocked.reset();
    QCOMPARE(int(found), settled);
    QCOMPARE(int(why), pending);
    if (found == PasswordChange::Settled::Undecided) {
        // Both kept as they were.
        QCOMPARE(recordFiles(), QStringList({QStringLiteral("com.vault.UD"), QFileInfo(cut.side).fileName()}));
        QCOMPARE(readFile(IQPasswordManager::recordPath()), record);
        QCOMPARE(readFile(cut.side), cut.sideBytes);
    } else {
        QCOMPARE(recordFiles(), QStringList{QStringLiteral("com.vault.UD")});
    }

    if (repaired >= 0) {
        repair(cut);
        QCOMPARE(int(silently([] { return PasswordChange::settle(); })), repaired);
        QCOMPARE(recordFiles(), QStringList{QStringLiteral("com.vault.UD")});
    }

    QCOMPARE(acceptedPassword({kOldPassword, newPassword}), passwordOf(opens));
    auto catalogue = openCatalogue();
    QVERIFY(catalogue->isOpen());
    if (rows == QLatin1String("none")) {
        QCOMPARE(rowsUnder(kOldPassword), 0);
        return;
    }
    // Every row of the old password under one key, the earlier password's
    // beside them as they were.
    const QString holder = passwordOf(rows);
    const int earlier = 2;
    QCOMPARE(rowsUnder(holder), kOwnRows + (holder == kOtherPassword ? earlier : 0));
    for (const QString& other : {kOldPassword, kNewPassword, kElsewhere}) {
        if (other != holder)
            QCOMPARE(rowsUnder(other), 0);
    }
    if (holder != kOtherPassword)
        QCOMPARE(rowsUnder(kOtherPassword), earlier);
}

void TestPasswordChange::refusedWrites_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("write");
    const char* const writes[] = {"import",      "new album",        "add to album", "favourite",
                                  "rotation",    "delete",           "remove album", "remove from album",
                                  "rename file", "rename album",     "password",     "security level",
                                  "credentials"};
    for (const char* cause : {"change pending", "no lock"}) {
        for (const char* write : writes)
            QTest::addRow("%s: %s", cause, write) << QString::fromLatin1(cause) << QString::fromLatin1(write);
    }
}

// A start that found the rows moved but could not put the new credentials
// in place, or that holds no lock on a folder it could not write, writes
// nothing there for the rest of its run, even once the folder can be
// written: every write is refused with the reason, and the next start
// settles as it would have without that run.
void TestPasswordChange::refusedWrites()
{
    QFETCH(QString, cause);
    QFETCH(QString, write);
    const bool pendingChange = cause == QLatin1String("change pending");
    CutOff cut;
    std::optional<ScopedUnguardedRun> unguarded;
    if (pendingChange) {
        cutOff(QStringLiteral("rows-moved"), kNewPassword, QStringLiteral("read-only folder"), cut);
        if (QTest::currentTestFailed())
            return;
        if (cut.cannotBeMade)
            QSKIP("The data folder cannot be made read-only here.");
        PasswordChange::Pending why = PasswordChange::Pending::None;
        QCOMPARE(int(silently([&] { return PasswordChange::settle(&why); })), int(PasswordChange::Settled::Undecided));
        QCOMPARE(int(why), int(PasswordChange::Pending::FolderNotWritable));
    } else {
        restoreVault();
        if (QTest::currentTestFailed())
            return;
        unguarded.emplace(appDataDir());
        if (!unguarded->active())
            QSKIP("The data folder cannot be made read-only here.");
        QCOMPARE(int(silently([] { return PasswordChange::settle(); })), int(PasswordChange::Settled::Nothing));
    }
    // The folder becomes writable while the program runs.
    repair(cut);
    QCOMPARE(DataFolderLock::claimedReadOnly(), !pendingChange);
    QVERIFY(!PasswordChange::writesAllowed());
    const QString refusal = PasswordChange::writeRefusal();
    const QString folder = QDir::toNativeSeparators(appDataDir());
    QVERIFY2(refusal.startsWith(QStringLiteral("Nothing can be changed in the library now: ")), qPrintable(refusal));
    if (pendingChange)
        QVERIFY2(refusal.contains(QStringLiteral("a password change that was cut off could not be completed, because "
                                                 "the data folder \"%1\" could not be written.")
                                      .arg(folder)),
                 qPrintable(refusal));
    else
        QCOMPARE(refusal, ScopedUnguardedRun::refusal(appDataDir()));
    QCOMPARE(PasswordChange::failedWriteText(QStringLiteral("failed")), refusal);

    IQPasswordManager* passwords = IQPasswordManager::instance();
    auto catalogue = openCatalogue();
    QVERIFY(catalogue->isOpen());
    // Rows there are, under whichever key: the writes must not reach them.
    QSqlQuery rows(QSqlDatabase::database());
    QVERIFY(rows.exec(QStringLiteral("SELECT fileId FROM encrypted_file_entity LIMIT 1")) && rows.next());
    auto stored = std::make_shared<IQEncryptedFile>();
    stored->fileId = rows.value(0).toString();
    QVERIFY(rows.exec(QStringLiteral("SELECT id FROM encrypted_album_entity WHERE albumName = 'One'")) && rows.next());
    const int album = rows.value(0).toInt();
    rows = QSqlQuery();
    QStringList files{IQDatabaseMgr::databasePath(), IQPasswordManager::recordPath(), IQSecurityManager::recordPath()};
    if (pendingChange)
        files << cut.side;
    QList<QByteArray> before;
    for (const QString& file : files)
        before << readFile(file);
    const QStringList entries = QDir(appDataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const int level = IQSecurityManager::instance()->securityLevel();

    bool done = false;
    std::optional<SilentStdout> quiet(std::in_place); // the catalogue logs what it refuses
    if (write == QLatin1String("import"))
        done = catalogue->insertFiles({makeFile(QStringLiteral("late.png"))});
    else if (write == QLatin1String("new album"))
        done = catalogue->insertAlbum(QStringLiteral("Late"));
    else if (write == QLatin1String("add to album"))
        done = catalogue->insertFilesToAlbum({makeFile(QStringLiteral("late.png"))}, album);
    else if (write == QLatin1String("favourite"))
        done = catalogue->setRating({stored}, 1);
    else if (write == QLatin1String("rotation"))
        done = catalogue->setRotation({stored}, 90);
    else if (write == QLatin1String("delete"))
        done = catalogue->removeFiles({stored});
    else if (write == QLatin1String("remove album"))
        done = catalogue->removeAlbums({album});
    else if (write == QLatin1String("remove from album"))
        done = catalogue->removeFilesFromAlbum({stored}, album);
    else if (write == QLatin1String("rename file"))
        done = catalogue->renameFile(stored, QStringLiteral("renamed.png"));
    else if (write == QLatin1String("rename album"))
        done = catalogue->renameAlbum(QStringLiteral("One"), QStringLiteral("Renamed"));
    else if (write == QLatin1String("password"))
        done = PasswordChange::change(*catalogue, *passwords, currentUserName(), QStringLiteral("third password"))
               != PasswordChange::Result::Refused;
    else if (write == QLatin1String("security level"))
        done = IQSecurityManager::instance()->saveSecuritySettings(level == 0 ? 1 : 0, 0);
    else if (write == QLatin1String("credentials"))
        done = passwords->saveCredentials(currentUserName(), QStringLiteral("third password"));
    quiet.reset();
    // What is on disk and in force, as it was; checked after the next start,
    // which shows what a write that got through would have cost.
    QStringList changed;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (readFile(files.at(i)) != before.at(i))
            changed << files.at(i);
    }
    if (QDir(appDataDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) != entries)
        changed << QStringLiteral("the folder's entries");
    const int levelAfter = IQSecurityManager::instance()->securityLevel();
    const QString passwordAfter = passwords->password();
    // Keeping the settings in force is no change, and refused for none.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(level, IQSecurityManager::instance()->lockOnMinimize()));
    catalogue.reset();

    // The next start, on a folder it holds.
    unguarded.reset();
    const PasswordChange::Settled next = silently([] { return PasswordChange::settle(); });
    const QString opener = pendingChange ? kNewPassword : kOldPassword;
    QCOMPARE(acceptedPassword({kOldPassword, kNewPassword, QStringLiteral("third password")}), opener);
    QCOMPARE(int(next), int(pendingChange ? PasswordChange::Settled::NewPassword : PasswordChange::Settled::Nothing));
    QVERIFY(PasswordChange::writesAllowed());
    QVERIFY(PasswordChange::writeRefusal().isEmpty());
    catalogue = openCatalogue();
    QCOMPARE(rowsUnder(opener), kOwnRows);
    QCOMPARE(rowsUnder(pendingChange ? kOldPassword : kNewPassword), 0);
    QCOMPARE(rowsUnder(kOtherPassword), 2);

    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
    QCOMPARE(levelAfter, level);
    QCOMPARE(passwordAfter, kOldPassword);
    QVERIFY(!done);
}

void TestPasswordChange::undecidedStartsWrites_data()
{
    using Settled = PasswordChange::Settled;
    using Pending = PasswordChange::Pending;
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("finds");
    QTest::addColumn<bool>("transient"); // undone before the run writes; otherwise after the next start
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<int>("next");  // what the next start decides
    QTest::addColumn<int>("after"); // the start after that, once `finds` is undone; -1: nothing to undo
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("rows"); // the password whose key the rows of the old one carry
    const QString staged = QString::fromLatin1(PasswordChange::stepName(PasswordChange::Step::RecordStaged));
    const QString moved = QString::fromLatin1(PasswordChange::stepName(PasswordChange::Step::RowsMoved));
    auto row = [](const char* name, const QString& step, const char* finds, bool transient, Pending pending,
                  bool allowed, Settled next, int after, const char* opens, const char* rows) {
        QTest::newRow(name) << step << QString::fromLatin1(finds) << transient << int(pending) << allowed << int(next)
                            << after << QString::fromLatin1(opens) << QString::fromLatin1(rows);
    };
    const int none = -1;
    // A later start that reads the rows finds them moved; a row of this run
    // would have it drop the change.
    row("catalogue unreadable at the start", moved, "catalogue short", true, Pending::CatalogueUnreadable, false,
        Settled::NewPassword, none, "new", "new");
    row("catalogue missing at the start", moved, "catalogue missing", true, Pending::CatalogueMissing, false,
        Settled::NewPassword, none, "new", "new");
    // Written, the empty catalogue would have the next start drop the change
    // before the real one comes back.
    row("catalogue without rows while the run writes", moved, "catalogue without rows", false,
        Pending::CatalogueMissing, false, Settled::Undecided, int(Settled::NewPassword), "new", "new");
    row("side record unreadable at the start", moved, "blocked side record", true, Pending::RecordUnreadable, false,
        Settled::NewPassword, none, "new", "new");
    // Neither key has rows: the row written settles the change as dropped,
    // and hides nothing.
    row("rows under neither key", staged, "rows elsewhere", false, Pending::RowsUnderNeither, true,
        Settled::OldPassword, none, "old", "elsewhere");
    // Never readable, it decides nothing: the library stays writable.
    row("side record damaged", moved, "damaged side record", false, Pending::RecordDamaged, true, Settled::Undecided,
        none, "old", "new");
}

// Of the starts that leave a change undecided, only those whose run could
// write a row that makes a later start drop a change whose rows had moved
// refuse writes.
void TestPasswordChange::undecidedStartsWrites()
{
    QFETCH(QString, step);
    QFETCH(QString, finds);
    QFETCH(bool, transient);
    QFETCH(int, pending);
    QFETCH(bool, allowed);
    QFETCH(int, next);
    QFETCH(int, after);
    QFETCH(QString, opens);
    QFETCH(QString, rows);
    CutOff cut;
    cutOff(step, kNewPassword, finds, cut);
    if (QTest::currentTestFailed())
        return;
    PasswordChange::Pending why = PasswordChange::Pending::None;
    QCOMPARE(int(silently([&] { return PasswordChange::settle(&why); })), int(PasswordChange::Settled::Undecided));
    QCOMPARE(int(why), pending);
    if (transient)
        repair(cut);

    // The run, logged in with the password in use, imports a file.
    QCOMPARE(PasswordChange::writesAllowed(), allowed);
    QCOMPARE(PasswordChange::writeRefusal().isEmpty(), allowed);
    auto late = makeFile(QStringLiteral("late.png"));
    bool inserted = false;
    {
        auto catalogue = openCatalogue();
        QVERIFY(catalogue->isOpen());
        inserted = silently([&] { return catalogue->insertFiles({late}); });
    }

    QCOMPARE(int(silently([] { return PasswordChange::settle(); })), next);
    if (after >= 0) {
        repair(cut);
        QCOMPARE(int(silently([] { return PasswordChange::settle(); })), after);
    }
    QCOMPARE(acceptedPassword({kOldPassword, kNewPassword}), passwordOf(opens));
    auto catalogue = openCatalogue();
    QVERIFY(catalogue->isOpen());
    // The old password's rows all under one key; the row written, if any,
    // under the old one.
    const QString holder = passwordOf(rows);
    QCOMPARE(rowsUnder(holder), kOwnRows);
    QCOMPARE(rowsUnder(kOldPassword), holder == kOldPassword ? kOwnRows : allowed ? 1 : 0);
    QCOMPARE(rowsUnder(kOtherPassword), 2);
    QCOMPARE(inserted, allowed);
}

void TestPasswordChange::strandedRowsAreFollowed_data()
{
    QTest::addColumn<QString>("then");   // what the user does next in the same run
    QTest::addColumn<QString>("opens");  // the password that opens every row after a restart
    QTest::newRow("nothing") << "" << "new";
    QTest::newRow("the same change again") << "same change" << "new";
    QTest::newRow("a change to a third password") << "third password" << "third";
    QTest::newRow("an import") << "import" << "new";
    QTest::newRow("an import, then a third password") << "import, third password" << "third";
}

// After a change that could be neither completed nor undone, the rows are
// under the new key while the credentials still hold the old password: the
// run goes on with the rows' key, so that a later change or an import
// leaves every row under the one password a restart opens.
void TestPasswordChange::strandedRowsAreFollowed()
{
    QFETCH(QString, then);
    QFETCH(QString, opens);
    const QString third = QStringLiteral("third password 3");
    restoreVault();
    if (QTest::currentTestFailed())
        return;
    IQPasswordManager* passwords = IQPasswordManager::instance();
    auto catalogue = openCatalogue();
    QVERIFY(catalogue->isOpen());
    // The first re-keying of the two album rows passes; the one back does not.
    QVERIFY(execSql(QStringLiteral("CREATE TABLE rekeyings(n INTEGER)")));
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER count_rekeying AFTER UPDATE OF albumKey ON encrypted_album_entity "
                                   "BEGIN INSERT INTO rekeyings VALUES(1); END")));
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_rekey BEFORE UPDATE OF albumKey ON encrypted_album_entity "
                                   "WHEN (SELECT count(*) FROM rekeyings) >= 2 "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
    PasswordChange::Result result;
    {
        BlockedRecord blocked(IQPasswordManager::recordPath());
        result = silently([&] { return PasswordChange::change(*catalogue, *passwords, currentUserName(), kNewPassword); });
    }
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_rekey")));
    QCOMPARE(int(result), int(PasswordChange::Result::RowsUnderNewPassword));
    QCOMPARE(rowsUnder(kNewPassword), kOwnRows);
    QCOMPARE(passwords->password(), kOldPassword);
    // The library still shows everything.
    QCOMPARE(listing(*catalogue), m_before);

    QStringList expectedFiles = m_before.files;
    if (then.contains(QLatin1String("import"))) {
        auto late = makeFile(QStringLiteral("late.png"));
        QVERIFY(catalogue->insertFiles({late}));
        expectedFiles << late->fileId;
        expectedFiles.sort();
        QCOMPARE(listing(*catalogue).files, expectedFiles);
    }
    if (then.contains(QLatin1String("third")) || then == QLatin1String("same change")) {
        // As the dialog does: the old password checked, then the change.
        QVERIFY(passwords->verify(currentUserName(), kOldPassword));
        const QString next = then == QLatin1String("same change") ? kNewPassword : third;
        QCOMPARE(int(silently([&] { return PasswordChange::change(*catalogue, *passwords, currentUserName(), next); })),
                 int(PasswordChange::Result::Changed));
        QCOMPARE(passwords->password(), next);
        QCOMPARE(listing(*catalogue).files, expectedFiles);
    }
    catalogue.reset();

    // A restart: the change settled, then the login.
    silently([] { return PasswordChange::settle(); });
    QCOMPARE(recordFiles(), QStringList{QStringLiteral("com.vault.UD")});
    const QString opener = opens == QLatin1String("third") ? third : kNewPassword;
    QCOMPARE(acceptedPassword({kOldPassword, kNewPassword, third}), opener);
    QVERIFY(passwords->loadCredentials(currentUserName()));
    QVERIFY(passwords->verify(currentUserName(), opener));
    catalogue = openCatalogue();
    const int imported = then.contains(QLatin1String("import")) ? 1 : 0;
    QCOMPARE(rowsUnder(opener), kOwnRows + imported);
    for (const QString& other : {kOldPassword, kNewPassword, third}) {
        if (other != opener)
            QCOMPARE(rowsUnder(other), 0);
    }
    QCOMPARE(rowsUnder(kOtherPassword), 2);
    QCOMPARE(listing(*catalogue).files, expectedFiles);
}

TARVELO_TEST_MAIN(TestPasswordChange)
#include "tst_passwordchange.moc"
