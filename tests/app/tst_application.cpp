#include "DesktopSession.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

#include <signal.h>
#include <sys/stat.h>

using namespace TestSupport;

// The real executable on a private X server, driven as a user would: typed
// keys and clicks through xdotool, the texts on screen read through the
// accessibility interface, the window judged from a grab of the screen.
// With TARVELO_SCREENSHOT_DIR set, the grabs are saved there.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartSetsUpPassword();
    void secondStartAsksForIt();
    void copyElsewhereIsTurnedAway();
    void languageSwitchRestarts();

private:
    QProcessEnvironment applicationEnvironment() const { return m_desktop.programEnvironment(m_root); }
    void startApplication(const QString& executable = QStringLiteral(TARVELO_EXECUTABLE));
    void closeApplication();
    static QStringList visibleWindows();
    static QString xdo(const QStringList& arguments) { return DesktopSession::xdo(arguments); }
    void waitForMainWindow();
    void waitForWindowCount(int count);
    QStringList shownTexts() const { return m_desktop.shownTexts(); }
    void screenshot(const QString& name);

    DesktopSession m_desktop;
    QString m_root;
    std::unique_ptr<QProcess> m_app;
    QString m_window;
    QRect m_expected;
    qint64 m_restartedPid = 0;
};

namespace {
const QString kTitle = QStringLiteral("^Tarvelo Callowmere$");
const QString kPassword = QStringLiteral("secret12");
const QString kNewPassword = QStringLiteral("changed12");

bool sameColor(QRgb pixel, QRgb expected)
{
    return DesktopSession::sameColour(pixel, expected);
}

} // namespace

void TestApplication::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is needed (scripts/deps.sh installs it)");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
    m_root = isolatedRoot() + QStringLiteral("/app");
    // Three quarters of the screen, centred.
    m_expected = QRect(240, 135, 1440, 810);
    QString error;
    QVERIFY2(m_desktop.start(&error), qPrintable(error));
}

void TestApplication::cleanupTestCase()
{
    if (m_restartedPid > 0 && processRunning(m_restartedPid))
        ::kill(pid_t(m_restartedPid), SIGKILL);
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
    }
    m_desktop.stop();
}

QStringList TestApplication::visibleWindows()
{
    return DesktopSession::visibleWindows(kTitle);
}

void TestApplication::startApplication(const QString& executable)
{
    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(applicationEnvironment());
    m_app->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_app->start(executable, QStringList());
    QVERIFY(m_app->waitForStarted(10000));
    waitForMainWindow();
}

void TestApplication::waitForMainWindow()
{
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), 1, 20000);
    m_window = visibleWindows().first();
    // Placed and painted: the title bar's colour at its place.
    QTRY_COMPARE_WITH_TIMEOUT(DesktopSession::windowGeometry(m_window), m_expected, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(sameColor(QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixel(
                                           m_expected.x() + 800, m_expected.y() + 16),
                                       qRgb(0x22, 0x22, 0x22)),
                             10000);
    QVERIFY(!xdo({"windowfocus", "--sync", m_window}).contains(QLatin1String("fail")));
}

void TestApplication::waitForWindowCount(int count)
{
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows().size(), count, 10000);
}

void TestApplication::closeApplication()
{
    // The title bar's close button, the rightmost of its four.
    const QPoint close(m_expected.right() - 6 - 16, m_expected.top() + 16);
    xdo({"mousemove", "--sync", QString::number(close.x()), QString::number(close.y())});
    xdo({"click", "1"});
    QVERIFY(m_app->waitForFinished(10000));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app->exitCode(), 0);
}

