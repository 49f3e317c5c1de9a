/*
 * Connects Qt's SQL layer to an encrypted SQLite build. The driver opens the file with a key,
 * proves that key with a first read, and tracks every result it creates so that closing finalizes
 * their statements before the handle goes. Each result prepares exactly one statement and binds Qt
 * values to SQLite types. Its exec() steps onto the first row at once, so writes are done and
 * errors show before exec() returns. Rows are then kept in a list for seeking, or held one at a
 * time when forward-only. Transactions are plain BEGIN, COMMIT and ROLLBACK on the shared handle.
 */
#include "SqlCipherDriver.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

// Makes the header declare sqlite3_key, so it must be defined before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {

QString sqliteText(const void* utf16, int bytes)
{
    // SQLite gives the length in bytes; dividing by the size of a QChar gives UTF-16 units, so 10
    // bytes become 5 characters.
    return QString(static_cast<const QChar*>(utf16), bytes / int(sizeof(QChar)));
}

QString messageOf(sqlite3* db, int rc)
{
    // With a handle, this is SQLite's message for the handle's last error; without one, it is the
    // generic text for `rc`.
    if (db)
        return QString::fromUtf16(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

QSqlError errorOf(const QString& driverText, sqlite3* db, int rc, QSqlError::ErrorType type)
{
    // The handle's extended code is preferred over `rc` and is stored as the error's native code
    // text.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    return QSqlError(driverText, messageOf(db, rc), type, QString::number(code));
}

// The field type Qt shows for a column's declared type (SQLite's affinity
// rules, roughly).
QMetaType fieldType(const char* declared)
{
    // A column that is an expression has no declared type and gets an invalid type.
    if (!declared)
        return QMetaType();
    const QByteArray type = QByteArray(declared).toUpper();
    // Checked in this order, so INT wins first: a declared POINT counts as integer, VARCHAR as
    // text, and NUMERIC, matching none of these, falls to text at the end.
    if (type.contains("INT"))
        return QMetaType::fromType<qlonglong>();
    if (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"))
        return QMetaType::fromType<QString>();
    if (type.contains("BLOB"))
        return QMetaType::fromType<QByteArray>();
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return QMetaType::fromType<double>();
    return QMetaType::fromType<QString>();
}

bool isNullValue(const QVariant& value)
{
    // A null QString or QByteArray held in a valid variant is checked as well, so both bind as
    // NULL; an empty but non-null string still binds as text.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    default:
        return false;
    }
}

// Binds one Qt value at the 1-based `index` and returns SQLite's code. The integer kinds widen to
// 64 bits.
int bindSqliteValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (isNullValue(value))
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULongLong:
        // SQLite integers are signed 64-bit: keep the bits.
        return sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the variant need not outlive the
        // bind.
        return sqlite3_bind_blob64(stmt, index, bytes->constData(), sqlite3_uint64(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        // Stored as ISO text with milliseconds, by binding again as a string.
        return bindSqliteValue(stmt, index, value.toDateTime().toString(Qt::ISODateWithMs));
    default: {
        // The full length: a string may hold U+0000.
        const QString text = value.toString();
        // Bound as UTF-16 with a byte length twice the character count: "abc" binds 6 bytes.
        return sqlite3_bind_text64(stmt, index, reinterpret_cast<const char*>(text.utf16()),
                                   sqlite3_uint64(text.size()) * sizeof(QChar), SQLITE_TRANSIENT, SQLITE_UTF16);
    }
    }
}

} // namespace

// One statement. Rows are read from SQLite as they are fetched; unless the
// query is forward-only they are kept, so that the query can seek back.
class SqlCipherResult : public QSqlResult
{
public:
    explicit SqlCipherResult(const SqlCipherDriver* driver);
    ~SqlCipherResult() override;

    // Ends the statement; called when the connection closes under it.
    void finalize();

protected:
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool reset(const QString& query) override;
    bool prepare(const QString& query) override;
    bool exec() override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    // SQLite cannot know the row count before every row is stepped, so the size is always unknown.
    int size() override { return -1; }
    int numRowsAffected() override;
    QSqlRecord record() const override { return m_record; }
    QVariant lastInsertId() const override;
    void detachFromResultSet() override;

private:
    sqlite3* connection() const;
    const SqlCipherDriver* cipherDriver() const;
    void clearRows();
    // Inactive and before the first row; the handle, or null with the error set.
    sqlite3* startOver(const QString& action);
    bool fail(const QString& action, const QString& reason, QSqlError::ErrorType type);
    bool readRow(QVariantList& row);
    const QVariantList* currentRow() const;

    // Null when the prepared text held only white space or a comment.
    sqlite3_stmt* m_stmt = nullptr;
    QSqlRecord m_record;
    QList<QVariantList> m_rows; // rows read so far (not forward-only)
    QVariantList m_current;     // the current row (forward-only)
    QVariantList m_first;       // the row exec() stepped onto
    bool m_hasFirst = false;
    // True once SQLite has reported the end or an error; readRow() then steps no further until
    // exec() clears it.
    bool m_done = true;
    // The rows changed by the last exec(), as SQLite counted them right after its first step.
    int m_changes = 0;
    qint64 m_insertId = 0;
};

SqlCipherResult::SqlCipherResult(const SqlCipherDriver* driver)
    : QSqlResult(driver)
{
    // The driver's list of live results is what close() walks to finalize them; the destructor
    // takes the entry out again.
    driver->m_results.append(this);
}

SqlCipherResult::~SqlCipherResult()
{
    // The statement ends before the entry leaves the driver's list.
    finalize();
    if (const SqlCipherDriver* driver = cipherDriver())
        driver->m_results.removeOne(this);
}

const SqlCipherDriver* SqlCipherResult::cipherDriver() const
{
    // The cast holds because a result is only ever built over this driver.
    return static_cast<const SqlCipherDriver*>(driver());
}

sqlite3* SqlCipherResult::connection() const
{
    const SqlCipherDriver* driver = cipherDriver();
    // Null once the driver has closed its handle, which makes every later prepare or exec fail
    // with "Database not open".
    return driver ? driver->m_db : nullptr;
}

void SqlCipherResult::finalize()
{
    // A second call does nothing more, since the statement pointer is cleared after finalizing.
    clearRows();
    setActive(false);
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_record.clear();
}

void SqlCipherResult::clearRows()
{
    m_rows.clear();
    m_current.clear();
    m_first.clear();
    m_hasFirst = false;
    // With m_done set, readRow() returns at once.
    m_done = true;
}

bool SqlCipherResult::fail(const QString& action, const QString& reason, QSqlError::ErrorType type)
{
    // An error raised here carries no native code.
    setLastError(QSqlError(action, reason, type));
    return false;
}

sqlite3* SqlCipherResult::startOver(const QString& action)
{
    // Every prepare and exec begins inactive and before the first row, whether or not the handle
    // is there.
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    sqlite3* db = connection();
    if (!db)
        fail(action, QStringLiteral("Database not open"), QSqlError::ConnectionError);
    return db;
}

bool SqlCipherResult::prepare(const QString& query)
{
    // Any earlier statement, its rows and its record are dropped first.
    finalize();
    setSelect(false);
    sqlite3* db = startOver(QStringLiteral("Unable to prepare statement"));
    if (!db)
        return false;
    const void* tail = nullptr;
    // The byte length includes the terminating zero, so SQLite reads the whole text and sets
    // `tail` just past the first statement.
    const int rc = sqlite3_prepare16_v2(db, query.utf16(), int((query.size() + 1) * sizeof(QChar)), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        setLastError(errorOf(QStringLiteral("Unable to prepare statement"), db, rc, QSqlError::StatementError));
        finalize();
        return false;
    }
    // One statement per query: whatever follows the first is refused.
    const auto* end = static_cast<const QChar*>(tail);
    const QChar* stop = reinterpret_cast<const QChar*>(query.utf16()) + query.size();
    // "SELECT 1; " leaves only white space after the tail and passes; "SELECT 1; SELECT 2" is
    // refused.
    if (end && QStringView(end, stop).trimmed().size() > 0) {
        finalize();
        return fail(QStringLiteral("Unable to prepare statement"),
                    QStringLiteral("Only one statement can be executed at a time"), QSqlError::StatementError);
    }
    if (!m_stmt) // only white space or a comment
        return true;
    const int columns = sqlite3_column_count(m_stmt);
    // The record comes from the declaration, before any row: names, types through fieldType(), and
    // the source table, which is empty for an expression.
    for (int i = 0; i < columns; ++i) {
        const QString name = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(m_stmt, i)));
        const void* table = sqlite3_column_table_name16(m_stmt, i);
        QSqlField field(name, fieldType(sqlite3_column_decltype(m_stmt, i)),
                        table ? QString::fromUtf16(static_cast<const char16_t*>(table)) : QString());
        m_record.append(field);
    }
    return true;
}

