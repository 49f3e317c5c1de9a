#include "ImportJournal.h"

#include "DiskSync.h"
#include "PrivateFiles.h"
#include "SecureMapFile.h"
#include "VaultFolders.h"
#include "VaultLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kPrefix("import-");
const QLatin1String kSuffix(".journal");
// A journal being written: it takes its name only once it is complete.
const QLatin1String kPartSuffix(".part");

QMutex g_ownMutex;
// The locked handles of this process's own journals, written and not yet
// removed.
QHash<QString, int> g_own;

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool readAll(int fd, QByteArray& bytes)
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, qsizetype(n));
    }
}

int lockFile(int fd, int how)
{
    int result;
    do
        result = ::flock(fd, how);
    while (result != 0 && errno == EINTR);
    return result;
}

// Whether `name` still names the file open as `fd`: a journal removed (or
// replaced) between its open and its lock is no longer the one found.
bool stillNamed(int fd, const QByteArray& name)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(name.constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Opens `name` and takes its lock without waiting; -1 when it is gone or
// someone holds it.
int openUnheld(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (lockFile(fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(fd, name)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether `line` names a file the reclaim may remove: one of the vault's
// own files, of either kind.
bool isReclaimable(const QString& line)
{
    return isVaultFile(line, VaultFileKind::Original) || isVaultFile(line, VaultFileKind::Thumbnail);
}

// Creates the half-written journal `part` and locks it. A clean-up may
// have taken it between the two (it removes unlocked half-written ones):
// then it is made again.
int createLocked(const QByteArray& part)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (lockFile(fd, LOCK_EX) != 0) {
            ::unlink(part.constData());
            ::close(fd);
            return -1;
        }
        if (stillNamed(fd, part))
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

namespace ImportJournal {

QString newPath()
{
    return appDataPath() + QLatin1Char('/') + kPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + kSuffix;
}

bool write(const QString& path, const QStringList& vaultFiles)
{
    QByteArray text;
    for (const QString& file : vaultFiles)
        text += QFile::encodeName(file) + '\n';
    const QByteArray name = QFile::encodeName(path);
    const QByteArray part = name + QByteArray(kPartSuffix.data(), kPartSuffix.size());
    // Locked before it has its name, so that no clean-up ever sees it
    // under that name unlocked while this import lives.
    const int fd = createLocked(part);
    bool ok = fd >= 0;
    ok = ok && writeAll(fd, text);
    ok = ok && syncFile(fd);
    ok = ok && ::rename(part.constData(), name.constData()) == 0;
    // The entry too: a journal lost with the power would orphan the files.
    ok = ok && syncFolder(QFileInfo(path).absolutePath());
    if (!ok) {
        // Only a file this call made; the name is new, but never guess.
        if (fd >= 0) {
            ::unlink(part.constData());
            if (stillNamed(fd, name))
                ::unlink(name.constData());
            ::close(fd);
        }
        logError("The import journal could not be written; nothing was imported.");
        return false;
    }
    QMutexLocker lock(&g_ownMutex);
    g_own.insert(path, fd);
    return true;
}

void remove(const QString& path)
{
    // Gone before its lock is let go: a clean-up that takes the lock then
    // finds no journal (stillNamed), never one of committed rows.
    QFile::remove(path);
    QMutexLocker lock(&g_ownMutex);
    const auto own = g_own.constFind(path);
    if (own != g_own.cend()) {
        ::close(own.value());
        g_own.erase(own);
    }
}

LeftOvers::LeftOvers(LeftOvers&& other) noexcept
    : m_held(std::move(other.m_held))
{
    other.m_held.clear();
}

LeftOvers& LeftOvers::operator=(LeftOvers&& other) noexcept
{
    if (this != &other) {
        release();
        m_held = std::move(other.m_held);
        other.m_held.clear();
    }
    return *this;
}

LeftOvers::~LeftOvers()
{
    release();
}

void LeftOvers::release()
{
    for (const Held& held : m_held)
        ::close(held.fd);
    m_held.clear();
}

QStringList LeftOvers::paths() const
{
    QStringList paths;
    for (const Held& held : m_held)
        paths << held.path;
    return paths;
}

LeftOvers leftOver()
{
    const QString folder = appDataPath();
    const QDir dir(folder);
    // Half-written ones name nothing that was written yet: the import
    // writes its files only once its journal is in place.
    for (const QString& name :
         dir.entryList({kPrefix + QLatin1Char('*') + kSuffix + kPartSuffix}, QDir::Files | QDir::Hidden)) {
        const QByteArray part = QFile::encodeName(folder + QLatin1Char('/') + name);
        const int fd = openUnheld(part);
        if (fd < 0)
            continue;
        ::unlink(part.constData());
        ::close(fd);
    }
    LeftOvers journals;
    for (const QString& name : dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden,
                                             QDir::Name)) {
        const QString path = folder + QLatin1Char('/') + name;
        const int fd = openUnheld(QFile::encodeName(path));
        if (fd >= 0)
            journals.m_held.push_back({path, fd});
    }
    return journals;
}

int reclaim(LeftOvers& journals, const QSet<QString>& namedFiles)
{
    if (journals.isEmpty())
        return 0;
    int removed = 0;
    for (const LeftOvers::Held& journal : journals.m_held) {
        QByteArray content;
        if (::lseek(journal.fd, 0, SEEK_SET) != 0 || !readAll(journal.fd, content))
            continue;
        bool complete = true;
        for (const QByteArray& line : content.split('\n')) {
            const QString path = QFile::decodeName(line);
            if (path.isEmpty() || namedFiles.contains(QFileInfo(path).fileName()))
                continue;
            if (!isReclaimable(path))
                continue;
            if (QFile::remove(path))
                ++removed;
            else
                complete = false;
        }
        // Still locked: no other clean-up is reading it meanwhile.
        if (complete)
            QFile::remove(journal.path);
    }
    journals.release();
    if (removed > 0)
        logInfo(QStringLiteral("Removed %1 vault file(s) left by an interrupted import.")
                    .arg(removed)
                    .toUtf8()
                    .constData());
    return removed;
}

} // namespace ImportJournal
