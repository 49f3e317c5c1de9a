/*
 * Keeps the vault's catalogue in an encrypted SQLite database through the SqlCipher driver on the
 * default connection, with tables for files, albums and the links between them. Rows are split by
 * a key derived from the password, so listings and album queries bind currentKey() and rows under
 * another password stay hidden. A failed read marks the catalogue damaged, which refuses reads and
 * writes until open() clears it; writes run in transactions through runBatch. One file listing at
 * a time can be read in slices under a ticket, and every statement prepared here first reads that
 * listing to its end.
 */
#include "IQDatabaseMgr.h"

#include "VaultFolders.h"

#include "DeploymentSettings.h"
#include "IQPasswordManager.h"
#include "PasswordChange.h"
#include "PrivateFiles.h"
#include "SecureMapFile.h"
#include "SqlCipherDriver.h"
#include "VaultLog.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <limits>
#include <utility>

namespace {

const char* const kFileTable = "encrypted_file_entity";
const char* const kAlbumTable = "encrypted_album_entity";
const char* const kLinkTable = "encrypted_album_file_entity";

// A table's name and the statement that creates it when the catalogue lacks that table.
struct TableSchema {
    const char* name;
    const char* create;
};

// Missing tables are created in this order. The link table holds fileId as text, matching the file
// table's fileId string, not its integer id.
const TableSchema kSchema[] = {
    {kFileTable, "CREATE table encrypted_file_entity (id INTEGER PRIMARY KEY AUTOINCREMENT, fileDisplayName "
                 "VARCHAR(256),fileCreationDate INTEGER, fileImportedDate INTEGER, fileRating INTEGER, fileSize "
                 "BIGINT, fileThumbnail VARCHAR(256),filePath VARCHAR(1024), fileId VARCHAR(256), fileType INTEGER, "
                 "fileFormat VARCHAR(8),fileKey VARCHAR(256), fileState INTEGER DEFAULT 1, fileRotation INTEGER "
                 "DEFAULT 0)"},
    {kAlbumTable, "CREATE table encrypted_album_entity (id INTEGER PRIMARY KEY AUTOINCREMENT, albumName "
                  "VARCHAR(256),albumCreationDate INTEGER, albumPassword VARCHAR(256), albumKey VARCHAR(256))"},
    {kLinkTable, "CREATE table encrypted_album_file_entity (id INTEGER PRIMARY KEY AUTOINCREMENT, albumId "
                 "INTEGER,fileId VARCHAR(256))"},
};

// Created by the first instance() call; nothing in this file deletes it.
IQDatabaseMgr* g_manager = nullptr;

// Dates are whole seconds since the epoch, signed 64-bit both ways.
QDateTime dateFrom(const QVariant& value)
{
    QDateTime date;
    // A null or non-numeric value gives 0, the epoch itself.
    date.setSecsSinceEpoch(value.toLongLong());
    return date;
}

// Column positions of a result, looked up by name once per query.
struct FileColumns {
    // indexOf gives -1 for a column the result lacks, and column() turns that into a null value,
    // so a result without fileRotation reads a rotation of 0.
    explicit FileColumns(const QSqlRecord& record)
        : fileId(record.indexOf(QStringLiteral("fileId")))
        , fileDisplayName(record.indexOf(QStringLiteral("fileDisplayName")))
        , fileCreationDate(record.indexOf(QStringLiteral("fileCreationDate")))
        , fileImportedDate(record.indexOf(QStringLiteral("fileImportedDate")))
        , fileRating(record.indexOf(QStringLiteral("fileRating")))
        , fileThumbnail(record.indexOf(QStringLiteral("fileThumbnail")))
        , filePath(record.indexOf(QStringLiteral("filePath")))
        , fileSize(record.indexOf(QStringLiteral("fileSize")))
        , fileType(record.indexOf(QStringLiteral("fileType")))
        , fileFormat(record.indexOf(QStringLiteral("fileFormat")))
        , fileRotation(record.indexOf(QStringLiteral("fileRotation")))
    {
    }
    int fileId, fileDisplayName, fileCreationDate, fileImportedDate, fileRating, fileThumbnail, filePath, fileSize,
        fileType, fileFormat, fileRotation;
};

QVariant column(const QSqlQuery& query, int index)
{
    return index >= 0 ? query.value(index) : QVariant();
}

IQEncryptedFilePtr fileFromRecord(const QSqlQuery& query, const FileColumns& c)
{
    auto file = std::make_shared<IQEncryptedFile>();
    file->fileId = column(query, c.fileId).toString();
    file->fileDisplayName = column(query, c.fileDisplayName).toString();
    file->fileCreationDate = dateFrom(column(query, c.fileCreationDate));
    file->fileImportedDate = dateFrom(column(query, c.fileImportedDate));
    file->fileRating = column(query, c.fileRating).toInt();
    file->fileThumbnail = column(query, c.fileThumbnail).toString();
    file->filePath = column(query, c.filePath).toString();
    file->fileSize = column(query, c.fileSize).toLongLong();
    file->fileType = column(query, c.fileType).toInt();
    file->fileFormat = column(query, c.fileFormat).toString();
    file->fileRotation = column(query, c.fileRotation).toInt();
    return file;
}

} // namespace

