#pragma once

#include <QList>
#include <QSqlDriver>

struct sqlite3;
class SqlCipherResult;

// The Qt SQL driver "QtSQLiteCipher": an SQLite database kept encrypted by
// SQLCipher under the connection's password. This file pair is the only code
// that calls sqlite3_*.
//
// SQLCipher is linked in statically, so its calls are bound at link time and
// can never resolve against a system libsqlite3 (Qt's own QSQLITE plugin
// links one; this process must not load it).
//
// Cipher settings. Every database is written with SQLCipher 3's defaults,
// which are now part of the stored format:
//   cipher             AES-256-CBC
//   page size          1024 bytes
//   key derivation     PBKDF2-HMAC-SHA1, 64000 iterations, 16-byte random
//                      salt stored as the first bytes of the file
//   page HMAC          on, HMAC-SHA1; its key is PBKDF2 with 2 iterations
//                      over the salt XOR 0x3a; page numbers little-endian
// A move to another SQLCipher major version must keep these (for version 4,
// "PRAGMA cipher_compatibility = 3" after the key), or no existing database
// opens. tst_database checks them.
class SqlCipherDriver : public QSqlDriver
{
    Q_OBJECT
public:
    // Registers the driver with Qt's SQL module under "QtSQLiteCipher".
    // Safe to call more than once.
    static void registerDriver();
    static QString driverName();
    // The page size above: every database file is a whole number of pages.
    static constexpr qint64 pageSize() { return 1024; }

    explicit SqlCipherDriver(QObject* parent = nullptr);
    ~SqlCipherDriver() override;

    bool hasFeature(DriverFeature feature) const override;

    // Opens `db`, creating it (mode 0600) when missing, and applies
    // `password` as the key. A wrong password or a file that is not such a
    // database fails with lastError() set and leaves the file as it was.
    // An empty password is refused: the catalogue is never written in clear.
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& options) override;
    void close() override;
    QSqlResult* createResult() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    QStringList tables(QSql::TableType type) const override;

private:
    friend class SqlCipherResult;

    bool runTransactionStatement(const char* sql, const QString& failure);

    sqlite3* m_db = nullptr;
    // Live results: their statements are finalised before the handle closes.
    mutable QList<SqlCipherResult*> m_results;
};
