#pragma once

#include "IQFileItem.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QSqlQuery;

// The encrypted catalogue "vault_V1.database": the rows of the vault files,
// the albums and the album links, read and written on the GUI thread only.
// File and album rows carry the partition key of the password they were
// written under; every query lists only the rows of the password in use.
//
// When the database does not open, isOpen() is false, lastOpenError() says
// why, every write returns false and every list is empty: callers refuse
// imports and tell the user rather than writing into nothing.
//
// A read that fails once the catalogue is open (a page that does not pass
// its check, a read error) marks it damaged: from then on every list is
// empty, every lookup finds nothing and every write is refused, so that no
// part of a damaged catalogue is shown as the whole and nothing is written
// over it. The file itself is left exactly as it is; only open() (a new
// connection) clears the mark.
//
// Every write is also refused while PasswordChange::writesAllowed() is
// false: a run whose start left a change of password that its writes could
// undo, or that holds no lock on the data folder.
class IQDatabaseMgr : public QObject
{
    Q_OBJECT
public:
    // The process-wide manager, made (and opened) on the first call.
    static IQDatabaseMgr* instance();

    // Opens Qt's default connection; one manager at a time.
    explicit IQDatabaseMgr(QObject* parent = nullptr);
    ~IQDatabaseMgr() override;

    // The database file in the application-data folder.
    static QString databasePath();
    // The partition key of a password: the MD5 bytes of the password and
    // the deployment's suffix, read as UTF-8 (so it may hold U+FFFD and
    // U+0000). Only ever bound as a whole value.
    static QString partitionKey(const QString& password);

    // Opens the connection (again) and creates missing tables; true only
    // when all the tables exist. A file shorter than one page (but not
    // empty) is refused as damaged and left alone; so is a missing or empty
    // file while the vault holds files (vaultHoldsFiles()): only a data
    // folder without them starts afresh. A failure is logged and kept for
    // lastOpenError(), which names the file.
    bool open();
    void close();
    bool isOpen() const;
    QString lastOpenError() const;
    bool isDamaged() const;
    // Why the catalogue counts as damaged; empty when it does not.
    QString damageError() const;

    // The file names ("<uuid>.TFO", "<uuid>.TFT") of the vault files that any
    // row names, under every password. False, with `names` empty, when the
    // catalogue is not open or cannot be read in full.
    bool namedVaultFiles(QSet<QString>& names);

    bool renameFile(const IQEncryptedFilePtr& file, const QString& name);
    bool renameAlbum(const QString& oldName, const QString& newName);
    // 0 when the row is missing, belongs to another password or fails.
    int fileRatingOf(const IQEncryptedFilePtr& file);
    // Moves the rows of `oldPassword` to `newPassword`, all or nothing.
    bool changeKey(const QString& oldPassword, const QString& newPassword);

    // What readStoredKeys() found.
    enum class StoredKeys {
        Read,        // every key of the catalogue, none for one without rows
        NoCatalogue, // no file, or an empty one: no keys
        Unreadable,  // the file is there but cannot be read
    };
    // Every file and album key of the catalogue, as stored, read on a
    // connection of its own; writes nothing. For a start's settling of a
    // password change (PasswordChange), before the manager opens.
    static StoredKeys readStoredKeys(QSet<QByteArray>& keys);

    // An empty library that hides rows: when no file or album row carries
    // the key of the password in use but rows of other passwords exist, how
    // many. Both 0 otherwise, and when the catalogue cannot be read.
    struct OtherRows {
        qint64 files = 0;
        qint64 albums = 0;
    };
    OtherRows rowsOnlyUnderOtherPasswords();
    bool insertAlbum(const QString& name);

    // Each runs in one transaction: true only when every statement
    // succeeded and the commit did; otherwise nothing changes.
    bool insertFiles(const QList<IQEncryptedFilePtr>& files);
    bool insertFilesToAlbum(const QList<IQEncryptedFilePtr>& files, int albumId);
    bool removeFilesFromAlbum(const QList<IQEncryptedFilePtr>& files, int albumId);
    bool setRotation(const QList<IQEncryptedFilePtr>& files, int degrees);
    bool setRating(const QList<IQEncryptedFilePtr>& files, int rating);
    // Deletes the rows and links; after the commit, the vault and thumbnail
    // files, and only the vault's own (removeVaultFile()).
    bool removeFiles(const QList<IQEncryptedFilePtr>& files);
    bool removeAlbums(const QList<int>& albumIds);