IQDatabaseMgr* IQDatabaseMgr::instance()
{
    // The first call constructs the manager, which opens the catalogue at once.
    if (!g_manager)
        g_manager = new IQDatabaseMgr;
    return g_manager;
}

IQDatabaseMgr::IQDatabaseMgr(QObject* parent)
    : QObject(parent)
{
    // The driver is registered before addDatabase names it. The connection takes Qt's default
    // name, which the destructor removes.
    SqlCipherDriver::registerDriver();
    m_db = QSqlDatabase::addDatabase(SqlCipherDriver::driverName());
    // A failed open leaves the manager alive but closed, and lastOpenError() tells why.
    open();
}

IQDatabaseMgr::~IQDatabaseMgr()
{
    // The pending listing's query uses the connection, so it is dropped first. The handle is then
    // cleared so that no copy still holds the connection when removeDatabase runs.
    m_listing.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}

QString IQDatabaseMgr::databasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/vault_V1.database");
}

QString IQDatabaseMgr::partitionKey(const QString& password)
{
    // The password and the deployment's suffix, as Latin-1, are hashed with MD5.
    const QByteArray digest = QCryptographicHash::hash(
        (password + DeploymentSettings::current().partitionSuffix).toLatin1(), QCryptographicHash::Md5);
    // All 16 bytes, zero bytes included.
    return QString::fromUtf8(digest.constData(), digest.size());
}

QString IQDatabaseMgr::currentKey() const
{
    // m_rowsKey, when it is not null, takes the place of the key derived from the password
    // manager's password; an empty but non-null key is still used.
    return m_rowsKey.isNull() ? partitionKey(IQPasswordManager::instance()->password()) : m_rowsKey;
}

bool IQDatabaseMgr::open()
{
    // A reopen drops any open listing and any damage mark, so reads start afresh.
    m_listing.reset();
    m_damageError.clear();
    appDataPath(); // the folder, made 0700 when missing
    const QString path = databasePath();
    if (m_db.isOpen())
        m_db.close();
    // A file shorter than one page holds no catalogue: SQLite would take it
    // for a new one and write over it. Only an empty file, which an
    // interrupted first start leaves, is set up afresh.
    const QFileInfo file(path);
    // No catalogue (or an empty file) is a first start only while the vault
    // holds no files: beside them, a catalogue was lost (a disk fault, a
    // crash), and a new empty one would hide those files for good.
    if ((!file.exists() || file.size() == 0) && vaultHoldsFiles()) {
        m_openError = (file.exists() ? tr("The catalogue %1 is missing or damaged: the file is empty, but the vault "
                                          "holds files that it listed. Nothing has been changed.")
                                     : tr("The catalogue %1 is missing or damaged: there is no such file, but the "
                                          "vault holds files that it listed. Nothing has been changed."))
                          .arg(path);
        logFailure("Opening the catalogue", m_openError);
        return false;
    }
    // A file between 1 byte and one page long is refused without being handed to SQLite; a
    // 100-byte file stops here whenever the page size is larger.
    if (file.exists() && file.size() > 0 && file.size() < SqlCipherDriver::pageSize()) {
        m_openError = tr("The catalogue %1 is damaged: file is not a database (%2 bytes, less than one page).")
                          .arg(path)
                          .arg(file.size());
        logFailure("Opening the catalogue", m_openError);
        return false;
    }
    m_db.setPassword(DeploymentSettings::current().databasePassword);
    m_db.setDatabaseName(path);
    const bool opened = m_db.open();
    // The driver has taken it; the connection need not keep a copy.
    m_db.setPassword(QString());
    if (!opened) {
        m_openError = tr("The catalogue %1 could not be opened: %2").arg(path, m_db.lastError().text());
        logFailure("Opening the catalogue", m_openError);
        return false;
    }
    makeFilePrivate(path);
    QString tableError;
    if (!createTables(&tableError)) {
        // Without its tables nothing can be listed or stored: not open.
        m_db.close();
        m_openError = tr("The catalogue %1 could not be set up: %2").arg(path, tableError);
        logFailure("Opening the catalogue", m_openError);
        return false;
    }
    // Success clears the error of any earlier failed open.
    m_openError.clear();
    return true;
}

