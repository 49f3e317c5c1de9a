#include "DecodeHelperClient.h"
#include "DecodePeak.h"
#include "DecodePeakProbe.h"
#include "HostileImages.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "ImageFixtures.h"
#include "ImageViewerWidget.h"
#include "ImportSteps.h"
#include "LargeImages.h"
#include "MainWindow.h"
#include "TestSupport.h"
#include "ThumbnailOptions.h"
#include "ToastTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>

#include <unistd.h>


using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("hostile files");
const QString kRefused = QStringLiteral("The current file cannot be opened. It is either damaged or unsupported.");
using ImportSteps::FileList;

} // namespace

// Files shaped to take a decoder's memory or time, each beside three good
// photos, through the real import thread and the real main window's full
// view, as a user would import a folder and open every file: the program
// lives, it and its helpers together stay within the decode budget beside
// what they held before, each hostile file is a failed read (a file icon,
// "cannot be opened"), and the good photos are imported with their
// thumbnails.
class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importAndOpen_data();
    void importAndOpen();

private:
    QTemporaryDir m_dir;
    QImage m_photo;
};

void TestHostileFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(ImportSteps::setUpVault(kPassword));
    QImageReader::setAllocationLimit(1024);
    m_photo = ImageFixtures::quadrants(QSize(1200, 900));
}

void TestHostileFiles::importAndOpen_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("files");
    // Whether the hostile files must be refused, or may be read within the
    // budget (a canvas whose decode fits the limit).
    QTest::addColumn<bool>("refused");
    // A clean progressive 4:4:4 JPEG of this size, written as the test runs
    // ("clean.jpg"), beside the files given.
    QTest::addColumn<QSize>("progressive");
    QTest::newRow("gif: a 0 x 0 screen, one frame of 16000 x 16000")
        << QStringList{"screen.gif"} << QList<QByteArray>{HostileImages::gifFrameOnScreen(QSize(16000, 16000))}
        << false << QSize();
    QTest::newRow("heic: 100 MB of empty boxes")
        << QStringList{"boxes.heic"} << QList<QByteArray>{HostileImages::heicOfFreeBoxes(100LL << 20)} << true << QSize();
    // Its coefficients written again as one baseline scan for the full view.
    QTest::newRow("a clean progressive 4:4:4 jpeg of 11400 x 11400")
        << QStringList() << QList<QByteArray>() << false << QSize(11400, 11400);
    QList<QByteArray> scans;
    QStringList scanNames;
    const QString progressive = m_dir.filePath(QStringLiteral("one-colour.jpg"));
    QVERIFY(LargeImages::writeJpeg(progressive, QSize(6000, 6000), true));
    QFile source(progressive);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray repeated = HostileImages::jpegRepeatedScans(source.readAll(), 10000);
    for (int i = 0; i < 4; ++i) {
        scans << repeated;
        scanNames << QStringLiteral("scans-%1.jpg").arg(i);
    }
    QTest::newRow("4 jpegs of 6000 x 6000, an AC scan repeated 10000 times") << scanNames << scans << true << QSize();
    QTest::newRow("mng named .gif, looping 2^31-1 times") << QStringList{"loop.gif"}
                                                          << QList<QByteArray>{HostileImages::loopingMng()} << true << QSize();
}

void TestHostileFiles::importAndOpen()
{
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, files);
    QFETCH(bool, refused);
    QFETCH(QSize, progressive);
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).left(3) + QString::number(qHash(QTest::currentDataTag())));
    QVERIFY(QDir().mkpath(folder));
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << folder + QStringLiteral("/good-%1.jpg").arg(i);
        QVERIFY(writeFile(paths.last(), ImageFixtures::encode(m_photo, "jpeg", 90)));
    }
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY(!files.at(i).isEmpty());
        paths << folder + QLatin1Char('/') + names.at(i);
        QVERIFY(writeFile(paths.last(), files.at(i)));
    }
    files.clear();
    if (progressive.isValid()) {
        paths << folder + QStringLiteral("/clean.jpg");
        QVERIFY(LargeImages::writeJpeg(paths.last(), progressive, true, 3, true, true));
    }

    const qint64 budget = DecodeBudget::instance().capacity();
    const qint64 before = familyPssBytes(getpid());
    FileList imported;
    qint64 importPeak = 0;
    QElapsedTimer clock;
    clock.start();
    {
        const FamilyPeakWatch watch(getpid());
        imported = ImportSteps::importAndRecord(folder, paths);
        importPeak = watch.peak();
    }
    const qint64 importMs = clock.elapsed();
    QCOMPARE(imported.size(), paths.size());
    qInfo("import of %lld files: %lld ms, the family's peak %lld MiB over the %lld MiB it held before",
          qint64(paths.size()), importMs, (importPeak - before) >> 20, before >> 20);

    StdoutCapture quiet; // the vault routines log every file
    quiet.start();
    // The good photos with their picture, every hostile file that could not
    // be read as a file icon (the icons the import took).
    const ThumbnailOptions icons = ThumbnailOptions::fromGui(paths);
    for (int i = 0; i < imported.size(); ++i) {
        const QImage thumbnail = imported.at(i)->thumbnail(QSize()).convertToFormat(QImage::Format_ARGB32);
        const bool icon = thumbnail == icons.iconFor(paths.at(i)).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(i < 3 ? !icon : icon || !refused, qPrintable(paths.at(i)));
    }

    // Every file opened along the film strip: the photos show, each
    // hostile file is told unreadable.
    QList<std::shared_ptr<IQFileItem>> items;
    for (const auto& file : imported)
        items << file;
    qint64 viewPeak = 0;
    {
        const FamilyPeakWatch watch(getpid());
        MainWindow window;
        IQFullViewFrame* frame = ImportSteps::openInFullView(&window, kPassword, items);
        QVERIFY(frame);
        auto* strip = frame->findChild<IQFileListWidget*>("fileListWidget");
        auto* view = frame->findChild<ImageViewerWidget*>("imageWidget");
        QVERIFY(strip && view);
        for (int row = 0; row < items.size(); ++row) {
            if (row > 0)
                QTest::keyClick(strip, Qt::Key_Right);
            QTRY_COMPARE(strip->currentRow(), row);
            if (row < 3)
                QTRY_COMPARE_WITH_TIMEOUT(view->sourceSize(), m_photo.size(), 60000);
            else if (refused)
                QTRY_VERIFY_WITH_TIMEOUT(toastTexts(frame).contains(kRefused), 60000);
            else
                QTRY_VERIFY_WITH_TIMEOUT(toastTexts(frame).contains(kRefused) || view->isDisplaying(), 60000);
        }
        viewPeak = watch.peak();
    }
    quiet.stop();
    qInfo("full view: the family's peak %lld MiB over the %lld MiB it held before", (viewPeak - before) >> 20,
          before >> 20);
    if (!DecodePeakProbe::kMeasures)
        return;
    // Within the budget beside what it held before; a margin for the
    // helpers' own pages and the window's.
    const qint64 margin = qint64(256) << 20;
    QVERIFY2(importPeak - before <= budget + margin, qPrintable(QString::number((importPeak - before) >> 20)));
    QVERIFY2(viewPeak - before <= budget + margin, qPrintable(QString::number((viewPeak - before) >> 20)));
}

TARVELO_TEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
