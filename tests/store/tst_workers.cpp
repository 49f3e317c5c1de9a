/*
 * Exercises the three background workers: the import thread that encrypts source files into the
 * vault, the export thread that decrypts items into a folder, and the item thread that decodes one
 * item for viewing. Each test writes inputs under the shared temporary directory, builds a worker,
 * connects lambdas that record its signals, runs it with runToEnd, and then checks the signals,
 * the vault subfolders and the output folder. init() resets the app data before every test, so
 * vault counts start from an empty vault. Global hooks such as the sync override and the
 * failing-disk guards are undone before any assertion can end a test early.
 */
#include "TestSupport.h"

#include "FullDisk.h"
#include "ImageFixtures.h"
#include "SyncFailure.h"
#include "IQExportThread.h"
#include "IQImportThread.h"
#include "IQItemThread.h"
#include "QStdMovie.h"
#include "StoreMetaTypes.h"
#include "VaultFolders.h"
#include "VaultStream.h"
#include "WorkerFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>

using namespace TestSupport;
using namespace ImageFixtures;
using namespace WorkerFixtures;

namespace {

using FileList = QList<std::shared_ptr<IQEncryptedFile>>;

// Lists the entries of both vault subfolders together; the counts in the tests expect two entries
// (a copy and a thumbnail) for each imported item.
QStringList vaultFiles()
{
    return folderEntries(vaultDir() + QStringLiteral("/TFO")) + folderEntries(vaultDir() + QStringLiteral("/TFT"));
}

// What an import sent, in the order it came.
struct ImportSignals {
    // One pair of index and source path per importing signal, in arrival order.
    QList<QPair<int, QString>> progress;
    // Replaced, not appended, by each importFailed, so it holds the last list sent.
    QStringList failed;
    // The list from importFinished; an import that never finishes leaves it empty.
    FileList files;
    // Lets a test check that failed and finished come after every importing signal, and in that
    // order.
    QStringList order; // which signal came when