bool SqlCipherResult::exec()
{
    clearRows();
    setLastError(QSqlError());
    sqlite3* db = startOver(QStringLiteral("Unable to execute statement"));
    if (!db)
        return false;
    if (!m_stmt)
        return fail(QStringLiteral("Unable to execute statement"), QStringLiteral("No statement prepared"),
                    QSqlError::StatementError);
    // Reset and cleared so the same prepared statement can run again with new values.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);

    const QVariantList& values = boundValues();
    // Every placeholder needs exactly one value: two "?" with one bound value fail before anything
    // runs.
    if (values.size() != sqlite3_bind_parameter_count(m_stmt))
        return fail(QStringLiteral("Unable to execute statement"), QStringLiteral("Parameter count mismatch"),
                    QSqlError::StatementError);
    for (int i = 0; i < values.size(); ++i) {
        const int rc = bindSqliteValue(m_stmt, i + 1, values.at(i));
        if (rc != SQLITE_OK) {
            setLastError(errorOf(QStringLiteral("Unable to bind parameters"), db, rc, QSqlError::StatementError));
            return false;
        }
    }

    // A single step here performs an insert or update, or reads a query's first row, before exec()
    // returns; a failed step makes the exec fail.
    m_done = false;
    if (!readRow(m_first))
        if (lastError().isValid())
            return false;
    // A statement with no rows has ended by now, so no first row is kept.
    m_hasFirst = !m_done;
    m_changes = sqlite3_changes(db);
    // Read-only statements report no insert id, since lastInsertId() treats 0 as none.
    m_insertId = sqlite3_stmt_readonly(m_stmt) ? 0 : sqlite3_last_insert_rowid(db);
    // A statement counts as a select when it has result columns, whether or not a row came.
    setSelect(sqlite3_column_count(m_stmt) > 0);
    setActive(true);
    return true;
}

