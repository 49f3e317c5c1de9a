#include "TestSupport.h"

#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "MainWindow.h"
#include "SessionWatcher.h"
#include "UserName.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>

#include <unistd.h>

using namespace TestSupport;

namespace {

const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_3test");

// The login manager's object as far as the watcher uses it.
class StandInLoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    // Answers with kSessionPath only when the pid is the test process's own; any other pid gets
    // the "other" path, which the "Lock of another session" row uses.
    QDBusObjectPath GetSessionByPID(uint pid)
    {
        return QDBusObjectPath(pid == uint(::getpid()) ? kSessionPath
                                                       : QStringLiteral("/org/freedesktop/login1/session/other"));
    }
    // Only the id "auto" maps to kSessionPath; every other id gets the "other" path.
    QDBusObjectPath GetSession(const QString& id)
    {
        return QDBusObjectPath(id == QLatin1String("auto") ? kSessionPath
                                                           : QStringLiteral("/org/freedesktop/login1/session/other"));
    }
};

} // namespace

// Session lock and suspend reach the main window through a private bus on
// which the test plays the login manager and the screen saver.
class TestSessionLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void watcherFindsOwnSession();
    void sessionSignals_data();
    void sessionSignals();
    void lockOptionOff();

private:
    void openLibrary(MainWindow& window);
    void send(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name,
              const QVariantList& arguments);
    void settle(QDBusConnection& sender);

    // Child dbus-daemon that lives from initTestCase until cleanupTestCase.
    QProcess m_daemon;
    QString m_address;
    // Exported on the "owner" connection, so as a member it outlives that registration until
    // cleanupTestCase disconnects.
    StandInLoginManager m_manager;
};

void TestSessionLock::initTestCase()
{
    const QString socketDir = isolatedRoot() + QStringLiteral("/bus");
    QVERIFY(QDir().mkpath(socketDir));
    // --nofork keeps the daemon a child that terminate() can stop, and --print-address writes the
    // one line read below; the socket goes under the isolated root.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                    QStringLiteral("--address=unix:dir=") + socketDir});
    QVERIFY2(m_daemon.waitForStarted(5000), "dbus-daemon (package dbus) is needed");
    // The address line can come after the process has started, so this polls for up to ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(m_daemon.canReadLine(), 10000);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    // One bus plays both the system and the session bus.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    // Set before the process's first systemBus() or sessionBus() call, because Qt opens those
    // default connections from these variables on first use.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    // Named connections stay open after this handle goes away; the tests reopen them by name with
    // QDBusConnection(name).
    QDBusConnection owner = QDBusConnection::connectToBus(m_address, QStringLiteral("owner"));
    QVERIFY(owner.isConnected());
    // These names make "owner" the sender that the test treats as genuine, for login1 and for both
    // screen-saver interfaces.
    QVERIFY(owner.registerService(QStringLiteral("org.freedesktop.login1")));
    QVERIFY(owner.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    QVERIFY(owner.registerService(QStringLiteral("org.gnome.ScreenSaver")));
    // ExportAllSlots publishes GetSessionByPID and GetSession as D-Bus methods under the login1
    // manager path.
    QVERIFY(
        owner.registerObject(QStringLiteral("/org/freedesktop/login1"), &m_manager, QDBusConnection::ExportAllSlots));
    // "intruder" owns no well-known name, so its signals come only from a unique bus name.
    QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("intruder")).isConnected());
}

void TestSessionLock::cleanupTestCase()
{
    // Both named connections are closed before the daemon is stopped.
    QDBusConnection::disconnectFromBus(QStringLiteral("owner"));
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
    m_daemon.terminate();
    m_daemon.waitForFinished(5000);
}

void TestSessionLock::init()
{
    resetAppData();
    // openLibrary types this same password.
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), QStringLiteral("secret1")));
    // Second argument is 1 here and 0 in lockOptionOff, where a lock leaves the library page open.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, 1));
}