    // The lambdas capture this, so the ImportSignals must outlive the thread. They run in the
    // thread of the context object, so the recorded lists are only touched there.
    void watch(IQImportThread& thread, QObject* context)
    {
        QObject::connect(&thread, &IQImportThread::importing, context, [this](int index, const QString& file) {
            progress.append({index, file});
            order << QStringLiteral("importing");
        });
        QObject::connect(&thread, &IQImportThread::importFailed, context, [this](const QStringList& list) {
            failed = list;
            order << QStringLiteral("failed");
        });
        QObject::connect(&thread, &IQImportThread::importFinished, context,
                         [this](const QString&, const FileList& list) {
                             files = list;
                             order << QStringLiteral("finished");
                         });
    }
};

// Damages a vault file in its middle.
bool tamper(const QString& path)
{
    // Flipping one byte halfway through a large file damages a later part of it while earlier
    // parts stay intact; an empty file would be hit at offset 0.
    return flipByte(path, QFileInfo(path).size() / 2);
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init before each one. The _data
// slots supply rows for the slot of the same name, which then runs once per row.
class TestWorkers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void metaTypesAreRegisteredByName();
    void importsRegularFilesWithSupportedSuffixes();
    void importWhoseEncryptionFailsReportsThePath();
    void parallelImportKeepsTheOrderOfThePaths();
    void importFailsTheFilesThatCannotBeMadeDurable();
    void importOnADiskThatRefusesSyncs_data();
    void importOnADiskThatRefusesSyncs();
    void emptyImportStillFinishes();
    void exportNeverReplacesAFile();
    void exportReportsFilesThatDoNotDecrypt();
    void parallelExportKeepsTheOrderOfTheItems();
    void exportOnAFullDiskLeavesNoPartialFile();
    void exportWhoseSyncFailsLeavesNoFile();
    void exportNamesStayInsideTheFolder_data();
    void exportNamesStayInsideTheFolder();
    void exportDoesNotFollowSymbolicLinks();
    void workersReadTheSnapshotTakenAtTheStart();
    void itemThreadDecodesStillImagesRotated();
    void itemThreadPlaysAnimatedGifOnTheGuiThread();
    void itemThreadSendsNothingForOtherKinds();
    void undecodableAnimationGivesAMovieWithoutFrames();

private:
    // Writes bytes to a path under m_dir and returns that path; name may contain subfolders.
    QString source(const QString& name, const QByteArray& bytes);
    // Encrypts a fresh source directly with createEncryptedFile, without any worker thread, to
    // produce vault items for the export and item tests.
    std::shared_ptr<IQEncryptedFile> imported(const QString& name, const QByteArray& bytes);

    // Shared by every test and row, so helpers remove an existing file before reusing its name.
    QTemporaryDir m_dir;
};

void TestWorkers::initTestCase()
{
    // Stops the whole run if no temporary directory could be made, since every source path lives
    // in it.
    QVERIFY(m_dir.isValid());
    // Must run before any worker sends shared_ptr or list arguments through signals;
    // metaTypesAreRegisteredByName checks the result.
    registerStoreMetaTypes();
}

void TestWorkers::init()
{
    // Without this, vault entries left by one test would change the vault counts checked by the
    // next.
    resetAppData();
}

QString TestWorkers::source(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    // Creates any subfolders named in name, e.g. "src/one" for "src/one/a.jpg".
    QDir().mkpath(QFileInfo(path).path());
    // Clears a leftover from an earlier test or row, such as a FIFO or a longer file, before
    // writing.
    QFile::remove(path);
    writeFile(path, bytes);
    return path;
}

std::shared_ptr<IQEncryptedFile> TestWorkers::imported(const QString& name, const QByteArray& bytes)
{
    // The "src/" prefix keeps these sources apart from the ones the import tests write directly
    // under m_dir. The result can be null, and callers verify it.
    return createEncryptedFile(source(QStringLiteral("src/") + name, bytes), ThumbnailOptions());
}

void TestWorkers::metaTypesAreRegisteredByName()
{
    // Each name is looked up exactly as spelled. The failing name is passed as the message, so the
    // report shows which type is missing.
    for (const char* name : {"std::shared_ptr<IQEncryptedFile>", "QList<std::shared_ptr<IQEncryptedFile>>",
                             "QList<std::shared_ptr<IQFileItem>>", "std::shared_ptr<IQFileItem>", "QMovieProxy*"}) {
        QVERIFY2(QMetaType::fromName(name).isValid(), name);
    }
    // Checks that the name resolves to the same metatype as the type itself.
    QCOMPARE(QMetaType::fromName("std::shared_ptr<IQFileItem>"), QMetaType::fromType<std::shared_ptr<IQFileItem>>());
}

void TestWorkers::importsRegularFilesWithSupportedSuffixes()
{
    // Under QT_SCALE_FACTOR=1.5 (a second run of this test) the thumbnails
    // follow the ratio read on this thread.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("1.5"))
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
    // The expected thumbnail bound is 120 scaled by the device pixel ratio. At ratio 1 the 80x40
    // PNG becomes 120x60 and the 30x60 GIF becomes 60x120. At 1.5 the bound is 180, giving 180x90
    // and 90x180.
    const int side = int(qApp->devicePixelRatio() * 120);

    const QByteArray png = encode(quadrants(QSize(80, 40)), "png");
    const QByteArray gif = animatedGif(solidFrames(2, QSize(30, 60)), {4, 4});
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.jpg"));
    QFile::remove(fifo);
    // The FIFO has an accepted suffix but is not a regular file, so it must be reported as failed
    // rather than imported.
    QVERIFY(makeFifo(fifo));
    // notes.txt has an unsupported suffix. It gets a progress signal but is neither imported nor
    // listed as failed.
    const QStringList paths{source(QStringLiteral("a.png"), png), source(QStringLiteral("notes.txt"), "words"),
                            source(QStringLiteral("b.gif"), gif), fifo};

    IQImportThread thread(QStringLiteral("the folder"), paths);
    QList<QPair<int, QString>> progress;
    QStringList failed;
    QString folder;
    FileList files;
    int finishedSignals = 0;
    connect(&thread, &IQImportThread::importing, this, [&](int index, const QString& file) {
        progress.append({index, file});
    });
    connect(&thread, &IQImportThread::importFailed, this, [&](const QStringList& list) { failed = list; });
    connect(&thread, &IQImportThread::importFinished, this, [&](const QString& f, const FileList& list) {
        folder = f;
        files = list;
        ++finishedSignals;
    });
    QVERIFY(runToEnd(&thread));

    // Every input path is announced with its own index, including skipped and failed ones.
    QCOMPARE(progress.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(progress.at(i), qMakePair(i, paths.at(i)));
    QCOMPARE(finishedSignals, 1);
    QCOMPARE(folder, QStringLiteral("the folder"));
    QCOMPARE(failed, QStringList{fifo});
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0)->fileDisplayName, QStringLiteral("a.png"));
    QCOMPARE(files.at(1)->fileDisplayName, QStringLiteral("b.gif"));
    // The GIF's type is set during import from its content, not by the caller.
    QCOMPARE(files.at(1)->fileType, int(AnimatedImage));
    const QList<QByteArray> sources{png, gif};
    const QList<QSize> thumbSizes{QSize(side, side / 2), QSize(side / 2, side)};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        QCOMPARE(readVaultFile(files.at(i)->filePath, &ok), sources.at(i));
        QVERIFY(ok);
        QByteArray thumb = readVaultFile(files.at(i)->fileThumbnail, &ok);
        QVERIFY(ok);
        // Whatever the source format, the decrypted thumbnail must be a PNG.
        QVERIFY(thumb.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(thumb, "png").size(), thumbSizes.at(i));
    }
    // Two imported items, each with a copy and a thumbnail, make four entries.
    QCOMPARE(vaultFiles().size(), 4);
}

void TestWorkers::importWhoseEncryptionFailsReportsThePath()
{
    QVERIFY(QDir().mkpath(vaultDir()));
    // A regular file where a vault subfolder belongs makes writing to the vault fail, so the
    // encryption of the BMP fails.
    QVERIFY(writeFile(vaultDir() + QStringLiteral("/TFT"), "a file where the folder goes"));
    const QString path = source(QStringLiteral("c.bmp"), encode(quadrants(QSize(200, 200)), "bmp"));
    IQImportThread thread(QString(), {path});
    QStringList failed;
    // Starts non-empty, so the isEmpty check below proves that importFinished arrived and carried
    // an empty list.
    FileList files{nullptr};
    connect(&thread, &IQImportThread::importFailed, this, [&](const QStringList& list) { failed = list; });
    connect(&thread, &IQImportThread::importFinished, this,
            [&](const QString&, const FileList& list) { files = list; });
    QVERIFY(runToEnd(&thread));
    QCOMPARE(failed, QStringList{path});
    QVERIFY(files.isEmpty());
    // The failed import must leave no partial copy in the other subfolder either.
    QVERIFY(folderEntries(vaultDir() + QStringLiteral("/TFO")).isEmpty());
}

