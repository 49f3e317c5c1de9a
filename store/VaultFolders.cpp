/*
 * Keeps the vault's encrypted files in two per-kind folders under the application-data folder, and
 * checks every path it is given before acting on it. An import goes through createEncryptedFile:
 * ImportSourceFile opens the source, writeItemFiles picks the UUID, writeVaultCopy streams the
 * open file through encryptSource while the thumbnail is decoded, and writeVaultImage encrypts the
 * thumbnail PNG. Any failure removes both partial files. Removal goes through isVaultFile, which
 * accepts only UUID-named regular files directly inside the kind's canonical folder. Deferred
 * writes become durable through VaultFilesSync, which falls back to syncEachVaultFile when the
 * disk reports an error.
 */
#include "VaultFolders.h"

#include "SecureMapFile.h"

#include "DiskSync.h"
#include "IQFileTypeInfo.h"
#include "ImportSource.h"
#include "PrivateFiles.h"
#include "UntrustedDecode.h"
#include "VaultLog.h"
#include "VaultStream.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace {

// Gives the lower-case form without braces, the same spelling isVaultFileName round-trips, so
// every file named with it passes isVaultFile.
QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// "<uuid><suffix>", the UUID in the lower-case form without braces that
// the vault names its files with.
bool isVaultFileName(const QString& name, const QString& suffix)
{
    // Text of a UUID without braces is 36 characters, so with ".TFO" the whole name must be
    // exactly 40 long; the length test also keeps left(36) from accepting a longer name.
    if (!name.endsWith(suffix) || name.size() != 36 + suffix.size())
        return false;
    const QString uuid = name.left(36);
    const QUuid parsed = QUuid::fromString(uuid);
    // The round trip refuses an upper-case or otherwise different spelling of a valid UUID, and
    // the null UUID is refused outright.
    return !parsed.isNull() && parsed.toString(QUuid::WithoutBraces) == uuid;
}

QString folderOf(VaultFileKind kind)
{
    // Each kind's folder name doubles as its file suffix, which is why callers build the suffix as
    // "." plus folderOf(kind).
    return kind == VaultFileKind::Original ? QStringLiteral("TFO") : QStringLiteral("TFT");
}

} // namespace

QString vaultDir()
{
    // ensurePrivateDir runs on every call, so a vault folder removed while the process runs is
    // made again on the next path lookup.
    const QString dir = appDataPath() + QStringLiteral("/vault");
    ensurePrivateDir(dir);
    return dir;
}

QString vaultSubDir(const QString& name)
{
    const QString dir = vaultDir() + QLatin1Char('/') + name;
    ensurePrivateDir(dir);
    return dir;
}

bool vaultHoldsFiles()
{
    // The path is built by hand rather than through vaultSubDir so that the check creates nothing;
    // a missing folder just yields an empty listing.
    const QString vault = appDataPath() + QStringLiteral("/vault/");
    for (const VaultFileKind kind : {VaultFileKind::Original, VaultFileKind::Thumbnail}) {
        const QString folder = folderOf(kind);
        // The wildcard only narrows the listing. QDir::Hidden also lists dot-named entries, and
        // each hit must still pass the exact UUID-name test.
        QDirIterator entries(vault + folder, {QStringLiteral("*.") + folder}, QDir::Files | QDir::Hidden);
        while (entries.hasNext()) {
            if (isVaultFileName(QFileInfo(entries.next()).fileName(), QLatin1Char('.') + folder))
                return true;
        }
    }
    return false;
}

QString vaultOriginalPath(const QString& uuid)
{
    return vaultSubDir(QStringLiteral("TFO")) + QLatin1Char('/') + uuid + QStringLiteral(".TFO");
}

QString vaultThumbnailPath(const QString& uuid)
{
    return vaultSubDir(QStringLiteral("TFT")) + QLatin1Char('/') + uuid + QStringLiteral(".TFT");
}

bool isVaultFile(const QString& path, VaultFileKind kind)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // isSymLink looks at the path itself, so a link named like a vault file is refused even when
    // it points into the vault.
    if (!info.isAbsolute() || info.isSymLink() || !info.isFile())
        return false;
    const QString folder = folderOf(kind);
    if (!isVaultFileName(info.fileName(), QLatin1Char('.') + folder))
        return false;
    // Canonical paths resolve links and ".." in both the folder and the file's parent; an empty
    // root, meaning the folder could not be resolved, matches nothing.
    const QString root = QDir(vaultSubDir(folder)).canonicalPath();
    return !root.isEmpty() && info.absoluteDir().canonicalPath() == root;
}

