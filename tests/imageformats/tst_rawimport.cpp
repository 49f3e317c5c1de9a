#include "DebugLines.h"
#include "DngFixture.h"
#include "IQDatabaseMgr.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQImageViewerWidget.h"
#include "IQImportThread.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "MainWindow.h"
#include "StoreMetaTypes.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "UserName.h"
#include "WorkerFixtures.h"

#include <QLineEdit>

using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("raw import");

using FileList = QList<std::shared_ptr<IQEncryptedFile>>;

// The scene's colour near each corner (r, g, b, w, m for the preview's
// magenta mark, '?' for anything else): top left, top right, bottom left,
// bottom right.
QString corners(const QImage& image)
{
    auto at = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        const bool r = qRed(p) > 160, g = qGreen(p) > 160, b = qBlue(p) > 160;
        const bool lr = qRed(p) < 90, lg = qGreen(p) < 90, lb = qBlue(p) < 90;
        if (r && g && b)
            return 'w';
        if (r && b && lg)
            return 'm';
        if (r && lg && lb)
            return 'r';
        if (g && lr && lb)
            return 'g';
        if (b && lr && lg)
            return 'b';
        return '?';
    };
    const int dx = qMax(1, image.width() / 8), dy = qMax(1, image.height() / 8);
    const int right = image.width() - 1 - dx, bottom = image.height() - 1 - dy;
    return QString() + at(dx, dy) + at(right, dy) + at(dx, bottom) + at(right, bottom);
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
    void thumbnailFromThePreviewFullViewDeveloped();

private:
    QTemporaryDir m_sources;
};

void TestRawImport::initTestCase()
{
    QVERIFY(m_sources.isValid());
    registerStoreMetaTypes();
    resetAppData();
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), kPassword));
    StdoutCapture quiet;
    quiet.start();
    const bool open = IQDatabaseMgr::instance()->isOpen();
    quiet.stop();
    QVERIFY2(open, qPrintable(IQDatabaseMgr::instance()->lastOpenError()));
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
        const ThumbnailOptions thumbnails;
        IQImportThread thread(m_sources.path(), {path}, thumbnails);
        connect(&thread, &IQImportThread::importFinished, this,
                [&](const QString&, const FileList& files) { imported = files; });
        StdoutCapture quiet;
        quiet.start();
        DebugLines log;
        const bool finished = WorkerFixtures::runToEnd(&thread);
        importLog = log.lines();
        quiet.stop();
        QVERIFY(finished);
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
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* edit = window.existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
    QTest::keyClicks(edit, kPassword);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.page(), MainWindow::LibraryPage);

    DebugLines log;
    quiet.start();
    IQLibraryFrame* library = window.existingLibraryFrame();
    emit library->browserItems(library, {std::shared_ptr<IQFileItem>(file)}, 0);
    QCOMPARE(window.page(), MainWindow::FullViewPage);
    auto* strip = window.existingFullViewFrame()->findChild<IQFileListWidget*>("fileListWidget");
    QVERIFY(strip);
    QTRY_COMPARE(strip->currentRow(), 0);
    auto* panel = window.existingFullViewFrame()->findChild<IQImageViewerWidget*>();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    const QImage shown = panel->image();
    quiet.stop();
    QCOMPARE(shown.size(), QSize(640, 480));
    QCOMPARE(corners(shown), QStringLiteral("rgbw"));
    QVERIFY2(log.lines().contains(QStringLiteral("Decoding raw data")), qPrintable(log.lines().join(", ")));
}

TARVELO_TEST_MAIN(TestRawImport)
#include "tst_rawimport.moc"
