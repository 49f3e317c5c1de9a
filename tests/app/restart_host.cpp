// A stand-in for the program in the restart test: builds the application
// object and takes the data folder the way main does, so that a start the
// running instance refuses ends inside its constructor, and one that finds
// the folder taken appends "folder taken" to the file named by
// RESTART_HOST_LOG and ends. Each start that gets through appends
// "primary <pid>" to that file. The first of them then restarts the program
// the way the language switch does, appends "restarted <1|0>" and keeps
// running until its standard input closes; later ones run until they are
// killed.
#include "DataFolderLock.h"
#include "IQHelpMenu.h"
#include "SoloApplication.h"

#include <QFile>
#include <QSocketNotifier>

#include <unistd.h>

static void logLine(const QByteArray& line)
{
    QFile log(qEnvironmentVariable("RESTART_HOST_LOG"));
    if (log.open(QIODevice::Append))
        log.write(line + '\n');
}

int main(int argc, char* argv[])
{
    SoloApplication app(argc, argv, false, SoloApplication::UserScope, 1000, QString());
    if (DataFolderLock::claim() != DataFolderLock::Claim::Held) {
        logLine("folder taken");
        return 1;
    }
    const bool first = QFile(qEnvironmentVariable("RESTART_HOST_LOG")).size() == 0;
    logLine("primary " + QByteArray::number(QCoreApplication::applicationPid()));
    if (!first)
        return app.exec();

    logLine("restarted " + QByteArray::number(IQHelpMenu::restartApplication() ? 1 : 0));
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            app.quit();
        }
    });
    return app.exec();
}
