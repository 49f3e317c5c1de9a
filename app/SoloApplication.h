#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>

class SoloApplicationPrivate;

// The application object, which also makes sure that one instance runs per
// identity (executable, version, path and, in user scope, the user). The
// first instance becomes the primary and listens on a local socket; a later
// one either registers as a secondary or, when secondaries are refused,
// announces itself to the primary and ends the process with exit code 0
// before the constructor returns.
class SoloApplication : public QApplication
{
    Q_OBJECT

public:
    // Bits of the options argument.
    enum Option {
        UserScope = 1,         // the user is part of the identity; the server accepts only that user
        NotifyOnSecondary = 4, // secondaries announce themselves too
        ExcludeVersion = 8,    // the version is not part of the identity
        ExcludePath = 16,      // the executable's path is not part of the identity
    };

    // Does not return in a refused instance (exit code 0) nor after a
    // shared-memory failure (exit code 1). timeout is in milliseconds and
    // bounds the whole announcement to the primary.
    SoloApplication(int& argc, char** argv, bool allowSecondary = false, int options = UserScope, int timeout = 1000,
                    const QString& userData = QString());
    ~SoloApplication() override;

    bool isPrimaryInstance() const;
    bool isSecondaryInstance() const;
    quint32 instanceNumber() const;
    qint64 primaryProcessId() const;
    QString primaryUserName() const;
    QString currentUserName() const;
    QStringList appDataList() const;

    // The hash that names the shared block, and the local server address
    // derived from it (a socket in $XDG_RUNTIME_DIR, else the temp folder).
    QString blockName() const;
    QString serverName() const;

    // False in the primary. Otherwise connects within timeout and sends the
    // message as one frame with a fresh budget of timeout; true when every
    // frame was acknowledged.
    bool sendToPrimary(const QByteArray& message, int timeout);

    // Gives up the instance early: closes the connection to the primary,
    // stops the server and clears the primary record, and detaches the
    // shared block, so that a process started next becomes the primary
    // while this one is still running (a restart). Safe to call more than
    // once; the destructor does the same.
    void releaseInstance();

signals:
    void instanceStarted();
    void receivedMessage(uint instanceId, QByteArray message);

private:
    SoloApplicationPrivate* d;
};
