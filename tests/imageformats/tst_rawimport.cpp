#include "DebugLines.h"
#include "DngFixture.h"
#include "IQDatabaseMgr.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "ImportSteps.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "ToastTexts.h"

using namespace TestSupport;
using DngFixture::corners;

namespace {

const QString kPassword = QStringLiteral("raw import");

using ImportSteps::FileList;

} // namespace

// A camera raw file through the real import thread, vault and catalogue,
// then opened in the real full view: the thumbnail comes from the preview
// the camera embedded, the full view shows the developed sensor data.
class TestRawImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thumbnailFromThePreviewFullViewDeveloped();
    void crashingHelperIsAFailedRead();

private:
    QTemporaryDir m_sources;
};

void TestRawImport::initTestCase()
{
    QVERIFY(m_sources.isValid());
    QVERIFY(ImportSteps::setUpVault(kPassword));
}

void TestRawImport::thumbnailFromThePreviewFullViewDeveloped()
{
    // The preview's white quadrant is magenta: a thumbnail with a magenta
    // corner was made from the preview, a white one from the sensor data.
    DngFixture::Options options;
    options.sensor = QSize(640, 480);
    options.preview = QSize(320, 240);
    options.markedPreview = true;
    const QString path = m_sources.filePath(QStringLiteral("IMG_0001.dng"));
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
    const QImage thumbnail = file->decodeThumbnail();
    quiet.stop();
    QCOMPARE(thumbnail.size(), QSize(120, 90));
    QCOMPARE(corners(thumbnail), QStringLiteral("rgbm"));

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
    QCOMPARE(shown.size(), QSize(640, 480));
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

TARVELO_TEST_MAIN(TestRawImport)
#include "tst_rawimport.moc"
