/*
 * Drives three source images through the whole store: import with IQImportThread, catalogue and
 * read back through IQDatabaseMgr, decode and rotate, export with IQExportThread, then removal.
 * Each stage works on the rows the previous stage produced, and the tampering and removal stages
 * use the same vault files, so the steps must run in this order. initTestCase has to run first: it
 * registers the store's meta types, resets the app data and sets a password for the current user
 * before the database is opened.
 */
#include "TestSupport.h"

#include "ImageFixtures.h"
#include "IQDatabaseMgr.h"
#include "IQExportThread.h"
#include "IQImportThread.h"
#include "IQPasswordManager.h"
#include "StoreMetaTypes.h"
#include "UserName.h"
#include "VaultFolders.h"
#include "WorkerFixtures.h"

#include <QDir>

using namespace TestSupport;
using namespace ImageFixtures;
using namespace WorkerFixtures;

namespace {

using FileList = QList<std::shared_ptr<IQEncryptedFile>>;

// Linear search by fileId; returns null when nothing matches, which the QVERIFY(row) checks below
// rely on.
std::shared_ptr<IQEncryptedFile> byId(const FileList& files, const QString& fileId)
{
    for (const auto& file : files) {
        if (file->fileId == fileId)
            return file;
    }
    return nullptr;
}

// Converting both sides to RGB32 lets QCOMPARE match pixels even when two decoders hand back
// different image formats.
QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Import, catalogue, decode, export and removal, through the real threads,
// the real vault files and the real encrypted database.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importCatalogueDecodeExportRemove();

private:
    // Holds the source folders and the export target for this test.
    QTemporaryDir m_dir;
};

void TestEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Registration, reset and password setup all happen before any IQDatabaseMgr is built in the
    // test slot.
    registerStoreMetaTypes();
    resetAppData();
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), QStringLiteral("end to end")));
}

