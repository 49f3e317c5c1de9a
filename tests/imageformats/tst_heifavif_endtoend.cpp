#include "HeifAvifFixtures.h"
#include "HostileImages.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "IQSecurityManager.h"
#include "ImageViewerWidget.h"
#include "ImportSteps.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "ToastTexts.h"

#include <QImageReader>
#include <QLabel>

using namespace TestSupport;
using namespace HeifAvifFixtures;

namespace {

const QString kPassword = QStringLiteral("heif and avif");
using ImportSteps::FileList;

QImage solid(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// HEIC and AVIF pictures through the real import thread, the real vault
// and catalogue, into the real main window's full view.
class TestHeifAvifEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importedWithDecodedThumbnails_data();
    void importedWithDecodedThumbnails();
    void openInTheFullView();
    // Before the large decodes: it watches the process's peak.
    void lyingGridsAreRefused_data();
    void lyingGridsAreRefused();
    void largeHeicsShowWhole_data();
    void largeHeicsShowWhole();

private:
    FileList import(const QStringList& names, const QList<QByteArray>& files);

    QTemporaryDir m_dir;
    QImage m_picture;
    QByteArray m_heic;
    QByteArray m_avif;
    QByteArray m_sequence;
};

void TestHeifAvifEndToEnd::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(ImportSteps::setUpVault(kPassword));
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, 1));

    m_picture = picture(QSize(320, 240));
    m_heic = heifEncode(m_picture, {"-q", "90"});
    m_avif = avifEncode({m_picture});
    m_sequence = avifEncode({solid(QSize(96, 64), QColor(220, 40, 40)), solid(QSize(96, 64), QColor(40, 200, 60)),
                             solid(QSize(96, 64), QColor(40, 60, 220))},
                            5);
    QVERIFY(!m_heic.isEmpty() && !m_avif.isEmpty() && !m_sequence.isEmpty());
}

FileList TestHeifAvifEndToEnd::import(const QStringList& names, const QList<QByteArray>& files)
{
    QStringList paths;
    for (int i = 0; i < names.size(); ++i) {
        paths << m_dir.filePath(names.at(i));
        if (!writeFile(paths.last(), files.at(i)))
            return {};
    }
    return ImportSteps::importAndRecord(m_dir.path(), paths);
}

void TestHeifAvifEndToEnd::importedWithDecodedThumbnails_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("kind");
    QTest::newRow("heic") << "photo.heic"
                          << "heic" << int(StaticImage);
    QTest::newRow("avif") << "photo.avif"
                          << "avif" << int(StaticImage);
}

void TestHeifAvifEndToEnd::importedWithDecodedThumbnails()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(int, kind);
    const FileList files = import({name}, {format == QLatin1String("heic") ? m_heic : m_avif});
    QCOMPARE(files.size(), 1);
    const auto file = files.first();
    QCOMPARE(file->fileFormat, format);
    QCOMPARE(file->fileType, kind);

    StdoutCapture quiet;
    quiet.start();
    // The thumbnail is the picture made small, not a file icon.
    const QImage thumbnail = file->thumbnail(QSize());
    QVERIFY(!thumbnail.isNull());
    QVERIFY(thumbnail != ThumbnailOptions().iconFor(m_dir.filePath(name)));
    QCOMPARE(thumbnail.width() * 3, thumbnail.height() * 4);
    const QImage expected = m_picture.scaled(thumbnail.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(difference(thumbnail, expected).mean < 8.0,
             qPrintable(QString::number(difference(thumbnail, expected).mean)));
    // The full image decodes from the vault.
    QVERIFY(difference(file->image(), m_picture).mean < 4.0);
}

