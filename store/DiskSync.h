#pragma once

#include <QString>

// Every sync the store relies on before it reports a write as done goes
// through these calls, so that one place decides what a failed sync means
// and a test can make the disk report an error.
enum class DiskSyncCall { FileData, File, FileSystem };

// fdatasync, fsync and syncfs on `fd`; false (errno set) when the disk
// reported an error.
bool syncFileData(int fd);
bool syncFile(int fd);
bool syncFileSystem(int fd);
// fsync of the folder itself, which makes its entries (a new name, a
// rename) durable.
bool syncFolder(const QString& folder);

// Tests only: runs every sync above through `sync` (0, or -1 with errno
// set, as the system calls return); null restores the system calls. Any
// thread may sync meanwhile.
using DiskSyncFunction = int (*)(int fd, DiskSyncCall call);
void setDiskSyncForTest(DiskSyncFunction sync);
// The system call itself, for a test's function to pass a sync through.
int systemDiskSync(int fd, DiskSyncCall call);
