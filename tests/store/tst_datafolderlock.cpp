#include "FolderLocks.h"
#include "TestSupport.h"

#include "DataFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DataFolderLock::Claim)

using namespace TestSupport;

// The data folder's lock, between this process and real second processes
// (the host claims it as a start does).
class TestDataFolderLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void heldUntilTheHolderEnds_data();
    void heldUntilTheHolderEnds();
    void lockFileRemovedOrReplaced_data();
    void lockFileRemovedOrReplaced();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void unusableLock_data();
    void unusableLock();
};

namespace {

QString lockPath()
{
    return appDataDir() + QLatin1Char('/') + DataFolderLock::fileName();
}

// Starts the host; its first line is what its claim gave.
std::unique_ptr<QProcess> startHost(QByteArray* answer)
{
    auto host = std::make_unique<QProcess>();
    host->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host->start(QStringLiteral(LOCK_HOST), QStringList());
    if (!host->waitForStarted(10000))
        return nullptr;
    while (!host->canReadLine() && host->waitForReadyRead(10000)) {
    }
    *answer = host->readLine().trimmed();
    return host;
}

// A first program that holds the folder until its input closes; killed,
// at the latest, when this goes.
struct Holder {
    Holder() { host = startHost(&answer); }
    ~Holder()
    {
        if (host) {
            host->kill();
            host->waitForFinished(5000);
        }
    }
    std::unique_ptr<QProcess> host;
    QByteArray answer; // what its claim gave
};

// What a second program gets, once it has ended.
QByteArray secondClaim()
{
    QByteArray answer;
    auto host = startHost(&answer);
    if (!host)
        return "did not start";
    host->closeWriteChannel();
    if (!host->waitForFinished(10000))
        return "did not end";
    return answer;
}

int noLocks(int, int)
{
    errno = ENOLCK;
    return -1;
}

} // namespace

void TestDataFolderLock::init()
{
    resetAppData();
}

void TestDataFolderLock::cleanup()
{
    DataFolderLock::setLockForTest(nullptr);
    DataFolderLock::release();
}

void TestDataFolderLock::heldUntilTheHolderEnds_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the holder exits") << false;
    QTest::newRow("the holder is killed") << true;
}

void TestDataFolderLock::heldUntilTheHolderEnds()
{
    QFETCH(bool, killed);
    QVERIFY(!QFileInfo::exists(appDataDir()));

    Holder first;
    QCOMPARE(first.answer, QByteArray("held"));
    QProcess* holder = first.host.get();
    // The first start made the folder and the lock file for the owner alone.
    QCOMPARE(modeOf(appDataDir()), 0700);
    QCOMPARE(modeOf(lockPath()), 0600);

    // Every other program is refused while it holds the folder.
    QCOMPARE(DataFolderLock::claim(), DataFolderLock::Claim::HeldElsewhere);
    QVERIFY(!DataFolderLock::isHeld());
    QCOMPARE(secondClaim(), QByteArray("elsewhere"));

    // However it ends, the folder comes free: no clean-up is needed.
    if (killed)
        holder->kill();
    else
        holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(10000));
    QCOMPARE(holder->exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
    QCOMPARE(DataFolderLock::claim(), DataFolderLock::Claim::Held);
    QCOMPARE(DataFolderLock::claim(), DataFolderLock::Claim::Held);
    QVERIFY(DataFolderLock::isHeld());
    QCOMPARE(secondClaim(), QByteArray("elsewhere"));

    // Released (as a restart does), the next program takes it.
    DataFolderLock::release();
    QVERIFY(!DataFolderLock::isHeld());
    QCOMPARE(secondClaim(), QByteArray("held"));
}

void TestDataFolderLock::lockFileRemovedOrReplaced_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("removed") << "removed";
    QTest::newRow("replaced by a new file") << "replaced";
    QTest::newRow("replaced by a folder") << "folder";
}

// A clean-up or sync tool takes the lock file away, or puts another in its
// place, while the first program holds the folder: a second program (from
// another build, say) is turned away all the same.
void TestDataFolderLock::lockFileRemovedOrReplaced()
{
    QFETCH(QString, change);
    Holder first;
    QCOMPARE(first.answer, QByteArray("held"));
    QProcess* holder = first.host.get();

    QVERIFY(QFile::remove(lockPath()));
    if (change == QLatin1String("replaced")) {
        const QString fresh = appDataDir() + QStringLiteral("/fresh.lock");
        QVERIFY(writeFile(fresh, QByteArray()));
        QVERIFY(QFile::rename(fresh, lockPath()));
    } else if (change == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(lockPath()));
    }
    QCOMPARE(secondClaim(), QByteArray("elsewhere"));
    QCOMPARE(DataFolderLock::claim(), DataFolderLock::Claim::HeldElsewhere);
    QVERIFY(!DataFolderLock::isHeld());

    holder->closeWriteChannel();
    QVERIFY(holder->waitForFinished(10000));
    QCOMPARE(DataFolderLock::claim(), DataFolderLock::Claim::Held);
    QCOMPARE(secondClaim(), QByteArray("elsewhere"));
}