void TestApplication::screenshot(const QString& name)
{
    const QString dir = qEnvironmentVariable("TARVELO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void TestApplication::firstStartSetsUpPassword()
{
    startApplication();
    // It holds decrypted pictures: no core file of it may be written.
    QFile limits(QStringLiteral("/proc/%1/limits").arg(m_app->processId()));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    const QString rows = QString::fromLatin1(limits.readAll());
    QVERIFY2(rows.contains(QRegularExpression(QStringLiteral("Max core file size\\s+0\\s+0\\s"))), qPrintable(rows));

    // The window from a grab: three quarters of the screen, centred, the
    // title bar dark with its 1-pixel line, black root around it.
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QRect r = m_expected;
    QVERIFY(sameColor(grab.pixel(r.left() - 1, r.center().y()), qRgb(0, 0, 0)));
    QVERIFY(!sameColor(grab.pixel(r.left(), r.center().y()), qRgb(0, 0, 0)));
    QVERIFY(!sameColor(grab.pixel(r.right(), r.center().y()), qRgb(0, 0, 0)));
    QVERIFY(sameColor(grab.pixel(r.right() + 1, r.center().y()), qRgb(0, 0, 0)));
    QVERIFY(sameColor(grab.pixel(r.center().x(), r.top() - 1), qRgb(0, 0, 0)));
    QVERIFY(!sameColor(grab.pixel(r.center().x(), r.bottom()), qRgb(0, 0, 0)));
    QVERIFY(sameColor(grab.pixel(r.center().x(), r.bottom() + 1), qRgb(0, 0, 0)));
    for (int x : {r.left() + 300, r.center().x(), r.right() - 200})
        QVERIFY2(sameColor(grab.pixel(x, r.top() + 10), qRgb(0x22, 0x22, 0x22)), qPrintable(QString::number(x)));
    bool line = false;
    for (int y = r.top() + 28; y <= r.top() + 33; ++y)
        line = line || sameColor(grab.pixel(r.center().x(), y), qRgb(0x11, 0x11, 0x11));
    QVERIFY2(line, "the title bar's dividing line");
    screenshot(QStringLiteral("welcome"));

    // The welcome frame greets the user and asks for the password twice.
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Please set up your password")), 10000);
    const QStringList welcome = shownTexts();
    QVERIFY2(welcome.filter(QStringLiteral(", Welcome to Tarvelo Callowmere")).size() == 1,
             qPrintable(welcome.join('|')));
    QVERIFY(welcome.contains(QStringLiteral("Password confirm:")));

    const QString record = m_root + QStringLiteral("/data/Tarvelo Callowmere/com.vault.UD");
    QVERIFY(!QFile::exists(record));
    xdo({"type", "--delay", "20", kPassword});
    xdo({"key", "Tab"});
    xdo({"type", "--delay", "20", kPassword});
    xdo({"key", "Tab"});
    xdo({"key", "space"});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), 10000);
    // It led on to the library, with no warning on the way.
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Library")), 10000);
    QVERIFY(!shownTexts().contains(QStringLiteral("Please set up your password")));
    QCOMPARE(visibleWindows().size(), 1);
    closeApplication();
}

void TestApplication::secondStartAsksForIt()
{
    startApplication();
    screenshot(QStringLiteral("login"));
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Unlock")), 10000);
    QVERIFY(!shownTexts().contains(QStringLiteral("Please set up your password")));

    // A wrong password: the warning, and the text stays in the edit.
    xdo({"type", "--delay", "20", QStringLiteral("wrong-pass")});
    xdo({"key", "Return"});
    waitForWindowCount(2);
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("The password is incorrect.")), 10000);
    screenshot(QStringLiteral("wrong-password"));
    xdo({"key", "Return"});
    waitForWindowCount(1);
    QVERIFY(!shownTexts().contains(QStringLiteral("The password is incorrect.")));

    // Enter again submits the same text: it was kept.
    xdo({"windowfocus", "--sync", m_window});
    xdo({"key", "Return"});
    waitForWindowCount(2);
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("The password is incorrect.")), 10000);
    xdo({"key", "Return"});
    waitForWindowCount(1);

    // The right password opens the vault.
    xdo({"windowfocus", "--sync", m_window});
    xdo({"key", "ctrl+a"});
    xdo({"type", "--delay", "20", kPassword});
    xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Library")), 10000);
    QVERIFY(!shownTexts().contains(QStringLiteral("Unlock")));
    QCOMPARE(visibleWindows().size(), 1);
    closeApplication();
}

