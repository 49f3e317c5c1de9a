#include "DesktopSession.h"
#include "DngFixture.h"
#include "HostileImages.h"
#include "ImageFixtures.h"
#include "LargeImages.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

using namespace TestSupport;

// The real executable on a private X server, settings as shipped, driven as
// a user would: a folder of files shaped to take a decoder's memory or time
// beside good photos is imported through Import Folder, then every file is
// opened along the film strip. The program lives throughout, it and its
// helpers together hold no more than the decode budget beside what they
// held before, every file is imported (the good photos with their
// pictures), and each hostile file is told unreadable in the full view.
class TestHostileRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void importAndOpenEveryFile();

private:
    void clickOn(const QString& text, int count = 1);
    void chooseFolderInDialog(const QString& path);
    // How many of every fourth pixel of the view area (above the film
    // strip) are within `tolerance` of `colour`.
    // `area` null: the view area.
    int pixelsOnScreen(QRgb colour, int tolerance = 24, QRect area = QRect()) const;
    int refusalsSeen() const;

    DesktopSession m_desktop;
    QString m_root;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
};

namespace {

const QString kPassword = QStringLiteral("hostile road");
const QString kTitle = QStringLiteral("^Tarvelo Callowmere$");
const QString kRefused = QStringLiteral("The current file cannot be opened. It is either damaged or unsupported.");
// The allocation limit as shipped, which the decode budget follows.
const qint64 kBudget = qint64(1024) << 20;
// The window's own pages and the helpers' code beside the budget.
const qint64 kMargin = qint64(256) << 20;
// The address sanitizer's shadow and quarantine make the resident sets of
// its builds no measure of what a decode holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeaksMeasure = false;
#else
constexpr bool kPeaksMeasure = true;
#endif
// One colour for each good photo that nothing else on screen has.
const QList<QRgb> kPhotoColours{qRgb(214, 38, 170), qRgb(230, 120, 20), qRgb(20, 170, 150)};
// The large clean JPEG's flat colour, give or take its noise.
const QRgb kCleanColour = qRgb(128, 168, 208);
// The raws' previews are quadrants of pure colours: green among them.
const QRgb kPreviewGreen = qRgb(0, 255, 0);
// Enough pixels of a colour that nothing else shows by chance: a 32 x 32
// picture's quadrant gives 64.
const int kShown = 40;

} // namespace

void TestHostileRoad::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is needed (scripts/deps.sh installs it)");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_root = isolatedRoot() + QStringLiteral("/hostile");
    QString error;
    QVERIFY2(m_desktop.start(&error), qPrintable(error));
}

void TestHostileRoad::cleanupTestCase()
{
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
    }
    m_desktop.stop();
}

void TestHostileRoad::clickOn(const QString& text, int count)
{
    QRect rect;
    QTRY_VERIFY2_WITH_TIMEOUT(
        !(rect = m_desktop.shownRect(text)).isEmpty(),
        qPrintable(QStringLiteral("nothing shown is called %1; shown: %2").arg(text, m_desktop.shownTexts().join('|'))),
        10000);
    DesktopSession::clickAt(rect, count);
}

void TestHostileRoad::chooseFolderInDialog(const QString& path)
{
    QTRY_VERIFY_WITH_TIMEOUT(!DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).isEmpty(), 10000);
    const QString dialog = DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).first();
    DesktopSession::xdo({"windowfocus", "--sync", dialog});
    DesktopSession::xdo({"key", "ctrl+a"});
    DesktopSession::xdo({"type", "--delay", "10", path});
    DesktopSession::xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).isEmpty(), 10000);
}

int TestHostileRoad::pixelsOnScreen(QRgb colour, int tolerance, QRect area) const
{
    // Below the title bar, above the film strip and the viewer's bar.
    if (area.isNull())
        area = DesktopSession::windowGeometry(m_window).adjusted(0, 40, 0, -150);
    if (area.isEmpty())
        return 0;
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2)
            hits += DesktopSession::sameColour(grab.pixel(x, y), colour, tolerance) ? 1 : 0;
    }
    return hits;
}

int TestHostileRoad::refusalsSeen() const
{
    return int(m_desktop.seenTexts().count(kRefused));
}

