#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Tells when this user's session is locked or the machine goes to sleep,
// from the login manager on the system bus and the screen saver on the
// session bus. Signals are taken only from the owner of the service's
// well-known name; the session's Lock only for this process's own session.
class SessionWatcher : public QObject
{
    Q_OBJECT
public:
    // Watches the buses that are there; null when there is neither, so a
    // machine without D-Bus costs nothing at start-up.
    static SessionWatcher* create(QObject* parent = nullptr);

    SessionWatcher(const QDBusConnection& systemBus, const QDBusConnection& sessionBus, QObject* parent = nullptr);

    // The login manager's object for this process's session; empty until
    // it is known.
    QString sessionPath() const { return m_sessionPath; }

signals:
    void sessionLocked();
    void suspending();
    void sessionPathChanged(const QString& path);

private slots:
    void onPrepareForSleep(bool start);
    void onSessionLock();
    void onScreenSaverActiveChanged(bool active);

private:
    void findSession();
    void onSessionReply(QDBusPendingCallWatcher* call, bool byPid);
    void setSessionPath(const QString& path);

    QDBusConnection m_system;
    QDBusConnection m_session;
    QDBusServiceWatcher* m_loginWatcher = nullptr;
    QString m_sessionPath;
    int m_failedLookups = 0;
};
