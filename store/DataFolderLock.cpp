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

int g_folderFd = -1; // the folder's own directory, locked
int g_fileFd = -1;   // the lock file, locked; -1 where there is none
bool g_readOnly = false;
DataFolderLock::LockFunction g_lock = &::flock;

bool isReadOnlyError(int error)
{
    return error == EROFS || error == EACCES || error == EPERM;
}

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// 0 once `fd` is locked; otherwise the error.
int lockWithoutWaiting(int fd)
{
    int result;
    do
        result = g_lock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

struct LockFile {
    int fd = -1;
    bool missing = false; // not there, and the folder cannot be written
    QString error;        // why it cannot be used otherwise
};

LockFile openLockFile(const QString& dir)
{
    LockFile file;
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + DataFolderLock::fileName());
    // Not blocking on a FIFO put there, not following a link.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool writable = true;
    file.fd = ::open(path.constData(), O_RDWR | O_CREAT | flags, 0600);
    if (file.fd < 0 && isReadOnlyError(errno)) {
        // A lock file that a writable start made still excludes other copies.
        writable = false;
        file.fd = ::open(path.constData(), O_RDONLY | flags);
        if (file.fd < 0 && errno == ENOENT) {
            file.missing = true;
            return file;
        }
    }
    if (file.fd < 0) {
        file.error = errorText(errno);
        return file;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        file.error = errorText(errno);
        closeDescriptor(file.fd);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        closeDescriptor(file.fd);
        file.error = QCoreApplication::translate("DataFolderLock", "%1 is not a regular file")
                         .arg(DataFolderLock::fileName());
        return file;
    }
    if (writable)
        ::fchmod(file.fd, 0600);
    return file;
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
    if (isHeld())
        return Claim::Held;
    g_readOnly = false;
    const QString dir = folder();
    // A folder that exists keeps its mode: a read-only one stays so.
    errno = 0;
    if (!QFileInfo(dir).isDir() && !ensurePrivateDir(dir)) {
        const int code = errno;
        if (isReadOnlyError(code)) {
            g_readOnly = true;
            return Claim::ReadOnly;
        }
        if (error)
            *error = errorText(code ? code : ENOTDIR);
        return Claim::Failed;
    }

    // The folder's own lock decides, and comes before anything in it is
    // opened, made or changed.
    QString folderError;
    int folderFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        folderError = errorText(errno);
    } else if (const int code = lockWithoutWaiting(folderFd)) {
        closeDescriptor(folderFd);
        if (code == EWOULDBLOCK)
            return Claim::HeldElsewhere;
        folderError = errorText(code);
    }

    LockFile file = openLockFile(dir);
    int fileCode = 0;
    if (file.fd >= 0) {
        fileCode = lockWithoutWaiting(file.fd);
        if (fileCode != 0)
            closeDescriptor(file.fd);
    }
    if (fileCode == EWOULDBLOCK) {
        // A copy of an earlier version, which locks only the file.
        closeDescriptor(folderFd);
        return Claim::HeldElsewhere;
    }
    if (folderFd >= 0) {
        // Whatever became of the file (none in a read-only folder, a FIFO
        // or a link in its place), the folder is this process's.
        g_folderFd = folderFd;
        g_fileFd = file.fd;
        return Claim::Held;
    }
    if (file.fd >= 0) {
        g_fileFd = file.fd;
        return Claim::Held;
    }
    if (file.missing) {
        g_readOnly = true;
        return Claim::ReadOnly;
    }
    if (error)
        *error = fileCode != 0 ? errorText(fileCode) : !file.error.isEmpty() ? file.error : folderError;
    return Claim::Failed;
}

bool isHeld()
{
    return g_folderFd >= 0 || g_fileFd >= 0;
}

bool claimedReadOnly()
{
    return g_readOnly;
}

void release()
{
    // Closing the last descriptor of an open file lets go of its lock.
    closeDescriptor(g_fileFd);
    closeDescriptor(g_folderFd);
    g_readOnly = false;
}

void setLockForTest(LockFunction lock)
{
    g_lock = lock ? lock : &::flock;
}

} // namespace DataFolderLock
