#pragma once

#include <QString>

// Platform layer: one program per data folder. The application object's
// guard tells apart copies by their path and version, so a second copy
// elsewhere would otherwise run on the same folder, and two programs on one
// folder undo each other's work (a change of password that the other still
// holds the old key for, a start that settles a change the other is still
// making). Each process therefore takes an advisory lock (flock) on
// "data-folder.lock" in the folder before anything reads it, and holds it
// through an open descriptor until it ends. The kernel lets go of it when
// the process dies, however it dies, so a crash leaves nothing to clear.
// The only caller of flock for it; the lock file is never removed, so that
// every copy locks the same file.
namespace DataFolderLock {

enum class Claim {
    Held,          // this process holds the folder
    HeldElsewhere, // another process does
    // The folder cannot be written and holds no lock file, so none could be
    // made: nothing can be written there by any copy either.
    ReadOnly,
    Failed, // any other reason (no lock support in the file system, an I/O error)
};

QString fileName();
// The data folder (AppDataLocation).
QString folder();

// Takes the lock without waiting; Held again when this process holds it.
// Makes the folder (0700) when it is missing, and the lock file 0600. For
// Failed, `error` says why. GUI thread.
Claim claim(QString* error = nullptr);
bool isHeld();
// Lets go, for a restart: the new process must find the folder free.
void release();

// Tests only: every lock call goes through `lock` (0, or -1 with errno set,
// as flock returns); null restores flock.
using LockFunction = int (*)(int fd, int operation);
void setLockForTest(LockFunction lock);

} // namespace DataFolderLock
