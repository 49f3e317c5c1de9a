#include "DataFolderLock.h"

#include "PrivateFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_fd = -1;
DataFolderLock::LockFunction g_lock = &::flock;

bool isReadOnlyError(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

DataFolderLock::Claim failed(QString* error, int code)
{
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(code));
    return DataFolderLock::Claim::Failed;
}

} // namespace

namespace DataFolderLock {

QString fileName()
{
    return QStringLiteral("data-folder.lock");
}

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Claim claim(QString* error)
{
    if (g_fd >= 0)
        return Claim::Held;
    const QString dir = folder();
    // A folder that exists keeps its mode: a read-only one stays so.
    errno = 0;
    if (!QFileInfo(dir).isDir() && !ensurePrivateDir(dir)) {
        const int code = errno;
        return isReadOnlyError(code) ? Claim::ReadOnly : failed(error, code ? code : ENOTDIR);
    }
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + fileName());
    // Not blocking on a FIFO put there, not following a link.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool writable = true;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0600);
    if (fd < 0 && isReadOnlyError(errno)) {
        // A lock file that a writable start made still excludes other copies.
        writable = false;
        fd = ::open(path.constData(), O_RDONLY | flags);
        if (fd < 0 && errno == ENOENT)
            return Claim::ReadOnly;
    }
    if (fd < 0)
        return failed(error, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int code = errno;
        ::close(fd);
        return failed(error, code);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error)
            *error = QCoreApplication::translate("DataFolderLock", "%1 is not a regular file").arg(fileName());
        return Claim::Failed;
    }
    if (writable)
        ::fchmod(fd, 0600);
    int result;
    do
        result = g_lock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return Claim::HeldElsewhere;
        return failed(error, code);
    }
    g_fd = fd;
    return Claim::Held;
}

bool isHeld()
{
    return g_fd >= 0;
}

void release()
{
    if (g_fd < 0)
        return;
    // Closing the last descriptor of the open file lets go of the lock.
    ::close(g_fd);
    g_fd = -1;
}

void setLockForTest(LockFunction lock)
{
    g_lock = lock ? lock : &::flock;
}

} // namespace DataFolderLock
