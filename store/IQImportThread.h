#pragma once

#include "IQFileItem.h"
#include "ThumbnailOptions.h"

#include <QList>
#include <QRunnable>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

// Encrypts a list of source files into the vault on its own thread, with a
// few files in work at once on a pool sized to the cores; the signals and
// the items still come in the order of the paths. Started once with start(); connect the signals queued.
// Before the first file is written, the paths of every vault file it may
// write are in its journal (ImportJournal); when the journal cannot be
// written, no file is imported.
class IQImportThread : public QThread, public QRunnable
{
    Q_OBJECT

public:
    // GUI thread: reads the device pixel ratio and the file icons here,
    // before the thread runs.
    IQImportThread(QString folder, QStringList paths);
    IQImportThread(QString folder, QStringList paths, ThumbnailOptions options);

    void run() override;

    // Files of the import whose names cannot be read (a folder lists them,
    // but no path in text opens them: see listImportFolder): each with an
    // accepted suffix is reported as failed, after the others. Call before
    // start().
    void addUnnamedFiles(const QStringList& files) { m_unnamed << files; }

    // The journal this import records its vault files in before it writes
    // them, locked from then on; the starter removes it (which lets go of
    // the lock) once their rows are committed.
    QString journalPath() const { return m_journal; }

    // Tests only: `hold` runs on the import thread once every file is done,
    // before the final signals, so that a test can keep an import running
    // while it acts on the progress dialog (a fast import can otherwise end
    // before the dialog's loop has come round). An empty one (the default)
    // holds nothing. Set it while no import runs.
    static void setHoldBeforeFinish(std::function<void()> hold);

    // Tests only: replaces the one sync of the written files at the end
    // (VaultFilesSync) with `sync`, which returns the paths to treat as not
    // made durable. An empty one (the default) syncs for real. Set it while
    // no import runs.
    static void setSyncForTest(std::function<QStringList(const QStringList&)> sync);

signals:
    // Before each path is processed, index counted from 0.
    void importing(int index, QString file);
    // The paths with an accepted suffix that did not make an item (not a
    // regular file, unreadable, changed while it was read, a name that
    // cannot be read, or an encryption that failed), each also named in the
    // log with its reason; sent once, before importFinished, only when
    // there are any.
    void importFailed(QStringList files);
    // Once at the end, also when the list is empty.
    void importFinished(QString folder, QList<std::shared_ptr<IQEncryptedFile>> files);

private:
    QStringList paths;
    QString folder;
    ThumbnailOptions m_options;
    QString m_journal;
    QStringList m_unnamed;
};
