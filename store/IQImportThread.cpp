#include "IQImportThread.h"

#include "IQFileTypeInfo.h"
#include "VaultFolders.h"

IQImportThread::IQImportThread(QString folder, QStringList paths)
    : IQImportThread(std::move(folder), paths, ThumbnailOptions::fromGui(paths))
{
}

IQImportThread::IQImportThread(QString folder, QStringList paths, ThumbnailOptions options)
    : paths(std::move(paths))
    , folder(std::move(folder))
    , m_options(std::move(options))
{
}

void IQImportThread::run()
{
    QList<std::shared_ptr<IQEncryptedFile>> files;
    QStringList failed;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths.at(i);
        emit importing(i, path);
        if (!isSupportedFile(path))
            continue;
        if (auto item = createEncryptedFile(path, m_options))
            files.append(item);
        else
            failed.append(path);
    }
    QThread::msleep(200);
    if (!failed.isEmpty())
        emit importFailed(failed);
    emit importFinished(folder, files);
}
