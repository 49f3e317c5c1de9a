/*
 * Makes writes in a folder fail as they do on a full disk, using one of two means chosen in the
 * constructor. Running as root, the process enters a private mount namespace once and mounts a
 * small tmpfs over the folder, and fillUp then writes a filler file until space runs out.
 * Otherwise fillUp lowers the process's file-size limit to zero. release undoes whichever of the
 * two was done, and the destructor calls it before detaching the mount.
 */
#include "FullDisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace TestSupport {

namespace {

// Once per process: a mount namespace of our own whose mounts propagate
// nowhere.
bool privateMountNamespace()
{
    // The static is initialised once per process, so unshare runs at most once and later objects
    // reuse its result. A process that is not root never tries.
    static const bool ok = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
                           && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ok;
}

QString fillerPath(const QString& folder)
{
    return folder + QStringLiteral("/.filler");
}

} // namespace

ScopedFullDisk::ScopedFullDisk(const QString& folder, qint64 bytes)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    if (!privateMountNamespace())
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted =
        ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        == 0;
}

ScopedFullDisk::~ScopedFullDisk()
{
    release();
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool ScopedFullDisk::fillUp()
{
    if (m_mounted) {
        const int fd = ::open(QFile::encodeName(fillerPath(m_folder)).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        // Large blocks first, then single bytes: not a byte is left.
        static const char zeros[4096] = {};
        // The first pass writes 4096-byte blocks until one is short or fails; the second pass
        // writes one byte at a time to take whatever remains.
        for (size_t chunk : {sizeof zeros, size_t(1)}) {
            while (::write(fd, zeros, chunk) == ssize_t(chunk)) {
            }
        }
        // errno comes from the last write, the one that fell short. Only ENOSPC counts as full.
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    // A second call while the limit is already set returns at once, so the values saved by the
    // first call are not overwritten with zero.
    if (m_limited)
        return true;
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    m_savedLimit[0] = (long long)limit.rlim_cur;
    m_savedLimit[1] = (long long)limit.rlim_max;
    // SIGXFSZ is ignored, so a write past the limit fails with EFBIG instead of ending the
    // process. The previous handler and both limits are kept for release.
    m_savedHandler = ::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = 0;
    m_limited = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    return m_limited;
}

void ScopedFullDisk::release()
{
    if (m_mounted)
        QFile::remove(fillerPath(m_folder));
    if (m_limited) {
        struct rlimit limit;
        limit.rlim_cur = rlim_t(m_savedLimit[0]);
        limit.rlim_max = rlim_t(m_savedLimit[1]);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, m_savedHandler);
        m_limited = false;
    }
}

QString ScopedFullDisk::how() const
{
    return m_mounted ? QStringLiteral("a full tmpfs") : QStringLiteral("a file-size limit of zero");
}

} // namespace TestSupport
