/*
 * Runs the built program as its own process on a private X display and checks its startup update
 * check from outside. Each test makes a fresh root with a work folder holding Settings.ini and
 * starts the program there with plain HTTP allowed. Standard error is collected as it arrives. One
 * test serves a JSON release list from a local HTTP server, waits for the window and then for the
 * prompt texts. The other points the check at a port that was just closed and expects exactly one
 * log line and no dialog. cleanup kills a still-running program after each test, while one desktop
 * session spans the whole run.
 */
#include "DesktopSession.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <memory>

using namespace TestSupport;

// The real executable on a private X server, with "Settings.ini" in its
// working folder pointing the update check at a server on 127.0.0.1: the
// prompt appears once the window does; with no server the program starts
// as before and logs one line.
class TestUpdateStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void promptAppearsAfterTheWindow();
    void noServerStartsAsBefore();

private:
    // Starts the program in a fresh root whose working folder holds a
    // Settings.ini with `updateUrl`.
    void startApplication(const QString& name, const QString& updateUrl);
    // Returns the messages of the stderr lines logged under the update category, with the
    // 16-character prefix cut off; it reads everything gathered so far, so a caller polling it
    // sees the count grow.
    QStringList updateLogLines();

    // Started in initTestCase and stopped in cleanupTestCase, so every test shares one display.
    DesktopSession m_desktop;
    std::unique_ptr<QProcess> m_app;
    // Filled by the readyReadStandardError handler and cleared at each start, so it only holds
    // output of the current program.
    QByteArray m_stderr;
};

namespace {
// Anchored at both ends, so visibleWindows matches only a window whose whole title is this name.
const QString kTitle = QStringLiteral("^Tarvelo Callowmere$");
}

void TestUpdateStartup::initTestCase()
{
    // Checks the helper tool and the xcb platform up front, so a missing one fails once here
    // instead of every test timing out.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is needed (scripts/deps.sh installs it)");
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QString error;
    QVERIFY2(m_desktop.start(&error), qPrintable(error));
}

void TestUpdateStartup::cleanup()
{
    // Kills a program still running so the next test starts with no window of it; the wait is
    // bounded at five seconds.
    if (m_app && m_app->state() != QProcess::NotRunning) {
        m_app->kill();
        m_app->waitForFinished(5000);
    }
    m_app.reset();
}

void TestUpdateStartup::cleanupTestCase()
{
    m_desktop.stop();
}

void TestUpdateStartup::startApplication(const QString& name, const QString& updateUrl)
{
    const QString root = isolatedRoot() + QLatin1Char('/') + name;
    const QString work = root + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(writeFile(work + QStringLiteral("/Settings.ini"), "[checkupdate]\nurl=" + updateUrl.toUtf8() + "\n"));
    QProcessEnvironment env = m_desktop.programEnvironment(root);
    env.insert(QStringLiteral("TARVELO_UPDATE_ALLOW_HTTP"), QStringLiteral("1"));
    m_stderr.clear();
    m_app = std::make_unique<QProcess>();
    m_app->setProcessEnvironment(env);
    m_app->setWorkingDirectory(work);
    // Appends as output arrives, because the program keeps running and its exit is never awaited.
    connect(m_app.get(), &QProcess::readyReadStandardError, this,
            [this] { m_stderr += m_app->readAllStandardError(); });
    m_app->start(QStringLiteral(TARVELO_EXECUTABLE), QStringList());
    // Only checks that the process launched; the tests then poll for its window.
    QVERIFY(m_app->waitForStarted(10000));
}

QStringList TestUpdateStartup::updateLogLines()
{
    QStringList lines;
    for (const QByteArray& line : m_stderr.split('\n')) {
        // Qt's default handler puts the category first.
        if (line.startsWith("tarvelo.update: "))
            lines << QString::fromUtf8(line.mid(16));
    }
    return lines;
}

void TestUpdateStartup::promptAppearsAfterTheWindow()
{
    TestHttpServer server(QSslConfiguration(), 20);
    QVERIFY(server.listen());
    QJsonObject entry;
    entry.insert(QStringLiteral("module-name"), QStringLiteral("Tarvelo Callowmere"));
    entry.insert(QStringLiteral("channel"), 1);
    entry.insert(QStringLiteral("latest-version"), QStringLiteral("1.8.0"));
    entry.insert(QStringLiteral("open-url"), QString());
    entry.insert(QStringLiteral("download-url"), server.url(QStringLiteral("/files/setup_180.bin")));
    QJsonObject root;
    root.insert(QStringLiteral("linux"), QJsonArray{entry});
    server.setReply(QStringLiteral("/update.json"), TestHttpServer::ok(QJsonDocument(root).toJson()));

    startApplication(QStringLiteral("prompt"), server.url(QStringLiteral("/update.json")));
    // Waits for the main window first, so the prompt is looked for only after the window is shown;
    // each wait allows 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!DesktopSession::visibleWindows(kTitle).isEmpty(), 20000);
    const QString prompt = QStringLiteral("Version 1.8.0 of Tarvelo Callowmere has been released!");
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(prompt), 20000);
    QVERIFY(m_desktop.shownTexts().contains(QStringLiteral("Would you like to download the update now?")));
    // The welcome page is up behind it: the check did not hold up the start.
    QVERIFY(m_desktop.shownTexts().contains(QStringLiteral("Please set up your password")));
    // One request shows the check ran once, with the user agent made of the module name and
    // version.
    QCOMPARE(server.requests(), 1);
    QCOMPARE(server.lastUserAgent(), QByteArray("Tarvelo Callowmere/1.7.0.78"));
    // A check that found a release logs nothing under the update category.
    QCOMPARE(updateLogLines(), QStringList());
}

void TestUpdateStartup::noServerStartsAsBefore()
{
    // Listening on port 0 gets a free port from the system; closing it at once leaves a port where
    // connections are refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QString url = QStringLiteral("http://127.0.0.1:%1/update.json").arg(closed.serverPort());
    closed.close();

    startApplication(QStringLiteral("noserver"), url);
    QTRY_VERIFY_WITH_TIMEOUT(!DesktopSession::visibleWindows(kTitle).isEmpty(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.shownTexts().contains(QStringLiteral("Please set up your password")), 20000);
    // Waits up to ten seconds for the single failure line.
    QTRY_COMPARE_WITH_TIMEOUT(updateLogLines().size(), 1, 10000);
    QVERIFY2(updateLogLines().first().startsWith(QStringLiteral("update check: no server")),
             qPrintable(updateLogLines().first()));
    // Nothing more comes, and no box opens.
    EXPECT_NOTHING_FOR(500, "a second update log line", [&] { return updateLogLines().size() != 1; });
    QCOMPARE(DesktopSession::visibleWindows(kTitle).size(), 1);
    QVERIFY(m_app->state() == QProcess::Running);
}

TARVELO_TEST_MAIN(TestUpdateStartup)
#include "tst_updatestartup.moc"
