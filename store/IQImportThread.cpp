#include "IQImportThread.h"

#include "IQFileTypeInfo.h"
#include "ImportJournal.h"
#include "ImportSource.h"
#include "VaultFolders.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QThreadPool>
#include <QUuid>

#include <future>
#include <vector>

namespace {

QMutex holdMutex;

// The pause before the final signals, whatever else fills it.
constexpr qint64 kFinalPauseMs = 200;

std::function<void()>& holdBeforeFinish()
{
    static std::function<void()> hold;
    return hold;
}

std::function<QStringList(const QStringList&)>& syncOverride()
{
    static std::function<QStringList(const QStringList&)> sync;
    return sync;
}

} // namespace

void IQImportThread::setHoldBeforeFinish(std::function<void()> hold)
{
    QMutexLocker lock(&holdMutex);
    holdBeforeFinish() = std::move(hold);
}

void IQImportThread::setSyncForTest(std::function<QStringList(const QStringList&)> sync)
{
    QMutexLocker lock(&holdMutex);
    syncOverride() = std::move(sync);
}

IQImportThread::IQImportThread(QString folder, QStringList paths)
    : IQImportThread(std::move(folder), paths, ThumbnailOptions::fromGui(paths))
{
}

IQImportThread::IQImportThread(QString folder, QStringList paths, ThumbnailOptions options)
    : paths(std::move(paths))
    , folder(std::move(folder))
    , m_options(std::move(options))
    , m_journal(ImportJournal::newPath())
{
}

void IQImportThread::run()
{
    // Names first: whatever is written after this can be found again.
    QStringList uuids;
    QStringList planned;
    for (const QString& path : std::as_const(paths)) {
        uuids << (isSupportedFile(path) ? QUuid::createUuid().toString(QUuid::WithoutBraces) : QString());
        if (!uuids.last().isEmpty())
            planned << vaultOriginalPath(uuids.last()) << vaultThumbnailPath(uuids.last());
    }
    const bool journalled = planned.isEmpty() || ImportJournal::write(m_journal, planned);
    VaultFilesSync durable;

    // Several files are encrypted at once; their results are taken back in
    // the order of the paths, so the signals read as if one were done after
    // the other. Only a few more than the workers are queued at a time: each
    // holds a decoded picture while it runs.
    struct Made {
        std::shared_ptr<IQEncryptedFile> item;
        // What a path that was never tried (for want of a journal) gives.
        ImportFailure failure = ImportFailure::NoJournal;
    };
    using Result = std::future<Made>;
    const int workers = qBound(1, QThread::idealThreadCount(), 32);
    const int window = 2 * workers;
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    QList<int> jobs; // indices of the paths that are encrypted
    if (journalled) {
        for (int i = 0; i < paths.size(); ++i) {
            if (!uuids.at(i).isEmpty())
                jobs << i;
        }
    }
    std::vector<Result> results(size_t(jobs.size()));
    int queued = 0;
    auto queueUpTo = [&](int limit) {
        for (; queued < jobs.size() && queued < limit; ++queued) {
            const int index = jobs.at(queued);
            auto task =
                std::make_shared<std::packaged_task<Made()>>([path = paths.at(index), uuid = uuids.at(index), this] {
                    Made one;
                    one.item = createEncryptedFile(path, m_options, uuid, VaultSync::Deferred, &one.failure);
                    return one;
                });
            results[size_t(queued)] = task->get_future();
            pool.start([task] { (*task)(); });
        }
    };

    // Each path's item, or null and why it failed; paths without a UUID
    // have an unsupported suffix and are neither.
    std::vector<Made> made(size_t(paths.size()));
    int taken = 0;
    for (int i = 0; i < paths.size(); ++i) {
        emit importing(i, paths.at(i));
        if (uuids.at(i).isEmpty() || !journalled)
            continue;
        queueUpTo(taken + window);
        made[size_t(i)] = results[size_t(taken++)].get();
    }

    // The pause between the last file and the final signals; the sync below
    // runs within it.
    QElapsedTimer pause;
    pause.start();

    // The files were written without a sync each; one sync makes them all
    // durable before the starter commits their rows. An item whose files
    // could not be made durable fails like any other, and its files go.
    std::function<void()> hold;
    std::function<QStringList(const QStringList&)> sync;
    {
        QMutexLocker lock(&holdMutex);
        hold = holdBeforeFinish();
        sync = syncOverride();
    }
    QStringList written;
    for (const Made& one : made) {
        if (one.item)
            written << one.item->filePath << one.item->fileThumbnail;
    }
    const QStringList unsynced = sync ? sync(written) : durable.sync(written);

    QList<std::shared_ptr<IQEncryptedFile>> files;
    QStringList failed;
    for (int i = 0; i < paths.size(); ++i) {
        if (uuids.at(i).isEmpty())
            continue;
        const auto& [item, failure] = made[size_t(i)];
        if (item && (unsynced.isEmpty()
                     || (!unsynced.contains(item->filePath) && !unsynced.contains(item->fileThumbnail)))) {
            files.append(item);
            continue;
        }
        if (item)
            removeVaultFilesOf(*item);
        logNotImported(paths.at(i), item ? ImportFailure::NotDurable : failure);
        failed.append(paths.at(i));
    }
    for (const QString& path : std::as_const(m_unnamed)) {
        if (!isSupportedFile(path))
            continue;
        logNotImported(path, ImportFailure::NameUnreadable);
        failed.append(path);
    }
    if (hold)
        hold();
    QThread::msleep(ulong(qMax<qint64>(0, kFinalPauseMs - pause.elapsed())));
    if (!failed.isEmpty())
        emit importFailed(failed);
    emit importFinished(folder, files);
}
