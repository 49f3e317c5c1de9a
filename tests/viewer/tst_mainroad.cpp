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

// The real executable on a private X server, driven by keys and clicks as
// a user drives it. The main road: the first start with the password, the
// import of a folder, an item opened in the full view and rotated, back to
// the library, and the export, whose file must be the source file byte for
// byte. The hostile road, settings as shipped: a folder of files shaped to
// take a decoder's memory or time beside good photos is imported, then
// every file is opened along the film strip; the program lives throughout,
// it and its helpers together hold no more than the decode budget beside
// what they held before, every file is imported (the good photos with
// their pictures), and each hostile file is told unreadable in the full
// view and named in the log. With TARVELO_SCREENSHOT_DIR set, grabs are
// saved there.
class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void firstStartImportViewRotateExport();
    void hostileFilesImportedAndOpened();

private:
    void screenshot(const QString& name);
    // Starts the program on the data folder under `root`, its standard
    // error into `errorFile` (else forwarded), and sets the password at its
    // first start.
    void startFirstTime(const QString& root, const QString& password, const QString& errorFile = QString());
    // Clicks the showing control named (or tool-tipped) `text`.
    void clickOn(const QString& text, int count = 1);
    // Types a path into the folder dialog that has the keyboard and
    // confirms it.
    void chooseFolderInDialog(const QString& path);
    // The rectangle that the picture's colours cover inside `area` of the
    // screen; by default the view area of the window (above the strip).
    QRect pictureOnScreen(QRect area = QRect()) const;
    // The view area of the window: below the title bar, above the film
    // strip and the viewer's bar.
    QRect viewArea() const;
    // How many of every other pixel of `area` (null: the view area) are
    // within `tolerance` of `colour`.
    int pixelsOnScreen(QRgb colour, int tolerance = 24, QRect area = QRect()) const;
    int refusalsSeen() const;

    DesktopSession m_desktop;
    QString m_root;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
};

namespace {

const QString kPassword = QStringLiteral("road secret");
const QString kTitle = QStringLiteral("^Tarvelo Callowmere$");
// What the program is waited for at a step: each try walks its whole
// accessible tree, which a busy machine slows many times over.
constexpr int kWait = 30000;
// A picture decoded whole: what it guards is one that never shows, and the
// 11400 x 11400 JPEG took 71 s beside 32 busy loops and a full test run.
constexpr int kShowWait = 180000;
// One colour that nothing else on screen has.
const QRgb kPictureColour = qRgb(214, 38, 170);
const QSize kPictureSize(360, 120);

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

// The picture's colour, also as a selected tile or strip row tints it.
bool likePicture(QRgb pixel)
{
    const QColor colour(pixel);
    const int hueDistance = qAbs(colour.hsvHue() - QColor(kPictureColour).hsvHue());
    return colour.hsvSaturation() > 100 && colour.value() > 100 && qMin(hueDistance, 360 - hueDistance) <= 25;
}

} // namespace

void TestMainRoad::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is needed (scripts/deps.sh installs it)");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QString error;
    QVERIFY2(m_desktop.start(&error), qPrintable(error));
}

void TestMainRoad::cleanup()
{
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
    }
    m_app.reset();
}

void TestMainRoad::cleanupTestCase()
{
    m_desktop.stop();
}

