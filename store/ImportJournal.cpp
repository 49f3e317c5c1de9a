#include "ImportJournal.h"

#include "PrivateFiles.h"
#include "SecureMapFile.h"
#include "VaultFolders.h"
#include "VaultLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QLatin1String kPrefix("import-");
const QLatin1String kSuffix(".journal");

QMutex g_ownMutex;
// The journals of this process's own imports, written and not yet removed.
QSet<QString> g_own;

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

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Whether `line` names a file the reclaim may remove: one of the vault's
// own files, of either kind.
bool isReclaimable(const QString& line)
{
    return isVaultFile(line, VaultFileKind::Original) || isVaultFile(line, VaultFileKind::Thumbnail);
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
    {
        QMutexLocker lock(&g_ownMutex);
        g_own.insert(path);
    }
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    ok = ok && writeAll(fd, text);
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ok = ::close(fd) == 0 && ok;
    // The entry too: a journal lost with the power would orphan the files.
    ok = ok && syncFolder(QFileInfo(path).absolutePath());
    if (!ok) {
        // Only a file this call made; the name is new, but never guess.
        if (fd >= 0)
            ::unlink(name.constData());
        QMutexLocker lock(&g_ownMutex);
        g_own.remove(path);
        logError("The import journal could not be written; nothing was imported.");
    }
    return ok;
}

void remove(const QString& path)
{
    QFile::remove(path);
    QMutexLocker lock(&g_ownMutex);
    g_own.remove(path);
}

QStringList leftOver()
{
    const QString folder = appDataPath();
    const QStringList names =
        QDir(folder).entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Hidden, QDir::Name);
    QStringList journals;
    QMutexLocker lock(&g_ownMutex);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!g_own.contains(path))
            journals << path;
    }
    return journals;
}

int reclaim(const QSet<QString>& namedFiles)
{
    const QStringList journals = leftOver();
    if (journals.isEmpty())
        return 0;
    int removed = 0;
    for (const QString& journal : journals) {
        QFile file(journal);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        bool complete = true;
        for (const QByteArray& line : lines) {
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
        if (complete)
            QFile::remove(journal);
    }
    if (removed > 0)
        logInfo(QStringLiteral("Removed %1 vault file(s) left by an interrupted import.")
                    .arg(removed)
                    .toUtf8()
                    .constData());
    return removed;
}

} // namespace ImportJournal