bool removeVaultFile(const QString& path, VaultFileKind kind)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    // A dangling link is still something at the path.
    if (!info.exists() && !info.isSymLink())
        return true;
    // Only something that is present reaches this check, so a missing file counts as removed
    // without a warning.
    if (!isVaultFile(path, kind)) {
        logWarn("A path given as a vault file names something else; it was left in place.");
        return false;
    }
    return QFile::remove(path);
}

bool removeVaultFilesOf(const IQEncryptedFile& file)
{
    // Both removals always run, the thumbnail first; a failure of one does not skip the other.
    const bool thumbnailGone = removeVaultFile(file.fileThumbnail, VaultFileKind::Thumbnail);
    const bool originalGone = removeVaultFile(file.filePath, VaultFileKind::Original);
    return thumbnailGone && originalGone;
}

bool writeVaultImage(const QImage& image, const QByteArray& format, const QString& target, VaultSync sync)
{
    Q_UNUSED(format);
    // The PNG is encoded fully in memory first, so an image that cannot be encoded returns before
    // any target file exists.
    QByteArray png;
    {
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (image.isNull() || !image.save(&out, "png"))
            return false;
    }
    QBuffer in(&png);
    in.open(QIODevice::ReadOnly);
    QFile file(target);
    // NewOnly refuses an existing file, so an earlier file is never overwritten, and the
    // owner-only permissions apply from creation.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    bool ok = encryptDevice(&in, &file) == 0;
    // Each step is on the left of `&& ok`, so flush, sync and close all run even after an earlier
    // failure, and the result is judged only at the end.
    ok = file.flush() && ok;
    ok = syncWritten(file.handle(), sync) && ok;
    file.close();
    ok = file.error() == QFileDevice::NoError && ok;
    // Only a file this call created can be here, because NewOnly refused any existing one.
    if (!ok)
        QFile::remove(target);
    return ok;
}

QImage readThumbnailImage(const QString& source, int side)
{
    return UntrustedDecode::thumbnail(source, side);
}

namespace {

// The encrypted copy of the open `file`, read through its descriptor; kept
// only when the file ended as it began.
ImportFailure writeVaultCopy(ImportSourceFile& file, const QString& source, const QString& target, VaultSync sync)
{
    // The reader pulls from the descriptor ImportSourceFile already holds instead of reopening the
    // path; `source` only names the file in the log lines.
    const int code = encryptSource(
        QFile::encodeName(source).constData(),
        [&file](unsigned char* buffer, size_t size) { return file.read(buffer, size); },
        QFile::encodeName(target).constData(), sync);
    // The order decides the reason: a read failure wins over a failed encryption, and a copy that
    // was written in full is still refused as Changed when the file did not end as it began.
    if (file.readFailed())
        return ImportFailure::Unreadable;
    if (code != 0)
        return ImportFailure::NotWritten;
    return file.unchanged() ? ImportFailure::None : ImportFailure::Changed;
}

// Both vault files of the open `file` under `givenUuid` (a new one when
// empty), their paths set; on any failure both partial files are removed
// and the paths cleared.
ImportFailure writeItemFiles(ImportSourceFile& file, const QString& source, QString& filePath, QString& thumbnailPath,
                             int fileType, const ThumbnailOptions& options, const QString& givenUuid, VaultSync sync)
{
    // A given UUID lets the caller record the paths before the files exist.
    const QString uuid = givenUuid.isEmpty() ? newUuid() : givenUuid;
    // Its helper decodes the thumbnail while the file is encrypted here.
    std::optional<UntrustedDecode::PendingThumbnail> pending;
    // Only image kinds start a decode; for every other kind, and for an image that does not
    // decode, the thumbnail is options.iconFor(source).
    if (fileType == StaticImage || fileType == AnimatedImage)
        pending.emplace(source, options.side());

    filePath = vaultOriginalPath(uuid);
    thumbnailPath = vaultThumbnailPath(uuid);
    ImportFailure failure = writeVaultCopy(file, source, filePath, sync);
    // The decode is collected only after the copy is written, so the two overlap.
    QImage thumbnail = pending ? pending->take() : QImage();
    if (thumbnail.isNull())
        thumbnail = options.iconFor(source);
    // The thumbnail is written only after the copy succeeded, so a failed copy leaves no thumbnail
    // to clean up.
    if (failure == ImportFailure::None && !writeVaultImage(thumbnail, QByteArrayLiteral("png"), thumbnailPath, sync))
        failure = ImportFailure::NotWritten;
    if (failure != ImportFailure::None) {
        // Both removals run even when a file was never made; QFile::remove then just returns
        // false.
        QFile::remove(filePath);
        QFile::remove(thumbnailPath);
        filePath.clear();
        thumbnailPath.clear();
    }
    return failure;
}

} // namespace