    IQEncryptedAlbumPtr albumByName(const QString& name);
    QList<IQEncryptedAlbumPtr> albums();
    QList<IQEncryptedFilePtr> favouriteFiles();
    QList<IQEncryptedFilePtr> photoFiles();
    QList<IQEncryptedFilePtr> allFiles();
    QList<IQEncryptedFilePtr> videoFiles();
    QList<IQEncryptedFilePtr> pdfFiles();
    QList<IQEncryptedFilePtr> albumFiles(int albumId);

    // The rows of one of the lists above, read in slices so that a large
    // catalogue does not hold the GUI thread in one piece. One listing at a
    // time: beginning one abandons the one pending, and so do open() and
    // close(). Any other query first reads a pending listing to its end, so
    // that no statement stays open across another one.
    enum class Listing { AllFiles, Photos, Videos, Pdfs, Favourites, Album };
    // A ticket for the calls below. Never fails: a listing that cannot
    // run (not open, damaged, a failed query) has ended with no rows.
    quint64 beginListing(Listing which, int albumId = 0);
    // Reads at most `maxRows` more rows, stopping early once `budgetMs`
    // have passed. True when the listing has ended: all rows read, a read
    // failed (the catalogue is then damaged) or it was abandoned.
    bool readListingSlice(quint64 ticket, int maxRows, int budgetMs);
    // Once ended: every row in the order read; empty when a read failed,
    // the listing was abandoned or it has not ended.
    QList<IQEncryptedFilePtr> takeListing(quint64 ticket);
    void abandonListing(quint64 ticket);

private:
    // A change of password moves the rows and, where they could not go
    // back, has every list and write follow them (m_rowsKey).
    friend class PasswordChange;
    struct PendingListing;

    // Binds the values of one element for one of the batch's statements.
    using Binder = std::function<void(int statement, QSqlQuery& query, qsizetype element)>;

    // Creates each missing table; true when all three exist afterwards.
    bool createTables(QString* error);
    bool runBatch(const QStringList& statements, qsizetype count, const Binder& bind);
    // One statement per file, bound to `value` and the file's fileId.
    bool runPerFile(const QString& sql, const QList<IQEncryptedFilePtr>& files, int value);
    bool runSingle(QSqlQuery& query);
    // Runs a query that reads; a failure marks the catalogue damaged.
    bool runRead(QSqlQuery& query);
    // After the last next(): false, and the catalogue marked damaged, when
    // the rows ended on an error rather than at their end.
    bool readToTheEnd(const QSqlQuery& query);
    void markDamaged(const QString& error);
    bool readable() const;
    bool writable() const;
    QSqlQuery preparedQuery(const QString& sql);
    // Reads a pending listing to its end (see beginListing()).
    void settleListing();
    void readListingRows(PendingListing& listing, int maxRows, int budgetMs);
    QList<IQEncryptedFilePtr> filesFromQuery(QSqlQuery& query);
    QSqlQuery listingQuery(Listing which, int albumId);
    QList<IQEncryptedFilePtr> listedFiles(Listing which, int albumId = 0);
    QList<IQEncryptedAlbumPtr> albumsFromQuery(QSqlQuery& query);
    void logFailure(const char* what, const QString& detail) const;
    // The key of the rows in use: the password's, or the one the rows were
    // left under by a change that could not be undone.
    QString currentKey() const;
    // Moves every file and album row from one key to the other, all or nothing.
    bool moveRows(const QString& fromKey, const QString& toKey);
    // `key` as the catalogue stores it (its bytes); null when that fails.
    QByteArray storedKey(const QString& key);

    QSqlDatabase m_db;
    // Null unless a change left the rows under a key the credentials do not give.
    QString m_rowsKey;
    QString m_openError;
    QString m_damageError;
    std::unique_ptr<PendingListing> m_listing;
    quint64 m_lastTicket = 0;
};