void TestHeifAvifEndToEnd::openInTheFullView()
{
    const FileList files = import({"still.heic", "still.avif", "clip.avifs"}, {m_heic, m_avif, m_sequence});
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.at(2)->fileType, int(AnimatedImage));
    StdoutCapture quiet; // the full view decrypts every item it shows
    quiet.start();

    QList<std::shared_ptr<IQFileItem>> items;
    for (const auto& file : files)
        items << file;
    MainWindow window;
    IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, items);
    QVERIFY(frame);
    auto* strip = frame->findChild<IQFileListWidget*>("fileListWidget");
    auto* view = frame->findChild<ImageViewerWidget*>("imageWidget");
    QVERIFY(strip && view);

    for (int row = 0; row < 2; ++row) {
        if (row > 0)
            QTest::keyClick(strip, Qt::Key_Right);
        QTRY_COMPARE(strip->currentRow(), row);
        QTRY_COMPARE(view->sourceSize(), m_picture.size());
        QVERIFY(difference(view->image(), m_picture).mean < 4.0);
    }

    // The sequence plays: three frames, the position moving on.
    QTest::keyClick(strip, Qt::Key_Right);
    QTRY_COMPARE(strip->currentRow(), 2);
    QTRY_COMPARE(view->sourceSize(), QSize(96, 64));
    auto* playControl = frame->findChild<QWidget*>("playControl");
    QVERIFY(playControl && playControl->isVisible());
    QCOMPARE(frame->findChild<QLabel*>("durationLabel")->text(), QStringLiteral("3"));
    QTRY_COMPARE_WITH_TIMEOUT(frame->findChild<QLabel*>("positionLabel")->text(), QStringLiteral("2"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(frame->findChild<QLabel*>("positionLabel")->text(), QStringLiteral("3"), 5000);
}

void TestHeifAvifEndToEnd::largeHeicsShowWhole_data()
{
    QTest::addColumn<int>("tileSide");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("depth");
    // Cameras and phones write such files in tiles. libheif holds about
    // 720 MB of the 10-bit one.
    QTest::newRow("10-bit 9504 x 6336, 61 MP") << 1056 << 9 << 6 << 10;
    QTest::newRow("8-bit 8192 x 6144 in tiles of 512, 50 MP") << 512 << 16 << 12 << 8;
    QTest::newRow("8-bit 10560 x 9504, 100 MP") << 1056 << 10 << 9 << 8;
}

// Large legitimate HEICs at the default limit: a real thumbnail, and the
// full view shows each whole.
void TestHeifAvifEndToEnd::largeHeicsShowWhole()
{
#if defined(__SANITIZE_ADDRESS__)
    // Instrumented, the decode outlasts the import's wait; the reader's own
    // suite decodes such pictures under the sanitizers.
    QSKIP("too slow under the address sanitizer");
#endif
    QFETCH(int, tileSide);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, depth);
    QImageReader::setAllocationLimit(1024);
    const QSize full(tileSide * columns, tileSide * rows);
    const QImage tile = picture(QSize(tileSide, tileSide));
    const QByteArray tileFile = depth > 8
        ? heifEncode(tile.convertToFormat(QImage::Format_RGBX64), {"-q", "50", "-b", QString::number(depth)})
        : heifEncode(tile, {"-q", "50"});
    const QByteArray file = HostileImages::isoGrid(tileFile, false, columns, rows, tileSide);
    QVERIFY(!file.isEmpty());
    const QString name = QStringLiteral("large-%1x%2.heic").arg(full.width()).arg(full.height());
    const FileList files = import({name}, {file});
    QCOMPARE(files.size(), 1);
    StdoutCapture quiet;
    quiet.start();
    const QImage thumbnail = files.first()->thumbnail(QSize());
    QVERIFY(!thumbnail.isNull());
    QVERIFY(thumbnail != ThumbnailOptions().iconFor(m_dir.filePath(name)));
    QVERIFY(qAbs(thumbnail.width() * full.height() / full.width() - thumbnail.height()) <= 1);

    MainWindow window;
    IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, {files.first()});
    QVERIFY(frame);
    auto* view = frame->findChild<ImageViewerWidget*>("imageWidget");
    QVERIFY(view);
    // Shown, or refused: a decode of some seconds may take minutes on a
    // busy machine, a refusal is told at once.
    const QString refused = QStringLiteral("The current file cannot be opened. It is either damaged or unsupported.");
    QTRY_VERIFY_WITH_TIMEOUT(view->sourceSize() == full || toastTexts(frame).contains(refused), 600000);
    QCOMPARE(view->sourceSize(), full);
}

void TestHeifAvifEndToEnd::lyingGridsAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    // 63 x 63 tiles of 256 pixels, 16128 x 16128 when decoded (3 GB), in
    // an item claiming 256 x 256: some 175 KB.
    const QImage tile = picture(QSize(256, 256));
    QTest::newRow("heic") << "lying.heic" << HostileImages::isoGrid(heifEncode(tile), false, 63, 63, 256, QSize(256, 256));
    QTest::newRow("avif") << "lying.avif"
                          << HostileImages::isoGrid(avifEncode({tile}), true, 63, 63, 256, QSize(256, 256));
}

// A grid whose item size lies: imported with the file icon, and the full
// view cannot open it; nothing is decoded on the way.
void TestHeifAvifEndToEnd::lyingGridsAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QVERIFY(!file.isEmpty());
    QImageReader::setAllocationLimit(1024);
    const qint64 before = peakRssKiB();
    const FileList files = import({name}, {file});
    QCOMPARE(files.size(), 1);
    StdoutCapture quiet;
    quiet.start();
    // The icon the import takes for the file's kind.
    const QImage icon = ThumbnailOptions::fromGui({m_dir.filePath(name)}).iconFor(m_dir.filePath(name));
    const QImage thumbnail = files.first()->thumbnail(QSize());
    QCOMPARE(thumbnail.size(), icon.size());
    QCOMPARE(thumbnail.convertToFormat(QImage::Format_ARGB32), icon.convertToFormat(QImage::Format_ARGB32));

    MainWindow window;
    IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, {files.first()});
    QVERIFY(frame);
    QTRY_VERIFY(toastTexts(frame).contains(
        QStringLiteral("The current file cannot be opened. It is either damaged or unsupported.")));
    QVERIFY(frame->findChild<IQImageViewerWidget*>()->image().isNull());
    quiet.stop();
    // Decoded, the grid would take over 1.5 GB; the window and the
    // sanitizers' own bookkeeping take far less than this.
    QVERIFY2(peakRssKiB() - before < 256 * 1024, qPrintable(QString::number(peakRssKiB() - before)));
}

TARVELO_TEST_MAIN(TestHeifAvifEndToEnd)
#include "tst_heifavif_endtoend.moc"