void TestDataFolderLock::readOnlyFolder_data()
{
    QTest::addColumn<bool>("lockFileMade");
    QTest::addColumn<bool>("folderLocks"); // whether the folder itself takes the lock
    QTest::addColumn<DataFolderLock::Claim>("expected");
    QTest::newRow("no lock file yet") << false << true << DataFolderLock::Claim::Held;
    QTest::newRow("a lock file from an earlier start") << true << true << DataFolderLock::Claim::Held;
    // Only the file can decide; where there is none, nothing does.
    QTest::newRow("no lock file, the folder takes no lock") << false << false << DataFolderLock::Claim::ReadOnly;
    QTest::newRow("a lock file, the folder takes no lock") << true << false << DataFolderLock::Claim::Held;
}

void TestDataFolderLock::readOnlyFolder()
{
    QFETCH(bool, lockFileMade);
    QFETCH(bool, folderLocks);
    QFETCH(DataFolderLock::Claim, expected);
    const QString folder = appDataDir();
    QVERIFY(QDir().mkpath(folder));
    if (lockFileMade) {
        QCOMPARE(DataFolderLock::claim(), DataFolderLock::Claim::Held);
        DataFolderLock::release();
    }
    // Root passes every permission check: the folder is made the unprivileged
    // user's, and the isolated root passable for it.
    const bool asRoot = ::geteuid() == 0;
    const QByteArray root = QFile::encodeName(isolatedRoot());
    if (asRoot) {
        QVERIFY(::chmod(root.constData(), 0711) == 0);
        QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
        if (lockFileMade)
            QVERIFY(::chown(QFile::encodeName(lockPath()).constData(), 65534, 65534) == 0);
    }
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
    auto restore = qScopeGuard([&] {
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        if (asRoot) {
            ::chown(QFile::encodeName(folder).constData(), 0, 0);
            ::chown(QFile::encodeName(lockPath()).constData(), 0, 0);
            ::chmod(root.constData(), 0700);
        }
    });

    if (!folderLocks)
        DataFolderLock::setLockForTest(&noFolderLocks);
    DataFolderLock::Claim claim;
    QString error;
    {
        ScopedUnprivilegedFiles asNobody;
        claim = DataFolderLock::claim(&error);
    }
    QVERIFY2(claim == expected, qPrintable(error));
    QCOMPARE(DataFolderLock::isHeld(), claim == DataFolderLock::Claim::Held);
    // A run without a lock is told so, for it must write nothing.
    QCOMPARE(DataFolderLock::claimedReadOnly(), claim == DataFolderLock::Claim::ReadOnly);
    // The folder keeps its mode, and nothing was made in it.
    QCOMPARE(modeOf(folder), 0500);
    QCOMPARE(QFileInfo::exists(lockPath()), lockFileMade);
    // A second program (whose folder takes locks) is turned away by either.
    if (claim == DataFolderLock::Claim::Held)
        QCOMPARE(secondClaim(), QByteArray("elsewhere"));
    DataFolderLock::release();
    QVERIFY(!DataFolderLock::claimedReadOnly());
}

void TestDataFolderLock::unusableLock_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folderLocks");
    QTest::addColumn<QString>("error"); // empty: the folder is held all the same
    QTest::newRow("no lock support") << "no-locks" << false << QString::fromLocal8Bit(std::strerror(ENOLCK));
    // Opened without waiting for a writer, and not locked.
    QTest::newRow("a FIFO in its place") << "fifo" << false
                                         << QStringLiteral("data-folder.lock is not a regular file");
    QTest::newRow("a link in its place") << "link" << false << QString::fromLocal8Bit(std::strerror(ELOOP));
    // The folder's own lock decides; the file is not needed for it.
    QTest::newRow("a FIFO in its place, the folder locked") << "fifo" << true << QString();
    QTest::newRow("a link in its place, the folder locked") << "link" << true << QString();
}

void TestDataFolderLock::unusableLock()
{
    QFETCH(QString, kind);
    QFETCH(bool, folderLocks);
    QFETCH(QString, error);
    QVERIFY(QDir().mkpath(appDataDir()));
    const QByteArray path = QFile::encodeName(lockPath());
    if (kind == QLatin1String("no-locks"))
        DataFolderLock::setLockForTest(&noLocks);
    else if (!folderLocks)
        DataFolderLock::setLockForTest(&noFolderLocks);
    if (kind == QLatin1String("fifo"))
        QVERIFY(::mkfifo(path.constData(), 0600) == 0);
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(appDataDir() + QStringLiteral("/elsewhere"), lockPath()));

    QString told;
    const DataFolderLock::Claim claim = DataFolderLock::claim(&told);
    if (error.isEmpty()) {
        QCOMPARE(claim, DataFolderLock::Claim::Held);
        QCOMPARE(secondClaim(), QByteArray("elsewhere"));
    } else {
        QCOMPARE(claim, DataFolderLock::Claim::Failed);
        QCOMPARE(told, error);
        QVERIFY(!DataFolderLock::isHeld());
    }
    QVERIFY(!DataFolderLock::claimedReadOnly());
    // The link was not followed.
    QVERIFY(!QFileInfo::exists(appDataDir() + QStringLiteral("/elsewhere")));
}

TARVELO_TEST_MAIN(TestDataFolderLock)
#include "tst_datafolderlock.moc"
