#include "PasswordChange.h"

#include "DataFolderLock.h"
#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "VaultFolders.h"
#include "VaultLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

namespace {

using Pending = PasswordChange::Pending;

void (*g_stepHook)(PasswordChange::Step) = nullptr;

// What the last settle() left that refuses writes; None when nothing does.
Pending g_refusing = Pending::None;

void reached(PasswordChange::Step step)
{
    if (g_stepHook)
        g_stepHook(step);
}

// Whether a write of this run, under the password in use, could change what
// a later start decides so that rows end hidden. The password in use is the
// one the rows had before the move: a row written under it makes a later
// start drop the change.
bool refusesWrites(Pending why)
{
    switch (why) {
    case Pending::None:
        return false;
    // The rows moved: they would be dropped with the new credentials.
    case Pending::FolderNotWritable:
    // A start that reads them may find the rows moved; this run's rows would
    // then have it drop the change. Each of these clears at a start that can
    // read what was missing.
    case Pending::CatalogueUnreadable:
    case Pending::RecordUnreadable:
    // A catalogue that lists nothing: once written, a start drops the change,
    // and the catalogue put back afterwards shows rows no password opens.
    case Pending::CatalogueMissing:
        return true;
    // Neither key has rows: dropping the change hides nothing, and this
    // run's first row settles it so.
    case Pending::RowsUnderNeither:
    // A record that was read but is not one never decides anything: writes
    // change no start's decision, and refusing them would leave the library
    // read-only for good.
    case Pending::RecordDamaged:
        return false;
    }
    return true;
}

enum class Decision { Promote, Drop, Undecided };

// What the rows' keys show of one side record's change.
Decision decide(const IQPasswordManager::SideRecord& side, const QSet<QByteArray>& keys, bool vaultFiles, Pending& why)
{
    if (side.passwordHash.isEmpty()) {
        why = side.readFailed ? Pending::RecordUnreadable : Pending::RecordDamaged;
        return Decision::Undecided;
    }
    bool from = false;
    bool to = false;
    for (const QByteArray& key : keys) {
        const QString check = IQPasswordManager::rowsCheck(side.passwordHash, key);
        from = from || check == side.fromCheck;
        to = to || check == side.toCheck;
    }
    // The move takes every row of the old key in one commit: a row that
    // still has it shows the move did not happen. Rows of the new key may
    // be older than the change (a password used before), so they count
    // only when none has the old one.
    if (from)
        return Decision::Drop;
    if (to)
        return Decision::Promote;
    if (keys.isEmpty() && !vaultFiles)
        return Decision::Promote; // nothing for either password to open
    why = keys.isEmpty() ? Pending::CatalogueMissing : Pending::RowsUnderNeither;
    return Decision::Undecided;
}

QString nativeFolder()
{
    return QDir::toNativeSeparators(DataFolderLock::folder());
}

QString nativeCatalogue()
{
    return QDir::toNativeSeparators(IQDatabaseMgr::databasePath());
}

} // namespace

// The catalogue's keys and the credentials change together. The commit of
// the re-keying decides which password opens the rows; the credentials of
// both are on disk across it, and the side record's name says which key the
// rows carry before and after (see settle()). When the credentials cannot
// take their place, the rows go back; when they cannot go back either, the
// catalogue goes on with the rows' key.
PasswordChange::Result PasswordChange::change(IQDatabaseMgr& catalogue, IQPasswordManager& passwords,
                                              const QString& userName, const QString& newPassword)
{
    if (!writesAllowed())
        return Result::Refused;
    const QString fromKey =
        catalogue.m_rowsKey.isNull() ? IQDatabaseMgr::partitionKey(passwords.password()) : catalogue.m_rowsKey;
    const QString toKey = IQDatabaseMgr::partitionKey(newPassword);
    const QString hash = IQPasswordManager::hashPassword(newPassword);
    if (hash.isEmpty())
        return Result::Unchanged;
    reached(Step::Hashed);
    const QByteArray storedFrom = catalogue.storedKey(fromKey);
    const QByteArray storedTo = catalogue.storedKey(toKey);
    if (storedFrom.isNull() || storedTo.isNull())
        return Result::Unchanged;
    IQPasswordManager::StagedChange staged;
    if (!passwords.stageChange(userName, newPassword, hash, storedFrom, storedTo, staged)) {
        logError("Changing the password: the new credentials could not be written.");
        return Result::Unchanged;
    }
    reached(Step::RecordStaged);
    if (!catalogue.moveRows(fromKey, toKey)) {
        IQPasswordManager::discardStaged(staged);
        return Result::Unchanged;
    }
    reached(Step::RowsMoved);
    if (passwords.completeChange(staged)) {
        catalogue.m_rowsKey = QString(); // the password in use gives the rows' key again
        reached(Step::RecordReplaced);
        return Result::Changed;
    }
    // completeChange() kept the password in use when it failed.
    if (catalogue.moveRows(toKey, fromKey)) {
        IQPasswordManager::discardStaged(staged);
        return Result::Unchanged;
    }
    // The side record stays: the next start puts it in place. Until then
    // every list and write follows the rows, so that nothing is written
    // under a key that no record will open.
    catalogue.m_rowsKey = toKey;
    logError("Changing the password: the catalogue could not be moved back to the password in use.");
    return Result::RowsUnderNewPassword;
}

const char* PasswordChange::stepName(Step step)
{
    switch (step) {
    case Step::Hashed:
        return "hashed";
    case Step::RecordStaged:
        return "record-staged";
    case Step::RowsMoved:
        return "rows-moved";
    case Step::RecordReplaced:
        return "record-replaced";
    }
    return "";
}

