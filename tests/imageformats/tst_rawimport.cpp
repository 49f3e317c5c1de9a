#include "DebugLines.h"
#include "DecodePeak.h"
#include "DngFixture.h"
#include "IQDatabaseMgr.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "ImageAllocationLimit.h"
#include "ImageFixtures.h"
#include "ImportSteps.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "ToastTexts.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace TestSupport;
using DngFixture::corners;

namespace {

const QString kPassword = QStringLiteral("raw import");

using ImportSteps::FileList;

// What this process and its children (the helpers) hold at once: this
// process's resident size and each child's private memory.
qint64 heldNow()
{
    // A process gone meanwhile holds nothing.
    qint64 held = qMax<qint64>(TestSupport::procStatusBytes(getpid(), "VmRSS"), 0);
    for (const qint64 child : TestSupport::childrenOf(getpid()))
        held += qMax<qint64>(TestSupport::procStatusBytes(child, "RssAnon"), 0);
    return held;
}

} // namespace

// A camera raw file through the real import thread, vault and catalogue,
// then opened in the real full view: the thumbnail comes from the preview
// the camera embedded, the full view shows the developed sensor data.
class TestRawImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thumbnailFromThePreviewFullViewDeveloped_data();
    void thumbnailFromThePreviewFullViewDeveloped();
    void crashingHelperIsAFailedRead();
    void hugePreviewsBesideGoodPhotos();

private:
    QTemporaryDir m_sources;
};

void TestRawImport::initTestCase()
{
    QVERIFY(m_sources.isValid());
    QVERIFY(ImportSteps::setUpVault(kPassword));
}

void TestRawImport::thumbnailFromThePreviewFullViewDeveloped_data()
{
    QTest::addColumn<QSize>("sensor");
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QSize>("thumbnail");
    QTest::newRow("640 x 480") << QSize(640, 480) << QSize(320, 240) << QSize(120, 90);
    // 16-bit samples: a 48 MB file, as 24-megapixel cameras write.
    QTest::newRow("6000 x 4000") << QSize(6000, 4000) << QSize(1800, 1200) << QSize(120, 80);
}

void TestRawImport::thumbnailFromThePreviewFullViewDeveloped()
{
    QFETCH(QSize, sensor);
    QFETCH(QSize, preview);
    QFETCH(QSize, thumbnail);
    // The allocation limit as shipped: a 24-megapixel development is within it.
    const int limit = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QCOMPARE(applyImageAllocationLimit(QString()), kDefaultImageAllocationLimitMB);
    // The preview's white quadrant is magenta: a thumbnail with a magenta
    // corner was made from the preview, a white one from the sensor data.
    DngFixture::Options options;
    options.sensor = sensor;
    options.preview = preview;
    options.markedPreview = true;
    const QString path = m_sources.filePath(QStringLiteral("IMG_%1.dng").arg(sensor.width()));
    QVERIFY(writeFile(path, DngFixture::dng(options)));

    FileList imported;
    QStringList importLog;
    {
        DebugLines log;
        imported = ImportSteps::runImport(m_sources.path(), {path}, ThumbnailOptions());
        importLog = log.lines();
    }
    StdoutCapture quiet;
    QCOMPARE(imported.size(), 1);
    const auto file = imported.first();
    QCOMPARE(file->fileType, int(StaticImage));
    QCOMPARE(file->fileFormat, QStringLiteral("dng"));
    QCOMPARE(importLog, QStringList{"Using thumbnail"});
    quiet.start(); // the vault routines log every decryption
    const QImage decoded = file->decodeThumbnail();
    quiet.stop();
    QCOMPARE(decoded.size(), thumbnail);
    QCOMPARE(corners(decoded), QStringLiteral("rgbm"));

    quiet.start();
    const bool stored = IQDatabaseMgr::instance()->insertFiles({file});
    quiet.stop();
    QVERIFY(stored);

    MainWindow window;
    DebugLines log;
    quiet.start();
    IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, {file});
    QVERIFY(frame);
    auto* panel = frame->findChild<IQImageViewerWidget*>();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    const QImage shown = panel->image();
    quiet.stop();
    QCOMPARE(shown.size(), sensor);
    QCOMPARE(corners(shown), QStringLiteral("rgbw"));
    QVERIFY2(log.lines().contains(QStringLiteral("Decoding raw data")), qPrintable(log.lines().join(", ")));
}

