#include "TestSupport.h"

#include "ImageFixtures.h"
#include "IQDatabaseMgr.h"
#include "IQLibraryFrame.h"
#include "ImportJournal.h"
#include "LibraryVault.h"
#include "StoreMetaTypes.h"
#include "VaultFolders.h"
#include "WorkerFixtures.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("interrupted import");
const int kSources = 6;

IQDatabaseMgr* catalogue()
{
    return IQDatabaseMgr::instance();
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// "TFO/<name>" and "TFT/<name>" for every entry of the two vault folders.
QStringList vaultEntries()
{
    QStringList entries;
    for (const QString& folder : {QStringLiteral("TFO"), QStringLiteral("TFT")}) {
        for (const QString& name : WorkerFixtures::folderEntries(vaultSubDir(folder)))
            entries << folder + QLatin1Char('/') + name;
    }
    entries.sort();
    return entries;
}

QString vaultEntry(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().dirName() + QLatin1Char('/') + info.fileName();
}

// The vault files the catalogue's rows name, as vaultEntries() gives them.
QStringList rowEntries()
{
    QStringList entries;
    for (const auto& file : catalogue()->allFiles())
        entries << vaultEntry(file->filePath) << vaultEntry(file->fileThumbnail);
    entries.sort();
    return entries;
}

// A start of the library page, up to its first full listing.
void startLibrary()
{
    IQLibraryFrame frame;
    frame.show();
    QTRY_COMPARE(frame.currentTreeItemType(), int(LibraryItem));
}

// kSources pictures in `folder`, each different.
QStringList makeSources(const QString& folder)
{
    QDir().mkpath(folder);
    QStringList sources;
    for (int i = 0; i < kSources; ++i) {
        const QString path = QStringLiteral("%1/%2.jpg").arg(folder).arg(i);
        const QImage image = ImageFixtures::quadrants(QSize(640 + i, 480), QColor::fromHsv(i * 50, 255, 255));
        if (!writeFile(path, ImageFixtures::encode(image, "jpg", 90)))
            return {};
        sources << path;
    }
    return sources;
}

// Starts the import host on `sources`; true once it says it stopped at
// `point`. `output` gets what it wrote.
bool hostStopsAt(QProcess& host, const QByteArray& point, const QStringList& sources, QByteArray& output)
{
    host.setProcessChannelMode(QProcess::SeparateChannels);
    host.start(QStringLiteral(IMPORT_HOST_PATH), QStringList{kPassword, QString::fromLatin1(point)} + sources);
    if (!host.waitForStarted())
        return false;
    const QByteArray marker = "stop " + point + '\n';
    return QTest::qWaitFor(
               [&] {
                   output += host.readAllStandardOutput();
                   return output.contains(marker) || host.state() == QProcess::NotRunning;
               },
               40000)
           && output.contains(marker);
}

} // namespace

// Imports cut off by a kill, and what the next start removes of them: the
// files they wrote that no row names, and nothing else.
class TestInterruptedImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void killedImportIsReclaimedAtNextStart_data();
    void killedImportIsReclaimedAtNextStart();
    void liveImportOfAnotherProcessIsKept_data();
    void liveImportOfAnotherProcessIsKept();
    void reclaimTouchesOnlyUnnamedVaultFiles();
    void journalOnAFullDisk();

private:
    QTemporaryDir m_dir;
};

void TestInterruptedImport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(LibraryVault::openFresh(kPassword));
    QVERIFY2(catalogue()->isOpen(), qPrintable(catalogue()->lastOpenError()));
}

void TestInterruptedImport::cleanup()
{
    {
        SilentStdout quiet;
        QVERIFY(catalogue()->removeFiles(catalogue()->allFiles()));
        QSqlQuery(QSqlDatabase::database()).exec(QStringLiteral("DELETE FROM encrypted_file_entity"));
    }
    for (const QString& entry : vaultEntries())
        QFile::remove(vaultDir() + QLatin1Char('/') + entry);
    for (const QString& journal : LibraryVault::importJournals())
        QFile::remove(appDataDir() + QLatin1Char('/') + journal);
}

void TestInterruptedImport::killedImportIsReclaimedAtNextStart_data()
{
    QTest::addColumn<QByteArray>("point");
    QTest::newRow("before the first encryption") << QByteArray("first");
    QTest::newRow("between two files") << QByteArray("between");
    QTest::newRow("inside a file") << QByteArray("during");
    QTest::newRow("after the rows commit") << QByteArray("after");
}

