/*
 * Reports screen locks and suspends from D-Bus. create checks for bus addresses without contacting
 * anything. The constructor subscribes to the login manager's sleep signal and to the screen
 * savers' ActiveChanged. The session object path is looked up asynchronously, first by process id
 * and then as the caller's session, with a few delayed retries; setSessionPath then moves the Lock
 * subscription to that path. The slots end in the sessionLocked or suspending signals.
 */
#include "SessionWatcher.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <unistd.h>

namespace {

const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kLoginSession = QStringLiteral("org.freedesktop.login1.Session");

// Calls are asynchronous, so a slow bus never holds up the window; an
// unanswered lookup is given up after this time and tried again later.
constexpr int kCallTimeoutMs = 5000;
constexpr int kRetryDelayMs = 2000;
constexpr int kLookupAttempts = 3;

// Whether the bus address is known without asking anybody. libdbus would
// otherwise try to launch a session bus, which can take seconds.
bool systemBusPresent()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS"))
        return true;
    return QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
           || QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
}

bool sessionBusPresent()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// Refers to a connection by a name that nothing opens, so isConnected() is false and it stands for
// a missing bus.
QDBusConnection disconnected()
{
    return QDBusConnection(QStringLiteral("tarvelo-no-bus"));
}

} // namespace

SessionWatcher* SessionWatcher::create(QObject* parent)
{
    const QDBusConnection system = systemBusPresent() ? QDBusConnection::systemBus() : disconnected();
    const QDBusConnection session = sessionBusPresent() ? QDBusConnection::sessionBus() : disconnected();
    // When neither bus is present no watcher is made and the caller gets null.
    if (!system.isConnected() && !session.isConnected())
        return nullptr;
    return new SessionWatcher(system, session, parent);
}

SessionWatcher::SessionWatcher(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent)
    : QObject(parent)
    , m_system(systemBus)
    , m_session(sessionBus)
{
    // Naming the service makes Qt deliver only what its current owner sends.
    if (m_system.isConnected()) {
        m_system.connect(kLoginService, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"), this,
                         SLOT(onPrepareForSleep(bool)));
        // The session object is looked up again whenever the login
        // manager (re)appears.
        m_loginWatcher =
            new QDBusServiceWatcher(kLoginService, m_system, QDBusServiceWatcher::WatchForRegistration, this);
        connect(m_loginWatcher, &QDBusServiceWatcher::serviceRegistered, this, &SessionWatcher::findSession);
        findSession();
    }
    if (m_session.isConnected()) {
        // An empty path matches this signal from any object of the service.
        m_session.connect(QStringLiteral("org.freedesktop.ScreenSaver"), QString(),
                          QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                          SLOT(onScreenSaverActiveChanged(bool)));
        m_session.connect(QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                          QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                          SLOT(onScreenSaverActiveChanged(bool)));
    }
}

void SessionWatcher::findSession()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager, QStringLiteral("GetSessionByPID"));
    // The reply is the path of the session this process belongs to; the call fails when the
    // process runs outside any session.
    call << quint32(::getpid());
    // The watcher is a child of this object, and onSessionReply schedules its deletion once the
    // reply or the timeout arrives.
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* w) { onSessionReply(w, true); });
}

void SessionWatcher::onSessionReply(QDBusPendingCallWatcher* call, bool byPid)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isValid()) {
        setSessionPath(reply.value().path());
        return;
    }
    if (!byPid) {
        // Both lookups have failed. The count starts at 0, so the first two failures schedule
        // another round and the third stops; only a successful lookup resets the count.
        if (++m_failedLookups < kLookupAttempts)
            QTimer::singleShot(kRetryDelayMs, this, &SessionWatcher::findSession);
        return;
    }
    // Started outside a session (a service, a terminal multiplexer): the
    // login manager's idea of the caller's session is the next best.
    QDBusMessage fallback =
        QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager, QStringLiteral("GetSession"));
    fallback << QStringLiteral("auto");
    auto* watcher = new QDBusPendingCallWatcher(m_system.asyncCall(fallback, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* w) { onSessionReply(w, false); });
}

void SessionWatcher::setSessionPath(const QString& path)
{
    m_failedLookups = 0;
    // An unchanged path keeps its existing Lock subscription and emits nothing.
    if (path == m_sessionPath)
        return;
    // The old session's Lock is dropped before the new one is connected, so only the current
    // session can report a lock.
    if (!m_sessionPath.isEmpty())
        m_system.disconnect(kLoginService, m_sessionPath, kLoginSession, QStringLiteral("Lock"), this,
                            SLOT(onSessionLock()));
    m_sessionPath = path;
    m_system.connect(kLoginService, m_sessionPath, kLoginSession, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    emit sessionPathChanged(m_sessionPath);
}

void SessionWatcher::onPrepareForSleep(bool start)
{
    // The signal carries true before sleeping and false after waking; only the first is passed on.
    if (start)
        emit suspending();
}

void SessionWatcher::onSessionLock()
{
    emit sessionLocked();
}

void SessionWatcher::onScreenSaverActiveChanged(bool active)
{
    // Only activation counts; the screen saver turning off is ignored.
    if (active)
        emit sessionLocked();
}
