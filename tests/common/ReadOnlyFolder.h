#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

// While alive, no entry of `folder` can be made, renamed or removed, as on
// a data folder the user cannot write: its mode is 0500, and when the test
// runs as root (which passes every permission check) it is made immutable
// instead. The files inside stay as they are. active() is false when the
// folder could not be made so (immutable needs a file system that has it).
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder(const QString& folder)
        : m_path(QFile::encodeName(folder))
    {
        struct stat info = {};
        if (::stat(m_path.constData(), &info) != 0)
            return;
        m_mode = info.st_mode & 07777;
        if (::geteuid() == 0)
            m_immutable = m_active = setImmutable(true);
        else
            m_active = ::chmod(m_path.constData(), 0500) == 0;
    }
    ~ScopedReadOnlyFolder() { release(); }
    ScopedReadOnlyFolder(const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator=(const ScopedReadOnlyFolder&) = delete;

    bool active() const { return m_active; }
    void release()
    {
        if (!m_active)
            return;
        if (m_immutable)
            setImmutable(false);
        else
            ::chmod(m_path.constData(), m_mode);
        m_active = false;
    }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QByteArray m_path;
    mode_t m_mode = 0700;
    bool m_active = false;
    bool m_immutable = false;
};

} // namespace TestSupport