void PasswordChange::setStepHook(void (*hook)(Step))
{
    g_stepHook = hook;
}

PasswordChange::Settled PasswordChange::settle(Pending* why)
{
    g_refusing = Pending::None;
    Pending pending = Pending::None;
    const auto result = [&](Settled settled) {
        if (why)
            *why = pending;
        return settled;
    };
    // Without the folder's lock a second copy may be making or settling a
    // change right now: decide, but change nothing.
    const bool mayWrite = !DataFolderLock::claimedReadOnly();
    if (mayWrite)
        IQPasswordManager::removePartialSideRecords();
    const QList<IQPasswordManager::SideRecord> sides = IQPasswordManager::sideRecords();
    if (sides.isEmpty())
        return result(Settled::Nothing);
    QSet<QByteArray> keys;
    const IQDatabaseMgr::StoredKeys stored = IQDatabaseMgr::readStoredKeys(keys);
    // Files in the vault and no row naming a key (the catalogue missing,
    // or listing none); an unreadable one decides nothing below.
    const bool vaultFiles = stored != IQDatabaseMgr::StoredKeys::Unreadable && keys.isEmpty() && vaultHoldsFiles();
    switch (stored) {
    case IQDatabaseMgr::StoredKeys::Read:
        break;
    case IQDatabaseMgr::StoredKeys::NoCatalogue:
        // open()'s rule: no catalogue is a first start only while the vault
        // holds no files; beside them it was lost and may come back.
        if (vaultFiles)
            pending = Pending::CatalogueMissing;
        break;
    case IQDatabaseMgr::StoredKeys::Unreadable:
        pending = Pending::CatalogueUnreadable;
        break;
    }
    if (pending != Pending::None) {
        logError("A password change was cut off and the catalogue is missing or cannot be read: the credentials "
                 "are left as they are until a later start.");
        g_refusing = pending;
        return result(Settled::Undecided);
    }
    QList<Decision> decisions;
    QList<Pending> reasons;
    qsizetype promoted = -1;
    for (qsizetype i = 0; i < sides.size(); ++i) {
        Pending reason = Pending::None;
        decisions << decide(sides.at(i), keys, vaultFiles, reason);
        reasons << reason;
        if (decisions.last() == Decision::Promote)
            promoted = i; // the newest, as they are oldest first
    }
    if (promoted >= 0) {
        if (!mayWrite || !IQPasswordManager::promoteSideRecord(sides.at(promoted).path)) {
            logError("A password change was cut off after the catalogue moved, and the new credentials could not "
                     "be put in place.");
            pending = Pending::FolderNotWritable;
            g_refusing = pending;
            return result(Settled::Undecided);
        }
        // The others describe rows that have moved on, as completeChange() has it.
        for (qsizetype i = 0; i < sides.size(); ++i) {
            if (i != promoted)
                IQPasswordManager::removeSideRecord(sides.at(i).path);
        }
        logInfo("A password change that was cut off has been completed.");
        return result(Settled::NewPassword);
    }
    for (qsizetype i = 0; i < sides.size(); ++i) {
        if (decisions.at(i) == Decision::Drop) {
            if (mayWrite)
                IQPasswordManager::removeSideRecord(sides.at(i).path);
            continue;
        }
        pending = reasons.at(i);
        if (g_refusing == Pending::None && refusesWrites(pending))
            g_refusing = pending;
    }
    if (pending != Pending::None) {
        logError("A password change was cut off, and nothing shows whether the rows moved: both credentials are "
                 "left as they are.");
        return result(Settled::Undecided);
    }
    logInfo("A password change that was cut off has been undone.");
    return result(Settled::OldPassword);
}

bool PasswordChange::writesAllowed()
{
    return !DataFolderLock::claimedReadOnly() && g_refusing == Pending::None;
}

QString PasswordChange::writeRefusal()
{
    if (DataFolderLock::claimedReadOnly())
        return tr("Nothing can be changed in the library now: the data folder \"%1\" could not be written when the "
                  "application started, so it runs without the lock that keeps other copies of the application "
                  "away from the folder. Start the application again once the folder can be written.")
            .arg(nativeFolder());
    switch (g_refusing) {
    case Pending::None:
    case Pending::RowsUnderNeither:
    case Pending::RecordDamaged:
        break;
    case Pending::FolderNotWritable:
        return tr("Nothing can be changed in the library now: a password change that was cut off could not be "
                  "completed, because the data folder \"%1\" could not be written. Whatever changed now would be "
                  "stored under your old password and could hide the files stored under your new one. Start the "
                  "application again once the folder can be written; your new password then unlocks everything.")
            .arg(nativeFolder());
    case Pending::CatalogueUnreadable:
        return tr("Nothing can be changed in the library now: a password change that was cut off is still pending, "
                  "because the library's database \"%1\" could not be read at this start. Start the application "
                  "again once the database can be read; the change is then completed or undone.")
            .arg(nativeCatalogue());
    case Pending::CatalogueMissing:
        return tr("Nothing can be changed in the library now: a password change that was cut off is still pending, "
                  "because the library's database \"%1\" is missing or lists nothing while the vault holds files. "
                  "Start the application again once the database is back in place; the change is then completed "
                  "or undone.")
            .arg(nativeCatalogue());
    case Pending::RecordUnreadable:
        return tr("Nothing can be changed in the library now: a password change that was cut off is still pending, "
                  "because its new credentials in the data folder \"%1\" could not be read at this start. Start the "
                  "application again once they can be read; the change is then completed or undone.")
            .arg(nativeFolder());
    }
    return QString();
}

QString PasswordChange::failedWriteText(const QString& failed)
{
    const QString refusal = writeRefusal();
    return refusal.isEmpty() ? failed : refusal;
}