std::shared_ptr<IQEncryptedFile> createEncryptedFile(const QString& source, const ThumbnailOptions& options,
                                                     const QString& uuid, VaultSync sync, ImportFailure* failure)
{
    // Returns nullptr, which converts to an empty shared_ptr, and records the reason only when the
    // caller passed a pointer for it.
    auto fail = [failure](ImportFailure why) {
        if (failure)
            *failure = why;
        return nullptr;
    };
    // Opened first, so that the size, the kind and the thumbnail are of
    // the file the copy is read from, and a change meanwhile is seen.
    // Only regular files: a FIFO or a device would block or never end.
    ImportSourceFile file(source);
    if (!file.isOpen())
        return fail(file.failure());
    const QFileInfo info(source);
    auto item = std::make_shared<IQEncryptedFile>();
    // fileId is a UUID of its own, separate from the one that names the two vault files.
    item->fileId = newUuid();
    QDateTime born = info.fileTime(QFileDevice::FileBirthTime);
    // Not every file system records a birth time.
    if (!born.isValid())
        born = info.fileTime(QFileDevice::FileModificationTime);
    item->fileCreationDate = born;
    item->fileImportedDate = QDateTime::currentDateTime();
    // The size comes from the open file, the one the copy is read from, and not from a fresh look
    // at the path.
    item->fileSize = file.size();
    item->fileRating = 0;
    item->fileDisplayName = info.fileName();
    const IQFileTypeInfo type(source);
    item->fileType = type.kind();
    item->fileFormat = type.format();
    // writeItemFiles fills the item's two paths in place, and clears them again when it fails.
    const ImportFailure written =
        writeItemFiles(file, source, item->filePath, item->fileThumbnail, item->fileType, options, uuid, sync);
    if (written != ImportFailure::None)
        return fail(written);
    // Set on success too, so a caller that reuses its variable never sees a reason left from an
    // earlier import.
    if (failure)
        *failure = ImportFailure::None;
    return item;
}

namespace {

// The folders holding `paths`, each once, in their first order.
QStringList foldersOf(const QStringList& paths)
{
    QStringList folders;
    for (const QString& path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

// Opens `path` read-only for a sync; -1 when it cannot be opened.
int openForSync(const QString& path, int flags)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
}

} // namespace

// Folders that cannot be opened are left out; sync() then opens them itself. m_folders and
// m_handles stay aligned index by index.
VaultFilesSync::VaultFilesSync()
{
    for (const QString& name : {QStringLiteral("TFO"), QStringLiteral("TFT")}) {
        const QString folder = vaultSubDir(name);
        const int fd = openForSync(folder, O_DIRECTORY);
        if (fd >= 0) {
            m_folders << folder;
            m_handles << fd;
        }
    }
}

VaultFilesSync::~VaultFilesSync()
{
    for (const int fd : std::as_const(m_handles))
        ::close(fd);
}

QStringList VaultFilesSync::sync(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    bool ok = true;
    // One syncFileSystem call per distinct folder: ten originals and ten thumbnails need two
    // calls. Handles kept since construction are reused, so an error the disk reported in the
    // meantime is still seen. Other folders get a fresh descriptor that is closed right after.
    for (const QString& folder : foldersOf(paths)) {
        const qsizetype known = m_folders.indexOf(folder);
        const int fd = known >= 0 ? m_handles.at(known) : openForSync(folder, O_DIRECTORY);
        // The call is on the left of `&& ok`, so every folder is synced even after one has failed.
        ok = syncFileSystem(fd) && ok;
        if (fd >= 0 && known < 0)
            ::close(fd);
    }
    if (ok)
        return {};
    logWarn("The disk reported an error while the imported files were synced; each is synced on its own.");
    return syncEachVaultFile(paths);
}

QStringList syncEachVaultFile(const QStringList& paths)
{
    QStringList failed;
    for (const QString& path : paths) {
        // O_NOFOLLOW makes a link at a vault path fail to open instead of syncing whatever it
        // points to.
        const int fd = openForSync(path, O_NOFOLLOW);
        if (!syncFile(fd))
            failed << path;
        if (fd >= 0)
            ::close(fd);
    }
    // A file is found again only through its folder's entry.
    for (const QString& folder : foldersOf(paths)) {
        const int fd = openForSync(folder, O_DIRECTORY);
        // When a folder's entries cannot be synced, every path in it counts as failed, each added
        // once, even if the file itself synced.
        if (!syncFile(fd)) {
            for (const QString& path : paths) {
                if (QFileInfo(path).absolutePath() == folder && !failed.contains(path))
                    failed << path;
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    return failed;
}