bool SqlCipherResult::readRow(QVariantList& row)
{
    // Once ended, callers get false with no error.
    if (m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) {
        m_done = true;
        sqlite3_reset(m_stmt); // ends the read and releases its lock
        return false;
    }
    if (rc != SQLITE_ROW) {
        m_done = true;
        setLastError(errorOf(QStringLiteral("Unable to fetch row"), connection(), rc, QSqlError::StatementError));
        // Reset on error too, so the statement holds no lock after a failed step.
        sqlite3_reset(m_stmt);
        return false;
    }
    const int columns = sqlite3_data_count(m_stmt);
    row.clear();
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) {
        // Each value is converted by its stored type, not its declared one: a TEXT column holding
        // 5 yields a qlonglong.
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            row.append(qlonglong(sqlite3_column_int64(m_stmt, i)));
            break;
        case SQLITE_FLOAT:
            row.append(sqlite3_column_double(m_stmt, i));
            break;
        case SQLITE_BLOB:
            row.append(
                QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i)));
            break;
        case SQLITE_NULL:
            // A NULL becomes a null variant of the column's declared type, so a TEXT column gives
            // a null QString; an expression column gives an invalid variant.
            row.append(QVariant(m_record.field(i).metaType()));
            break;
        default: {
            // The text is fetched as UTF-16 first and only then measured, so the byte count is
            // that of the UTF-16 form.
            const void* text = sqlite3_column_text16(m_stmt, i);
            row.append(sqliteText(text, sqlite3_column_bytes16(m_stmt, i)));
            break;
        }
        }
    }
    return true;
}

bool SqlCipherResult::fetch(int row)
{
    // Only an active select has rows to move over.
    if (!isActive() || !isSelect() || row < 0)
        return false;
    // Forward-only keeps a single row and steps forward from at(), using the row exec() read for
    // the first step.
    if (isForwardOnly()) {
        if (row < at())
            return false;
        // From before the first row (at() is -1) to row 1 takes two steps: the first uses exec()'s
        // row, the second steps SQLite.
        for (int pos = at(); pos < row; ++pos) {
            if (m_hasFirst) {
                m_current = std::move(m_first);
                m_hasFirst = false;
            } else if (!readRow(m_current)) {
                return false;
            }
        }
        setAt(row);
        return true;
    }
    // Rows are stepped and appended until the list reaches `row`, so fetch(5) on a fresh result
    // reads six rows, the first being exec()'s.
    while (m_rows.size() <= row) {
        if (m_hasFirst) {
            m_rows.append(std::move(m_first));
            m_hasFirst = false;
            continue;
        }
        QVariantList next;
        // Past the end, or on an error, the position is left where it was.
        if (!readRow(next))
            return false;
        m_rows.append(std::move(next));
    }
    setAt(row);
    return true;
}

