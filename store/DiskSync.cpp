/*
 * Routes every disk sync through one replaceable function pointer: each public call checks the
 * descriptor, picks fdatasync, fsync or syncfs through a DiskSyncCall, and reports success only
 * when the current function returns 0. A test swaps the pointer atomically, so threads that are
 * syncing see the old function or the new one, and null restores the system calls.
 */
#include "DiskSync.h"

#include <QFile>

#include <atomic>

#include <fcntl.h>
#include <unistd.h>

int systemDiskSync(int fd, DiskSyncCall call)
{
    switch (call) {
    case DiskSyncCall::FileData:
        return ::fdatasync(fd);
    case DiskSyncCall::File:
        return ::fsync(fd);
    case DiskSyncCall::FileSystem:
        return ::syncfs(fd);
    }
    return -1;
}

namespace {

std::atomic<DiskSyncFunction> g_sync{&systemDiskSync};

bool run(int fd, DiskSyncCall call)
{
    // A negative descriptor returns false without calling the function.
    return fd >= 0 && g_sync.load()(fd, call) == 0;
}

} // namespace

bool syncFileData(int fd)
{
    return run(fd, DiskSyncCall::FileData);
}

bool syncFile(int fd)
{
    return run(fd, DiskSyncCall::File);
}

bool syncFileSystem(int fd)
{
    return run(fd, DiskSyncCall::FileSystem);
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = syncFile(fd);
    ::close(fd);
    return ok;
}

void setDiskSyncForTest(DiskSyncFunction sync)
{
    g_sync.store(sync ? sync : &systemDiskSync);
}