void TestWorkers::parallelImportKeepsTheOrderOfThePaths()
{
    // More files than workers, the big ones first so that later ones finish
    // earlier; failures and a skipped name sit among them.
    const int count = 3 * qMax(2, QThread::idealThreadCount()) + 2;
    QStringList paths;
    QStringList expectedNames;
    QList<QByteArray> sources;
    QList<QSize> thumbSizes;
    QStringList expectedFailed;
    for (int i = 0; i < count; ++i) {
        // Names run downward with zero padding (p14, p13 … p01 when count is 14), so the expected
        // order cannot come from sorting.
        const QString name = QStringLiteral("p%1.png").arg(count - i, 2, 10, QLatin1Char('0'));
        // Widths shrink as i grows, so earlier files are bigger and slower. Heights grow, so
        // aspect ratios differ.
        const QSize size(40 + 12 * (count - i), 20 + 3 * i);
        const QByteArray bytes = encode(quadrants(size), "png");
        paths << source(QStringLiteral("order/") + name, bytes);
        expectedNames << name;
        sources << bytes;
        // The expected thumbnail fits a 120 box with the aspect kept. expandedTo guards against a
        // side rounding to zero. This row passes an explicit ThumbnailOptions, and the expected
        // bound is 120 whatever the device pixel ratio.
        thumbSizes << size.scaled(120, 120, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // After the file at count/3 come a FIFO, which fails, and a text file, which is skipped
        // silently. Both shift the indices of later paths.
        if (i == count / 3) {
            const QString fifo = m_dir.filePath(QStringLiteral("order/pipe.jpg"));
            QFile::remove(fifo);
            QVERIFY(makeFifo(fifo));
            paths << fifo;
            expectedFailed << fifo;
            paths << source(QStringLiteral("order/readme.txt"), "words");
        }
        // A directory whose name ends in .jpg is also expected to fail, later in the list.
        if (i == 2 * count / 3) {
            const QString folder = m_dir.filePath(QStringLiteral("order/folder.jpg"));
            QVERIFY(QDir().mkpath(folder));
            paths << folder;
            expectedFailed << folder;
        }
    }

    IQImportThread thread(QStringLiteral("order"), paths, ThumbnailOptions());
    ImportSignals sent;
    sent.watch(thread, this);
    QVERIFY(runToEnd(&thread));
    // References into sent; the worker is finished, so nothing changes them any more.
    const auto& [progress, failed, files, order] = sent;

    QCOMPARE(progress.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(progress.at(i), qMakePair(i, paths.at(i)));
    // One importing signal per path, then exactly failed and finished, last and in that order.
    QCOMPARE(order.size(), paths.size() + 2);
    QCOMPARE(order.mid(paths.size()), (QStringList{"failed", "finished"}));
    // Failures are listed in path order even though workers finish out of order.
    QCOMPARE(failed, expectedFailed);
    // The imported items come back in the order of their paths, not the order in which workers
    // finished them.
    QCOMPARE(files.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(files.at(i)->fileDisplayName, expectedNames.at(i));
        bool ok = false;
        QCOMPARE(readVaultFile(files.at(i)->filePath, &ok), sources.at(i));
        QVERIFY(ok);
        QCOMPARE(QImage::fromData(readVaultFile(files.at(i)->fileThumbnail, &ok), "png").size(), thumbSizes.at(i));
        QVERIFY(ok);
    }
    // Two vault entries per imported PNG; the failed and skipped paths leave nothing behind.
    QCOMPARE(vaultFiles().size(), 2 * count);
}

void TestWorkers::importFailsTheFilesThatCannotBeMadeDurable()
{
    QStringList paths;
    for (const char* name : {"d0.png", "d1.png", "d2.png", "d3.png"})
        paths << source(QStringLiteral("durable/") + QLatin1String(name), encode(quadrants(QSize(30, 20)), "png"));
    const QString fifo = m_dir.filePath(QStringLiteral("durable/pipe.jpg"));
    QFile::remove(fifo);
    QVERIFY(makeFifo(fifo));
    // Input order becomes d0, d1, FIFO, d2, d3, so paths.at(1) is d1 and paths.at(4) is d3.
    paths.insert(2, fifo);

    // The one sync at the end sees every written file, all of them already
    // complete; it reports the thumbnail of d1 and the copy of d3 as not
    // durable.
    QStringList synced;
    QList<qint64> sizesAtSync;
    // The hook gets every written vault file in one call: copy then thumbnail for each file, in
    // input order. Indices 0–7 are d0 copy, d0 thumb, d1 copy, d1 thumb, d2 copy, d2 thumb, d3
    // copy, d3 thumb. The pair starting at i == 2 marks index 3 (d1's thumbnail), and i == 6 marks
    // index 6 (d3's copy).
    IQImportThread::setSyncForTest([&](const QStringList& written) {
        synced = written;
        for (const QString& file : written)
            sizesAtSync << QFileInfo(file).size();
        QStringList notDurable;
        for (int i = 0; i + 1 < written.size(); i += 2) {
            if (i == 2)
                notDurable << written.at(i + 1);
            if (i == 6)
                notDurable << written.at(i);
        }
        return notDurable;
    });
    IQImportThread thread(QStringLiteral("durable"), paths, ThumbnailOptions());
    ImportSignals sent;
    sent.watch(thread, this);
    const bool ended = runToEnd(&thread);
    // Clears the static hook before any check can end the test. The hook captures locals by
    // reference, and later tests must get the real syncs.
    IQImportThread::setSyncForTest({});
    QVERIFY(ended);
    const auto& [progress, failed, files, order] = sent;
    QCOMPARE(progress.size(), paths.size());

    // Four regular files, each with a copy and a thumbnail. The FIFO wrote nothing.
    QCOMPARE(synced.size(), 8);
    QCOMPARE(order.mid(paths.size()), (QStringList{"failed", "finished"}));
    // A file fails when either of its two vault files is not durable; the list follows input
    // order.
    QCOMPARE(failed, (QStringList{paths.at(1), fifo, paths.at(4)}));
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0)->fileDisplayName, QStringLiteral("d0.png"));
    QCOMPARE(files.at(1)->fileDisplayName, QStringLiteral("d2.png"));
    // Only the imported items' files are left in the vault.
    QStringList left;
    for (const auto& file : files) {
        left << QFileInfo(file->filePath).fileName() << QFileInfo(file->fileThumbnail).fileName();
        // Each file was complete when the sync came: it has not grown since.
        for (const QString& path : {file->filePath, file->fileThumbnail}) {
            QVERIFY(synced.contains(path));
            // Compares the size recorded at sync time with the size now.
            QCOMPARE(sizesAtSync.at(synced.indexOf(path)), QFileInfo(path).size());
            bool ok = false;
            readVaultFile(path, &ok);
            QVERIFY(ok);
        }
    }
    QStringList entries = vaultFiles();
    entries.sort();
    left.sort();
    // Both vault files of d1 and d3 were removed, not only the one reported as not durable.
    QCOMPARE(entries, left);
}