void TestEndToEnd::importCatalogueDecodeExportRemove()
{
    StdoutCapture quiet; // the vault routines log every step
    quiet.start();
    IQDatabaseMgr database;
    quiet.stop();
    // On failure the database's own open error is printed.
    QVERIFY2(database.isOpen(), qPrintable(database.lastOpenError()));

    // Two different photos both called a.jpg, and a PNG.
    const QString one = m_dir.filePath(QStringLiteral("one"));
    const QString two = m_dir.filePath(QStringLiteral("two"));
    QVERIFY(QDir().mkpath(one) && QDir().mkpath(two));
    // Same file name in two folders sets up the name clash on export; different sizes and colours
    // keep the two decodings distinguishable.
    const QByteArray firstJpeg = encode(quadrants(QSize(64, 32)), "jpg", 90);
    const QByteArray secondJpeg = encode(quadrants(QSize(48, 48), Qt::white, Qt::black, Qt::gray, Qt::cyan), "jpg", 90);
    const QByteArray png = encode(quadrants(QSize(40, 20)), "png");
    const QStringList paths{one + QStringLiteral("/a.jpg"), two + QStringLiteral("/a.jpg"),
                            one + QStringLiteral("/b.png")};
    QVERIFY(writeFile(paths.at(0), firstJpeg));
    QVERIFY(writeFile(paths.at(1), secondJpeg));
    QVERIFY(writeFile(paths.at(2), png));
    // Indexed like paths, so entry i gives the expected bytes and size of imported file i.
    const QList<QByteArray> sources{firstJpeg, secondJpeg, png};

    // Import.
    FileList imported;
    {
        IQImportThread thread(one, paths);
        connect(&thread, &IQImportThread::importFinished, this,
                [&](const QString&, const FileList& files) { imported = files; });
        // The thread is destroyed at the end of this block, only after runToEnd has returned.
        QVERIFY(runToEnd(&thread));
    }
    // The per-index checks below assume imported keeps the order of paths.
    QCOMPARE(imported.size(), 3);

    // Catalogue: the rows come back as new objects with the same fields.
    QVERIFY(database.insertFiles(imported));
    FileList listed = database.allFiles();
    QCOMPARE(listed.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto row = byId(listed, imported.at(i)->fileId);
        QVERIFY(row);
        // Pointer inequality shows that allFiles builds fresh objects instead of handing back the
        // imported ones.
        QVERIFY(row != imported.at(i));
        QCOMPARE(row->fileDisplayName, QFileInfo(paths.at(i)).fileName());
        QCOMPARE(row->filePath, imported.at(i)->filePath);
        QCOMPARE(row->fileThumbnail, imported.at(i)->fileThumbnail);
        // The stored size is the byte count of the source file, not of the decoded image.
        QCOMPARE(row->fileSize, qint64(sources.at(i).size()));
        QCOMPARE(row->fileType, int(StaticImage));
        QCOMPARE(row->fileFormat, i < 2 ? QStringLiteral("jpg") : QStringLiteral("png"));
        // The full image is the source's own pixels.
        QCOMPARE(rgb(row->image()), rgb(QImage::fromData(sources.at(i))));
        QVERIFY(!row->thumbnail(QSize()).isNull());
    }

    // A rotation stored in the catalogue turns the decoded image.
    const auto pngRow = byId(listed, imported.at(2)->fileId);
    QVERIFY(database.setRotation({pngRow}, 90));
    // Reloaded so the rotation checked below comes from the database rather than the in-memory
    // row.
    listed = database.allFiles();
    const auto turned = byId(listed, imported.at(2)->fileId);
    QCOMPARE(turned->fileRotation, 90);
    const QImage image = turned->image();
    // The 40x20 PNG turned by 90 degrees must come out 20x40.
    QCOMPARE(image.size(), QSize(20, 40));
    QCOMPARE(rgb(image), rgb(QImage::fromData(png).transformed(QTransform().rotate(90), Qt::SmoothTransformation)));

    // Export of the two a.jpg into a folder that holds an a.jpg.
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // The existing a.jpg must survive, so the two exports take a_1.jpg and a_2.jpg in list order.
    QVERIFY(writeFile(out + QStringLiteral("/a.jpg"), "someone else's"));
    {
        IQExportThread thread({byId(listed, imported.at(0)->fileId), byId(listed, imported.at(1)->fileId)}, out);
        FileList written;
        QSignalSpy failed(&thread, &IQExportThread::exportFailed);
        connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& files) { written = files; });
        QVERIFY(runToEnd(&thread));
        QCOMPARE(written.size(), 2);
        QCOMPARE(failed.count(), 0);
    }
    QCOMPARE(folderEntries(out), (QStringList{"a.jpg", "a_1.jpg", "a_2.jpg"}));
    QCOMPARE(readFile(out + QStringLiteral("/a.jpg")), QByteArray("someone else's"));
    QCOMPARE(readFile(out + QStringLiteral("/a_1.jpg")), firstJpeg);
    QCOMPARE(readFile(out + QStringLiteral("/a_2.jpg")), secondJpeg);

    // A tampered vault file is reported and leaves nothing behind.
    QVERIFY(flipByte(turned->filePath, -5));
    QVERIFY(turned->image().isNull());
    {
        IQExportThread thread({turned}, out);
        QStringList failed;
        // Seeded with one entry so that isEmpty() below proves exportFinished fired with an empty
        // list rather than never firing.
        FileList written{nullptr};
        connect(&thread, &IQExportThread::exportFailed, this, [&](const QStringList& names) { failed = names; });
        connect(&thread, &IQExportThread::exportFinished, this, [&](const FileList& files) { written = files; });
        QVERIFY(runToEnd(&thread));
        // The failure is reported by the display name, not the vault path.
        QCOMPARE(failed, QStringList{"b.png"});
        QVERIFY(written.isEmpty());
    }
    // The failed export leaves no partial file in the target folder.
    QCOMPARE(folderEntries(out), (QStringList{"a.jpg", "a_1.jpg", "a_2.jpg"}));

    // Removal empties the catalogue and both vault folders.
    QCOMPARE(folderEntries(vaultSubDir(QStringLiteral("TFO"))).size(), 3);
    QCOMPARE(folderEntries(vaultSubDir(QStringLiteral("TFT"))).size(), 3);
    // listed still includes the tampered row, so removal must also handle a damaged vault file.
    QVERIFY(database.removeFiles(listed));
    QVERIFY(database.allFiles().isEmpty());
    QVERIFY(folderEntries(vaultSubDir(QStringLiteral("TFO"))).isEmpty());
    QVERIFY(folderEntries(vaultSubDir(QStringLiteral("TFT"))).isEmpty());
    // The sources were never touched.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(readFile(paths.at(i)), sources.at(i));
}

TARVELO_TEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