// The helper dies in the middle of every picture (a test switch): the
// import keeps the file with the file icon as its thumbnail, the full view
// says it cannot open it, and this process goes on.
void TestRawImport::crashingHelperIsAFailedRead()
{
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    const QString path = sources.filePath(QStringLiteral("IMG_0002.dng"));
    QVERIFY(writeFile(path, DngFixture::dng({QSize(640, 480), QSize(320, 240), DngFixture::Preview::Jpeg, 1})));

    qputenv("TARVELO_RAWHELPER_FAULT", "abort");
    const auto cleared = qScopeGuard([] { qunsetenv("TARVELO_RAWHELPER_FAULT"); });
    FileList imported;
    {
        DebugLines log;
        imported = ImportSteps::runImport(sources.path(), {path}, ThumbnailOptions());
    }
    StdoutCapture quiet;
    QCOMPARE(imported.size(), 1);
    const auto file = imported.first();
    quiet.start();
    const QImage thumbnail = file->decodeThumbnail();
    const bool stored = IQDatabaseMgr::instance()->insertFiles({file});
    quiet.stop();
    QVERIFY(stored);
    const QImage icon = ThumbnailOptions().iconFor(path);
    QCOMPARE(thumbnail.size(), icon.size());
    QCOMPARE(thumbnail.convertToFormat(QImage::Format_ARGB32), icon.convertToFormat(QImage::Format_ARGB32));

    MainWindow window;
    DebugLines log;
    quiet.start();
    IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, {file});
    QVERIFY(frame);
    QTRY_VERIFY(toastTexts(frame).contains(
        QStringLiteral("The current file cannot be opened. It is either damaged or unsupported.")));
    quiet.stop();
    QVERIFY(frame->findChild<IQImageViewerWidget*>()->image().isNull());
}

// Eight 32 x 32 raws whose embedded preview is 15000 x 15000 (turned a
// quarter), beside three good photos, through the import's workers at
// once: every file is imported, each raw with its small upright
// thumbnail, while this process and its helpers together hold no more
// than the decode budget beside what this process held before.
void TestRawImport::hugePreviewsBesideGoodPhotos()
{
    // The allocation limit as shipped: a 15000 x 15000 picture is within it.
    QCOMPARE(applyImageAllocationLimit(QString()), kDefaultImageAllocationLimitMB);
    QTemporaryDir sources;
    QVERIFY(sources.isValid());
    DngFixture::Options options;
    options.sensor = QSize(32, 32);
    options.preview = QSize(15000, 15000);
    options.orientation = 6;
    const QByteArray raw = DngFixture::dng(options);
    QStringList paths;
    for (int i = 1; i <= 8; ++i) {
        paths << sources.filePath(QStringLiteral("IMG_%1.dng").arg(i));
        QVERIFY(writeFile(paths.last(), raw));
    }
    const QByteArray photo = ImageFixtures::encode(ImageFixtures::quadrants(QSize(1600, 1200)), "jpg", 90);
    for (int i = 1; i <= 3; ++i) {
        paths << sources.filePath(QStringLiteral("photo_%1.jpg").arg(i));
        QVERIFY(writeFile(paths.last(), photo));
    }

    const qint64 base = heldNow();
    TestSupport::PeakWatch sampler(heldNow, 2);
    FileList imported;
    {
        DebugLines log;
        imported = ImportSteps::runImport(sources.path(), paths, ThumbnailOptions());
    }
    sampler.stop();
    const qint64 budget = DecodeBudget::instance().capacity();
    QVERIFY2(sampler.peak() <= base + budget,
             qPrintable(QStringLiteral("%1 MB held at most beside %2 MB before, budget %3 MB")
                            .arg(sampler.peak() >> 20)
                            .arg(base >> 20)
                            .arg(budget >> 20)));
    QCOMPARE(imported.size(), paths.size());
    StdoutCapture quiet;
    int raws = 0, photos = 0;
    for (const auto& file : imported) {
        quiet.start();
        const QImage thumbnail = file->decodeThumbnail();
        quiet.stop();
        if (file->fileFormat == QLatin1String("dng")) {
            ++raws;
            QCOMPARE(thumbnail.size(), QSize(120, 120));
            QCOMPARE(corners(thumbnail), QStringLiteral("brwg"));
        } else {
            ++photos;
            QCOMPARE(thumbnail.size(), QSize(120, 90));
        }
    }
    QCOMPARE(raws, 8);
    QCOMPARE(photos, 3);
}

TARVELO_TEST_MAIN(TestRawImport)
#include "tst_rawimport.moc"
