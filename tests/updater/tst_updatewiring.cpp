/*
 * Runs MainWindow and Updater in this process against a local HTTP server to check how the update
 * check is wired up. initTestCase sets the version, allows HTTP, starts the server, and writes
 * Settings.ini into a fresh working folder that it makes the current directory. All of that
 * happens before any test reads the settings. The tests answer the modal prompt with a 10 ms timer
 * that clicks No on whatever QMessageBox is the active modal widget, then wait on
 * checkingFinished. The second test keeps the German translation installed for one check, to show
 * that the updater's texts come from it.
 */
#include "Downloader.h"
#include "MainWindow.h"
#include "TQEnv.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UpdateHub.h"
#include "Updater.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

using namespace TestSupport;

// The main window's part of the update check: the registry configured for
// the address of "Settings.ini", and runUpdateCheck asking it.
class TestUpdateWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindowConfiguresAndRunsTheCheck();
    void updaterTextsComeFromTheUpdaterTranslation();

private:
    // Parented to the test object, so it lives until the test case ends and both tests share it
    // and its request count.
    TestHttpServer* m_server = nullptr;
};

void TestUpdateWiring::initTestCase()
{
    // Updater reports moduleVersion and builds the user agent from this, compared against the same
    // macro below.
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    qputenv("TARVELO_UPDATE_ALLOW_HTTP", "1");
    m_server = new TestHttpServer(QSslConfiguration(), 20, this);
    QVERIFY(m_server->listen());
    // "Settings.ini" is read from the working folder, before anything reads it.
    const QString work = isolatedRoot() + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir::setCurrent(work));
    QVERIFY(writeFile(work + QStringLiteral("/Settings.ini"),
                      "[checkupdate]\nurl=" + m_server->url(QStringLiteral("/update.json")).toUtf8() + "\n"));
}

void TestUpdateWiring::mainWindowConfiguresAndRunsTheCheck()
{
    QJsonObject entry;
    entry.insert(QStringLiteral("module-name"), QStringLiteral("Tarvelo Callowmere"));
    entry.insert(QStringLiteral("channel"), 1);
    entry.insert(QStringLiteral("latest-version"), QStringLiteral("1.8.0"));
    QJsonObject root;
    root.insert(QStringLiteral("linux"), QJsonArray{entry});
    m_server->setReply(QStringLiteral("/update.json"), TestHttpServer::ok(QJsonDocument(root).toJson()));

    // updateUrl reads the file written in initTestCase; matching the server address shows it read
    // this working folder.
    const QString url = updateUrl();
    QCOMPARE(url, m_server->url(QStringLiteral("/update.json")));
    // Constructing the window is what sets up the hub's updater for this address, as the
    // comparisons below check.
    MainWindow window;
    Updater* updater = UpdateHub::instance()->updaterFor(url);
    QCOMPARE(updater->moduleName(), QStringLiteral("Tarvelo Callowmere"));
    QCOMPARE(updater->channel(), 1);
    QCOMPARE(updater->platformKey(), QStringLiteral("linux"));
    QCOMPARE(updater->moduleVersion(), QStringLiteral(TARVELO_VERSION));
    QCOMPARE(updater->downloader()->downloadFolder(),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/updates"));

    // The hub emits checkingFinished with the checked address as the first argument, compared
    // below.
    QSignalSpy finished(UpdateHub::instance(), &UpdateHub::checkingFinished);
    QString shown;
    // Parented to the window so it goes with it; polling every 10 ms catches the prompt while the
    // check's modal loop runs, and clicking No lets the check finish.
    auto* timer = new QTimer(&window);
    connect(timer, &QTimer::timeout, this, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    timer->start(10);
    window.runUpdateCheck();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(finished.first().first().toString(), url);
    // The main text wraps the release line in an h3 heading.
    QCOMPARE(shown, QStringLiteral("<h3>Version 1.8.0 of Tarvelo Callowmere has been released!</h3>"));
    QCOMPARE(m_server->requests(), 1);
    // TARVELO_VERSION is a string literal, so it joins the expected user agent at compile time.
    QCOMPARE(m_server->lastUserAgent(), QByteArray("Tarvelo Callowmere/" TARVELO_VERSION));
}

void TestUpdateWiring::updaterTextsComeFromTheUpdaterTranslation()
{
    QTranslator german;
    // Loads from a Qt resource path; the translator stays installed until the check has finished.
    QVERIFY(german.load(QStringLiteral(":/update/update_de")));
    QCoreApplication::installTranslator(&german);
    Downloader downloader;
    // The Downloader is built after the install, and its title already reads the German text.
    QCOMPARE(downloader.windowTitle(), QStringLiteral("Aktualisierung"));
    QCOMPARE(QCoreApplication::translate("Updater", "Version %1 of %2 has been released!"),
             QStringLiteral("Version %1 von %2 ist erschienen!"));

    // The prompt of a check, in German.
    QJsonObject entry;
    entry.insert(QStringLiteral("module-name"), QStringLiteral("Tarvelo Callowmere"));
    entry.insert(QStringLiteral("channel"), 1);
    entry.insert(QStringLiteral("latest-version"), QStringLiteral("1.9.0"));
    QJsonObject root;
    root.insert(QStringLiteral("linux"), QJsonArray{entry});
    m_server->setReply(QStringLiteral("/de.json"), TestHttpServer::ok(QJsonDocument(root).toJson()));
    // A standalone Updater outside the hub, set up by hand with address, module name and channel.
    Updater updater;
    updater.setUrl(m_server->url(QStringLiteral("/de.json")));
    updater.setModuleName(QStringLiteral("Tarvelo Callowmere"));
    updater.setChannel(1);
    QString shown;
    QString informative;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            informative = box->informativeText();
            box->button(QMessageBox::No)->click();
        }
    });
    timer.start(10);
    QSignalSpy finished(&updater, &Updater::checkingFinished);
    updater.checkForUpdates();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // Removed before the comparisons, so an early return from a failing QCOMPARE still leaves it
    // uninstalled.
    QCoreApplication::removeTranslator(&german);
    QCOMPARE(shown, QStringLiteral("<h3>Version 1.9.0 von Tarvelo Callowmere ist erschienen!</h3>"));
    QCOMPARE(informative, QStringLiteral("Möchten Sie das Update jetzt herunterladen?"));
}

TARVELO_TEST_MAIN(TestUpdateWiring)
#include "tst_updatewiring.moc"