void IQDatabaseMgr::close()
{
    // The listing is dropped before the close, as in the destructor.
    m_listing.reset();
    m_db.close();
}

bool IQDatabaseMgr::isOpen() const
{
    return m_db.isOpen();
}

QString IQDatabaseMgr::lastOpenError() const
{
    return m_openError;
}

bool IQDatabaseMgr::isDamaged() const
{
    return !m_damageError.isEmpty();
}

QString IQDatabaseMgr::damageError() const
{
    return m_damageError;
}

void IQDatabaseMgr::markDamaged(const QString& error)
{
    // An empty error text still marks damage, under a fixed reason, since isDamaged() tests for a
    // non-empty text.
    const QString reason = error.isEmpty() ? QStringLiteral("unknown read error") : error;
    // Only the first damage is logged: later errors replace the reason but write no new log line.
    if (m_damageError.isEmpty())
        logFailure("Reading the catalogue", reason);
    m_damageError = reason;
}

bool IQDatabaseMgr::readable() const
{
    return isOpen() && !isDamaged();
}

bool IQDatabaseMgr::writable() const
{
    // Writing over pages that failed their check could only spread the
    // damage; and a start may have left a change of password that a write
    // of this run could undo (PasswordChange).
    return isOpen() && !isDamaged() && PasswordChange::writesAllowed();
}

// Used for reads only. A failed exec counts as damage, unlike runSingle, which only logs and
// leaves the catalogue usable.
bool IQDatabaseMgr::runRead(QSqlQuery& query)
{
    if (query.exec())
        return true;
    markDamaged(query.lastError().text());
    return false;
}

bool IQDatabaseMgr::readToTheEnd(const QSqlQuery& query)
{
    // next() gives false both at the end and on a failed step: only the
    // error tells them apart.
    if (query.lastError().type() == QSqlError::NoError)
        return true;
    markDamaged(query.lastError().text());
    return false;
}

void IQDatabaseMgr::logFailure(const char* what, const QString& detail) const
{
    // SQLite's messages name tables and columns, never bound values.
    const QByteArray line = QByteArray(what) + " failed: " + detail.toUtf8();
    logError(line.constData());
}

bool IQDatabaseMgr::createTables(QString* error)
{
    // The tables are listed once up front and only missing ones are created, so this never alters
    // existing tables or rows.
    const QStringList existing = m_db.tables(QSql::Tables);
    bool ok = true;
    for (const TableSchema& table : kSchema) {
        if (existing.contains(QLatin1String(table.name)))
            continue;
        QSqlQuery query(m_db);
        if (!query.prepare(QLatin1String(table.create)) || !query.exec()) {
            logFailure("Creating a catalogue table", query.lastError().text());
            // Only the first failure's text reaches `error`; later ones are only logged.
            if (ok && error)
                *error = query.lastError().text();
            ok = false;
        }
    }
    // Each table made or found: a listing that failed here counts too.
    const QStringList now = m_db.tables(QSql::Tables);
    for (const TableSchema& table : kSchema) {
        if (!now.contains(QLatin1String(table.name))) {
            if (ok && error)
                *error = QStringLiteral("the table %1 is missing").arg(QLatin1String(table.name));
            ok = false;
        }
    }
    return ok;
}

QSqlQuery IQDatabaseMgr::preparedQuery(const QString& sql)
{
    // The open listing is read to its end first, so this statement never interleaves with its
    // cursor.
    settleListing();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    // A failed prepare is logged and the query is still returned; the caller's exec on it then
    // fails.
    if (!query.prepare(sql))
        logFailure("Preparing a catalogue statement", query.lastError().text());
    return query;
}

bool IQDatabaseMgr::runSingle(QSqlQuery& query)
{
    if (query.exec())
        return true;
    logFailure("A catalogue statement", query.lastError().text());
    return false;
}

