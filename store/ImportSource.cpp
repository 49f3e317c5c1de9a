#include "ImportSource.h"

#include "VaultLog.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::mutex hookMutex;

std::function<void(const QString&)>& afterFirstBlock()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Why `path` could not be looked up or opened, from errno.
ImportFailure failureOf(int error, const QString& path)
{
    if (error == ENOENT || error == ENOTDIR) {
        // A name given in text that stood for bytes that are no text (a
        // file dialog's or a drop's form of it) names nothing on the disk.
        return path.contains(QChar::ReplacementCharacter) ? ImportFailure::NameUnreadable : ImportFailure::Missing;
    }
    return ImportFailure::Unreadable;
}

} // namespace

const char* importFailureText(ImportFailure failure)
{
    switch (failure) {
    case ImportFailure::None:
        return "";
    case ImportFailure::NameUnreadable:
        return "its name cannot be read";
    case ImportFailure::Missing:
        return "it no longer exists";
    case ImportFailure::NotRegular:
        return "it is not a regular file";
    case ImportFailure::Unreadable:
        return "it cannot be read";
    case ImportFailure::Changed:
        return "changed while it was read";
    case ImportFailure::NotWritten:
        return "it could not be written into the vault";
    case ImportFailure::NotDurable:
        return "its vault files could not be made durable";
    case ImportFailure::NoJournal:
        return "the import's journal could not be written";
    }
    return "";
}

void logNotImported(const QString& path, ImportFailure failure)
{
    logWarn(QStringLiteral("Not imported (%1): %2")
                .arg(QLatin1String(importFailureText(failure)), path)
                .toUtf8()
                .constData());
}

ImportFolderListing listImportFolder(const QString& folder)
{
    ImportFolderListing listing;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        logWarn(QFile::encodeName(folder).constData(), ": the folder to import cannot be read");
        return listing;
    }
    listing.listed = true;
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray bytes(entry->d_name);
        // Hidden entries (and "." and "..") stay out, as a file manager
        // leaves them.
        if (bytes.startsWith('.'))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) == bytes)
            names << name;
        else
            listing.unnamed << QStringLiteral("%1/%2").arg(folder, name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    for (const QString& name : std::as_const(names))
        listing.paths << QStringLiteral("%1/%2").arg(folder, name);
    listing.unnamed.sort(Qt::CaseInsensitive);
    return listing;
}

void ImportSourceFile::setAfterFirstBlock(std::function<void(const QString&)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    afterFirstBlock() = std::move(hook);
}

ImportSourceFile::ImportSourceFile(const QString& path)
    : m_path(path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat named;
    // Nothing but a regular file is opened: opening a device may act on it.
    if (::stat(native.constData(), &named) != 0) {
        m_failure = failureOf(errno, path);
        return;
    }
    if (!S_ISREG(named.st_mode)) {
        m_failure = ImportFailure::NotRegular;
        return;
    }
    // Not blocking, in case the name means a FIFO by the time it is opened.
    m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0) {
        m_failure = failureOf(errno, path);
        return;
    }
    if (::fstat(m_fd, &m_opened) != 0 || !S_ISREG(m_opened.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        m_failure = ImportFailure::NotRegular;
        return;
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
}

ImportSourceFile::~ImportSourceFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

long long ImportSourceFile::read(unsigned char* buffer, size_t capacity)
{
    if (m_fd < 0) {
        m_readFailed = true;
        return -1;
    }
    // One byte past the opening size shows that the file grew, and a file
    // that never stops growing is not read without end.
    const qint64 left = size() + 1 - m_read;
    const size_t wanted = size_t(qBound<qint64>(0, left, qint64(capacity)));
    size_t done = 0;
    while (done < wanted) {
        const ssize_t n = ::read(m_fd, buffer + done, wanted - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_readFailed = true;
            return -1;
        }
        if (n == 0)
            break;
        done += size_t(n);
    }
    m_read += qint64(done);
    if (++m_reads == 1) {
        std::function<void(const QString&)> hook;
        {
            std::lock_guard<std::mutex> lock(hookMutex);
            hook = afterFirstBlock();
        }
        if (hook)
            hook(m_path);
    }
    return (long long)done;
}

bool ImportSourceFile::unchanged() const
{
    if (m_fd < 0 || m_readFailed || m_read != size())
        return false;
    struct stat now;
    if (::fstat(m_fd, &now) != 0 || now.st_size != m_opened.st_size || !sameTime(now.st_mtim, m_opened.st_mtim)
        || !sameTime(now.st_ctim, m_opened.st_ctim))
        return false;
    // A file renamed over it, as sync tools write theirs, leaves the open
    // one as it was and its name meaning another.
    struct stat named;
    return ::stat(QFile::encodeName(m_path).constData(), &named) == 0 && named.st_dev == m_opened.st_dev
           && named.st_ino == m_opened.st_ino;
}