bool SqlCipherResult::fetchFirst()
{
    return fetch(0);
}

bool SqlCipherResult::fetchLast()
{
    if (!isActive() || !isSelect())
        return false;
    if (isForwardOnly()) {
        // Steps to the end, keeping only the last row and counting its position.
        int pos = at();
        if (m_hasFirst) {
            m_current = std::move(m_first);
            m_hasFirst = false;
            ++pos;
        }
        QVariantList next;
        while (readRow(next)) {
            m_current = std::move(next);
            ++pos;
        }
        // pos stays -1 only when there was no row at all; an error while stepping fails too.
        if (pos < 0 || lastError().isValid())
            return false;
        setAt(pos);
        return true;
    }
    // Reads every remaining row into the list; the false it returns at the end is expected here.
    fetch(INT_MAX - 1);
    // Only an empty result or a step error fails.
    if (m_rows.isEmpty() || lastError().isValid())
        return false;
    setAt(int(m_rows.size()) - 1);
    return true;
}

const QVariantList* SqlCipherResult::currentRow() const
{
    if (isForwardOnly())
        return at() >= 0 ? &m_current : nullptr;
    return at() >= 0 && at() < m_rows.size() ? &m_rows.at(at()) : nullptr;
}

QVariant SqlCipherResult::data(int field)
{
    const QVariantList* row = currentRow();
    if (!row || field < 0 || field >= row->size())
        return QVariant();
    return row->at(field);
}

bool SqlCipherResult::isNull(int field)
{
    const QVariantList* row = currentRow();
    // A missing row or a field out of range counts as null.
    return !row || field < 0 || field >= row->size() || row->at(field).isNull();
}

bool SqlCipherResult::reset(const QString& query)
{
    // Runs text with no bound values: a prepare, then an exec, stopping at the first failure.
    return prepare(query) && exec();
}

int SqlCipherResult::numRowsAffected()
{
    // -1 for a query; for a write, the count taken in exec().
    return isSelect() ? -1 : m_changes;
}

QVariant SqlCipherResult::lastInsertId() const
{
    // A rowid of 0 is taken to mean no insert.
    if (!isActive() || m_insertId == 0)
        return QVariant();
    return QVariant(qlonglong(m_insertId));
}

void SqlCipherResult::detachFromResultSet()
{
    // The rows are dropped and the statement reset so that it holds no read lock, but it stays
    // prepared for another exec().
    clearRows();
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

// The driver.

void SqlCipherDriver::registerDriver()
{
    // The driver is registered once per process, however many times this is called.
    static std::once_flag once;
    std::call_once(once, [] { QSqlDatabase::registerSqlDriver(driverName(), new QSqlDriverCreator<SqlCipherDriver>); });
}

QString SqlCipherDriver::driverName()
{
    return QStringLiteral("QtSQLiteCipher");
}

SqlCipherDriver::SqlCipherDriver(QObject* parent)
    : QSqlDriver(parent)
{
}

SqlCipherDriver::~SqlCipherDriver()
{
    // Closing finalizes every live result before the handle is released.
    close();
}

bool SqlCipherDriver::hasFeature(DriverFeature feature) const
{
    // Only these features are claimed; QuerySize is not, in line with size() returning -1.
    switch (feature) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case SimpleLocking:
    case FinishQuery:
        return true;
    default:
        return false;
    }
}

