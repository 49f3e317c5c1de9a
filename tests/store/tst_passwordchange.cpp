#include "CatalogueRows.h"
#include "TestSupport.h"

#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "UserName.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <memory>

using namespace TestSupport;

namespace {

const QString kOldPassword = QStringLiteral("old password 1");
const QString kNewPassword = QStringLiteral("new password 2");
// Rows of an earlier password, which no change may touch.
const QString kOtherPassword = QStringLiteral("earlier password");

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
HostRun runHost(const QString& step, int killAfterMs)
{
    HostRun run;
    QProcess host;
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(PASSWORD_CHANGE_HOST), {kOldPassword, kNewPassword, step});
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

private:
    // A vault under the old password, with rows of another one beside it;
    // the catalogue closed, for the helper to change.
    void makeVault();
    // What a new start finds: the change settled, then a login.
    void checkFreshStart(const QString& expected, int settled);

    Listing m_before;
    qint64 m_changeMs = 0;
};

void TestPasswordChange::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(PASSWORD_CHANGE_HOST)));
    // How long a whole change takes here, for the kills at random moments.
    makeVault();
    const HostRun run = runHost(QStringLiteral("none"), -1);
    QVERIFY2(run.started && run.status == QProcess::NormalExit && run.exitCode == 0, run.output.constData());
    m_changeMs = run.changeMs;
    qInfo("A whole password change takes %lld ms", m_changeMs);
}

void TestPasswordChange::makeVault()
{
    resetAppData();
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
    const IQDatabaseMgr::Settled found = silently([] { return IQDatabaseMgr::settlePasswordChange(); });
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
    using Step = IQDatabaseMgr::PasswordChangeStep;
    using Settled = IQDatabaseMgr::Settled;
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("when"); // a share of a whole change, for a random moment
    QTest::addColumn<QString>("opens");
    QTest::addColumn<int>("settled"); // -1: either
    auto name = [](Step step) { return QString::fromLatin1(IQDatabaseMgr::stepName(step)); };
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
    const QString rowsMoved = QString::fromLatin1(IQDatabaseMgr::stepName(IQDatabaseMgr::PasswordChangeStep::RowsMoved));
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

    QCOMPARE(int(silently([] { return IQDatabaseMgr::settlePasswordChange(); })),
             int(IQDatabaseMgr::Settled::Undecided));
    QCOMPARE(readFile(IQPasswordManager::recordPath()), record);
    QCOMPARE(readFile(side), staged);

    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(aside, path));
    checkFreshStart(QStringLiteral("new"), int(IQDatabaseMgr::Settled::NewPassword));
}

TARVELO_TEST_MAIN(TestPasswordChange)
#include "tst_passwordchange.moc"