void TestMainRoad::startFirstTime(const QString& root, const QString& password, const QString& errorFile)
{
    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(m_desktop.programEnvironment(root));
    if (errorFile.isEmpty())
        m_app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        m_app->setStandardErrorFile(errorFile);
    m_app->start(QStringLiteral(TARVELO_EXECUTABLE), QStringList());
    QVERIFY(m_app->waitForStarted(kWait));
    QTRY_COMPARE_WITH_TIMEOUT(DesktopSession::visibleWindows(kTitle).size(), 1, 20000);
    m_window = DesktopSession::visibleWindows(kTitle).first();
    // The password, twice.
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(QStringLiteral("Please set up your password")), 20000);
    DesktopSession::xdo({"windowfocus", "--sync", m_window});
    // Typed once the first field has the keyboard, as a user sees its cursor.
    QTRY_VERIFY2_WITH_TIMEOUT(m_desktop.focusedRole() == QLatin1String("text"),
                              qPrintable(QStringLiteral("the keyboard is with \"%1\"; shown: %2")
                                             .arg(m_desktop.focusedRole(), m_desktop.shownTexts().join('|'))),
                              kWait);
    DesktopSession::xdo({"type", "--delay", "20", password});
    DesktopSession::xdo({"key", "Tab"});
    DesktopSession::xdo({"type", "--delay", "20", password});
    DesktopSession::xdo({"key", "Tab"});
    DesktopSession::xdo({"key", "space"});
    QTRY_VERIFY2_WITH_TIMEOUT(m_desktop.shownTexts().contains(QStringLiteral("Library")),
                              qPrintable(QStringLiteral("no library after the setup; shown: %1; seen: %2")
                                             .arg(m_desktop.shownTexts().join('|'), m_desktop.seenTexts().join('|'))),
                              kWait);
}

void TestMainRoad::screenshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("TARVELO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestMainRoad::clickOn(const QString& text, int count)
{
    QRect rect;
    QTRY_VERIFY2_WITH_TIMEOUT(
        !(rect = m_desktop.shownRect(text)).isEmpty(),
        qPrintable(QStringLiteral("nothing shown is called %1; shown: %2").arg(text, m_desktop.shownTexts().join('|'))),
        kWait);
    DesktopSession::clickAt(rect, count);
}

void TestMainRoad::chooseFolderInDialog(const QString& path)
{
    // The folder dialog is a window of its own, named after its purpose.
    QTRY_VERIFY_WITH_TIMEOUT(!DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).isEmpty(), kWait);
    const QString dialog = DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).first();
    DesktopSession::xdo({"windowfocus", "--sync", dialog});
    // Into its name field: select whatever it holds, type, confirm.
    DesktopSession::xdo({"key", "ctrl+a"});
    DesktopSession::xdo({"type", "--delay", "10", path});
    DesktopSession::xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).isEmpty(), kWait);
}

QRect TestMainRoad::viewArea() const
{
    return DesktopSession::windowGeometry(m_window).adjusted(0, 40, 0, -150);
}

