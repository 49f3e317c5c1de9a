#pragma once

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

namespace TestSupport {

// A lock function for DataFolderLock::setLockForTest as NFS has it: a
// directory takes no exclusive lock (the emulation needs a descriptor open
// for writing), a file does.
inline int noFolderLocks(int fd, int operation)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

} // namespace TestSupport