// Runs every statement once per element inside one transaction, binding through bind(statement
// index, query, element). For example, 2 statements over 3 elements make 6 execs in the order
// s0e0, s1e0, s0e1, and so on. A count of 0 commits an empty transaction and returns true.
bool IQDatabaseMgr::runBatch(const QStringList& statements, qsizetype count, const Binder& bind)
{
    // Checked before the transaction begins, so a damaged or locked catalogue changes nothing.
    if (!writable())
        return false;
    settleListing();
    if (!m_db.transaction()) {
        logFailure("Beginning a catalogue transaction", m_db.lastError().text());
        return false;
    }
    bool ok = true;
    {
        QList<QSqlQuery> queries;
        for (const QString& sql : statements) {
            queries.append(preparedQuery(sql));
            // A statement that failed to prepare stops the batch before any row is touched.
            ok = ok && queries.last().lastError().type() == QSqlError::NoError;
        }
        for (qsizetype element = 0; ok && element < count; ++element) {
            for (int i = 0; ok && i < queries.size(); ++i) {
                bind(i, queries[i], element);
                ok = runSingle(queries[i]);
            }
        }
    } // every statement ends before the commit
    if (ok && !m_db.commit()) {
        logFailure("Committing a catalogue transaction", m_db.lastError().text());
        ok = false;
    }
    // The rollback runs after a failed prepare, step or commit alike.
    if (!ok)
        m_db.rollback();
    return ok;
}

bool IQDatabaseMgr::renameFile(const IQEncryptedFilePtr& file, const QString& name)
{
    // A null file is refused. The update matches fileId in every partition, not just the current
    // key's.
    if (!writable() || !file)
        return false;
    QSqlQuery query =
        preparedQuery(QStringLiteral("UPDATE encrypted_file_entity SET fileDisplayName = ? WHERE fileId = ?"));
    query.bindValue(0, name);
    query.bindValue(1, file->fileId);
    return runSingle(query);
}

bool IQDatabaseMgr::renameAlbum(const QString& oldName, const QString& newName)
{
    if (!writable())
        return false;
    QSqlQuery query = preparedQuery(
        QStringLiteral("UPDATE encrypted_album_entity SET albumName = ? WHERE albumName = ? AND albumKey = ?"));
    query.bindValue(0, newName);
    query.bindValue(1, oldName);
    // The key limits the rename to this password's albums; an album with the same name under
    // another key is left alone.
    query.bindValue(2, currentKey());
    return runSingle(query);
}

int IQDatabaseMgr::fileRatingOf(const IQEncryptedFilePtr& file)
{
    if (!readable() || !file)
        return 0;
    QSqlQuery query =
        preparedQuery(QStringLiteral("SELECT fileRating FROM encrypted_file_entity WHERE fileId = ? AND fileKey = ?"));
    query.bindValue(0, file->fileId);
    query.bindValue(1, currentKey());
    if (!runRead(query))
        return 0;
    // No row (an unknown file, or one under another key) and a failed step both return 0; only the
    // failed step marks damage.
    if (!query.next()) {
        readToTheEnd(query);
        return 0;
    }
    return query.value(0).toInt();
}

bool IQDatabaseMgr::changeKey(const QString& oldPassword, const QString& newPassword)
{
    // Both keys are derived from passwords here, whatever m_rowsKey holds.
    return moveRows(partitionKey(oldPassword), partitionKey(newPassword));
}

bool IQDatabaseMgr::moveRows(const QString& fromKey, const QString& toKey)
{
    // Both tables move together or not at all: half a re-keying would hide
    // the albums (or the files) under either password.
    return runBatch({QStringLiteral("UPDATE encrypted_file_entity SET fileKey = ? WHERE fileKey = ?"),
                     QStringLiteral("UPDATE encrypted_album_entity SET albumKey = ? WHERE albumKey = ?")},
                    1, [&](int, QSqlQuery& query, qsizetype) {
                        // With a count of 1, each statement runs once, bound to the new key and
                        // then the old one.
                        query.bindValue(0, toKey);
                        query.bindValue(1, fromKey);
                    });
}

QByteArray IQDatabaseMgr::storedKey(const QString& key)
{
    if (!readable())
        return QByteArray();
    // readStoredKeys() casts the stored key columns the same way, so the bytes returned here
    // compare directly with its set.
    QSqlQuery query = preparedQuery(QStringLiteral("SELECT CAST(? AS BLOB)"));
    query.bindValue(0, key);
    if (!runSingle(query) || !query.next())
        return QByteArray();
    const QByteArray bytes = query.value(0).toByteArray();
    return bytes.isEmpty() ? QByteArray() : bytes;
}

