#include "IQExportThread.h"

#include "OutputPaths.h"
#include "VaultStream.h"

#include <QFile>

#include <sodium.h>
#include <unistd.h>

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
    return file.flush() && ::fsync(file.handle()) == 0;
}

// Gives up after this many candidates that were taken between the test and
// the creation.
constexpr int kMaxCollisions = 1000;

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

QString IQExportThread::writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString fileName = exportFileName(name);
    for (int attempt = 0; attempt < kMaxCollisions; ++attempt) {
        const QString target = uniqueFilePath(fileName, folder);
        QFile file(target);
        // O_CREAT | O_EXCL: an existing file or a symbolic link is refused.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (isPathTaken(target))
                continue; // created meanwhile: the next candidate
            return QString();
        }
        bool ok = writeAll(file, bytes);
        file.close();
        ok = ok && file.error() == QFileDevice::NoError;
        if (!ok) {
            file.remove();
            return QString();
        }
        return target;
    }
    return QString();
}

void IQExportThread::run()
{
    QList<std::shared_ptr<IQEncryptedFile>> written;
    QStringList failed;
    for (int i = 0; i < m_snapshots.size(); ++i) {
        const auto& item = m_snapshots.at(i);
        if (!item)
            continue;
        bool ok = false;
        QByteArray bytes = readVaultFile(item->filePath, &ok);
        if (ok && !writeNewFile(folder, item->fileDisplayName, bytes).isEmpty())
            written.append(files.at(i));
        else
            failed.append(item->fileDisplayName);
        sodium_memzero(bytes.data(), size_t(bytes.size()));
        emit exporting(i, item->fileDisplayName);
    }
    QThread::msleep(200);
    if (!failed.isEmpty())
        emit exportFailed(failed);
    emit exportFinished(written);
}