void TestWorkers::importOnADiskThatRefusesSyncs_data()
{
    // A bitmask of DiskSyncCall values selecting which syncs ScopedSyncFailure makes fail.
    QTest::addColumn<unsigned>("failing");
    QTest::addColumn<bool>("imported");
    // The one sync of the file system fails, the sync of each file then
    // passes: nothing is lost.
    QTest::newRow("file system sync") << ScopedSyncFailure::bit(DiskSyncCall::FileSystem) << true;
    // With every sync failing, no file can be made durable, so both must fail.
    QTest::newRow("every sync") << ScopedSyncFailure::kAll << false;
}

// The real syncs of an import, with the disk reporting EIO: a file whose
// sync failed is named as failed and is not handed over for its row.
void TestWorkers::importOnADiskThatRefusesSyncs()
{
    QFETCH(unsigned, failing);
    QFETCH(bool, imported);
    QStringList paths;
    for (const char* name : {"s0.png", "s1.png"})
        paths << source(QStringLiteral("unsynced/") + QLatin1String(name), encode(quadrants(QSize(30, 20)), "png"));
    IQImportThread thread(QStringLiteral("unsynced"), paths, ThumbnailOptions());
    ImportSignals sent;
    sent.watch(thread, this);
    bool ended = false;
    int refused = 0;
    {
        ScopedSyncFailure failingDisk(failing);
        SilentStdout quiet;
        ended = runToEnd(&thread);
        refused = failingDisk.refusedSyncs();
    }
    QVERIFY(ended);
    if (imported) {
        QVERIFY(sent.failed.isEmpty());
        QCOMPARE(sent.files.size(), paths.size());
        QCOMPARE(vaultFiles().size(), 2 * paths.size());
    } else {
        QCOMPARE(sent.failed, paths);
        QVERIFY(sent.files.isEmpty());
        // A failed import must remove both vault files of every path.
        QCOMPARE(vaultFiles(), QStringList());
    }
    // Shows that failures were really injected, so a passing row does not come from syncs that
    // never ran.
    QVERIFY(refused > 0);
}

void TestWorkers::emptyImportStillFinishes()
{
    // The two-argument constructor with no paths.
    IQImportThread thread(QStringLiteral("f"), {});
    // A run in which nothing failed sends no importFailed at all, not even an empty list.
    QSignalSpy failed(&thread, &IQImportThread::importFailed);
    int finished = 0;
    QElapsedTimer clock;
    qint64 finishedAfter = -1;
    connect(&thread, &IQImportThread::importFinished, this, [&](const QString& folder, const FileList& list) {
        // A failing check inside the lambda returns only from the lambda, but the test is still
        // marked as failed.
        QCOMPARE(folder, QStringLiteral("f"));
        QVERIFY(list.isEmpty());
        ++finished;
        finishedAfter = clock.elapsed();
    });
    clock.start();
    QVERIFY(runToEnd(&thread));
    QCOMPARE(finished, 1);
    // The fixed pause before the final signal.
    QVERIFY2(finishedAfter >= 200, qPrintable(QString::number(finishedAfter)));
    QCOMPARE(failed.count(), 0);
}

void TestWorkers::exportNeverReplacesAFile()
{
    const QByteArray first = encode(quadrants(QSize(30, 30), Qt::red), "jpg");
    const QByteArray second = encode(quadrants(QSize(30, 30), Qt::blue), "jpg");
    // Two items share the display name a.jpg. Different source subfolders keep their sources
    // apart.
    auto a = imported(QStringLiteral("one/a.jpg"), first);
    auto b = imported(QStringLiteral("two/a.jpg"), second);
    QVERIFY(a && b);
    const QString out = m_dir.filePath(QStringLiteral("out-replace"));
    QVERIFY(QDir().mkpath(out));
    // The folder already holds a.jpg, so both exports must pick other names.
    QVERIFY(writeFile(out + QStringLiteral("/a.jpg"), "already here"));

    IQExportThread thread({a, b}, out);
    QList<QPair<int, QString>> progress;
    FileList files;
    QSignalSpy failed(&thread, &IQExportThread::exportFailed);
    connect(&thread, &IQExportThread::exporting, this, [&](int index, const QString& file) {
        progress.append({index, file});
    });
    connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& list) { files = list; });
    QVERIFY(runToEnd(&thread));

    // The progress signal carries the display name, not the name finally written.
    QCOMPARE(progress, (QList<QPair<int, QString>>{{0, "a.jpg"}, {1, "a.jpg"}}));
    QCOMPARE(files, (FileList{a, b}));
    QCOMPARE(failed.count(), 0);
    // Free names are taken with _1, _2 in item order. The existing file keeps its content.
    QCOMPARE(folderEntries(out), (QStringList{"a.jpg", "a_1.jpg", "a_2.jpg"}));
    QCOMPARE(readFile(out + QStringLiteral("/a.jpg")), QByteArray("already here"));
    QCOMPARE(readFile(out + QStringLiteral("/a_1.jpg")), first);
    QCOMPARE(readFile(out + QStringLiteral("/a_2.jpg")), second);
}