// Opens a second, short-lived connection under its own name, so it needs nothing from the
// manager's connection and leaves it untouched. The handle's scope ends before removeDatabase,
// which needs no handle left on the connection.
IQDatabaseMgr::StoredKeys IQDatabaseMgr::readStoredKeys(QSet<QByteArray>& keys)
{
    keys.clear();
    const QString path = databasePath();
    const QFileInfo file(path);
    // A missing or empty file gives NoCatalogue; a non-empty file shorter than a page gives
    // Unreadable without being opened.
    if (!file.exists() || file.size() == 0)
        return StoredKeys::NoCatalogue;
    if (file.size() < SqlCipherDriver::pageSize())
        return StoredKeys::Unreadable;
    // Registered here too, so this works whether or not the manager was constructed.
    SqlCipherDriver::registerDriver();
    const QString connection = QStringLiteral("password-change-settle");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(SqlCipherDriver::driverName(), connection);
        db.setPassword(DeploymentSettings::current().databasePassword);
        db.setDatabaseName(path);
        if (db.open()) {
            // Asked directly: tables() takes a schema that cannot be read
            // (noise, another key) for one without tables.
            QStringList tables;
            QSqlQuery schema(db);
            schema.setForwardOnly(true);
            ok = schema.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (ok && schema.next())
                tables << schema.value(0).toString();
            ok = ok && schema.lastError().type() == QSqlError::NoError;
            const std::pair<const char*, const char*> columns[] = {{kFileTable, "fileKey"}, {kAlbumTable, "albumKey"}};
            for (const auto& [table, column] : columns) {
                // Once a read has failed, the remaining tables are skipped.
                if (!ok || !tables.contains(QLatin1String(table)))
                    continue; // a table not made yet holds no rows
                QSqlQuery query(db);
                query.setForwardOnly(true);
                if (!query.exec(QStringLiteral("SELECT DISTINCT CAST(%1 AS BLOB) FROM %2")
                                    .arg(QLatin1String(column), QLatin1String(table)))) {
                    ok = false;
                    continue;
                }
                while (query.next())
                    keys.insert(query.value(0).toByteArray());
                ok = ok && query.lastError().type() == QSqlError::NoError;
            }
            // The schema query is released before close(), so no statement still holds the
            // connection.
            schema = QSqlQuery();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    // Any failure returns an empty set, so a partial set of keys is never taken for the whole.
    if (!ok)
        keys.clear();
    return ok ? StoredKeys::Read : StoredKeys::Unreadable;
}

// Counts rows only when the current key owns no file and no album. Otherwise, or on any failed
// read, the result stays default-constructed.
IQDatabaseMgr::OtherRows IQDatabaseMgr::rowsOnlyUnderOtherPasswords()
{
    OtherRows other;
    if (!readable())
        return other;
    QSqlQuery own = preparedQuery(QStringLiteral("SELECT EXISTS(SELECT 1 FROM encrypted_file_entity WHERE fileKey = ?) "
                                                 "OR EXISTS(SELECT 1 FROM encrypted_album_entity WHERE albumKey = ?)"));
    const QString key = currentKey();
    own.bindValue(0, key);
    own.bindValue(1, key);
    if (!runRead(own))
        return other;
    if (!own.next()) {
        readToTheEnd(own);
        return other;
    }
    if (own.value(0).toInt() != 0)
        return other;
    // Releases the first statement before the second is prepared.
    own = QSqlQuery();
    // None of them is the password's: every row belongs to another.
    QSqlQuery all = preparedQuery(QStringLiteral(
        "SELECT (SELECT count(*) FROM encrypted_file_entity), (SELECT count(*) FROM encrypted_album_entity)"));
    if (!runRead(all))
        return other;
    if (!all.next()) {
        readToTheEnd(all);
        return other;
    }
    other.files = all.value(0).toLongLong();
    other.albums = all.value(1).toLongLong();
    return other;
}

bool IQDatabaseMgr::insertAlbum(const QString& name)
{
    if (!writable())
        return false;
    QSqlQuery query = preparedQuery(QStringLiteral("INSERT INTO encrypted_album_entity(albumName, albumCreationDate, "
                                                   "albumPassword, albumKey) VALUES(?, ?, ?, ?)"));
    query.bindValue(0, name);
    query.bindValue(1, QDateTime::currentSecsSinceEpoch());
    // albumPassword is stored empty; the key alone ties the album to the password.
    query.bindValue(2, QStringLiteral(""));
    query.bindValue(3, currentKey());
    return runSingle(query);
}

bool IQDatabaseMgr::insertFiles(const QList<IQEncryptedFilePtr>& files)
{
    // Computed once for the whole batch rather than once per row.
    const QString key = currentKey();
    return runBatch(
        {QStringLiteral("INSERT INTO encrypted_file_entity(fileDisplayName,fileCreationDate, "
                        "fileImportedDate,fileRating, fileThumbnail,fileSize,filePath,fileID,fileType,"
                        "fileFormat,fileKey,fileState, fileRotation) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")},
        files.size(), [&](int, QSqlQuery& query, qsizetype i) {
            const IQEncryptedFile& file = *files.at(i);
            query.bindValue(0, file.fileDisplayName);
            query.bindValue(1, file.fileCreationDate.toSecsSinceEpoch());
            // The imported date is the time of this insert, not the file object's own value, and
            // fileState is always 1.
            query.bindValue(2, QDateTime::currentSecsSinceEpoch());
            query.bindValue(3, file.fileRating);
            query.bindValue(4, file.fileThumbnail);
            query.bindValue(5, file.fileSize);
            query.bindValue(6, file.filePath);
            query.bindValue(7, file.fileId);
            query.bindValue(8, file.fileType);
            query.bindValue(9, file.fileFormat);
            query.bindValue(10, key);
            query.bindValue(11, 1);
            query.bindValue(12, file.fileRotation);
        });
}

bool IQDatabaseMgr::insertFilesToAlbum(const QList<IQEncryptedFilePtr>& files, int albumId)
{
    // A link is inserted only when that album and file pair is absent, so adding a file twice
    // keeps one row. Whether the album exists is not checked here.
    return runBatch({QStringLiteral("INSERT INTO encrypted_album_file_entity(albumId, fileId) SELECT ?, ? "
                                    "WHERE NOT EXISTS(SELECT albumId, fileId FROM encrypted_album_file_entity "
                                    "WHERE albumId = ? AND fileId = ?)")},
                    files.size(), [&](int, QSqlQuery& query, qsizetype i) {
                        query.bindValue(0, albumId);
                        query.bindValue(1, files.at(i)->fileId);
                        query.bindValue(2, albumId);
                        query.bindValue(3, files.at(i)->fileId);
                    });
}

// For statements with two parameters: the shared `value` first and each file's fileId second.
bool IQDatabaseMgr::runPerFile(const QString& sql, const QList<IQEncryptedFilePtr>& files, int value)
{
    return runBatch({sql}, files.size(), [&](int, QSqlQuery& query, qsizetype i) {
        query.bindValue(0, value);
        query.bindValue(1, files.at(i)->fileId);
    });
}

bool IQDatabaseMgr::removeFilesFromAlbum(const QList<IQEncryptedFilePtr>& files, int albumId)
{
    return runPerFile(QStringLiteral("DELETE FROM encrypted_album_file_entity WHERE albumId = ? AND fileId = ?"), files,
                      albumId);
}

bool IQDatabaseMgr::setRotation(const QList<IQEncryptedFilePtr>& files, int degrees)
{
    // Like setRating and renameFile, this matches fileId in every partition.
    return runPerFile(QStringLiteral("UPDATE encrypted_file_entity SET fileRotation = ? WHERE fileId = ?"), files,
                      degrees);
}

bool IQDatabaseMgr::setRating(const QList<IQEncryptedFilePtr>& files, int rating)
{
    return runPerFile(QStringLiteral("UPDATE encrypted_file_entity SET fileRating = ? WHERE fileId = ?"), files,
                      rating);
}

bool IQDatabaseMgr::removeFiles(const QList<IQEncryptedFilePtr>& files)
{
    // Both deletes run per file in one transaction, so a file's row and its album links go
    // together.
    const bool removed =
        runBatch({QStringLiteral("DELETE FROM encrypted_file_entity WHERE fileId = ?"),
                  QStringLiteral("DELETE FROM encrypted_album_file_entity WHERE fileId = ?")},
                 files.size(), [&](int, QSqlQuery& query, qsizetype i) { query.bindValue(0, files.at(i)->fileId); });
    if (!removed)
        return false; // the rows still name the files: keep them
    // Only the vault's own files: a damaged row must not delete anything
    // elsewhere. The rows are gone either way.
    for (const IQEncryptedFilePtr& file : files)
        removeVaultFilesOf(*file);
    return true;
}

bool IQDatabaseMgr::removeAlbums(const QList<int>& albumIds)
{
    const QString key = currentKey();
    return runBatch({QStringLiteral("DELETE FROM encrypted_album_entity WHERE id = ? AND albumKey = ?"),
                     QStringLiteral("DELETE FROM encrypted_album_file_entity WHERE albumId = ?")},
                    albumIds.size(), [&](int statement, QSqlQuery& query, qsizetype i) {
                        // `statement` picks the bindings: 0 is the album delete limited to the
                        // current key, and 1 is the link delete by album id alone.
                        if (statement == 0) {
                            query.bindValue(0, albumIds.at(i));
                            query.bindValue(1, key);
                        } else {
                            query.addBindValue(albumIds.at(i));
                        }
                    });
}

QList<IQEncryptedAlbumPtr> IQDatabaseMgr::albumsFromQuery(QSqlQuery& query)
{
    QList<IQEncryptedAlbumPtr> albums;
    // A failed exec or step gives an empty list and marks damage; a partial list is never
    // returned.
    if (!runRead(query))
        return albums;
    const QSqlRecord record = query.record();
    // Column positions are looked up once per result, and a missing column reads as a null value.
    const int id = record.indexOf(QStringLiteral("id"));
    const int name = record.indexOf(QStringLiteral("albumName"));
    const int created = record.indexOf(QStringLiteral("albumCreationDate"));
    const int password = record.indexOf(QStringLiteral("albumPassword"));
    while (query.next()) {
        auto album = std::make_shared<IQEncryptedAlbum>();
        album->id = column(query, id).toInt();
        album->albumName = column(query, name).toString();
        album->albumCreationDate = dateFrom(column(query, created));
        album->albumPassword = column(query, password).toString();
        albums.append(album);
    }
    if (!readToTheEnd(query))
        return {};
    return albums;
}

IQEncryptedAlbumPtr IQDatabaseMgr::albumByName(const QString& name)
{
    if (!readable())
        return nullptr;
    QSqlQuery query =
        preparedQuery(QStringLiteral("SELECT * FROM encrypted_album_entity WHERE albumName = ? AND albumKey = ?"));
    query.bindValue(0, name);
    query.bindValue(1, currentKey());
    const QList<IQEncryptedAlbumPtr> found = albumsFromQuery(query);
    // The schema does not make album names unique, so the first row returned wins.
    return found.isEmpty() ? nullptr : found.first();
}

QList<IQEncryptedAlbumPtr> IQDatabaseMgr::albums()
{
    if (!readable())
        return {};
    QSqlQuery query = preparedQuery(
        QStringLiteral("SELECT * FROM encrypted_album_entity WHERE albumKey = ? ORDER BY albumCreationDate ASC"));
    query.bindValue(0, currentKey());
    return albumsFromQuery(query);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::filesFromQuery(QSqlQuery& query)
{
    QList<IQEncryptedFilePtr> files;
    if (!runRead(query))
        return files;
    const FileColumns columns(query.record());
    while (query.next())
        files.append(fileFromRecord(query, columns));
    if (!readToTheEnd(query))
        return {};
    return files;
}

QSqlQuery IQDatabaseMgr::listingQuery(Listing which, int albumId)
{
    // Every listing binds the current key, so only this partition's files come back.
    const auto keyed = [this](const QString& sql) {
        QSqlQuery query = preparedQuery(sql);
        query.bindValue(0, currentKey());
        return query;
    };
    switch (which) {
    case Listing::AllFiles:
        return keyed(QStringLiteral("SELECT * FROM encrypted_file_entity WHERE fileKey = ?"));
    case Listing::Photos:
        return keyed(
            QStringLiteral("SELECT * FROM encrypted_file_entity WHERE (fileType = 1 OR fileType = 2) AND fileKey = ?"));
    case Listing::Videos:
        return keyed(QStringLiteral("SELECT * FROM encrypted_file_entity WHERE fileType = 3 AND fileKey = ?"));
    case Listing::Pdfs:
        return keyed(QStringLiteral("SELECT * FROM encrypted_file_entity WHERE fileType = 4 AND fileKey = ?"));
    case Listing::Favourites: {
        QSqlQuery query =
            preparedQuery(QStringLiteral("SELECT * FROM encrypted_file_entity WHERE fileRating = ? AND fileKey = ?"));
        // A favourite is a file whose rating is exactly 1.
        query.bindValue(0, 1);
        query.bindValue(1, currentKey());
        return query;
    }
    case Listing::Album: {
        QSqlQuery query = preparedQuery(QStringLiteral(
            "SELECT * FROM encrypted_file_entity A INNER JOIN encrypted_album_file_entity B ON A.fileId =  "
            "B.fileId WHERE B.albumID = ? AND a.fileKey = ?"));
        query.bindValue(0, albumId);
        query.bindValue(1, currentKey());
        return query;
    }
    }
    // Reached only with a Listing value outside the cases above.
    return QSqlQuery(m_db);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::listedFiles(Listing which, int albumId)
{
    if (!readable())
        return {};
    QSqlQuery query = listingQuery(which, albumId);
    return filesFromQuery(query);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::favouriteFiles()
{
    if (!readable())
        return {};
    // The open listing is read out before the transaction begins, so its rows are all read outside
    // it.
    settleListing();
    // A transaction that fails to begin is not fatal: the listing then runs without one.
    const bool began = m_db.transaction();
    const QList<IQEncryptedFilePtr> files = listedFiles(Listing::Favourites);
    // Nothing was written, so a failed commit only rolls back; the list is returned either way.
    if (began && !m_db.commit())
        m_db.rollback();
    return files;
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::photoFiles()
{
    return listedFiles(Listing::Photos);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::allFiles()
{
    return listedFiles(Listing::AllFiles);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::videoFiles()
{
    return listedFiles(Listing::Videos);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::pdfFiles()
{
    return listedFiles(Listing::Pdfs);
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::albumFiles(int albumId)
{
    return listedFiles(Listing::Album, albumId);
}

// ---------------------------------------------------------------- listings in slices

struct IQDatabaseMgr::PendingListing {
    // Matches the number beginListing returned, so calls with an older ticket find no listing.
    quint64 ticket = 0;
    QSqlQuery query;
    QSqlRecord record;
    QList<IQEncryptedFilePtr> files;
    // Set once every row has been read or a read has failed; only then can the files be taken.
    bool ended = false;
};

quint64 IQDatabaseMgr::beginListing(Listing which, int albumId)
{
    // Starting a listing drops the previous one unread, so only one ticket is live at a time.
    m_listing.reset();
    auto listing = std::make_unique<PendingListing>();
    // Each listing gets a new ticket, one above the last.
    listing->ticket = ++m_lastTicket;
    // An unreadable catalogue still gets a ticket, already ended with no files, so the caller's
    // slice loop stops at once.
    if (!readable()) {
        listing->ended = true;
    } else {
        listing->query = listingQuery(which, albumId);
        if (runRead(listing->query))
            listing->record = listing->query.record();
        else
            listing->ended = true;
    }
    m_listing = std::move(listing);
    return m_lastTicket;
}

// Reads up to `maxRows` rows and stops early once `budgetMs` milliseconds have passed; a negative
// budget reads with no time check. With 100 rows and a 5 ms budget, the clock is read after rows
// 32, 64 and 96.
void IQDatabaseMgr::readListingRows(PendingListing& listing, int maxRows, int budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    const FileColumns columns(listing.record);
    for (int row = 0; row < maxRows; ++row) {
        if (!listing.query.next()) {
            listing.ended = true;
            if (!readToTheEnd(listing.query))
                listing.files.clear(); // no part passes for the whole
            // finish() releases the cursor, so the ended listing no longer holds its statement.
            listing.query.finish();
            return;
        }
        listing.files.append(fileFromRecord(listing.query, columns));
        // The clock every few rows: reading it costs more than a row.
        if (budgetMs >= 0 && row % 32 == 31 && clock.elapsed() >= budgetMs)
            return;
    }
}

bool IQDatabaseMgr::readListingSlice(quint64 ticket, int maxRows, int budgetMs)
{
    // A stale or unknown ticket counts as ended, so the caller's loop over slices stops.
    if (!m_listing || m_listing->ticket != ticket)
        return true;
    if (!m_listing->ended)
        readListingRows(*m_listing, maxRows, budgetMs);
    return m_listing->ended;
}

QList<IQEncryptedFilePtr> IQDatabaseMgr::takeListing(quint64 ticket)
{
    // Only the live ticket, and only after it has ended; otherwise the result is an empty list,
    // the same as for a listing with no rows.
    if (!m_listing || m_listing->ticket != ticket || !m_listing->ended)
        return {};
    QList<IQEncryptedFilePtr> files = std::move(m_listing->files);
    // Taking ends the listing, so a second take with the same ticket gives nothing.
    m_listing.reset();
    return files;
}

void IQDatabaseMgr::abandonListing(quint64 ticket)
{
    // Only the matching ticket is dropped, so abandoning an old ticket leaves a newer listing
    // running.
    if (m_listing && m_listing->ticket == ticket)
        m_listing.reset();
}

void IQDatabaseMgr::settleListing()
{
    // The listing's rows are then those it would have had without slices:
    // everything else that runs sees the catalogue after it was read.
    if (m_listing && !m_listing->ended)
        readListingRows(*m_listing, std::numeric_limits<int>::max(), -1);
}

bool IQDatabaseMgr::namedVaultFiles(QSet<QString>& names)
{
    names.clear();
    if (!readable())
        return false;
    // Every partition: a file of a row under another password is still in use.
    QSqlQuery query = preparedQuery(QStringLiteral("SELECT filePath, fileThumbnail FROM encrypted_file_entity"));
    if (!runRead(query))
        return false;
    while (query.next()) {
        for (int i = 0; i < 2; ++i) {
            // Only file names are kept, whatever folders the rows name: a path ending in x/y.jpg
            // adds y.jpg. Null columns give empty names, which are skipped.
            const QString name = QFileInfo(query.value(i).toString()).fileName();
            if (!name.isEmpty())
                names.insert(name);
        }
    }
    // A failed step clears the set and returns false, so the caller never gets a partial set as a
    // success.
    if (!readToTheEnd(query)) {
        names.clear();
        return false;
    }
    return true;
}
