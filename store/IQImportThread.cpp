#include "IQImportThread.h"

#include "IQFileTypeInfo.h"
#include "ImportJournal.h"
#include "VaultFolders.h"

#include <QMutex>
#include <QThreadPool>
#include <QUuid>

#include <future>
#include <vector>

namespace {

QMutex holdMutex;

std::function<void()>& holdBeforeFinish()
{
    static std::function<void()> hold;
    return hold;
}

} // namespace

void IQImportThread::setHoldBeforeFinish(std::function<void()> hold)
{
    QMutexLocker lock(&holdMutex);
    holdBeforeFinish() = std::move(hold);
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

    // Several files are encrypted at once; their results are taken back in
    // the order of the paths, so the signals read as if one were done after
    // the other. Only a few more than the workers are queued at a time: each
    // holds a decoded picture while it runs.
    using Result = std::future<std::shared_ptr<IQEncryptedFile>>;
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
            auto task = std::make_shared<std::packaged_task<std::shared_ptr<IQEncryptedFile>()>>(
                [path = paths.at(index), uuid = uuids.at(index), this] {
                    return createEncryptedFile(path, m_options, uuid);
                });
            results[size_t(queued)] = task->get_future();
            pool.start([task] { (*task)(); });
        }
    };

    QList<std::shared_ptr<IQEncryptedFile>> files;
    QStringList failed;
    int taken = 0;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        emit importing(i, path);
        if (uuids.at(i).isEmpty())
            continue;
        if (!journalled) {
            failed.append(path);
            continue;
        }
        queueUpTo(taken + window);
        if (auto item = results[size_t(taken++)].get())
            files.append(item);
        else
            failed.append(path);
    }
    std::function<void()> hold;
    {
        QMutexLocker lock(&holdMutex);
        hold = holdBeforeFinish();
    }
    if (hold)
        hold();
    QThread::msleep(200);
    if (!failed.isEmpty())
        emit importFailed(failed);
    emit importFinished(folder, files);
}
