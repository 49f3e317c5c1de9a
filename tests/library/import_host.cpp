// An import in a process of its own, for the test that kills it part-way:
//   import_host <password> <point> <source>...
// It runs the import the library page runs (the import thread, then the
// rows in one transaction, then the journal removed) and, at the point
// named, writes "stop <point>" on standard output and waits to be killed:
//   first    the journal is written, nothing is encrypted yet
//   between  the first half of the sources are in the vault (later ones
//            may be too: the import works on several at once)
//   during   (does not wait) the middle source is about to be encrypted
//   held     every file is in the vault, the rows are not committed yet;
//            a line on standard input lets it go on (or it is killed)
//   after    the rows are committed, the journal is still there
// Without being killed it exits 0 after a complete import.
#include "IQDatabaseMgr.h"
#include "IQImportThread.h"
#include "IQPasswordManager.h"
#include "ImportJournal.h"
#include "StoreMetaTypes.h"
#include "ThumbnailOptions.h"
#include "UserName.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void announce(const QByteArray& point)
{
    std::fprintf(stdout, "stop %s\n", point.constData());
    std::fflush(stdout);
}

[[noreturn]] void stopHere(const QByteArray& point)
{
    announce(point);
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    registerStoreMetaTypes();
    const QStringList args = QApplication::arguments();
    if (args.size() < 4)
        return 2;
    const QString password = args.at(1);
    const QByteArray point = args.at(2).toUtf8();
    const QStringList sources = args.mid(3);
    IQPasswordManager* passwords = IQPasswordManager::instance();
    if (!passwords->loadCredentials(currentUserName()) || !passwords->verify(currentUserName(), password)
        || !IQDatabaseMgr::instance()->isOpen())
        return 3;

    const int middle = int(sources.size() / 2);
    auto* thread = new IQImportThread(QString(), sources, ThumbnailOptions());
    const QString journal = thread->journalPath();
    // On the import thread, before each source.
    QObject::connect(
        thread, &IQImportThread::importing, thread,
        [point, middle](int index, const QString&) {
            if (index == 0 && point == "first")
                stopHere(point);
            if (index == middle && point == "between")
                stopHere(point);
            if (index == middle && point == "during")
                announce(point);
        },
        Qt::DirectConnection);
    int result = 4;
    QObject::connect(thread, &IQImportThread::importFinished, &app,
                     [&](const QString&, const QList<std::shared_ptr<IQEncryptedFile>>& files) {
                         if (point == "held") {
                             announce(point);
                             char line[16];
                             if (!std::fgets(line, sizeof line, stdin))
                                 return;
                         }
                         if (!IQDatabaseMgr::instance()->insertFiles(files))
                             return;
                         if (point == "after")
                             stopHere(point);
                         ImportJournal::remove(journal);
                         result = 0;
                     });
    QObject::connect(thread, &QThread::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    thread->start();
    app.exec();
    thread->wait();
    delete thread;
    return result;
}