void TestWorkers::exportReportsFilesThatDoNotDecrypt()
{
    // Several chunks: a cut in the middle leaves earlier plaintext behind,
    // which must never reach the folder.
    auto good = imported(QStringLiteral("good.bmp"), encode(quadrants(QSize(20, 20)), "bmp"));
    // At 300x300 the BMP spans several chunks, so tamper hits after the start.
    auto bad = imported(QStringLiteral("bad.bmp"), encode(quadrants(QSize(300, 300)), "bmp"));
    auto missing = imported(QStringLiteral("missing.bmp"), encode(quadrants(QSize(20, 20)), "bmp"));
    QVERIFY(good && bad && missing);
    QVERIFY(tamper(bad->filePath));
    // A vault item whose encrypted file no longer exists.
    QVERIFY(QFile::remove(missing->filePath));
    const QString out = m_dir.filePath(QStringLiteral("out-damaged"));
    QVERIFY(QDir().mkpath(out));

    IQExportThread thread({bad, good, missing}, out);
    QStringList failed;
    FileList files;
    QList<int> progress;
    connect(&thread, &IQExportThread::exportFailed, this, [&](const QStringList& list) { failed = list; });
    connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& list) { files = list; });
    connect(&thread, &IQExportThread::exporting, this, [&](int index, const QString&) { progress << index; });
    QVERIFY(runToEnd(&thread));

    // Export failures are reported by display name, in item order, whereas import failures carry
    // source paths.
    QCOMPARE(failed, (QStringList{"bad.bmp", "missing.bmp"}));
    QCOMPARE(files, FileList{good});
    QCOMPARE(progress, (QList<int>{0, 1, 2}));
    // Neither the damaged nor the missing item leaves any file, complete or partial.
    QCOMPARE(folderEntries(out), QStringList{"good.bmp"});
}

void TestWorkers::parallelExportKeepsTheOrderOfTheItems()
{
    // More items than workers, the big ones first so that later ones are
    // done earlier; most share one name that the folder already holds, and
    // a damaged and a missing vault file of that name sit among them.
    const int count = 3 * qMax(2, QThread::idealThreadCount()) + 2;
    // Index 3 is a multiple of 3, so this item is named same.bmp.
    const int damaged = 3;
    // count - 2 is a multiple of 3 (count is 3k + 2), so this item is also named same.bmp.
    const int missing = count - 2;
    FileList items;
    QList<QByteArray> contents;
    for (int i = 0; i < count; ++i) {
        // Every third item, where i % 3 == 2, has its own name; the rest collide on same.bmp.
        const QString name = i % 3 == 2 ? QStringLiteral("own%1.bmp").arg(i) : QStringLiteral("same.bmp");
        const QByteArray bytes = encode(quadrants(QSize(40 + 16 * (count - i), 100)), "bmp");
        auto item = imported(QStringLiteral("many/%1/").arg(i) + name, bytes);
        QVERIFY(item);
        items << item;
        contents << bytes;
    }
    QVERIFY(tamper(items.at(damaged)->filePath));
    QVERIFY(QFile::remove(items.at(missing)->filePath));
    const QString out = m_dir.filePath(QStringLiteral("out-many"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(writeFile(out + QStringLiteral("/same.bmp"), "already here"));

    IQExportThread thread(items, out);
    QList<QPair<int, QString>> progress;
    QStringList failed;
    FileList files;
    QStringList order; // which signal came when
    connect(&thread, &IQExportThread::exporting, this, [&](int index, const QString& file) {
        progress.append({index, file});
        order << QStringLiteral("exporting");
    });
    connect(&thread, &IQExportThread::exportFailed, this, [&](const QStringList& list) {
        failed = list;
        order << QStringLiteral("failed");
    });
    connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& list) {
        files = list;
        order << QStringLiteral("finished");
    });
    QVERIFY(runToEnd(&thread));

    // The names as one file after the other would take them: the next free
    // one in the order of the items, none for a file that did not decrypt.
    FileList expectedFiles;
    QStringList expectedEntries{QStringLiteral("same.bmp")};
    int taken = 0;
    for (int i = 0; i < count; ++i) {
        QCOMPARE(progress.at(i), qMakePair(i, items.at(i)->fileDisplayName));
        if (i == damaged || i == missing)
            continue;
        expectedFiles << items.at(i);
        // ++taken advances only for successful same.bmp items, matching numbering in item order.
        const QString entry = items.at(i)->fileDisplayName == QLatin1String("same.bmp")
                                  ? QStringLiteral("same_%1.bmp").arg(++taken)
                                  : items.at(i)->fileDisplayName;
        QCOMPARE(readFile(out + QLatin1Char('/') + entry), contents.at(i));
        expectedEntries << entry;
    }
    QCOMPARE(progress.size(), count);
    QCOMPARE(order.mid(count), (QStringList{"failed", "finished"}));
    // Both failures share a display name, so the name appears twice.
    QCOMPARE(failed, (QStringList{"same.bmp", "same.bmp"}));
    QCOMPARE(files, expectedFiles);
    expectedEntries.sort();
    QCOMPARE(folderEntries(out), expectedEntries);
    QCOMPARE(readFile(out + QStringLiteral("/same.bmp")), QByteArray("already here"));
}