void TestHostileRoad::importAndOpenEveryFile()
{
    // The folder: three good photos and the shapes, each made here.
    const QString pictures = m_root + QStringLiteral("/Pictures");
    QVERIFY(QDir().mkpath(pictures));
    QStringList good, raws, refused;
    for (int i = 0; i < kPhotoColours.size(); ++i) {
        QImage photo(1200, 900, QImage::Format_RGB32);
        photo.fill(kPhotoColours.at(i));
        good << QStringLiteral("good-%1.jpg").arg(i);
        QVERIFY(writeFile(pictures + QLatin1Char('/') + good.last(), ImageFixtures::encode(photo, "jpeg", 95)));
    }
    // Camera raws of 32 x 32 whose preview is 15000 x 15000, turned: their
    // thumbnails and full views are made small from the preview.
    DngFixture::Options raw;
    raw.sensor = QSize(32, 32);
    raw.preview = QSize(15000, 15000);
    raw.orientation = 6;
    const QByteArray dng = DngFixture::dng(raw);
    for (int i = 1; i <= 8; ++i) {
        raws << QStringLiteral("IMG_%1.dng").arg(i);
        QVERIFY(writeFile(pictures + QLatin1Char('/') + raws.last(), dng));
    }
    refused << QStringLiteral("screen.gif");
    QVERIFY(writeFile(pictures + QStringLiteral("/screen.gif"), HostileImages::gifFrameOnScreen(QSize(16000, 16000))));
    refused << QStringLiteral("boxes.heic");
    QVERIFY(writeFile(pictures + QStringLiteral("/boxes.heic"), HostileImages::heicOfFreeBoxes(100LL << 20)));
    // Clean, and within the budget once its coefficients are one scan.
    QVERIFY(LargeImages::writeJpeg(pictures + QStringLiteral("/clean.jpg"), QSize(11400, 11400), true, 3, true, true));
    const QString oneColour = m_root + QStringLiteral("/one-colour.jpg");
    QVERIFY(LargeImages::writeJpeg(oneColour, QSize(6000, 6000), true));
    const QByteArray scans = HostileImages::jpegRepeatedScans(readFile(oneColour), 10000);
    QVERIFY(!scans.isEmpty());
    for (int i = 0; i < 4; ++i) {
        refused << QStringLiteral("scans-%1.jpg").arg(i);
        QVERIFY(writeFile(pictures + QLatin1Char('/') + refused.last(), scans));
    }
    refused << QStringLiteral("loop.gif");
    QVERIFY(writeFile(pictures + QStringLiteral("/loop.gif"), HostileImages::loopingMng()));
    const int fileCount = good.size() + raws.size() + refused.size() + 1;

    // First start, settings as shipped: the password, twice.
    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(m_desktop.programEnvironment(m_root));
    // What it logs, read at the end: a line for each file it cannot read.
    const QString logPath = m_root + QStringLiteral("/program.log");
    m_app->setStandardErrorFile(logPath);
    m_app->start(QStringLiteral(TARVELO_EXECUTABLE), QStringList());
    QVERIFY(m_app->waitForStarted(10000));
    const qint64 pid = m_app->processId();
    QTRY_COMPARE_WITH_TIMEOUT(DesktopSession::visibleWindows(kTitle).size(), 1, 20000);
    m_window = DesktopSession::visibleWindows(kTitle).first();
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(QStringLiteral("Please set up your password")), 20000);
    DesktopSession::xdo({"windowfocus", "--sync", m_window});
    DesktopSession::xdo({"type", "--delay", "20", kPassword});
    DesktopSession::xdo({"key", "Tab"});
    DesktopSession::xdo({"type", "--delay", "20", kPassword});
    DesktopSession::xdo({"key", "Tab"});
    DesktopSession::xdo({"key", "space"});
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(QStringLiteral("Library")), 10000);
    const qint64 before = familyPssBytes(pid);

    // The import: every file is stored, the hostile ones as failed reads.
    QElapsedTimer clock;
    qint64 importPeak = 0;
    {
        const FamilyPeakWatch watch(pid);
        clickOn(QStringLiteral("Import Folder"));
        chooseFolderInDialog(pictures);
        clock.start();
        const QString question = QStringLiteral("%1 file(s) have been encrypted and imported into the library, do "
                                                "you want to add them to an album?")
                                     .arg(fileCount);
        QTRY_VERIFY2_WITH_TIMEOUT(m_desktop.shownTexts().contains(question),
                                  qPrintable(m_desktop.shownTexts().join('|')), 180000);
        importPeak = watch.peak();
    }
    const qint64 importMs = clock.elapsed();
    QCOMPARE(m_app->state(), QProcess::Running);
    DesktopSession::xdo({"key", "Escape"});
    qInfo("import of %d files: %lld ms, the program's and its helpers' peak %lld MiB over the %lld MiB they held "
          "before",
          fileCount, importMs, (importPeak - before) >> 20, before >> 20);
    if (kPeaksMeasure)
        QVERIFY2(importPeak - before <= kBudget + kMargin, qPrintable(QString::number((importPeak - before) >> 20)));

    // The good photos' tiles show their pictures.
    QRect tile;
    for (int i = good.size() - 1; i >= 0; --i) {
        QTRY_VERIFY_WITH_TIMEOUT(!(tile = m_desktop.shownRect(good.at(i))).isEmpty(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(pixelsOnScreen(kPhotoColours.at(i), 24, tile) > kShown, qPrintable(good.at(i)),
                                  10000);
    }

    // Every file along the film strip, from the first good photo.
    QSet<QString> opened;
    qint64 viewPeak = 0;
    {
        const FamilyPeakWatch watch(pid);
        DesktopSession::clickAt(tile, 2);
        QString name;
        QTRY_VERIFY_WITH_TIMEOUT((name = DesktopSession::windowName(m_window)).startsWith(good.first() + QLatin1Char(' ')),
                                 20000);
        // A key while the waiting spinner is up goes nowhere: again until
        // the window takes another file's name, `tries` times.
        auto moveWith = [&](const QString& key, int tries) {
            for (int i = 0; i < tries; ++i) {
                DesktopSession::xdo({"windowfocus", "--sync", m_window});
                DesktopSession::xdo({"key", key});
                QString now;
                if (QTest::qWaitFor([&] { return (now = DesktopSession::windowName(m_window)) != name; }, 3000)) {
                    name = now;
                    return true;
                }
            }
            return false;
        };
        // The strip's first file (the photo may be it), then on to its last.
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOnScreen(kPhotoColours.first()) > kShown, 60000);
        // A refusal told after the last file was settled is the next one's.
        int refusalsBefore = refusalsSeen();
        QElapsedTimer sinceKey;
        sinceKey.start();
        moveWith(QStringLiteral("Home"), 2);
        for (;;) {
            const QString file = name.section(QLatin1Char(' '), 0, 0);
            QVERIFY2(!opened.contains(file), qPrintable(file));
            if (refused.contains(file)) {
                // Well within the time the repeated scans held the spinner
                // before (over 40 s), however busy the machine.
                QTRY_VERIFY2_WITH_TIMEOUT(refusalsSeen() == refusalsBefore + 1, qPrintable(file), 20000);
                qInfo("%s: told unreadable %lld ms after the key", qPrintable(file), sinceKey.elapsed());
            } else {
                QRgb colour = kPreviewGreen;
                int tolerance = 24;
                if (good.contains(file)) {
                    colour = kPhotoColours.at(good.indexOf(file));
                } else if (file == QLatin1String("clean.jpg")) {
                    colour = kCleanColour;
                    tolerance = 40;
                } else {
                    QVERIFY2(raws.contains(file), qPrintable(name));
                }
                QTRY_VERIFY2_WITH_TIMEOUT(pixelsOnScreen(colour, tolerance) > kShown, qPrintable(file), 60000);
                QCOMPARE(refusalsSeen(), refusalsBefore);
            }
            opened.insert(file);
            QCOMPARE(m_app->state(), QProcess::Running);
            if (opened.size() == fileCount)
                break;
            refusalsBefore = refusalsSeen();
            sinceKey.restart();
            QVERIFY2(moveWith(QStringLiteral("Right"), 20), qPrintable(QStringLiteral("stuck at %1").arg(file)));
        }
        viewPeak = watch.peak();
    }
    QCOMPARE(opened.size(), fileCount);
    QCOMPARE(m_app->state(), QProcess::Running);
    qInfo("full view: the program's and its helpers' peak %lld MiB over the %lld MiB they held before",
          (viewPeak - before) >> 20, before >> 20);
    if (kPeaksMeasure)
        QVERIFY2(viewPeak - before <= kBudget + kMargin, qPrintable(QString::number((viewPeak - before) >> 20)));

    const QStringList logLines = QString::fromUtf8(readFile(logPath)).split(QLatin1Char('\n'));
    for (const QString& file : refused) {
        const QString named = QStringLiteral("\"%1\" cannot be read: ").arg(file);
        const auto told = std::find_if(logLines.begin(), logLines.end(),
                                       [&](const QString& line) { return line.contains(named); });
        QVERIFY2(told != logLines.end(), qPrintable(file));
        qInfo("%s", qPrintable(told->mid(told->indexOf(named))));
    }

    // Closed with the title bar's close button.
    const QRect window = DesktopSession::windowGeometry(m_window);
    DesktopSession::clickAt(QRect(window.right() - 6 - 16, window.top() + 16, 1, 1));
    QVERIFY(m_app->waitForFinished(20000));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
}

TARVELO_TEST_MAIN(TestHostileRoad)
#include "tst_hostileroad.moc"