QRect TestMainRoad::pictureOnScreen(QRect area) const
{
    if (area.isNull())
        area = viewArea();
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (likePicture(grab.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int TestMainRoad::pixelsOnScreen(QRgb colour, int tolerance, QRect area) const
{
    if (area.isNull())
        area = viewArea();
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

int TestMainRoad::refusalsSeen() const
{
    return int(m_desktop.seenTexts().count(kRefused));
}

void TestMainRoad::firstStartImportViewRotateExport()
{
    m_root = isolatedRoot() + QStringLiteral("/road");
    // The folder to import: a wide picture of one colour and a second one.
    const QString pictures = m_root + QStringLiteral("/Pictures");
    QVERIFY(QDir().mkpath(pictures));
    QImage wide(kPictureSize, QImage::Format_RGB32);
    wide.fill(kPictureColour);
    QVERIFY(wide.save(pictures + QStringLiteral("/wide.png"), "png"));
    QImage other(200, 200, QImage::Format_RGB32);
    other.fill(qRgb(30, 160, 60));
    QVERIFY(other.save(pictures + QStringLiteral("/other.jpg"), "jpg"));
    const QByteArray source = readFile(pictures + QStringLiteral("/wide.png"));
    const QString exports = m_root + QStringLiteral("/Exports");
    QVERIFY(QDir().mkpath(exports));

    startFirstTime(m_root, kPassword);
    if (QTest::currentTestFailed())
        return;
    screenshot(QStringLiteral("road-library"));

    // Import the folder; no album for them.
    clickOn(QStringLiteral("Import Folder"));
    chooseFolderInDialog(pictures);
    const QString question = QStringLiteral("2 file(s) have been encrypted and imported into the library, do you "
                                            "want to add them to an album?");
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(question), 30000);
    DesktopSession::xdo({"key", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.shownTexts().contains(question), kWait);
    QRect tile;
    QTRY_VERIFY_WITH_TIMEOUT(!(tile = m_desktop.shownRect(QStringLiteral("wide.png"))).isEmpty(), kWait);
    // Its tile shows it wide.
    QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(tile).width() > 2 * pictureOnScreen(tile).height(), kWait);
    screenshot(QStringLiteral("road-imported"));

    // Open it with a double click: the window takes its name and shows it
    // at its own size.
    clickOn(QStringLiteral("wide.png"), 2);
    // (The X window's name adds the program's name after a dash.)
    QTRY_VERIFY_WITH_TIMEOUT(DesktopSession::windowName(m_window).startsWith(QStringLiteral("wide.png ")), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(pictureOnScreen().size(), kPictureSize, kWait);
    screenshot(QStringLiteral("road-fullview"));

    // Rotate right: the picture stands upright.
    clickOn(QStringLiteral("Rotate Right"));
    QTRY_COMPARE_WITH_TIMEOUT(pictureOnScreen().size(), kPictureSize.transposed(), kWait);
    screenshot(QStringLiteral("road-rotated"));

    // Back with Escape: the library again, under the program's name.
    DesktopSession::xdo({"windowfocus", "--sync", m_window});
    DesktopSession::xdo({"key", "Escape"});
    QTRY_COMPARE_WITH_TIMEOUT(DesktopSession::windowName(m_window), QStringLiteral("Tarvelo Callowmere"), kWait);
    // The library's tile turned with it.
    QTRY_VERIFY_WITH_TIMEOUT(!(tile = m_desktop.shownRect(QStringLiteral("wide.png"))).isEmpty(), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(tile).height() > 2 * pictureOnScreen(tile).width(), kWait);
    screenshot(QStringLiteral("road-back"));

    // Export the item (still the selected one) into a folder.
    clickOn(QStringLiteral("Export"));
    chooseFolderInDialog(exports);
    const QString exported = exports + QStringLiteral("/wide.png");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported) && readFile(exported).size() == source.size(), 20000);
    // The rotation lives in the catalogue: the file comes out as it went in.
    QCOMPARE(readFile(exported), source);
    QCOMPARE(QDir(exports).entryList(QDir::Files), QStringList{"wide.png"});
    // The export has ended when its confirmation shows (a toast of well
    // under a second, so it is recorded as shown, not looked for).
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.seenTexts().contains(QStringLiteral("1 file(s) have been exported.")), kWait);
    screenshot(QStringLiteral("road-exported"));

    // Closed with the title bar's close button.
    const QRect window = DesktopSession::windowGeometry(m_window);
    DesktopSession::clickAt(QRect(window.right() - 6 - 16, window.top() + 16, 1, 1));
    QVERIFY(m_app->waitForFinished(kWait));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app->exitCode(), 0);
}

void TestMainRoad::hostileFilesImportedAndOpened()
{
    m_root = isolatedRoot() + QStringLiteral("/hostile");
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

    // First start, settings as shipped; what it logs read at the end (a
    // line for each file it cannot read).
    const QString logPath = m_root + QStringLiteral("/program.log");
    startFirstTime(m_root, QStringLiteral("hostile road"), logPath);
    if (QTest::currentTestFailed())
        return;
    const qint64 pid = m_app->processId();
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
                                  kWait);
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
        QTRY_VERIFY_WITH_TIMEOUT(pixelsOnScreen(kPhotoColours.first()) > kShown, kShowWait);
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
                QTRY_VERIFY2_WITH_TIMEOUT(pixelsOnScreen(colour, tolerance) > kShown, qPrintable(file), kShowWait);
                qInfo("%s: shown %lld ms after the key", qPrintable(file), sinceKey.elapsed());
                QCOMPARE(refusalsSeen(), refusalsBefore);
            }
            opened.insert(file);
            QCOMPARE(m_app->state(), QProcess::Running);
            if (opened.size() == fileCount)
                break;
            refusalsBefore = refusalsSeen();
            sinceKey.restart();
            QVERIFY2(moveWith(QStringLiteral("Right"), 20),
                     qPrintable(QStringLiteral("stuck at %1; shown: %2").arg(file, m_desktop.shownTexts().join('|'))));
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

TARVELO_TEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
