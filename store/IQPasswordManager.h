#pragma once

#include <QObject>
#include <QString>

// Holds the user's identity, the stored password hash and the password in
// use, and the credentials record "com.vault.UD".
class IQPasswordManager : public QObject
{
    Q_OBJECT
public:
    explicit IQPasswordManager(QObject* parent = nullptr);
    ~IQPasswordManager() override;

    // The process-wide object, made before main() runs.
    static IQPasswordManager* instance();

    bool loadCredentials(const QString& userName);
    bool verify(const QString& userName, const QString& password);
    bool setupPassword(const QString& userName, const QString& password);
    // Hashes the password and writes the record; false, with nothing
    // written, when hashing fails or the run may not write
    // (PasswordChange::writesAllowed()).
    bool saveCredentials(const QString& userName, const QString& password);

    // The records of a change of the password (PasswordChange, which owns
    // its steps): the new record is first written beside the current one,
    // as a side record named by rowsCheck() of the new hash with the key
    // the rows have until they move and with the key they move to; once
    // they moved, one rename puts it in the current record's place.
    struct StagedChange {
        QString path; // the side record
        QString userName;
        QString password;
        QString passwordHash;
    };
    // The libsodium hash text of `password`; empty when hashing fails.
    static QString hashPassword(const QString& password);
    // Writes the record of `userName` with `passwordHash` beside the current
    // one, synced. `fromKey` and `toKey` are the rows' keys before and after
    // the move, as the catalogue stores them. False, with nothing left, when
    // it cannot be written.
    bool stageChange(const QString& userName, const QString& password, const QString& passwordHash,
                     const QByteArray& fromKey, const QByteArray& toKey, StagedChange& staged);
    // Renames the staged record over the current one and makes its password
    // the one in use; removes every other side record. False when the
    // rename failed: the current record and the password in use are as they
    // were, and the side record stays.
    bool completeChange(const StagedChange& staged);
    static void discardStaged(const StagedChange& staged);

    // A side record on disk, left by a change that was cut off.
    struct SideRecord {
        QString path;
        QString fromCheck; // from its name: the rows' key before the move
        QString toCheck;   // and after it
        QString passwordHash;
        // Could not be read at all (an error, something else in its place);
        // false for one read in full that holds no record.
        bool readFailed = false;
    };
    // Oldest first; unreadable ones have an empty hash.
    static QList<SideRecord> sideRecords();
    // The side record takes the current one's place (renamed over it).
    static bool promoteSideRecord(const QString& path);
    static bool removeSideRecord(const QString& path);
    // Removes what a write of a side record cut off part-way left behind.
    static void removePartialSideRecords();
    // Names, in a side record's file name, the rows of a change: a short
    // digest of `rowsKey` (the key as the catalogue stores it) salted with
    // the new hash, so that it tells nothing without the record.
    static QString rowsCheck(const QString& passwordHash, const QByteArray& rowsKey);
    // The side record's file name for those two digests.
    static QString sideRecordName(const QString& fromCheck, const QString& toCheck);

    QString password() const { return m_password; }
    QString userName() const { return m_userName; }
    bool isLoaded() const { return m_loaded; }

    static QString recordPath();
    static const char* vendorTag() { return "TQC"; }

    // Whether `hash` is a libsodium Argon2 string whose costs a verification
    // can afford.
    static bool isAcceptableHash(const QString& hash);

private:
    struct State {
        QString password;
        QString userName;
        bool loaded;
        QString passwordHash;
    };
    State state() const;
    void restore(const State& state);

    QString m_password;
    QString m_userName;
    bool m_loaded = false;
    QString m_passwordHash;
};
