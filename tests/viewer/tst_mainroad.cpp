#include "DesktopSession.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

using namespace TestSupport;

// The main road with the real executable on a private X server, driven by
// keys and clicks as a user drives it: the first start with the password,
// the import of a folder, an item opened in the full view and rotated,
// back to the library, and the export, whose file must be the source file
// byte for byte. With TARVELO_SCREENSHOT_DIR set, grabs are saved there.
class TestMainRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartImportViewRotateExport();

private:
    void screenshot(const QString& name);
    // Clicks the showing control named (or tool-tipped) `text`.
    void clickOn(const QString& text, int count = 1);
    // Types a path into the folder dialog that has the keyboard and
    // confirms it.
    void chooseFolderInDialog(const QString& path);
    // The rectangle that the picture's colours cover inside `area` of the
    // screen; by default the view area of the window (above the strip).
    QRect pictureOnScreen(QRect area = QRect()) const;

    DesktopSession m_desktop;
    QString m_root;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
};

namespace {

const QString kPassword = QStringLiteral("road secret");
const QString kTitle = QStringLiteral("^Tarvelo Callowmere$");
// One colour that nothing else on screen has.
const QRgb kPictureColour = qRgb(214, 38, 170);
const QSize kPictureSize(360, 120);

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
    m_root = isolatedRoot() + QStringLiteral("/road");
    QString error;
    QVERIFY2(m_desktop.start(&error), qPrintable(error));
}

void TestMainRoad::cleanupTestCase()
{
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
    }
    m_desktop.stop();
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
        10000);
    DesktopSession::clickAt(rect, count);
}

void TestMainRoad::chooseFolderInDialog(const QString& path)
{
    // The folder dialog is a window of its own, named after its purpose.
    QTRY_VERIFY_WITH_TIMEOUT(!DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).isEmpty(), 10000);
    const QString dialog = DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).first();
    DesktopSession::xdo({"windowfocus", "--sync", dialog});
    // Into its name field: select whatever it holds, type, confirm.
    DesktopSession::xdo({"key", "ctrl+a"});
    DesktopSession::xdo({"type", "--delay", "10", path});
    DesktopSession::xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(DesktopSession::visibleWindows(QStringLiteral("^Find Directory$")).isEmpty(), 10000);
}

QRect TestMainRoad::pictureOnScreen(QRect area) const
{
    if (area.isNull()) {
        // Below the title bar, above the film strip and the viewer's bar.
        const QRect window = DesktopSession::windowGeometry(m_window);
        area = window.adjusted(0, 40, 0, -150);
    }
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

void TestMainRoad::firstStartImportViewRotateExport()
{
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

    // First start: the password, twice.
    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(m_desktop.programEnvironment(m_root));
    m_app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_app->start(QStringLiteral(TARVELO_EXECUTABLE), QStringList());
    QVERIFY(m_app->waitForStarted(10000));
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
    screenshot(QStringLiteral("road-library"));

    // Import the folder; no album for them.
    clickOn(QStringLiteral("Import Folder"));
    chooseFolderInDialog(pictures);
    const QString question = QStringLiteral("2 file(s) have been encrypted and imported into the library, do you "
                                            "want to add them to an album?");
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(question), 30000);
    DesktopSession::xdo({"key", "Escape"});
    QTRY_VERIFY_WITH_TIMEOUT(!m_desktop.shownTexts().contains(question), 10000);
    QRect tile;
    QTRY_VERIFY_WITH_TIMEOUT(!(tile = m_desktop.shownRect(QStringLiteral("wide.png"))).isEmpty(), 10000);
    // Its tile shows it wide.
    QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(tile).width() > 2 * pictureOnScreen(tile).height(), 10000);
    screenshot(QStringLiteral("road-imported"));

    // Open it with a double click: the window takes its name and shows it
    // at its own size.
    clickOn(QStringLiteral("wide.png"), 2);
    // (The X window's name adds the program's name after a dash.)
    QTRY_VERIFY_WITH_TIMEOUT(DesktopSession::windowName(m_window).startsWith(QStringLiteral("wide.png ")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(pictureOnScreen().size(), kPictureSize, 10000);
    screenshot(QStringLiteral("road-fullview"));

    // Rotate right: the picture stands upright.
    clickOn(QStringLiteral("Rotate Right"));
    QTRY_COMPARE_WITH_TIMEOUT(pictureOnScreen().size(), kPictureSize.transposed(), 10000);
    screenshot(QStringLiteral("road-rotated"));

    // Back with Escape: the library again, under the program's name.
    DesktopSession::xdo({"windowfocus", "--sync", m_window});
    DesktopSession::xdo({"key", "Escape"});
    QTRY_COMPARE_WITH_TIMEOUT(DesktopSession::windowName(m_window), QStringLiteral("Tarvelo Callowmere"), 10000);
    // The library's tile turned with it.
    QTRY_VERIFY_WITH_TIMEOUT(!(tile = m_desktop.shownRect(QStringLiteral("wide.png"))).isEmpty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(pictureOnScreen(tile).height() > 2 * pictureOnScreen(tile).width(), 10000);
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
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.seenTexts().contains(QStringLiteral("1 file(s) have been exported.")), 10000);
    screenshot(QStringLiteral("road-exported"));

    // Closed with the title bar's close button.
    const QRect window = DesktopSession::windowGeometry(m_window);
    DesktopSession::clickAt(QRect(window.right() - 6 - 16, window.top() + 16, 1, 1));
    QVERIFY(m_app->waitForFinished(10000));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app->exitCode(), 0);
}

TARVELO_TEST_MAIN(TestMainRoad)
#include "tst_mainroad.moc"
