#pragma once

#include <QString>

// Platform layer: one program per data folder. The application object's
// guard tells apart copies by their path and version, so a second copy
// elsewhere would otherwise run on the same folder, and two programs on one
// folder undo each other's work (a change of password that the other still
// holds the old key for, a start that settles a change the other is still
// making). Each process therefore takes an advisory lock (flock) on the
// data folder's own directory before anything reads the folder, and holds
// it through an open descriptor until it ends. The kernel lets go of it
// when the process dies, however it dies, so a crash leaves nothing to
// clear. Nothing in the folder can take the directory's place, so removing
// or replacing a file there lets no second copy in.
//
// "data-folder.lock" in the folder is locked too, after the directory:
// earlier versions of the program lock only that file, and a file system
// on which a directory takes no exclusive lock (NFS emulates flock with
// locks that need a descriptor open for writing) still has it. There the
// file decides, as it did before. The only caller of flock for either.
namespace DataFolderLock {

enum class Claim {
    Held,          // this process holds the folder
    HeldElsewhere, // another process does
    // Neither the folder nor a lock file in it could be locked, and the
    // folder cannot be written, so no lock file could be made: the run has
    // no lock, and writes nothing there (claimedReadOnly()).
    ReadOnly,
    Failed, // any other reason (no lock support in the file system, an I/O error)
};

QString fileName();
// The data folder (AppDataLocation).
QString folder();

// Takes the lock without waiting; Held again when this process holds it.
// The first thing a start does with the folder: makes it (0700) when it is
// missing, locks it, and only then makes the lock file (0600) when it can.
// For Failed, `error` says why. GUI thread.
Claim claim(QString* error = nullptr);
bool isHeld();
// Whether the last claim gave ReadOnly: nothing keeps a second copy away
// should the folder become writable while this one runs.
bool claimedReadOnly();
// Lets go, for a restart: the new process must find the folder free.
void release();

// Tests only: every lock call goes through `lock` (0, or -1 with errno set,
// as flock returns); null restores flock.
using LockFunction = int (*)(int fd, int operation);
void setLockForTest(LockFunction lock);

} // namespace DataFolderLock
