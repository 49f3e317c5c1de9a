#include "IQExportThread.h"

#include "DiskSync.h"
#include "OutputPaths.h"
#include "VaultStream.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <sodium.h>
#include <unistd.h>

#include <future>
#include <utility>
#include <vector>

namespace {

bool writeAll(QFile& file, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return file.flush() && syncFile(file.handle());
}

// Gives up after this many candidates that were taken between the test and
// the creation.
constexpr int kMaxCollisions = 1000;

// Decrypted bytes an export holds in memory at once, across its workers.
constexpr qint64 kBytesInWork = 128LL << 20;

} // namespace

IQExportThread::IQExportThread(QList<std::shared_ptr<IQEncryptedFile>> files, QString folder)
    : files(std::move(files))
    , folder(std::move(folder))
{
    for (const auto& file : this->files)
        m_snapshots.append(file ? file->snapshot() : nullptr);
}

QString IQExportThread::exportFileName(const QString& name)
{
    QString last = name;
    last.remove(QChar(0));
    const qsizetype cut = qMax(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = last.mid(cut + 1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return QStringLiteral("unnamed");
    return last;
}

QString IQExportThread::createNewFile(const QString& folder, const QString& name, QFile& file)
{
    const QString fileName = exportFileName(name);
    for (int attempt = 0; attempt < kMaxCollisions; ++attempt) {
        const QString target = uniqueFilePath(fileName, folder);
        file.setFileName(target);
        // O_CREAT | O_EXCL: an existing file or a symbolic link is refused.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (isPathTaken(target))
                continue; // created meanwhile: the next candidate
            return QString();
        }
        return target;
    }
    return QString();
}

bool IQExportThread::writeAndClose(QFile& file, const QByteArray& bytes)
{
    bool ok = writeAll(file, bytes);
    file.close();
    ok = ok && file.error() == QFileDevice::NoError;
    if (!ok)
        file.remove();
    return ok;
}

QString IQExportThread::writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    QFile file;
    const QString target = createNewFile(folder, name, file);
    if (target.isEmpty() || !writeAndClose(file, bytes))
        return QString();
    return target;
}

void IQExportThread::run()
{
    // Several files are decrypted and written at once. Their names are
    // taken here, one after the other in the order of the items, so each
    // gets the name it would get were they done one at a time, and the
    // signals follow that order too. Each file in work is held decrypted
    // in memory: a few more than the workers at a time, and together no
    // more than kBytesInWork unless it is the only one.
    struct Decrypted {
        QByteArray bytes;
        bool ok = false;
    };
    const int count = int(m_snapshots.size());
    const int workers = qBound(1, QThread::idealThreadCount(), 32);
    const int window = 2 * workers;
    QThreadPool pool;
    pool.setMaxThreadCount(workers);
    std::vector<std::future<Decrypted>> decrypted(static_cast<size_t>(count));
    std::vector<std::future<bool>> writes(static_cast<size_t>(count));
    std::vector<qint64> sizes(size_t(count), 0);

    int queued = 0;   // decryption started
    int named = 0;    // decrypted, named, write started (or failed)
    int reported = 0; // exporting sent
    qint64 inWork = 0;
    auto queueMore = [&] {
        for (; queued < count && queued - reported < window; ++queued) {
            const auto& item = m_snapshots.at(queued);
            const qint64 size = item ? qMax<qint64>(0, QFileInfo(item->filePath).size()) : 0;
            if (queued > reported && inWork + size > kBytesInWork)
                return;
            sizes[size_t(queued)] = size;
            inWork += size;
            if (!item)
                continue;
            auto task = std::make_shared<std::packaged_task<Decrypted()>>([path = item->filePath] {
                Decrypted result;
                result.bytes = readVaultFile(path, &result.ok);
                return result;
            });
            decrypted[size_t(queued)] = task->get_future();
            pool.start([task] { (*task)(); });
        }
    };

    QList<std::shared_ptr<IQEncryptedFile>> written;
    QStringList failed;
    while (reported < count) {
        queueMore();
        if (named < queued) {
            const int i = named++;
            if (!m_snapshots.at(i))
                continue;
            Decrypted result = decrypted[size_t(i)].get();
            auto file = std::make_shared<QFile>();
            if (result.ok && !createNewFile(folder, m_snapshots.at(i)->fileDisplayName, *file).isEmpty()) {
                // The task holds the only reference, so the wipe reaches the bytes themselves.
                auto task = std::make_shared<std::packaged_task<bool()>>(
                    [file, bytes = std::exchange(result.bytes, QByteArray())]() mutable {
                        const bool ok = writeAndClose(*file, bytes);
                        sodium_memzero(bytes.data(), size_t(bytes.size()));
                        return ok;
                    });
                writes[size_t(i)] = task->get_future();
                pool.start([task] { (*task)(); });
            }
            sodium_memzero(result.bytes.data(), size_t(result.bytes.size()));
            continue;
        }
        // Everything queued is named: report the next item once it is written.
        const int i = reported++;
        inWork -= sizes[size_t(i)];
        const auto& item = m_snapshots.at(i);
        if (!item)
            continue;
        if (writes[size_t(i)].valid() && writes[size_t(i)].get())
            written.append(files.at(i));
        else
            failed.append(item->fileDisplayName);
        emit exporting(i, item->fileDisplayName);
    }
    QThread::msleep(200);
    if (!failed.isEmpty())
        emit exportFailed(failed);
    emit exportFinished(written);
}
