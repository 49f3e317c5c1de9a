#include "IQImportThread.h"

#include "IQFileTypeInfo.h"
#include "ImportJournal.h"
#include "VaultFolders.h"

#include <QUuid>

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

    QList<std::shared_ptr<IQEncryptedFile>> files;
    QStringList failed;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        emit importing(i, path);
        if (uuids.at(i).isEmpty())
            continue;
        if (!journalled)
            failed.append(path);
        else if (auto item = createEncryptedFile(path, m_options, uuids.at(i)))
            files.append(item);
        else
            failed.append(path);
    }
    QThread::msleep(200);
    if (!failed.isEmpty())
        emit importFailed(failed);
    emit importFinished(folder, files);
}
