#pragma once

#include "DataFolderLock.h"
#include "ReadOnlyFolder.h"

#include <QDir>
#include <QFile>
#include <QString>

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

// While alive, this process runs as one that started on a data folder it
// could not write, on a file system whose folders take no lock: its claim
// gave ReadOnly, it holds no lock, and the folder has become writable since.
// active() is false when the folder cannot be made read-only here.
class ScopedUnguardedRun
{
public:
    explicit ScopedUnguardedRun(const QString& folder)
    {
        QFile::remove(folder + QLatin1Char('/') + DataFolderLock::fileName());
        DataFolderLock::release();
        DataFolderLock::setLockForTest(&noFolderLocks);
        ScopedReadOnlyFolder readOnly(folder);
        m_active = readOnly.active() && DataFolderLock::claim() == DataFolderLock::Claim::ReadOnly;
    }
    ~ScopedUnguardedRun()
    {
        DataFolderLock::setLockForTest(nullptr);
        DataFolderLock::release();
    }
    ScopedUnguardedRun(const ScopedUnguardedRun&) = delete;
    ScopedUnguardedRun& operator=(const ScopedUnguardedRun&) = delete;

    bool active() const { return m_active; }

    // What such a run says of every write it refuses.
    static QString refusal(const QString& folder)
    {
        return QStringLiteral("Nothing can be changed in the library now: the data folder \"%1\" could not be "
                              "written when the application started, so it runs without the lock that keeps other "
                              "copies of the application away from the folder. Start the application again once the "
                              "folder can be written.")
            .arg(QDir::toNativeSeparators(folder));
    }

private:
    bool m_active = false;
};

} // namespace TestSupport