bool SqlCipherDriver::open(const QString& db, const QString&, const QString& password, const QString&, int,
                           const QString&)
{
    // Reopening first closes the previous connection and its statements.
    if (isOpen())
        close();
    // Every failure sets both the error and the open-error flag, and returns false.
    const auto fail = [this](const QSqlError& error) {
        setLastError(error);
        setOpenError(true);
        return false;
    };
    // An empty password is refused before any file is touched.
    if (password.isEmpty())
        return fail(QSqlError(QStringLiteral("Error opening database"), QStringLiteral("A password is required"),
                              QSqlError::ConnectionError));

    const QByteArray path = QFile::encodeName(db);
    // Made here so that it is private from the first byte; SQLite would
    // create it with the umask's mode. Journals take the file's mode.
    bool created = false;
    // Only when the file is absent. O_EXCL makes a race with another creator fail quietly, and
    // SQLite then opens the file the other one made.
    if (!QFileInfo::exists(db)) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            // Marks the file as made here, so that a failed open removes it instead of leaving an
            // empty file.
            created = true;
        }
    }
    const auto failAndClose = [&](sqlite3* handle, int rc) {
        const QSqlError error =
            errorOf(QStringLiteral("Error opening database"), handle, rc, QSqlError::ConnectionError);
        sqlite3_close_v2(handle);
        // A file that was already there is never removed.
        if (created)
            ::unlink(path.constData());
        return fail(error);
    };

    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return failAndClose(handle, rc);
    // Extended codes let errorOf() report, for example, SQLITE_IOERR_READ rather than just
    // SQLITE_IOERR.
    sqlite3_extended_result_codes(handle, 1);

    // The key goes in as bytes, never inside SQL text.
    QByteArray key = password.toUtf8();
    rc = sqlite3_key(handle, key.constData(), int(key.size()));
    // The copy of the password is wiped as soon as it has been handed over, whether or not the key
    // was taken.
    explicit_bzero(key.data(), size_t(key.size()));
    if (rc != SQLITE_OK)
        return failAndClose(handle, rc);

    // SQLCipher checks the key on the first read: a wrong key or a file
    // that is no database fails here, before anything is written.
    rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failAndClose(handle, rc);

    // Waits up to 5 seconds on a lock held by another connection before giving SQLITE_BUSY.
    sqlite3_busy_timeout(handle, 5000);
    // Every page read from the file is decrypted and checked: a cache that
    // holds a large catalogue whole (32 MiB, against the default 2,000
    // pages) spares that work on every later listing. Not stored in the file.
    sqlite3_exec(handle, "PRAGMA cache_size = -32768;", nullptr, nullptr, nullptr);
    // The handle is kept only after the key has passed the read, so m_db is never a connection
    // whose key went unchecked.
    m_db = handle;
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::close()
{
    if (!isOpen())
        return;
    // Statements are finalized first, because sqlite3_close_v2 would otherwise keep the connection
    // alive until they end.
    for (SqlCipherResult* result : std::as_const(m_results))
        result->finalize();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult* SqlCipherDriver::createResult() const
{
    // The new result adds itself to m_results in its constructor.
    return new SqlCipherResult(this);
}

bool SqlCipherDriver::runTransactionStatement(const char* sql, const QString& failure)
{
    // Without a handle the call fails with no error set.
    if (!m_db)
        return false;
    // Runs on the shared handle, so a transaction covers every result of this connection.
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        setLastError(errorOf(failure, m_db, rc, QSqlError::TransactionError));
        return false;
    }
    return true;
}

bool SqlCipherDriver::beginTransaction()
{
    return runTransactionStatement("BEGIN", QStringLiteral("Unable to begin transaction"));
}

bool SqlCipherDriver::commitTransaction()
{
    return runTransactionStatement("COMMIT", QStringLiteral("Unable to commit transaction"));
}

bool SqlCipherDriver::rollbackTransaction()
{
    return runTransactionStatement("ROLLBACK", QStringLiteral("Unable to roll back transaction"));
}

QStringList SqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!m_db)
        return names;
    QByteArray sql;
    // The selected kinds are joined with UNION ALL: Tables together with Views gives two SELECTs
    // in one statement.
    if (type & QSql::Tables)
        sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT GLOB 'sqlite_*'";
    if (type & QSql::Views)
        sql += QByteArray(sql.isEmpty() ? "" : " UNION ALL ") + "SELECT name FROM sqlite_master WHERE type = 'view'";
    if (type & QSql::SystemTables) {
        sql += QByteArray(sql.isEmpty() ? "" : " UNION ALL ")
               + "SELECT name FROM sqlite_master WHERE type = 'table' AND name GLOB 'sqlite_*'";
        // Named outright because sqlite_master has no row for itself.
        names << QStringLiteral("sqlite_master");
    }
    if (sql.isEmpty())
        return names;
    sqlite3_stmt* stmt = nullptr;
    // When the statement cannot be prepared, the names gathered so far are returned, which may be
    // only sqlite_master.
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return names;
    // A step error ends the list without any error being reported.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << sqliteText(sqlite3_column_text16(stmt, 0), sqlite3_column_bytes16(stmt, 0));
    sqlite3_finalize(stmt);
    return names;
}
