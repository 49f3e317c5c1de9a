/*
 * Builds the application object and at once decides, through its private part, whether this
 * process goes on as the running instance. The primary owns a local server, and its presence is
 * what isPrimaryInstance and isSecondaryInstance test. A secondary may pass a bounded message to
 * the primary. releaseInstance gives up the primary role, as the language restart needs.
 */
#include "SoloApplication.h"

#include "SoloApplicationPrivate.h"
#include "UserName.h"

#include <QLocalServer>

#include <cstdio>
#include <cstdlib>

SoloApplication::SoloApplication(int& argc, char** argv, bool allowSecondary, int options, int timeout,
                                 const QString& userData)
    : QApplication(argc, argv)
    , d(new SoloApplicationPrivate(this))
{
    d->options = options;
    // userData joins appDataList only when it is non-empty.
    if (!userData.isEmpty())
        d->appDataList << userData;
    d->computeBlockName();

    // A non-negative code ends this process here: d is freed by hand, and output is flushed before
    // std::exit.
    const int exitCode = d->startInstance(allowSecondary, timeout);
    if (exitCode >= 0) {
        delete d;
        d = nullptr;
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(exitCode);
    }
}

SoloApplication::~SoloApplication()
{
    delete d;
}

bool SoloApplication::isPrimaryInstance() const
{
    return d->localServer != nullptr;
}

bool SoloApplication::isSecondaryInstance() const
{
    return d->localServer == nullptr;
}

quint32 SoloApplication::instanceNumber() const
{
    return d->instanceNumber;
}

qint64 SoloApplication::primaryProcessId() const
{
    return d->primaryProcessId();
}

QString SoloApplication::primaryUserName() const
{
    return d->primaryUserName();
}

QString SoloApplication::currentUserName() const
{
    return ::currentUserName();
}

QStringList SoloApplication::appDataList() const
{
    return d->appDataList;
}

QString SoloApplication::blockName() const
{
    return d->blockName;
}

QString SoloApplication::serverName() const
{
    return d->serverName();
}

bool SoloApplication::sendToPrimary(const QByteArray& message, int timeout)
{
    // Refused in the primary itself and for messages over MaxMessageLength. The result is also
    // false when connecting or writing fails.
    if (isPrimaryInstance() || message.size() > SoloApplicationPrivate::MaxMessageLength)
        return false;
    if (!d->connectToPrimaryInstance(timeout, SoloApplicationPrivate::MessageContact))
        return false;
    return d->writeAckedMessage(timeout, message);
}

void SoloApplication::releaseInstance()
{
    d->release();
}
