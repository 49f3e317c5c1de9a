// An import in a process of its own, for the test that kills it part-way
// and the test that measures its peak memory:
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
// Without being killed it exits 0 after a complete import, having written
// "failed <source>" for each source that made no item and
// "stored <name> <width>x<height>" with each stored item's thumbnail size.
//   import_host view <source>
// reads one file as the full view does (encrypted into a vault file, then
// read back by the item thread) and writes "shown <width>x<height>" or
// "unshown".
#include "IQDatabaseMgr.h"
#include "IQFileTypeInfo.h"
#include "IQItemThread.h"
#include "IQImportThread.h"
#include "IQPasswordManager.h"
#include "ImageAllocationLimit.h"
#include "ImportJournal.h"
#include "QMovieProxy.h"
#include "StoreMetaTypes.h"
#include "ThumbnailOptions.h"
#include "UserName.h"
#include "VaultStream.h"

#include <QApplication>
#include <QTemporaryDir>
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

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The full view's read of one source: into a vault file, then the item
// thread's decode, on this thread.
int view(const QString& source)
{
    QTemporaryDir dir;
    auto item = std::make_shared<IQEncryptedFile>();
    item->filePath = dir.filePath(QStringLiteral("item.TFO"));
    item->fileDisplayName = QFileInfo(source).fileName();
    const IQFileTypeInfo type(source);
    item->fileType = type.kind();
    item->fileFormat = type.format();
    if (!dir.isValid() || writeVaultFile(source, item->filePath) != 0)
        return 5;
    QString shown = QStringLiteral("unshown");
    IQItemThread thread(item);
    QObject::connect(
        &thread, &IQItemThread::readStaticFinished, &thread,
        [&](const std::shared_ptr<IQFileItem>&, const QImage& image) {
            if (!image.isNull())
                shown = QStringLiteral("shown ") + sizeText(image.size());
        },
        Qt::DirectConnection);
    QObject::connect(
        &thread, &IQItemThread::readAnimationFinished, &thread,
        [&](const std::shared_ptr<IQFileItem>&, QMovieProxy* movie) {
            const QImage frame = movie->currentImage();
            if (!frame.isNull())
                shown = QStringLiteral("shown ") + sizeText(frame.size());
            delete movie;
        },
        Qt::DirectConnection);
    thread.run();
    say(shown);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    registerStoreMetaTypes();
    applyImageAllocationLimit();
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("view"))
        return view(args.at(2));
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
    QObject::connect(thread, &IQImportThread::importFailed, &app, [](const QStringList& failed) {
        for (const QString& path : failed)
            say(QStringLiteral("failed ") + path);
    });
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
                         for (const auto& file : files)
                             say(QStringLiteral("stored %1 %2").arg(file->fileDisplayName,
                                                                    sizeText(file->decodeThumbnail().size())));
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