void TestSessionLock::openLibrary(MainWindow& window)
{
    // The password field is found by its object name.
    auto* edit = window.existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
    QTest::keyClicks(edit, QStringLiteral("secret1"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QVERIFY(window.sessionWatcher());
    // The watcher finds its session path asynchronously, so this polls until it matches.
    QTRY_COMPARE(window.sessionWatcher()->sessionPath(), kSessionPath);
}

void TestSessionLock::send(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name,
                           const QVariantList& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    QVERIFY(bus.send(signal));
}

// Returns once everything `sender` sent has been routed and handled here.
void TestSessionLock::settle(QDBusConnection& sender)
{
    // The bus handles one connection's messages in order: once it answers
    // the sender, its signals are on their way; once it answers us, they
    // have arrived and wait as events.
    QVERIFY(sender.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).value());
    // The same check through this process's own system-bus connection, which is on the same
    // daemon.
    QVERIFY(
        QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).value());
    // Several rounds let queued signal events and anything they post in turn be handled.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void TestSessionLock::watcherFindsOwnSession()
{
    // create() can return null, hence the check.
    std::unique_ptr<SessionWatcher> watcher(SessionWatcher::create());
    QVERIFY(watcher);
    QSignalSpy changed(watcher.get(), &SessionWatcher::sessionPathChanged);
    // Waits up to five seconds for the asynchronous lookup to report a path.
    QVERIFY(changed.wait(5000));
    QCOMPARE(watcher->sessionPath(), kSessionPath);
}

void TestSessionLock::sessionSignals_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("locks");
    const QString session = QStringLiteral("org.freedesktop.login1.Session");
    const QString manager = QStringLiteral("org.freedesktop.login1.Manager");
    const QString saver = QStringLiteral("org.freedesktop.ScreenSaver");
    QTest::newRow("session Lock") << "owner" << kSessionPath << session << "Lock" << QVariantList() << true;
    QTest::newRow("PrepareForSleep(true)")
        << "owner"
        << "/org/freedesktop/login1" << manager << "PrepareForSleep" << QVariantList{true} << true;
    QTest::newRow("freedesktop screen saver on")
        << "owner"
        << "/org/freedesktop/ScreenSaver" << saver << "ActiveChanged" << QVariantList{true} << true;
    QTest::newRow("GNOME screen saver on") << "owner"
                                           << "/org/gnome/ScreenSaver"
                                           << "org.gnome.ScreenSaver"
                                           << "ActiveChanged" << QVariantList{true} << true;
    // Owner and interface are right but the path is not this session's.
    QTest::newRow("Lock of another session")
        << "owner"
        << "/org/freedesktop/login1/session/other" << session << "Lock" << QVariantList() << false;
    // Right path and interface, sent from a connection that owns no name.
    QTest::newRow("Lock from a non-owner")
        << "intruder" << kSessionPath << session << "Lock" << QVariantList() << false;
    QTest::newRow("PrepareForSleep from a non-owner")
        << "intruder"
        << "/org/freedesktop/login1" << manager << "PrepareForSleep" << QVariantList{true} << false;
    QTest::newRow("screen saver from a non-owner")
        << "intruder"
        << "/org/freedesktop/ScreenSaver" << saver << "ActiveChanged" << QVariantList{true} << false;
    // PrepareForSleep(false) marks the end of sleep and must not lock.
    QTest::newRow("resume from sleep") << "owner"
                                       << "/org/freedesktop/login1" << manager << "PrepareForSleep"
                                       << QVariantList{false} << false;
    QTest::newRow("screen saver off") << "owner"
                                      << "/org/freedesktop/ScreenSaver" << saver << "ActiveChanged"
                                      << QVariantList{false} << false;
}

void TestSessionLock::sessionSignals()
{
    QFETCH(QString, sender);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, name);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, locks);
    MainWindow window;
    window.show();
    openLibrary(window);
    // Spies are attached after login, so they count only this row's signal.
    QSignalSpy locked(window.sessionWatcher(), &SessionWatcher::sessionLocked);
    QSignalSpy suspending(window.sessionWatcher(), &SessionWatcher::suspending);
    QDBusConnection bus(sender);
    send(bus, path, interface, name, arguments);
    if (locks) {
        // Delivery crosses the bus, so the page change is polled.
        QTRY_COMPARE(window.page(), MainWindow::LoginPage);
        QVERIFY(window.existingLoginFrame()->isVisible());
        QVERIFY(!window.existingLibraryFrame()->isVisible());
        return;
    }
    // An absence cannot be polled for, so settle makes sure the signal has arrived before the
    // checks.
    settle(bus);
    // Zero on both spies shows the watcher itself ignored the signal, not just the window.
    QCOMPARE(locked.count() + suspending.count(), 0);
    QCOMPARE(window.page(), MainWindow::LibraryPage);

    // The same watcher still hears the real thing.
    QDBusConnection owner(QStringLiteral("owner"));
    // A real lock from the owner still switches pages, so the rejected signal left the watcher
    // working.
    send(owner, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {});
    QTRY_COMPARE(window.page(), MainWindow::LoginPage);
}

void TestSessionLock::lockOptionOff()
{
    // With the second setting at 0, a lock is still reported but the window stays on the library
    // page.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, 0));
    MainWindow window;
    window.show();
    openLibrary(window);
    QSignalSpy locked(window.sessionWatcher(), &SessionWatcher::sessionLocked);
    QDBusConnection owner(QStringLiteral("owner"));
    send(owner, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {});
    // Waiting for sessionLocked confirms the signal arrived before the page is checked.
    QVERIFY(locked.wait(5000));
    QCOMPARE(window.page(), MainWindow::LibraryPage);
}

TARVELO_TEST_MAIN(TestSessionLock)
#include "tst_sessionlock.moc"
