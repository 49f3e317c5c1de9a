#pragma once

#include "IQFileItem.h"

#include <QByteArray>
#include <QList>
#include <QRunnable>
#include <QString>
#include <QStringList>
#include <QThread>

#include <memory>

class QFile;

// Decrypts vault files into a folder on its own thread, never replacing an
// existing file, with a few files in work at once on a pool sized to the
// cores; the names, the signals and the items still come in the order of
// the items. Started once with start(); connect the signals queued.
class IQExportThread : public QThread, public QRunnable
{
    Q_OBJECT

public:
    // GUI thread: the fields the export needs are copied here, so a rename
    // or rotation while it runs does not reach it.
    IQExportThread(QList<std::shared_ptr<IQEncryptedFile>> files, QString folder);

    void run() override;

    // The name an item is written under: its last path component, without
    // NUL; "unnamed" when nothing usable is left ("", "." or "..").
    static QString exportFileName(const QString& name);

    // Creates a new file in `folder` named after `name` (the next free
    // uniqueFilePath candidate; nothing is replaced and no symbolic link is
    // followed) and writes `bytes` into it. The path written, or "" with
    // nothing left behind.
    static QString writeNewFile(const QString& folder, const QString& name, const QByteArray& bytes);

signals:
    // After each item is handled, with the item's name.
    void exporting(int index, QString file);
    // The names of the items that were not written (the vault file did not
    // decrypt, or the target could not be written); sent once, before
    // exportFinished, only when there are any.
    void exportFailed(QStringList files);
    // Once at the end: the items that were written.
    void exportFinished(QList<std::shared_ptr<IQEncryptedFile>> files);

private:
    // writeNewFile in two steps: the new file is made and opened as
    // `file`, its path returned ("" when none could be made); then the
    // bytes are written and synced and the file closed, or it is removed
    // when any of that failed.
    static QString createNewFile(const QString& folder, const QString& name, QFile& file);
    static bool writeAndClose(QFile& file, const QByteArray& bytes);

    QList<std::shared_ptr<IQEncryptedFile>> files;
    QString folder;
    QList<std::shared_ptr<IQEncryptedFile>> m_snapshots;
};