void TestInterruptedImport::killedImportIsReclaimedAtNextStart()
{
    QFETCH(QByteArray, point);
    const QStringList sources = makeSources(m_dir.filePath(QString::fromLatin1(point)));
    QCOMPARE(sources.size(), kSources);
    // A vault file that no journal names: never the reclaim's business.
    const QString stray = vaultOriginalPath(newUuid());
    QVERIFY(writeFile(stray, "not from an import"));

    QProcess host;
    QByteArray output;
    QVERIFY2(hostStopsAt(host, point, sources, output), output.constData());
    host.kill(); // SIGKILL: no handler, no clean-up of any kind
    QVERIFY(host.waitForFinished(10000));
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);

    // The journal was written first and names only vault files.
    const QStringList left = LibraryVault::importJournals();
    QCOMPARE(left.size(), 1);
    const QString journal = appDataDir() + QLatin1Char('/') + left.first();
    QCOMPARE(modeOf(journal), 0600);
    const QStringList named = QString::fromUtf8(readFile(journal)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(named.size(), 2 * kSources);
    QStringList namedEntries;
    for (const QString& path : named) {
        QVERIFY2(QFileInfo(path).absolutePath().startsWith(vaultDir() + QLatin1Char('/')), qPrintable(path));
        namedEntries << vaultEntry(path);
    }
    // Everything the import wrote is in the journal.
    const QStringList before = vaultEntries();
    for (const QString& entry : before)
        QVERIFY2(entry == vaultEntry(stray) || namedEntries.contains(entry), qPrintable(entry));
    const int written = int(before.size()) - 1;
    if (point == "first")
        QCOMPARE(written, 0);
    else if (point == "between" || point == "during")
        // The first three sources are done, two files each; the import works
        // on several files at once, so later ones may be written or part-way.
        QVERIFY2(written >= kSources && written <= 2 * kSources, qPrintable(before.join(QLatin1Char(' '))));
    else
        QCOMPARE(written, 2 * kSources);
    const QStringList rows = rowEntries();
    QCOMPARE(rows.size(), point == "after" ? 2 * kSources : 0);

    // The next start: exactly the files no row names go, with the journal.
    {
        SilentStdout quiet;
        startLibrary();
    }
    QStringList expected = rows + QStringList{vaultEntry(stray)};
    expected.sort();
    QCOMPARE(vaultEntries(), expected);
    QCOMPARE(rowEntries(), rows);
    QCOMPARE(LibraryVault::importJournals(), QStringList());
    QCOMPARE(readFile(stray), QByteArray("not from an import"));
}

void TestInterruptedImport::liveImportOfAnotherProcessIsKept_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("it then commits") << false;
    QTest::newRow("it is then killed") << true;
}

