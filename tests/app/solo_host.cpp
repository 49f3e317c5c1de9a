// A stand-in for the program's entry function in the guard's tests: builds
// the application object the way main does and reports on stdout what it
// sees, one line per event (a message as its size and SHA-256). Commands arrive on stdin, one per line:
// "ping" (answers "pong"), "release", "quit"; end of input quits too.
//
// Environment, for the cases main does not cover:
//   SOLO_HOST_SECONDARY=1    allow secondaries
//   SOLO_HOST_OPTIONS=<int>  the option bits (default: user scope)
//   SOLO_HOST_SEND=<text>    send the text to the primary after start
#include "SoloApplication.h"

#include <QCryptographicHash>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

static void say(const QString& line)
{
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

int main(int argc, char* argv[])
{
    const bool allowSecondary = qEnvironmentVariableIntValue("SOLO_HOST_SECONDARY") != 0;
    bool haveOptions = false;
    int options = qEnvironmentVariableIntValue("SOLO_HOST_OPTIONS", &haveOptions);
    if (!haveOptions)
        options = SoloApplication::UserScope;

    bool haveTimeout = false;
    int timeout = qEnvironmentVariableIntValue("SOLO_HOST_TIMEOUT", &haveTimeout);
    if (!haveTimeout)
        timeout = 1000;

    SoloApplication app(argc, argv, allowSecondary, options, timeout, QString());

    QObject::connect(&app, &SoloApplication::instanceStarted, [] { say(QStringLiteral("instance")); });
    QObject::connect(&app, &SoloApplication::receivedMessage, [](uint id, const QByteArray& message) {
        // Size and digest keep the line short whatever the message.
        say(QStringLiteral("message %1 %2 %3")
                .arg(id)
                .arg(message.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Sha256).toHex())));
    });

    if (app.isPrimaryInstance())
        say(QStringLiteral("primary %1 %2 %3").arg(app.blockName(), app.serverName()).arg(app.primaryProcessId()));
    else
        say(QStringLiteral("secondary %1").arg(app.instanceNumber()));

    if (qEnvironmentVariableIsSet("SOLO_HOST_SEND")) {
        const bool sent = app.sendToPrimary(qgetenv("SOLO_HOST_SEND"), 1000);
        say(QStringLiteral("sent %1").arg(sent ? 1 : 0));
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "ping") {
                say(QStringLiteral("pong"));
            } else if (command == "release") {
                app.releaseInstance();
                say(QStringLiteral("released"));
            } else if (command == "quit") {
                app.quit();
            }
        }
    });

    return app.exec();
}