void TestWorkers::exportOnAFullDiskLeavesNoPartialFile()
{
    // Room for a few of the files: those written are whole, the others are
    // named as failed and leave nothing behind, whichever worker ran out.
    const int count = 12;
    FileList items;
    QList<QByteArray> contents;
    for (int i = 0; i < count; ++i) {
        // A different hue per item makes each file's content distinct, so a mixed-up write would
        // show.
        const QByteArray bytes = encode(quadrants(QSize(140, 140), QColor::fromHsv(i * 25, 200, 200)), "bmp");
        // Zero-padded names f00 … f11 sort in item order.
        items << imported(QStringLiteral("full/f%1.bmp").arg(i, 2, 10, QLatin1Char('0')), bytes);
        QVERIFY(items.last());
        contents << bytes;
    }
    const QString out = m_dir.filePath(QStringLiteral("out-full"));
    // Limits the folder to 256 KiB. how() reports the method used. If no small file system was
    // mounted, the existing disk is filled instead.
    ScopedFullDisk disk(out, 256 * 1024);
    qInfo("Full disk: %s", qPrintable(disk.how()));
    if (!disk.mounted())
        QVERIFY(disk.fillUp());

    IQExportThread thread(items, out);
    QList<int> progress;
    QStringList failed;
    FileList files;
    connect(&thread, &IQExportThread::exporting, this, [&](int index, const QString&) { progress << index; });
    connect(&thread, &IQExportThread::exportFailed, this, [&](const QStringList& list) { failed = list; });
    connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& list) { files = list; });
    QVERIFY(runToEnd(&thread));
    // Listed before release() frees the space.
    const QStringList entries = folderEntries(out);
    disk.release();

    QList<int> all;
    for (int i = 0; i < count; ++i)
        all << i;
    QCOMPARE(progress, all);
    QVERIFY(!failed.isEmpty());
    // Every item ends up exactly once, either written or failed.
    QCOMPARE(files.size() + failed.size(), count);
    // Every item either written whole under its own name, or failed.
    QStringList written;
    // files must be a subsequence of items in item order. next walks it, and any item it skips
    // must be named as failed.
    for (int i = 0, next = 0; i < count; ++i) {
        const QString name = items.at(i)->fileDisplayName;
        if (next < files.size() && files.at(next) == items.at(i)) {
            ++next;
            written << name;
        } else {
            QVERIFY2(failed.contains(name), qPrintable(name));
        }
    }
    QCOMPARE(written.size(), files.size()); // in the order of the items
    // The folder listing must hold only the fully written files, which also rules out leftovers of
    // failed ones.
    QCOMPARE(entries, written);
}

// A decrypted copy that the disk did not confirm is not reported as written,
// and nothing is left under its name.
void TestWorkers::exportWhoseSyncFailsLeavesNoFile()
{
    auto item = imported(QStringLiteral("unsynced/kept.bmp"), encode(quadrants(QSize(40, 40)), "bmp"));
    QVERIFY(item);
    const QString out = m_dir.filePath(QStringLiteral("out-unsynced"));
    QVERIFY(QDir().mkpath(out));
    IQExportThread thread({item}, out);
    QStringList failed;
    FileList files;
    connect(&thread, &IQExportThread::exportFailed, this, [&](const QStringList& list) { failed = list; });
    connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& list) { files = list; });
    bool ended = false;
    int refused = 0;
    {
        ScopedSyncFailure failing;
        SilentStdout quiet;
        ended = runToEnd(&thread);
        refused = failing.refusedSyncs();
    }
    QVERIFY(ended);
    QCOMPARE(failed, QStringList{QStringLiteral("kept.bmp")});
    QVERIFY(files.isEmpty());
    QCOMPARE(folderEntries(out), QStringList());
    // One item means one refused sync.
    QCOMPARE(refused, 1);
}

void TestWorkers::exportNamesStayInsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    // The expected name after exportFileName keeps only the last path part, drops the NUL
    // character, and falls back to "unnamed" when no usable name is left.
    QTest::addColumn<QString>("written");
    QTest::newRow("parent path") << "../../escape.jpg"
                                 << "escape.jpg";
    QTest::newRow("absolute path") << "/etc/cron.d/job.png"
                                   << "job.png";
    QTest::newRow("backslashes") << "..\\..\\win.gif"
                                 << "win.gif";
    // Built with QChar(0) so the NUL sits inside the string rather than ending a literal.
    QTest::newRow("NUL inside") << QStringLiteral("nu") + QChar(0) + QStringLiteral("l.jpg") << "nul.jpg";
    QTest::newRow("dot dot") << ".."
                             << "unnamed";
    QTest::newRow("dot") << "."
                         << "unnamed";
    QTest::newRow("trailing slash") << "folder/"
                                    << "unnamed";
    QTest::newRow("empty") << ""
                           << "unnamed";
    QTest::newRow("plain") << "holiday.jpg"
                           << "holiday.jpg";
}