// A copy of the program at another path passes the instance guard (it is
// another identity) and is turned away by the data folder's lock before its
// login page, touching nothing, even with the lock file replaced meanwhile;
// the running copy goes on, and once it is killed the folder is free for
// the next start.
void TestApplication::copyElsewhereIsTurnedAway()
{
    const QString folder = m_root + QStringLiteral("/data/Tarvelo Callowmere");
    startApplication();
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Unlock")), 10000);

    // A password change cut off beside the running copy: the rows moved,
    // the new credentials still beside the old. Only a start may settle it.
    const QStringList beforeChange = folderState(folder);
    QProcess change;
    change.setProcessEnvironment(applicationEnvironment());
    change.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    change.start(QStringLiteral(PASSWORD_CHANGE_HOST), {kPassword, kNewPassword, QStringLiteral("rows-moved")});
    QVERIFY(change.waitForFinished(60000));
    QCOMPARE(change.exitStatus(), QProcess::CrashExit);
    QVERIFY(folderState(folder) != beforeChange);
    // A clean-up tool puts a new lock file in the place of the one the
    // running copy locked.
    const QString lockFile = folder + QStringLiteral("/data-folder.lock");
    QVERIFY(QFile::remove(lockFile));
    QVERIFY(writeFile(lockFile + QStringLiteral(".new"), QByteArray()));
    QVERIFY(QFile::rename(lockFile + QStringLiteral(".new"), lockFile));
    const QStringList pending = folderState(folder);

    const QString elsewhere = m_root + QStringLiteral("/elsewhere/tarvelo-callowmere");
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    QFile::remove(elsewhere);
    QVERIFY(QFile::copy(QStringLiteral(TARVELO_EXECUTABLE), elsewhere));
    QVERIFY(QFile::setPermissions(elsewhere, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess second;
    second.setProcessEnvironment(applicationEnvironment());
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(elsewhere, QStringList());
    QVERIFY(second.waitForStarted(10000));
    auto refusal = [this] { return shownTexts().filter(QStringLiteral("Another copy of the program has the data folder")); };
    QTRY_VERIFY_WITH_TIMEOUT(!refusal().isEmpty(), 20000);
    QVERIFY2(refusal().first().contains(folder), qPrintable(refusal().first()));
    // Before its login page: the only one is the running copy's.
    QCOMPARE(shownTexts().count(QStringLiteral("Unlock")), 1);
    waitForWindowCount(2);
    screenshot(QStringLiteral("copy-refused"));
    QStringList boxes = visibleWindows();
    boxes.removeAll(m_window);
    QCOMPARE(boxes.size(), 1);
    xdo({"windowfocus", "--sync", boxes.first()});
    xdo({"key", "Return"});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(folderState(folder), pending);

    // The running copy goes on.
    waitForWindowCount(1);
    xdo({"windowfocus", "--sync", m_window});
    xdo({"type", "--delay", "20", kPassword});
    xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Library")), 10000);

    // Killed, it holds nothing: the copy starts, settles the change before
    // its login page, and the new password opens it.
    m_app->kill();
    QVERIFY(m_app->waitForFinished(10000));
    waitForWindowCount(0);
    startApplication(elsewhere);
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Unlock")), 10000);
    QVERIFY(refusal().isEmpty());
    xdo({"type", "--delay", "20", kNewPassword});
    xdo({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Library")), 10000);
    closeApplication();
}

void TestApplication::languageSwitchRestarts()
{
    startApplication();
    const qint64 oldPid = m_app->processId();
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Unlock")), 10000);

    // The title bar's menu button, left of minimise, maximise and close.
    const QPoint menuButton(m_expected.right() - 6 - 16 - 3 * 38, m_expected.top() + 16);
    xdo({"mousemove", "--sync", QString::number(menuButton.x()), QString::number(menuButton.y())});
    xdo({"click", "1"});
    // Popup menus are not in the accessible tree: the menu's own colour
    // below the button tells that it opened.
    auto menuPixels = [&] {
        const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        int count = 0;
        for (int y = m_expected.top() + 36; y < m_expected.top() + 76; ++y) {
            for (int x = menuButton.x() - 10; x < menuButton.x() + 30; ++x)
                count += sameColor(grab.pixel(x, y), qRgb(0x48, 0x48, 0x48)) ? 1 : 0;
        }
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(menuPixels() > 400, 10000);
    screenshot(QStringLiteral("help-menu"));

    // Language, then German, the seventh of the languages. The keys go to
    // the open popup in the order typed.
    for (const char* key : {"Down", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Return"})
        xdo({"key", QLatin1String(key)});
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral(
                                 "The language is switched successfully, please restart your application.")),
                             10000);
    screenshot(QStringLiteral("language-switched"));
    QSettings saved(m_root + QStringLiteral("/data/Tarvelo Callowmere/IQSettings.ini"), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("/app/language")).toInt(), int(QLocale::German));
    xdo({"key", "Return"});

    // The old process ends; a new one takes over in German.
    QVERIFY(m_app->waitForFinished(10000));
    QCOMPARE(m_app->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_app->exitCode(), 0);
    waitForMainWindow();
    m_restartedPid = xdo({"getwindowpid", m_window}).toLongLong();
    QVERIFY(m_restartedPid > 0);
    QVERIFY(m_restartedPid != oldPid);
    QTRY_VERIFY_WITH_TIMEOUT(shownTexts().contains(QStringLiteral("Entsperren")), 10000);
    screenshot(QStringLiteral("restarted"));

    // The new process is the running instance: a further start hands over
    // to it and ends by itself, without a window of its own, and the new one
    // keeps running. (How soon a hand-over ends is the instance guard's own
    // suite's matter; here a start that stays fails the wait.)
    QProcess another;
    another.setProcessEnvironment(applicationEnvironment());
    another.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    another.start(QStringLiteral(TARVELO_EXECUTABLE), QStringList());
    QVERIFY(another.waitForFinished(10000));
    QCOMPARE(another.exitStatus(), QProcess::NormalExit);
    QCOMPARE(another.exitCode(), 0);
    QVERIFY(processRunning(m_restartedPid));
    QCOMPARE(visibleWindows(), QStringList{m_window});

    // Closed through its title bar.
    const QPoint close(m_expected.right() - 6 - 16, m_expected.top() + 16);
    xdo({"mousemove", "--sync", QString::number(close.x()), QString::number(close.y())});
    xdo({"click", "1"});
    QTRY_VERIFY_WITH_TIMEOUT(!processRunning(m_restartedPid), 10000);
    m_restartedPid = 0;
}

TARVELO_TEST_MAIN(TestApplication)
#include "tst_application.moc"
