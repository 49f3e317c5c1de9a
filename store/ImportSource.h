#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

// What an import reads: the files of a chosen folder, and each file once,
// through one descriptor, as it was when the import opened it.

// Why a file of an import was not stored. Each has the text that the log
// line naming the file gives (importFailureText).
enum class ImportFailure {
    None,
    NameUnreadable, // "its name cannot be read"
    Missing,        // "it no longer exists"
    NotRegular,     // "it is not a regular file"
    Unreadable,     // "it cannot be read"
    Changed,        // "changed while it was read"
    NotWritten,     // "it could not be written into the vault"
    NotDurable,     // "its vault files could not be made durable"
    NoJournal,      // "the import's journal could not be written"
};

const char* importFailureText(ImportFailure failure);

// One WARN line of the vault log: "Not imported (<reason>): <path>".
void logNotImported(const QString& path, ImportFailure failure);

// The files Import Folder takes from a folder (not from its sub-folders):
// its regular files, not links nor hidden ones, readable or not (one that
// cannot be read is reported by the import), sorted by name ignoring case,
// each as "<folder>/<name>". A name that is not valid UTF-8 has no path in
// text that opens the file again: such files are listed apart in
// `unnamed`, under their name with U+FFFD for the bytes that are no text,
// so that the import counts them instead of leaving them out unseen.
struct ImportFolderListing {
    bool listed = false; // false when the folder could not be read
    QStringList paths;
    QStringList unnamed;
};

ImportFolderListing listImportFolder(const QString& folder);

// A source file opened once for its import, with what it was then. The
// vault copy is read through it, and the import keeps the copy only when
// unchanged() holds once it has been read: same size, modification and
// change times, still the file at its path, and exactly its size read with
// nothing after. A sync tool or a download that rewrites the file while it
// is read therefore never leaves a copy that is neither the old file nor
// the new one.
class ImportSourceFile
{
public:
    // Opens `path` without blocking (a FIFO is refused, never waited on),
    // only when it is a regular file.
    explicit ImportSourceFile(const QString& path);
    ~ImportSourceFile();
    ImportSourceFile(const ImportSourceFile&) = delete;
    ImportSourceFile& operator=(const ImportSourceFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why it did not open (None when it did).
    ImportFailure failure() const { return m_failure; }
    // The size when it was opened.
    qint64 size() const { return qint64(m_opened.st_size); }

    // Fills `buffer` with up to `size` bytes from where the last read
    // ended; fewer only at the end of the file, or once one byte more than
    // the opening size has come (which is how a file that grew shows).
    // -1 on a read error.
    long long read(unsigned char* buffer, size_t size);
    bool readFailed() const { return m_readFailed; }

    // Whether the file is as it was when opened (see above).
    bool unchanged() const;

    // Tests only: `hook` runs with the source's path once the first block
    // of its vault copy has been read, on the thread that reads it, so that
    // a test can change the file in the middle of its read. An empty one
    // (the default) runs nothing. Set it while no import runs.
    static void setAfterFirstBlock(std::function<void(const QString&)> hook);

private:
    QString m_path;
    int m_fd = -1;
    struct stat m_opened = {};
    ImportFailure m_failure = ImportFailure::None;
    qint64 m_read = 0;
    int m_reads = 0;
    bool m_readFailed = false;
};