void TestWorkers::exportNamesStayInsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QCOMPARE(IQExportThread::exportFileName(name), written);
    // One root per row, named by the data tag, so rows do not see each other's files.
    const QString root = m_dir.filePath(QStringLiteral("names/") + QString::fromLatin1(QTest::currentDataTag()));
    const QString out = root + QStringLiteral("/deep/out");
    QVERIFY(QDir().mkpath(out));
    const QString path = IQExportThread::writeNewFile(out, name, "bytes");
    QCOMPARE(path, out + QLatin1Char('/') + written);
    // Nothing may be created above out: root holds only deep, and deep holds only out.
    QCOMPARE(folderEntries(root), QStringList{"deep"});
    QCOMPARE(folderEntries(root + QStringLiteral("/deep")), QStringList{"out"});
    QCOMPARE(folderEntries(out), QStringList{written});
}

void TestWorkers::exportDoesNotFollowSymbolicLinks()
{
    const QString out = m_dir.filePath(QStringLiteral("out-links"));
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QDir().mkpath(elsewhere));
    // A dangling link: QFile::exists says no, but creating through it would
    // write outside the folder.
    QVERIFY(QFile::link(elsewhere + QStringLiteral("/target.jpg"), out + QStringLiteral("/a.jpg")));
    // QFile::exists follows the link to a target that does not exist.
    QVERIFY(!QFile::exists(out + QStringLiteral("/a.jpg")));
    auto item = imported(QStringLiteral("a.jpg"), encode(quadrants(QSize(10, 10)), "jpg"));
    QVERIFY(item);
    IQExportThread thread({item}, out);
    FileList files;
    connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& list) { files = list; });
    QVERIFY(runToEnd(&thread));
    QCOMPARE(files.size(), 1);
    QVERIFY(folderEntries(elsewhere).isEmpty());
    // The link's name counts as taken, so the export picks a_1.jpg.
    QCOMPARE(folderEntries(out), (QStringList{"a.jpg", "a_1.jpg"}));
    QVERIFY(QFileInfo(out + QStringLiteral("/a.jpg")).isSymLink());
    QCOMPARE(readFile(out + QStringLiteral("/a_1.jpg")), readVaultFile(item->filePath));
}

void TestWorkers::workersReadTheSnapshotTakenAtTheStart()
{
    const QImage picture = quadrants(QSize(40, 20));
    auto item = imported(QStringLiteral("snap.png"), encode(picture, "png"));
    QVERIFY(item);
    // Forces the still-image path in the item thread.
    item->fileType = StaticImage;
    const QString out = m_dir.filePath(QStringLiteral("out-snapshot"));
    QVERIFY(QDir().mkpath(out));
    // Both workers are constructed before the edits below, which must not reach them.
    IQExportThread exporter({item}, out);
    IQItemThread reader(item);
    // A rename and a rotation on the GUI thread after the jobs were made.
    item->fileDisplayName = QStringLiteral("renamed.png");
    item->fileRotation = 90;
    QImage image;
    std::shared_ptr<IQFileItem> readItem;
    connect(&reader, &IQItemThread::readStaticFinished, this,
            [&](const std::shared_ptr<IQFileItem>& it, const QImage& img) {
                readItem = it;
                image = img;
            });
    FileList files;
    connect(&exporter, &IQExportThread::exportFinished, this, [&](const FileList& list) { files = list; });
    QVERIFY(runToEnd(&exporter));
    QVERIFY(runToEnd(&reader));
    // Written under the name taken when the job was built, not renamed.png.
    QCOMPARE(folderEntries(out), QStringList{"snap.png"});
    QCOMPARE(files, FileList{item}); // the live item is handed back
    // The signal also carries the live item.
    QCOMPARE(readItem, std::static_pointer_cast<IQFileItem>(item));
    // 40x20 means the rotation of 90 set after construction was not applied.
    QCOMPARE(image.size(), QSize(40, 20));
}

void TestWorkers::itemThreadDecodesStillImagesRotated()
{
    const QImage picture = quadrants(QSize(40, 20));
    auto item = imported(QStringLiteral("turn.png"), encode(picture, "png"));
    QVERIFY(item);
    item->fileRotation = 90;
    IQItemThread thread(item);
    QImage image;
    int signals_ = 0;
    connect(&thread, &IQItemThread::readStaticFinished, this, [&](const std::shared_ptr<IQFileItem>&, const QImage& i) {
        image = i;
        ++signals_;
    });
    QSignalSpy animations(&thread, &IQItemThread::readAnimationFinished);
    QVERIFY(runToEnd(&thread));
    QCOMPARE(signals_, 1);
    QCOMPARE(animations.count(), 0);
    // 40x20 turned by 90 degrees.
    QCOMPARE(image.size(), QSize(20, 40));
    const QImage expected = picture.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    // Both sides are converted to RGB32 so that only pixels are compared, not image formats.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    // A damaged still image still answers, with a null image.
    auto damaged = imported(QStringLiteral("damaged.bmp"), encode(quadrants(QSize(300, 300)), "bmp"));
    QVERIFY(damaged && tamper(damaged->filePath));
    IQItemThread second(damaged);
    // Starts non-null, so isNull below proves the signal replaced it.
    image = QImage(1, 1, QImage::Format_RGB32);
    connect(&second, &IQItemThread::readStaticFinished, this, [&](const std::shared_ptr<IQFileItem>&, const QImage& i) {
        image = i;
        ++signals_;
    });
    QVERIFY(runToEnd(&second));
    // One signal per thread: the damaged file still answers, unlike the damaged GIF in
    // itemThreadSendsNothingForOtherKinds.
    QCOMPARE(signals_, 2);
    QVERIFY(image.isNull());
}

