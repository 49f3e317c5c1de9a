#pragma once

#include <QCoreApplication>
#include <QString>

class IQDatabaseMgr;
class IQPasswordManager;

// A change of the vault password, a start's settling of one that a crash
// cut off, and what this run may write because of it.
//
// The catalogue's rows carry the key of the password they were written
// under (IQDatabaseMgr), the credentials record the password's hash
// (IQPasswordManager). The two change in these steps, each of which a crash
// may end:
//   1. the new password is hashed;
//   2. the new credentials are written beside the current ones, synced: a
//      side record named by digests of the rows' key before the move and
//      after it (IQPasswordManager::stageChange);
//   3. the rows move from the one key to the other, in one commit;
//   4. the side record is renamed over the current one.
// Between 2 and 4 both credentials are on disk, and the commit of 3 decides
// which password opens the rows. A start that finds a side record settles
// the change by which of the two keys the rows carry (settle()).
//
// A start may be unable to tell, or to act on what it found; then both
// records stay for a later start, and whatever this run writes under the
// password in use must not change what that start decides so that rows
// end under a password whose credentials are gone. Where a write could,
// every write to the data folder is refused for the rest of the run
// (writesAllowed()); so it is in a run that holds no lock on the folder
// (DataFolderLock::claimedReadOnly()), beside which a second copy may
// change the password.
class PasswordChange
{
    Q_DECLARE_TR_FUNCTIONS(PasswordChange)

public:
    enum class Result {
        Changed,   // the rows under the new password, the credentials hold it
        Unchanged, // all as before: the password in use still opens everything
        // The credentials still hold the password in use, but its rows are
        // under the new one's key and could not be moved back. Until the
        // process ends the catalogue follows the rows: lists and writes use
        // the new key, and a later change moves the rows from there. The
        // same change tried again moves nothing and completes it; a restart
        // completes it too (settle()).
        RowsUnderNewPassword,
        Refused, // nothing tried: this run writes nothing (writeRefusal())
    };
    // Replaces the password in use (held by `passwords`) with `newPassword`:
    // the steps above, then, when the credentials cannot take their place,
    // the rows move back; when they cannot go back either, the catalogue
    // goes on with the rows' key. Nothing here checks the passwords.
    static Result change(IQDatabaseMgr& catalogue, IQPasswordManager& passwords, const QString& userName,
                         const QString& newPassword);

    // The points between the steps of change().
    enum class Step {
        Hashed,         // the new hash made, nothing written
        RecordStaged,   // the new credentials beside the current ones
        RowsMoved,      // the rows under the new key, the credentials not yet replaced
        RecordReplaced, // the new credentials in place
    };
    static const char* stepName(Step step);
    // Tests only: called at each of those points; null (the default) for none.
    static void setStepHook(void (*hook)(Step step));

    // What a start found of a change that was cut off.
    enum class Settled {
        Nothing,     // no change was pending
        NewPassword, // the rows had moved: the new credentials took the place of the old
        OldPassword, // the rows had not moved: the new credentials were dropped
        Undecided,   // nothing shows which: both credentials left for a later start
    };
    // Why a change was left undecided.
    enum class Pending {
        None,
        CatalogueUnreadable, // the catalogue is there but cannot be read
        // The catalogue is missing, empty or holds no rows while the vault
        // holds files: it may come back.
        CatalogueMissing,
        RowsUnderNeither, // rows are there, but none carries either key of the change
        RecordUnreadable, // the new credentials could not be read at this start
        FolderNotWritable, // the rows had moved, but the new credentials could not be put in place
        RecordDamaged,     // the new credentials were read, but are not a record
    };
    // Run at start, before a password is asked for, after the data folder's
    // lock. The new credentials replace the current ones when rows carry
    // the key the change moved them to, or when a readable catalogue holds
    // no rows and the vault no files; they go when rows still carry the key
    // they had before. Otherwise both stay and `why` says why. Reads the
    // catalogue on a connection of its own and writes nothing to it; a run
    // without the folder's lock writes nothing at all. Decides, until the
    // next call, whether this run may write.
    static Settled settle(Pending* why = nullptr);

    // The one rule every write to the data folder asks: the catalogue's
    // writes, the credentials and the security settings, an import before
    // it starts, the removal of an interrupted import's files.
    static bool writesAllowed();
    // Why writes are refused, and what to do, for the user; empty when
    // they are allowed.
    static QString writeRefusal();
    // What to tell of a write that failed: writeRefusal() when writes are
    // refused, otherwise `failed`.
    static QString failedWriteText(const QString& failed);
};
