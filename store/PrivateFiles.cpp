#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ensurePrivateDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Every folder made here is 0700, the missing parents too (a fresh
    // home's ~/.local and ~/.local/share): mkpath would give them the
    // umask's mode, 0777 under umask 000. Folders that exist keep theirs.
    QStringList missing;
    for (QString folder = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue; // made meanwhile by someone else: theirs
            return false;
        }
        // mkdir's mode passes through the umask, which may take bits away.
        if (::chmod(name.constData(), 0700) != 0)
            return false;
    }
    if (!QFileInfo(path).isDir())
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

FILE* openPrivateForWrite(const char* path)
{
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // An existing file keeps its mode through O_TRUNC; a device (such as
    // /dev/full in a test) is left alone.
    struct stat st;
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && ::fchmod(fd, 0600) != 0)) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "wb");
    if (!file)
        ::close(fd);
    return file;
}

bool makeFilePrivate(const QString& path)
{
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