void TestWorkers::itemThreadPlaysAnimatedGifOnTheGuiThread()
{
    const QList<QImage> frames = solidFrames(3, QSize(24, 12));
    auto item = imported(QStringLiteral("play.gif"), animatedGif(frames, {0, 30, 70}));
    QVERIFY(item);
    QCOMPARE(item->fileType, int(AnimatedImage));

    WarningRecorder warnings;
    QMovieProxy* movie = nullptr;
    {
        // On the heap so that deleteLater on finished can destroy it before the movie is used.
        auto* thread = new IQItemThread(item);
        connect(thread, &IQItemThread::readAnimationFinished, this,
                [&](const std::shared_ptr<IQFileItem>& it, QMovieProxy* m) {
                    QCOMPARE(it, std::static_pointer_cast<IQFileItem>(item));
                    movie = m;
                });
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        // Turns null once the thread object is deleted. QTRY keeps processing events for up to 30
        // s until then.
        QPointer<QThread> alive(thread);
        thread->start();
        // The worker is gone before the movie plays.
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 30000);
    }
    QVERIFY(movie);
    // The receiver of readAnimationFinished owns the movie and must delete it.
    std::unique_ptr<QMovieProxy> owner(movie);
    auto* stdMovie = dynamic_cast<QStdMovie*>(movie);
    QVERIFY(stdMovie);
    // The movie must live on the test thread, since its worker is already gone.
    QCOMPARE(stdMovie->thread(), QThread::currentThread());
    QVERIFY(movie->isValid());
    QCOMPARE(movie->frameCount(), 3);
    // -1 follows QMovie's convention for endless looping.
    QCOMPARE(movie->loopCount(), -1);
    QCOMPARE(movie->frameRect(), QRect(0, 0, 24, 12));

    // Two passes, as the viewer's own timer would step them.
    // A 0 delay reads as 100 ms.
    const QList<int> delays{100, 300, 700};
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    QVERIFY(movie->jumpToFrame(0));
    for (int step = 0; step < 6; ++step) {
        const int frame = step % 3;
        QCOMPARE(movie->currentFrameNumber(), frame);
        const int delay = movie->nextFrameDelay();
        // Accepts up to 60 ms less than the full delay, allowing for time that passed since the
        // frame was shown.
        QVERIFY2(delay <= delays.at(frame) && delay > delays.at(frame) - 60, qPrintable(QString::number(delay)));
        const QPixmap pixmap = movie->currentPixmap();
        QCOMPARE(pixmap.size(), QSize(24, 12));
        QCOMPARE(pixmap.toImage().pixelColor(5, 5), colours.at(frame));
        if (frame == 2)
            QVERIFY(movie->jumpToFrame(0)); // the viewer rewinds
        else
            QVERIFY(movie->jumpToNextFrame());
        // Lets queued work of the movie run between steps, as it would under the viewer's timer.
        QCoreApplication::processEvents();
    }
    owner.reset();
    // Runs deferred deletions, so warnings raised while tearing the movie down are also caught.
    QCoreApplication::processEvents();
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join(QLatin1Char('\n'))));
}

void TestWorkers::itemThreadSendsNothingForOtherKinds()
{
    auto gif = imported(QStringLiteral("cut.gif"), animatedGif(solidFrames(3, QSize(200, 200)), {5, 5, 5}));
    // A damaged animated GIF gets no answer at all, unlike a damaged still image.
    QVERIFY(gif && tamper(gif->filePath));
    auto video = imported(QStringLiteral("v.png"), encode(quadrants(QSize(8, 8)), "png"));
    QVERIFY(video);
    video->fileType = Video;
    // The PDF case is a snapshot of the video item whose type is changed afterwards.
    auto pdf = video->snapshot();
    pdf->fileType = Pdf;
    auto album = std::make_shared<IQEncryptedAlbum>();
    // Video, PDF, album and null items have no still or animation path, so the thread must end
    // without sending anything.
    const QList<std::shared_ptr<IQFileItem>> items{gif, video, pdf, album, nullptr};
    for (const auto& item : items) {
        IQItemThread thread(item);
        QSignalSpy stills(&thread, &IQItemThread::readStaticFinished);
        QSignalSpy animations(&thread, &IQItemThread::readAnimationFinished);
        QVERIFY(runToEnd(&thread));
        QCOMPARE(stills.count(), 0);
        QCOMPARE(animations.count(), 0);
    }
}

void TestWorkers::undecodableAnimationGivesAMovieWithoutFrames()
{
    // The vault file decrypts correctly, but its content is text.
    auto item = imported(QStringLiteral("words.gif"), "these bytes are no animation");
    QVERIFY(item);
    // Type and format are set by hand, since the content gives no hint of an animation.
    item->fileType = AnimatedImage;
    item->fileFormat = QStringLiteral("gif");
    IQItemThread thread(item);
    QMovieProxy* movie = nullptr;
    connect(&thread, &IQItemThread::readAnimationFinished, this,
            [&](const std::shared_ptr<IQFileItem>&, QMovieProxy* m) { movie = m; });
    QVERIFY(runToEnd(&thread));
    QVERIFY(movie);
    std::unique_ptr<QMovieProxy> owner(movie);
    QVERIFY(movie->isValid());
    // A readable but undecodable animation still yields a valid movie, just with zero frames and
    // no pixmap.
    QCOMPARE(movie->frameCount(), 0);
    QVERIFY(movie->currentPixmap().isNull());
}

TARVELO_TEST_MAIN(TestWorkers)
#include "tst_workers.moc"
