#pragma once

#include "IQFileItem.h"
#include "ImportSource.h"
#include "ThumbnailOptions.h"
#include "VaultStream.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The vault lives in the per-user application-data folder:
//   <AppDataLocation>/vault/TFO/<uuid>.TFO   encrypted copy of each item
//   <AppDataLocation>/vault/TFT/<uuid>.TFT   its encrypted PNG thumbnail
// Folders are made on demand (0700); every file in them is 0600.

// The vault folder, made when missing. Safe on any thread.
QString vaultDir();
// vaultDir() + "/" + name, made when missing. Safe on any thread.
QString vaultSubDir(const QString& name);

// True when the vault's "TFO" or "TFT" folder holds a file named as the
// vault names its own. Makes no folder. Safe on any thread.
bool vaultHoldsFiles();

// Where the encrypted copy and the thumbnail of the item files named by
// `uuid` go (the folders are made when missing).
QString vaultOriginalPath(const QString& uuid);
QString vaultThumbnailPath(const QString& uuid);

// The vault's two kinds of file: an item's encrypted copy (".TFO" in "TFO")
// and its thumbnail (".TFT" in "TFT").
enum class VaultFileKind { Original, Thumbnail };

// True when `path` is one of the vault's own files of `kind`: an absolute
// path to a regular file (not a link) directly in that kind's folder once
// links and ".." are resolved, named by a UUID with the kind's suffix.
bool isVaultFile(const QString& path, VaultFileKind kind);

// Removes `path` when isVaultFile(path, kind), and nothing else: a damaged
// row or a stray path must not delete a file elsewhere. True when nothing
// is left at `path` (removed, or there was nothing); false when something
// is still there, because it is not the vault's own (logged) or could not
// be removed.
bool removeVaultFile(const QString& path, VaultFileKind kind);

// Both vault files of `file` through removeVaultFile(), the thumbnail
// first; true when neither is left.
bool removeVaultFilesOf(const IQEncryptedFile& file);

// Encrypts `image` as PNG into the new file `target` (0600). `format` is
// ignored: thumbnails are always PNG. False, with no file left behind, when
// the image cannot be encoded or the file cannot be written in full.
bool writeVaultImage(const QImage& image, const QByteArray& format, const QString& target,
                     VaultSync sync = VaultSync::Now);

// The import of one file: a new item with its identity, dates, size, name,
// kind and format, and both vault files. Null when `source` is not a
// regular file, cannot be read, changed while it was read (its size, times
// or bytes differ between the start and the end of the read: the copy
// would be neither the old file nor the new one) or either encryption
// failed; nothing is then left in the vault, and `failure` (when given)
// says why. Nothing is written to the database here. `uuid` names the two
// vault files (a new one when empty), so that an import can record their
// paths before it writes them. The thumbnail is the picture scaled into the
// square of options.side() (kinds 1 and 2), else the file icon. With
// VaultSync::Deferred the files are durable only after VaultFilesSync::sync().
std::shared_ptr<IQEncryptedFile> createEncryptedFile(const QString& source, const ThumbnailOptions& options,
                                                     const QString& uuid = QString(), VaultSync sync = VaultSync::Now,
                                                     ImportFailure* failure = nullptr);

// Makes vault files written with VaultSync::Deferred durable, together with
// their folder entries: one sync of each file system that holds their
// folders, which is far cheaper than a sync per file. Made before the files
// are written (it opens the vault's folders then), so that a write-back
// error the disk reports meanwhile is reported by sync() as well. Any
// thread; one at a time.
class VaultFilesSync
{
public:
    VaultFilesSync();
    ~VaultFilesSync();
    VaultFilesSync(const VaultFilesSync&) = delete;
    VaultFilesSync& operator=(const VaultFilesSync&) = delete;

    // Returns the paths that could not be made durable (missing or failed);
    // empty when all are. When a file system's sync reports an error, each
    // file and folder is synced on its own instead (syncEachVaultFile).
    QStringList sync(const QStringList& paths);

private:
    QStringList m_folders;
    QList<int> m_handles;
};

// The fallback of VaultFilesSync::sync(): a sync of each file, then of each
// folder holding one. Returns the paths that failed.
QStringList syncEachVaultFile(const QStringList& paths);

// The picture of `source` decoded into the square of `side` pixels, keeping
// its aspect ratio (smaller pictures are scaled up); null when it does not
// decode.
QImage readThumbnailImage(const QString& source, int side);
