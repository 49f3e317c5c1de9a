#pragma once

#include <QString>
#include <QStringList>

class QThread;

// Helpers for tests that run the vault's worker threads.
namespace WorkerFixtures {

// Starts `thread` and runs the event loop until its finished signal has
// been handled here: every result signal it queued before has been
// handled too. False on timeout, when the thread is asked to stop and
// waited for, so that the caller never destroys it running. The default
// only stops a hang short of the suite's own limit: a large decode on a
// busy machine may take minutes.
bool runToEnd(QThread* thread, int timeoutMs = 600000);

// Every entry of `folder` (hidden ones and links included), sorted by name.
QStringList folderEntries(const QString& folder);

// Flips one bit of the byte at `offset` (from the end when negative).
bool flipByte(const QString& path, qsizetype offset);

} // namespace WorkerFixtures