// Another copy of the program on the same data folder lists its Library
// while this process's import has written every file and not yet committed
// their rows: the import is not its own, but it is alive, so nothing of it
// goes. Once it has died, the next listing reclaims it as any other.
void TestInterruptedImport::liveImportOfAnotherProcessIsKept()
{
    QFETCH(bool, killed);
    const QStringList sources = makeSources(m_dir.filePath(killed ? QStringLiteral("live-killed")
                                                                  : QStringLiteral("live-committed")));
    QCOMPARE(sources.size(), kSources);
    QProcess host;
    QByteArray output;
    QVERIFY2(hostStopsAt(host, "held", sources, output), output.constData());
    auto stopHost = qScopeGuard([&] {
        host.kill();
        host.waitForFinished(10000);
    });
    const QStringList written = vaultEntries();
    QCOMPARE(written.size(), 2 * kSources);
    QCOMPARE(rowEntries(), QStringList());
    QCOMPARE(LibraryVault::importJournals().size(), 1);

    {
        SilentStdout quiet;
        startLibrary();
    }
    QCOMPARE(vaultEntries(), written);
    QCOMPARE(LibraryVault::importJournals().size(), 1);

    if (!killed) {
        host.write("commit\n");
        host.closeWriteChannel();
        QVERIFY(host.waitForFinished(40000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        // Every row names files that are there.
        QCOMPARE(rowEntries(), written);
        QCOMPARE(vaultEntries(), written);
        QCOMPARE(LibraryVault::importJournals(), QStringList());
        return;
    }
    host.kill(); // SIGKILL: its lock goes with it
    QVERIFY(host.waitForFinished(10000));
    QCOMPARE(host.exitStatus(), QProcess::CrashExit);
    QCOMPARE(vaultEntries(), written);
    {
        SilentStdout quiet;
        startLibrary();
    }
    QCOMPARE(vaultEntries(), QStringList());
    QCOMPARE(rowEntries(), QStringList());
    QCOMPARE(LibraryVault::importJournals(), QStringList());
}

void TestInterruptedImport::reclaimTouchesOnlyUnnamedVaultFiles()
{
    // What an interrupted import left: two files no row names.
    const QString uuid = newUuid();
    const QString orphan = vaultOriginalPath(uuid);
    const QString orphanThumb = vaultThumbnailPath(uuid);
    // Files the journal names as well, each of which must stay.
    auto row = std::make_shared<IQEncryptedFile>();
    row->fileId = newUuid();
    row->fileDisplayName = QStringLiteral("kept.jpg");
    const QString rowUuid = newUuid();
    row->filePath = vaultOriginalPath(rowUuid);
    row->fileThumbnail = vaultThumbnailPath(rowUuid);
    QVERIFY(catalogue()->insertFiles({row}));
    // A row of another password still names its file.
    const QString otherUuid = newUuid();
    const QString otherKeys = vaultOriginalPath(otherUuid);
    QSqlQuery insert(QSqlDatabase::database());
    QVERIFY(insert.prepare(QStringLiteral(
        "INSERT INTO encrypted_file_entity(fileId, filePath, fileThumbnail, fileKey) VALUES(?, ?, ?, ?)")));
    insert.addBindValue(newUuid());
    insert.addBindValue(otherKeys);
    insert.addBindValue(vaultThumbnailPath(otherUuid));
    insert.addBindValue(QStringLiteral("another password's key"));
    QVERIFY(insert.exec());
    const QString outside = m_dir.filePath(newUuid() + QStringLiteral(".TFO"));
    const QString climbing =
        vaultSubDir(QStringLiteral("TFO")) + QStringLiteral("/../") + newUuid() + QStringLiteral(".TFO");
    const QString wrongKind =
        vaultSubDir(QStringLiteral("TFO")) + QLatin1Char('/') + newUuid() + QStringLiteral(".TFT");
    const QString notAnImportName = vaultSubDir(QStringLiteral("TFO")) + QStringLiteral("/notes.TFO");
    const QString linkTarget = m_dir.filePath(QStringLiteral("target.png"));
    const QString link = vaultThumbnailPath(newUuid());
    const QString folder = vaultSubDir(QStringLiteral("TFT")) + QLatin1Char('/') + newUuid() + QStringLiteral(".TFT");
    const QStringList kept{row->filePath, row->fileThumbnail, otherKeys,       outside,
                           climbing,      wrongKind,          notAnImportName, linkTarget};
    for (const QString& path : kept + QStringList{orphan, orphanThumb})
        QVERIFY2(writeFile(path, "content"), qPrintable(path));
    QVERIFY(QFile::link(linkTarget, link));
    QVERIFY(QDir().mkpath(folder));

    const QString journal = appDataDir() + QStringLiteral("/import-") + newUuid() + QStringLiteral(".journal");
    const QStringList lines = QStringList{orphan, orphanThumb} + kept
                              + QStringList{link, folder, QStringLiteral("vault/TFO/") + newUuid() + ".TFO",
                                            QStringLiteral("\x01 not a path")};
    QVERIFY(writeFile(journal, lines.join(QLatin1Char('\n')).toUtf8() + '\n'));
    // A journal its import died writing: its files were never written, so
    // whatever it names is not the import's and stays.
    const QString partNamed = vaultOriginalPath(newUuid());
    QVERIFY(writeFile(partNamed, "content"));
    const QString part = appDataDir() + QStringLiteral("/import-") + newUuid() + QStringLiteral(".journal.part");
    QVERIFY(writeFile(part, partNamed.toUtf8() + '\n'));

    {
        SilentStdout quiet;
        startLibrary();
    }
    QVERIFY(!QFileInfo::exists(orphan));
    QVERIFY(!QFileInfo::exists(orphanThumb));
    for (const QString& path : kept)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo::exists(journal));
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(QFileInfo::exists(partNamed));
    QDir(folder).removeRecursively();
    QFile::remove(link);
    QFile::remove(climbing);
}

void TestInterruptedImport::journalOnAFullDisk()
{
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QByteArray target = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        QSKIP("No file system can be mounted here");
    auto unmount = qScopeGuard([&] { ::umount2(target.constData(), MNT_DETACH); });
    // Full to the last byte.
    const int filler = ::open((target + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(filler >= 0);
    const QByteArray block(512, 'x');
    while (::write(filler, block.constData(), size_t(block.size())) > 0) {
    }
    QCOMPARE(errno, ENOSPC);
    ::close(filler);

    QStringList names;
    for (int i = 0; i < 40; ++i)
        names << vaultOriginalPath(newUuid()) << vaultThumbnailPath(newUuid());
    const QString journal = mountPoint.path() + QStringLiteral("/import-") + newUuid() + QStringLiteral(".journal");
    StdoutCapture log;
    log.start();
    const bool written = ImportJournal::write(journal, names);
    const QByteArray output = log.stop();
    QVERIFY(!written);
    QVERIFY(!QFileInfo::exists(journal));
    QVERIFY2(output.contains("The import journal could not be written"), output.constData());
}

TARVELO_TEST_MAIN(TestInterruptedImport)
#include "tst_interruptedimport.moc"
