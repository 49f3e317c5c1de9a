/*
 * Tests the settings dialog, the change-password dialog and the password prompt by driving their
 * widgets with simulated clicks and keys. Each test starts in init from the same state: the
 * credentials record restored from a copy made once, Standard level with the lock on, no triggers,
 * and a catalogue of three files and one album under the old password. Password changes go through
 * submitChange, which types into the dialog, presses OK and collects the texts of every message
 * box. Checks then compare the in-memory password, the rows each password holds, the bytes on disk
 * and what a freshly loaded manager accepts. Failures are made with SQLite triggers and
 * BlockedRecord, and nested modal dialogs are driven by chains of ModalScript steps.
 */
#include "BlockedRecord.h"
#include "CatalogueRows.h"
#include "FolderLocks.h"
#include "ModalScript.h"
#include "TestSupport.h"

#include "CheckBoxWordWrap.h"
#include "ClickableLabel.h"
#include "IQChangePasswordDialog.h"
#include "IQDatabaseMgr.h"
#include "IQPasswordManager.h"
#include "IQPasswordPrompt.h"
#include "IQSecurityManager.h"
#include "IQSettingsDialog.h"
#include "UserName.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QUuid>

#include <memory>

using namespace TestSupport;

namespace {

// The password set up once in initTestCase, which every test starts under; kNewPassword is the one
// each change moves to.
const QString kOldPassword = QStringLiteral("old secret");
const QString kNewPassword = QStringLiteral("new secret");

// Exact texts that the dialogs' message boxes are expected to show; they are compared whole
// against what ModalScript collects, so any change of wording in the dialogs must be copied here.
const QString kEmpty = QStringLiteral("Please input your password.");
const QString kIncorrect = QStringLiteral("The password is incorrect.");
const QString kTooShort = QStringLiteral("Atleast 6 characters long.");
const QString kMismatch = QStringLiteral("Passwords do not match.");
const QString kNotChanged = QStringLiteral("The password could not be changed. Your old password is still in use.");
const QString kNotRestored =
    QStringLiteral("The password could not be changed, and the library could not be returned to your old password. "
                   "Nothing is lost: until the application closes, your old password still unlocks it, and from its "
                   "next start your new password does. To finish the change now, try again with the same new "
                   "password.");
const QString kReset = QStringLiteral("Your password has been reset.");
const QString kStandardText = QStringLiteral("Standard level");
const QString kHighText =
    QStringLiteral("At this level, you need to input password again when you want to export and enter Preferences.");

// Runs on the default connection that IQDatabaseMgr opened and returns false when SQLite refuses
// the statement; every caller wraps it in QVERIFY.
bool execSql(const QString& sql)
{
    QSqlQuery query(QSqlDatabase::database());
    return query.exec(sql);
}

// What the next start sees: a manager of its own reads the record on disk.
bool freshLoginAccepts(const QString& password)
{
    // A separate manager, not the singleton, so whatever password the running instance holds in
    // memory cannot make this pass; both the load from disk and the verify must succeed.
    IQPasswordManager fresh;
    return fresh.loadCredentials(currentUserName()) && fresh.verify(currentUserName(), password);
}

// The stored security settings, read back the way a start reads them.
QPair<int, int> storedSecuritySettings()
{
    // On a failed load the pair is {-1, -1}, which matches no level and lock a test expects, so
    // the comparison fails instead of passing on stale values.
    IQSecurityManager fresh;
    if (!fresh.loadSecuritySettings())
        return {-1, -1};
    return {fresh.securityLevel(), fresh.lockOnMinimize()};
}

template <typename T>
T* child(QWidget* parent, const char* name)
{
    // Found by object name; a missing child aborts the whole run with qFatal rather than handing a
    // null pointer to the test.
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

void typeInto(QWidget* dialog, const char* name, const QString& text)
{
    auto* edit = child<QLineEdit>(dialog, name);
    // Clearing first makes the typed text replace, not extend, what an earlier step typed;
    // keyClicks sends real key events, so the edit reacts as it would to a user.
    edit->clear();
    QTest::keyClicks(edit, text);
}

void fillChange(QWidget* dialog, const QString& oldPassword, const QString& newPassword, const QString& confirm)
{
    // Field order matches the dialog: old password, new password, confirmation.
    typeInto(dialog, "oldPasswordEdit", oldPassword);
    typeInto(dialog, "newPasswordEdit", newPassword);
    typeInto(dialog, "confirmPasswordEdit", confirm);
}

// A click on the radio button's indicator and text, not on the empty
// width beside them.
void clickRadio(QWidget* parent, const char* name)
{
    auto* radio = child<QRadioButton>(parent, name);
    // The style computes the clickable rectangle from the button's text and state; a plain
    // mouseClick lands in the widget's centre, which for a wide radio button can be blank space
    // that does not toggle it.
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    const QRect target = radio->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, radio);
    QTest::mouseClick(radio, Qt::LeftButton, {}, target.center());
}

// A click on the lock option's text, which covers the whole control.
void clickLockOption(QWidget* parent)
{
    // Clicking the label, not the box, checks that the text itself toggles the option.
    QTest::mouseClick(child<CheckBoxWordWrap>(parent, "lockMinChck")->label(), Qt::LeftButton);
}

// Clicks the button once the current handler has returned, so that a slot
// running exec() does not block the step that triggered it.
void clickLater(QWidget* dialog, const char* name)
{
    // With a queued connection the click waits for the event loop; when called from a ModalScript
    // step, the step returns first and the click is then delivered by the modal's own event loop,
    // so any exec() it starts does not run inside the step.
    QMetaObject::invokeMethod(child<QPushButton>(dialog, name), &QPushButton::click, Qt::QueuedConnection);
}

// result stays -1 until submitChange reads the dialog; stillOpen tells a warning that kept the
// dialog open from a closed one; messages holds message-box texts in the order they appeared.
struct Submission {
    int result = -1;
    bool stillOpen = false;
    QStringList messages;
};

// Types the three fields of a change-password dialog over `window`,
// presses OK and answers every warning with its default button.
Submission submitChange(QWidget* window, const QString& oldPassword, const QString& newPassword, const QString& confirm)
{
    // A stack dialog parented to the test window, destroyed when submitChange returns.
    IQChangePasswordDialog dialog(window);
    dialog.show();
    fillChange(&dialog, oldPassword, newPassword, confirm);
    Submission submission;
    {
        // Scoped so output is silenced and boxes are answered only while OK is handled.
        SilentStdout quiet; // the catalogue logs a refused re-keying
        ModalScript answers;
        // Sets the answer given to each message box that opens during the click below.
        answers.pressButton(QStringLiteral("OK"));
        // The click runs OK's handler synchronously, including any message box's exec, so the
        // texts are complete when it returns.
        QTest::mouseClick(child<QPushButton>(&dialog, "okButn"), Qt::LeftButton);
        submission.messages = answers.texts();
    }
    // QDialog::result is 1 after accept and 0 after reject or while still open.
    submission.result = dialog.result();
    submission.stillOpen = dialog.isVisible();
    return submission;
}

} // namespace

// QtTest runs each private slot in turn, calling init before and cleanup after every test function
// and each data row.
class TestSettingsDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void changePasswordChecks_data();
    void changePasswordChecks();
    void changeMovesTheCatalogueToTheNewPassword();
    void failedRekeyingChangesNothing();
    void unsavedCredentialsMoveTheKeysBack();
    void failedMoveBackIsMendedByARetry();

    void pagesShowTheStoredValues_data();
    void pagesShowTheStoredValues();
    void onlyCloseStores_data();
    void onlyCloseStores();
    void unsavedSettingsWarn();
    void runWithoutLockChangesNothing_data();
    void runWithoutLockChangesNothing();
    void accountPageConfirmsOnlyAChange_data();
    void accountPageConfirmsOnlyAChange();
    void lockClosesBothDialogsWithoutSaving();

    void passwordPrompt_data();
    void passwordPrompt();

private:
    void makeCatalogue();
    QStringList fileIds();
    QStringList albumNames();
    QStringList albumFileIds();

    // The credentials record as written by setupPassword; init writes these bytes back before
    // every test.
    QByteArray m_credentials;
    // Parent of every dialog under test; made in init and deleted in cleanup.
    QWidget* m_window = nullptr;
    // Collects warnings during one test; cleanup fails the test on any left after
    // withoutPlatformNotices.
    std::unique_ptr<WarningRecorder> m_warnings;
};

void TestSettingsDialogs::initTestCase()
{
    // Starts from empty app data; the database must already be open for the catalogue work below.
    resetAppData();
    QVERIFY(IQDatabaseMgr::instance()->isOpen());
    // The only password hash made in the run; its record is kept in m_credentials.
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), kOldPassword));
    m_credentials = readFile(IQPasswordManager::recordPath());
    QVERIFY(!m_credentials.isEmpty());
}

// Every test starts from the old password, the settings (Standard, lock)
// and the same catalogue. The credentials are put back from the record
// made once, which spares a password hash per test.
void TestSettingsDialogs::init()
{
    // Restores the record bytes, then reloads them, so a password changed by an earlier test no
    // longer holds on disk.
    QVERIFY(writeFile(IQPasswordManager::recordPath(), m_credentials));
    IQPasswordManager* passwords = IQPasswordManager::instance();
    QVERIFY(passwords->loadCredentials(currentUserName()));
    // verify with the old password is called only when the singleton's in-memory password is
    // something else, such as after a successful change.
    if (passwords->password() != kOldPassword)
        QVERIFY(passwords->verify(currentUserName(), kOldPassword));
    // Standard level with the lock on, the pair (0, 1) that later tests expect to find unchanged.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(StandardLevel, 1));

    // Trigger names are read and the query finished before any DROP, so no statement is still
    // reading sqlite_master while it changes.
    QSqlQuery triggers(QSqlDatabase::database());
    QVERIFY(triggers.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")));
    QStringList names;
    while (triggers.next())
        names << triggers.value(0).toString();
    triggers.finish();
    for (const QString& name : names)
        QVERIFY(execSql(QStringLiteral("DROP TRIGGER \"%1\"").arg(name)));
    // Removes the counting table of failedMoveBackIsMendedByARetry, then empties the join rows
    // before the albums and files they refer to.
    for (const char* sql : {"DROP TABLE IF EXISTS rekeyings", "DELETE FROM encrypted_album_file_entity",
                            "DELETE FROM encrypted_album_entity", "DELETE FROM encrypted_file_entity"})
        QVERIFY(execSql(QString::fromLatin1(sql)));
    // The catalogue is made after the password is restored, so its rows belong to the old
    // password.
    makeCatalogue();

    m_window = new QWidget;
    m_window->resize(800, 600);
    m_window->show();
    // Made last so it records from the end of setup until cleanup.
    m_warnings = std::make_unique<WarningRecorder>();
}

void TestSettingsDialogs::cleanup()
{
    // Deleting the window also deletes any dialog still parented to it.
    delete m_window;
    m_window = nullptr;
    // The messages are read before the recorder is destroyed; the joined list becomes the failure
    // text.
    const QStringList warnings = withoutPlatformNotices(m_warnings->messages());
    m_warnings.reset();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

// Three files, one album holding two of them, all under the password in use.
void TestSettingsDialogs::makeCatalogue()
{
    // Each file gets two UUIDs: one as its fileId, another naming its vault and thumbnail paths.
    QList<IQEncryptedFilePtr> files;
    for (const char* name : {"a.png", "b.jpg", "c.gif"}) {
        auto file = std::make_shared<IQEncryptedFile>();
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileDisplayName = QLatin1String(name);
        // A fixed date, so the rows do not depend on the clock.
        file->fileCreationDate = QDateTime::fromSecsSinceEpoch(1600000000);
        file->fileSize = 100;
        file->fileType = StaticImage;
        file->fileFormat = QStringLiteral("png");
        file->filePath = appDataDir() + QStringLiteral("/vault/TFO/") + uuid + QStringLiteral(".TFO");
        file->fileThumbnail = appDataDir() + QStringLiteral("/vault/TFT/") + uuid + QStringLiteral(".TFT");
        files << file;
    }
    IQDatabaseMgr* database = IQDatabaseMgr::instance();
    QVERIFY(database->insertFiles(files));
    QVERIFY(database->insertAlbum(QStringLiteral("Holiday")));
    const IQEncryptedAlbumPtr album = database->albumByName(QStringLiteral("Holiday"));
    QVERIFY(album);
    // Only the first two files go into the album, so one file stays outside it.
    QVERIFY(database->insertFilesToAlbum(files.mid(0, 2), album->id));
    // The count of 4 under the old password is the baseline that every later check of 4 refers to.
    QCOMPARE(rowsUnder(kOldPassword), 4);
}

QStringList TestSettingsDialogs::fileIds()
{
    QStringList ids;
    for (const auto& file : IQDatabaseMgr::instance()->allFiles())
        ids << file->fileId;
    // Sorted so comparisons do not depend on the order allFiles returns rows.
    ids.sort();
    return ids;
}

QStringList TestSettingsDialogs::albumNames()
{
    QStringList names;
    for (const auto& album : IQDatabaseMgr::instance()->albums())
        names << album->albumName;
    // Left unsorted; the catalogue holds one album.
    return names;
}

QStringList TestSettingsDialogs::albumFileIds()
{
    const IQEncryptedAlbumPtr album = IQDatabaseMgr::instance()->albumByName(QStringLiteral("Holiday"));
    QStringList ids;
    // An absent Holiday album gives an empty list rather than failing.
    if (album) {
        for (const auto& file : IQDatabaseMgr::instance()->albumFiles(album->id))
            ids << file->fileId;
    }
    ids.sort();
    return ids;
}

// The rows fix the order of the checks: empty before incorrect, incorrect before too short, too
// short before mismatch; an empty warning means the change must succeed.
void TestSettingsDialogs::changePasswordChecks_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("warning"); // empty: the change is made

    QTest::newRow("all empty") << ""
                               << ""
                               << "" << kEmpty;
    QTest::newRow("only the confirmation empty") << kOldPassword << kNewPassword << "" << kEmpty;
    // Blanks alone count as empty, so the fields are trimmed before the empty check.
    QTest::newRow("old password only blanks") << "   " << kNewPassword << kNewPassword << kEmpty;
    // "abc" would be too short, but the empty new field is reported first, ahead of the wrong old
    // password.
    QTest::newRow("empty beats a wrong old password") << "wrong one"
                                                      << ""
                                                      << "abc" << kEmpty;
    QTest::newRow("wrong old password before a short new one") << "wrong one"
                                                               << "abc"
                                                               << "abc" << kIncorrect;
    QTest::newRow("wrong old password before a mismatch") << "wrong one"
                                                          << "abcdefg"
                                                          << "gfedcba" << kIncorrect;
    QTest::newRow("five characters") << kOldPassword << "abcde"
                                     << "abcde" << kTooShort;
    // "  abcde " trims to five characters, so length is measured after trimming.
    QTest::newRow("five characters once trimmed") << kOldPassword << "  abcde "
                                                  << " abcde  " << kTooShort;
    // The confirmation is length-checked too: "abcde" has five characters and is reported as too
    // short before the mismatch with "abcdef".
    QTest::newRow("short confirmation before a mismatch") << kOldPassword << "abcdef"
                                                          << "abcde" << kTooShort;
    // Comparison is case-sensitive: "Secret-2" and "secret-2" differ.
    QTest::newRow("confirmation differs in case") << kOldPassword << "Secret-2"
                                                  << "secret-2" << kMismatch;
    QTest::newRow("six characters") << kOldPassword << "abcdef"
                                    << "abcdef"
                                    << "";
    // The old password matches once trimmed and the new one is stored trimmed, as
    // changePasswordChecks checks with trimmed().
    QTest::newRow("blanks around the passwords") << "  old secret "
                                                 << " new secret  "
                                                 << "new secret"
                                                 << "";
    // Re-entering the same password is accepted without a warning.
    QTest::newRow("new password equal to the old one") << kOldPassword << kOldPassword << kOldPassword << "";
}

void TestSettingsDialogs::changePasswordChecks()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, warning);
    // Kept so the failure branch can prove the record on disk was not touched.
    const QByteArray recordBefore = readFile(IQPasswordManager::recordPath());

    const Submission submission = submitChange(m_window, oldPassword, newPassword, confirm);

    // A refused change shows exactly one message, keeps the dialog open, leaves result 0 and
    // changes neither disk, memory nor rows.
    if (!warning.isEmpty()) {
        QCOMPARE(submission.messages, QStringList{warning});
        QVERIFY(submission.stillOpen);
        QCOMPARE(submission.result, 0);
        QCOMPARE(readFile(IQPasswordManager::recordPath()), recordBefore);
        QCOMPARE(IQPasswordManager::instance()->password(), kOldPassword);
        QCOMPARE(rowsUnder(kOldPassword), 4);
        return;
    }
    // On success the stored password is the trimmed one, e.g. " new secret  " becomes "new
    // secret".
    const QString changed = newPassword.trimmed();
    QCOMPARE(submission.messages, QStringList());
    QVERIFY(!submission.stillOpen);
    QCOMPARE(submission.result, 1);
    QCOMPARE(IQPasswordManager::instance()->password(), changed);
    QCOMPARE(rowsUnder(changed), 4);
    QVERIFY(freshLoginAccepts(changed));
    // When the new password equals the old one, rowsUnder(kOldPassword) is also 4, so the zero
    // check is skipped.
    if (changed != kOldPassword)
        QCOMPARE(rowsUnder(kOldPassword), 0);
}

void TestSettingsDialogs::changeMovesTheCatalogueToTheNewPassword()
{
    // Taken before the change to prove afterwards that no file or album entry was lost or
    // duplicated.
    const QStringList files = fileIds();
    const QStringList inAlbum = albumFileIds();
    QCOMPARE(files.size(), 3);
    QCOMPARE(inAlbum.size(), 2);

    const Submission submission = submitChange(m_window, kOldPassword, kNewPassword, kNewPassword);
    QCOMPARE(submission.result, 1);

    // A new start: the catalogue opened again, the credentials read from disk.
    IQDatabaseMgr* database = IQDatabaseMgr::instance();
    // Closing and reopening the catalogue stands in for a new start, so later reads come from disk
    // rather than cached state.
    database->close();
    QVERIFY(database->open());
    QVERIFY(!freshLoginAccepts(kOldPassword));
    IQPasswordManager* passwords = IQPasswordManager::instance();
    QVERIFY(passwords->loadCredentials(currentUserName()));
    // The singleton reloaded from disk must refuse the old password as well as accept the new one.
    QVERIFY(!passwords->verify(currentUserName(), kOldPassword));
    QVERIFY(passwords->verify(currentUserName(), kNewPassword));

    QCOMPARE(fileIds(), files);
    QCOMPARE(albumNames(), QStringList{QStringLiteral("Holiday")});
    QCOMPARE(albumFileIds(), inAlbum);
    // No row stays under the old password after the change.
    QCOMPARE(rowsUnder(kOldPassword), 0);
}

void TestSettingsDialogs::failedRekeyingChangesNothing()
{
    // The trigger aborts every update of albumKey, so the change fails partway through, after the
    // file rows were updated.
    const QByteArray recordBefore = readFile(IQPasswordManager::recordPath());
    // The album rows refuse to move after the file rows have.
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_rekey BEFORE UPDATE OF albumKey ON encrypted_album_entity "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));

    const Submission submission = submitChange(m_window, kOldPassword, kNewPassword, kNewPassword);
    // Dropped at once, before any check can fail and leave it in place for later statements.
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_rekey")));

    QCOMPARE(submission.messages, QStringList{kNotChanged});
    QVERIFY(submission.stillOpen);
    QCOMPARE(submission.result, 0);
    // All four rows under the old password and none under the new shows the file rows that did
    // move were returned.
    QCOMPARE(rowsUnder(kOldPassword), 4);
    QCOMPARE(rowsUnder(kNewPassword), 0);
    QCOMPARE(IQPasswordManager::instance()->password(), kOldPassword);
    // The record bytes match, so nothing was written for the new password.
    QCOMPARE(readFile(IQPasswordManager::recordPath()), recordBefore);
    QVERIFY(freshLoginAccepts(kOldPassword));
    QVERIFY(!freshLoginAccepts(kNewPassword));
    QCOMPARE(fileIds().size(), 3);
}

void TestSettingsDialogs::unsavedCredentialsMoveTheKeysBack()
{
    const QStringList files = fileIds();
    Submission submission;
    {
        // The credentials record is held by BlockedRecord for this block, so the change must undo
        // its row updates and keep the old password.
        BlockedRecord blocked(IQPasswordManager::recordPath());
        submission = submitChange(m_window, kOldPassword, kNewPassword, kNewPassword);
        // The password in use stays the old one: the rows it lists are all there.
        QCOMPARE(IQPasswordManager::instance()->password(), kOldPassword);
        QVERIFY(IQPasswordManager::instance()->verify(currentUserName(), kOldPassword));
        QVERIFY(!IQPasswordManager::instance()->verify(currentUserName(), kNewPassword));
    }
    // The same message as a refused re-keying: to the user both mean the old password is still in
    // use.
    QCOMPARE(submission.messages, QStringList{kNotChanged});
    QVERIFY(submission.stillOpen);
    QCOMPARE(submission.result, 0);
    QCOMPARE(rowsUnder(kOldPassword), 4);
    QCOMPARE(rowsUnder(kNewPassword), 0);
    QCOMPARE(fileIds(), files);
    QVERIFY(freshLoginAccepts(kOldPassword));
    QVERIFY(!freshLoginAccepts(kNewPassword));
}

void TestSettingsDialogs::failedMoveBackIsMendedByARetry()
{
    const QStringList files = fileIds();
    // The first re-keying of the album row passes and is counted; any later
    // one is refused, so moving the rows back fails.
    QVERIFY(execSql(QStringLiteral("CREATE TABLE rekeyings(n INTEGER)")));
    // Trace with the single album row: the first update passes, since the count is 0, and this
    // trigger then makes it 1; the second update, moving the row back, meets a count of 1 and is
    // aborted.
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER count_rekeying AFTER UPDATE OF albumKey ON encrypted_album_entity "
                                   "BEGIN INSERT INTO rekeyings VALUES(1); END")));
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER refuse_second BEFORE UPDATE OF albumKey ON encrypted_album_entity "
                                   "WHEN (SELECT count(*) FROM rekeyings) > 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")));
    Submission submission;
    {
        BlockedRecord blocked(IQPasswordManager::recordPath());
        submission = submitChange(m_window, kOldPassword, kNewPassword, kNewPassword);
    }
    // The rows stay under the new password while the disk record, still blocked, keeps the old
    // one, which the message explains.
    QCOMPARE(submission.messages, QStringList{kNotRestored});
    QVERIFY(submission.stillOpen);
    QCOMPARE(rowsUnder(kNewPassword), 4);
    // A fresh start still accepts the old password although the rows are under the new one.
    QVERIFY(freshLoginAccepts(kOldPassword));

    // The rekeyings table stays, but with both triggers gone nothing reads it.
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER refuse_second")));
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER count_rekeying")));
    // The retry types the old password again, which the in-memory manager still holds, and reaches
    // the new password with all four rows.
    submission = submitChange(m_window, kOldPassword, kNewPassword, kNewPassword);
    QCOMPARE(submission.messages, QStringList());
    QCOMPARE(submission.result, 1);
    QCOMPARE(rowsUnder(kNewPassword), 4);
    QVERIFY(freshLoginAccepts(kNewPassword));
    // The half-finished first attempt and the retry together lose no file.
    QCOMPARE(fileIds(), files);
}

void TestSettingsDialogs::pagesShowTheStoredValues_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lock");
    // Level 0 is Standard and 1 High; lock 1 means checked.
    QTest::newRow("standard, lock") << 0 << 1;
    QTest::newRow("standard, no lock") << 0 << 0;
    QTest::newRow("high, lock") << 1 << 1;
    QTest::newRow("high, no lock") << 1 << 0;
}

void TestSettingsDialogs::pagesShowTheStoredValues()
{
    QFETCH(int, level);
    QFETCH(int, lock);
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(level, lock));

    // The dialog reads the stored values when built, which this test checks with the fixed texts,
    // size and tab order.
    IQSettingsDialog dialog(m_window);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings..."));
    QCOMPARE(dialog.size(), QSize(400, 300));
    QCOMPARE(child<QPushButton>(&dialog, "closeButn")->text(), QStringLiteral("Close"));
    auto* tabs = child<QTabWidget>(&dialog, "tabWidget");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Account"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Security"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(child<QPushButton>(&dialog, "changePasswordButn")->text(), QStringLiteral("Change Password..."));

    auto* low = child<QRadioButton>(&dialog, "lowLevelRadio");
    auto* high = child<QRadioButton>(&dialog, "highLevelRadio");
    auto* description = child<QLabel>(&dialog, "levelDescLabel");
    auto* lockBox = child<CheckBoxWordWrap>(&dialog, "lockMinChck");
    QCOMPARE(low->text(), QStringLiteral("Standard"));
    QCOMPARE(high->text(), QStringLiteral("High"));
    QCOMPARE(high->isChecked(), level == 1);
    QCOMPARE(low->isChecked(), level == 0);
    QCOMPARE(description->text(), level == 1 ? kHighText : kStandardText);
    QCOMPARE(lockBox->text(), QStringLiteral("Automatically locks when application is minimized."));
    QCOMPARE(lockBox->checkState(), lock ? Qt::Checked : Qt::Unchecked);

    // The description follows the choice.
    tabs->setCurrentIndex(1);
    // Choosing the other level swaps the description; choosing the first again restores it.
    clickRadio(&dialog, level == 1 ? "lowLevelRadio" : "highLevelRadio");
    QCOMPARE(description->text(), level == 1 ? kStandardText : kHighText);
    clickRadio(&dialog, level == 1 ? "highLevelRadio" : "lowLevelRadio");
    QCOMPARE(description->text(), level == 1 ? kHighText : kStandardText);
}

void TestSettingsDialogs::onlyCloseStores_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("lock");
    QTest::addColumn<QString>("how");
    // Four ways of ending times two levels times two lock states gives 16 rows.
    for (const char* how : {"Close", "Escape", "window close", "reject"}) {
        for (int level : {0, 1}) {
            for (int lock : {0, 1})
                QTest::addRow("%s, level %d, lock %d", how, level, lock) << level << lock << QString::fromLatin1(how);
        }
    }
}

// The dialog starts from the opposite of (level, lock), the user picks
// (level, lock), and the dialog ends as `how` says.
void TestSettingsDialogs::onlyCloseStores()
{
    QFETCH(int, level);
    QFETCH(int, lock);
    QFETCH(QString, how);
    // The stored values start opposite to the wanted ones, so the test must change both controls
    // and a dialog that saved nothing would be caught.
    const QPair<int, int> before{1 - level, 1 - lock};
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(before.first, before.second));

    {
        IQSettingsDialog dialog(m_window);
        dialog.show();
        child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        clickRadio(&dialog, level == 1 ? "highLevelRadio" : "lowLevelRadio");
        QVERIFY(child<QRadioButton>(&dialog, level == 1 ? "highLevelRadio" : "lowLevelRadio")->isChecked());
        auto* lockBox = child<CheckBoxWordWrap>(&dialog, "lockMinChck");
        // One click flips the lock from 1 - lock to lock.
        clickLockOption(&dialog);
        QCOMPARE(lockBox->isChecked(), lock == 1);

        if (how == QLatin1String("Close"))
            QTest::mouseClick(child<QPushButton>(&dialog, "closeButn"), Qt::LeftButton);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == QLatin1String("window close"))
            dialog.close();
        else
            dialog.reject();
        QVERIFY(!dialog.isVisible());
        // Only the Close button accepts; Escape, close() and reject() all leave the result 0.
        QCOMPARE(dialog.result(), how == QLatin1String("Close") ? 1 : 0);
    }

    // Values are stored only on Close; any other ending keeps the earlier pair both on disk and in
    // the singleton.
    const QPair<int, int> expected = how == QLatin1String("Close") ? QPair<int, int>{level, lock} : before;
    QCOMPARE(storedSecuritySettings(), expected);
    const IQSecurityManager* security = IQSecurityManager::instance();
    QCOMPARE(qMakePair(security->securityLevel(), security->lockOnMinimize()), expected);

    // A new dialog, not shown, must already display what was stored, since its controls are filled
    // at construction.
    IQSettingsDialog reopened(m_window);
    QCOMPARE(child<QRadioButton>(&reopened, "highLevelRadio")->isChecked(), expected.first == 1);
    QCOMPARE(child<CheckBoxWordWrap>(&reopened, "lockMinChck")->isChecked(), expected.second == 1);
}

void TestSettingsDialogs::unsavedSettingsWarn()
{
    IQSettingsDialog dialog(m_window);
    dialog.show();
    child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
    clickRadio(&dialog, "highLevelRadio");
    QStringList messages;
    {
        // With the security record held by BlockedRecord, saving on Close fails; the message says
        // the choice still applies in memory.
        BlockedRecord blocked(IQSecurityManager::recordPath());
        ModalScript answers;
        answers.pressButton(QStringLiteral("OK"));
        QTest::mouseClick(child<QPushButton>(&dialog, "closeButn"), Qt::LeftButton);
        messages = answers.texts();
    }
    QCOMPARE(messages, QStringList{QStringLiteral(
                           "The security settings could not be saved. They apply until the application is closed.")});
    // The dialog closes despite the failed save, and High level stays in effect for this run.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(IQSecurityManager::instance()->securityLevel(), int(HighLevel));
}

void TestSettingsDialogs::runWithoutLockChangesNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("password") << "password";
    QTest::newRow("security level") << "security level";
    QTest::newRow("lock option") << "lock option";
    QTest::newRow("nothing") << "nothing";
}

// A run that holds no lock on its data folder changes neither the password
// nor the security settings: it says why and keeps them as they were. A
// Close that changes nothing says nothing.
void TestSettingsDialogs::runWithoutLockChangesNothing()
{
    QFETCH(QString, change);
    const QPair<int, int> settingsBefore = storedSecuritySettings();
    // Skips where the folder cannot be made read-only; the refusal text comes from
    // ScopedUnguardedRun for the same folder.
    ScopedUnguardedRun unguarded(appDataDir());
    if (!unguarded.active())
        QSKIP("The data folder cannot be made read-only here.");
    const QStringList refusal{ScopedUnguardedRun::refusal(appDataDir())};

    if (change == QLatin1String("password")) {
        // The change-password dialog stays open with the refusal and the old password in memory.
        const Submission submission = submitChange(m_window, kOldPassword, kNewPassword, kNewPassword);
        QCOMPARE(submission.messages, refusal);
        QVERIFY(submission.stillOpen);
        QCOMPARE(IQPasswordManager::instance()->password(), kOldPassword);
    } else {
        IQSettingsDialog dialog(m_window);
        dialog.show();
        child<QTabWidget>(&dialog, "tabWidget")->setCurrentIndex(1);
        if (change == QLatin1String("security level"))
            clickRadio(&dialog, "highLevelRadio");
        else if (change == QLatin1String("lock option"))
            clickLockOption(&dialog);
        ModalScript answers;
        // Every message box is answered, so an unexpected one cannot block Close.
        answers.answerEvery();
        QTest::mouseClick(child<QPushButton>(&dialog, "closeButn"), Qt::LeftButton);
        // With no change made, Close shows no message at all.
        QCOMPARE(answers.texts(), change == QLatin1String("nothing") ? QStringList() : refusal);
        QVERIFY(!dialog.isVisible());
    }
    // m_credentials is what init wrote, so equality proves the run wrote nothing.
    QCOMPARE(readFile(IQPasswordManager::recordPath()), m_credentials);
    QVERIFY(freshLoginAccepts(kOldPassword));
    QCOMPARE(rowsUnder(kOldPassword), 4);
    QCOMPARE(storedSecuritySettings(), settingsBefore);
    const IQSecurityManager* security = IQSecurityManager::instance();
    QCOMPARE(qMakePair(security->securityLevel(), security->lockOnMinimize()), settingsBefore);
}

void TestSettingsDialogs::accountPageConfirmsOnlyAChange_data()
{
    QTest::addColumn<bool>("change");
    QTest::newRow("changed") << true;
    QTest::newRow("cancelled") << false;
}

// The settings dialog runs as the main window runs it; the change-password
// dialog opens from its Account page, and the settings dialog is then left
// with Escape: the password change stays.
void TestSettingsDialogs::accountPageConfirmsOnlyAChange()
{
    QFETCH(bool, change);
    IQSettingsDialog dialog(m_window);
    QStringList seen;
    // Each step gets the next modal widget; returning true ends a step, false leaves it waiting
    // for the following modal, and finished() holds only once the last step returned true.
    ModalScript script;
    script
        .then([](QWidget* modal) {
            if (!qobject_cast<IQSettingsDialog*>(modal))
                return false;
            // Queued, so the change dialog's exec starts after this step returns, not inside it.
            clickLater(modal, "changePasswordButn");
            return true;
        })
        .then([change](QWidget* modal) {
            if (!qobject_cast<IQChangePasswordDialog*>(modal))
                return false;
            fillChange(modal, kOldPassword, kNewPassword, kNewPassword);
            clickLater(modal, change ? "okButn" : "cancelButn");
            return true;
        })
        // Whatever opens next: a message box is recorded and answered; the
        // settings dialog is left with Escape.
        .then([&seen](QWidget* modal) {
            // Boxes are answered and the step keeps waiting, so the settings dialog that follows
            // can still be left with Escape.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->text();
                box->button(QMessageBox::Ok)->click();
                return false;
            }
            if (!qobject_cast<IQSettingsDialog*>(modal))
                return false;
            QTest::keyClick(modal, Qt::Key_Escape);
            return true;
        });
    // Escape rejects, so exec returns 0 even when the password was changed.
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(script.finished());

    // The reset notice appears only after a change; a cancel shows nothing.
    QCOMPARE(seen, change ? QStringList{kReset} : QStringList());
    const QString inUse = change ? kNewPassword : kOldPassword;
    QCOMPARE(IQPasswordManager::instance()->password(), inUse);
    QCOMPARE(rowsUnder(inUse), 4);
    QVERIFY(freshLoginAccepts(inUse));
    // The security settings keep init's (0, 1), since Escape never stores them.
    QCOMPARE(storedSecuritySettings(), qMakePair(0, 1));
}

// A lock answers every open dialog of the window as cancelled, the newest
// first: neither the typed password nor the changed settings are stored.
void TestSettingsDialogs::lockClosesBothDialogsWithoutSaving()
{
    const QByteArray credentialsBefore = readFile(IQPasswordManager::recordPath());
    const QByteArray settingsBefore = readFile(IQSecurityManager::recordPath());
    IQSettingsDialog dialog(m_window);
    QStringList seen;
    ModalScript script;
    script
        .then([](QWidget* modal) {
            if (!qobject_cast<IQSettingsDialog*>(modal))
                return false;
            // Both settings are changed on the Security tab before switching back to Account, so
            // there is something unsaved to lose.
            child<QTabWidget>(modal, "tabWidget")->setCurrentIndex(1);
            clickRadio(modal, "highLevelRadio");
            clickLockOption(modal);
            child<QTabWidget>(modal, "tabWidget")->setCurrentIndex(0);
            clickLater(modal, "changePasswordButn");
            return true;
        })
        .then([&dialog](QWidget* modal) {
            auto* change = qobject_cast<IQChangePasswordDialog*>(modal);
            if (!change)
                return false;
            fillChange(change, kOldPassword, kNewPassword, kNewPassword);
            // The change dialog is rejected before the settings dialog, the newest first, as the
            // comment above says.
            change->reject();
            dialog.reject();
            return true;
        })
        .then([&seen](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                seen << box->text();
                box->button(QMessageBox::Ok)->click();
            }
            // Always false, so this step records any box without ever finishing; seen must stay
            // empty.
            return false;
        });
    QCOMPARE(dialog.exec(), 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(seen, QStringList());

    // Both record files stay byte-equal, and the singleton keeps Standard level and the old
    // password.
    QCOMPARE(readFile(IQSecurityManager::recordPath()), settingsBefore);
    QCOMPARE(storedSecuritySettings(), qMakePair(0, 1));
    QCOMPARE(IQSecurityManager::instance()->securityLevel(), 0);
    QCOMPARE(readFile(IQPasswordManager::recordPath()), credentialsBefore);
    QCOMPARE(IQPasswordManager::instance()->password(), kOldPassword);
    QCOMPARE(rowsUnder(kOldPassword), 4);
}

void TestSettingsDialogs::passwordPrompt_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("warnings");

    // An empty label column means the prompt's own label; kEmpty is reused only as some other
    // label text.
    QTest::newRow("standard asks nothing") << 0 << "" << false << "" << true << QStringList();
    QTest::newRow("high, cancelled") << 1 << "" << true << "" << false << QStringList();
    // Differing only in case, "old secreT" is refused.
    QTest::newRow("high, wrong") << 1 << "" << false << "old secreT" << false << QStringList{kIncorrect};
    // An empty answer gets the incorrect warning, not the empty one the change dialog gives.
    QTest::newRow("high, empty") << 1 << "" << false << "" << false << QStringList{kIncorrect};
    // The answer is trimmed before checking, so surrounding blanks are accepted.
    QTest::newRow("high, right with blanks") << 1 << "" << false << "  old secret " << true << QStringList();
    QTest::newRow("high, own label") << 1 << kEmpty << false << kOldPassword << true << QStringList();
}

void TestSettingsDialogs::passwordPrompt()
{
    QFETCH(int, level);
    QFETCH(QString, label);
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(bool, confirmed);
    QFETCH(QStringList, warnings);
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(level, 1));

    // Captured when the input dialog appears, before it is answered.
    struct Seen {
        bool asked = false;
        QString title;
        QString label;
        bool hidden = false;
        bool startsEmpty = false;
    } seen;
    QStringList boxes;
    ModalScript script;
    script.then([&seen, cancel, answer](QWidget* modal) {
        auto* input = qobject_cast<QInputDialog*>(modal);
        if (!input)
            return false;
        seen = {true, input->windowTitle(), input->labelText(), input->textEchoMode() == QLineEdit::Password,
                input->textValue().isEmpty()};
        if (cancel) {
            // Escape cancels; otherwise the answer is set directly and accepted without typing.
            QTest::keyClick(input, Qt::Key_Escape);
        } else {
            input->setTextValue(answer);
            input->accept();
        }
        return true;
    });
    // A warning that follows is recorded and answered.
    script.then([&boxes](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) {
            boxes << box->text();
            box->button(QMessageBox::Ok)->click();
        }
        return box != nullptr;
    });

    // At Standard level confirm returns true without opening an input dialog, which seen.asked
    // shows.
    QCOMPARE(IQPasswordPrompt::confirm(m_window, label), confirmed);
    QCOMPARE(boxes, warnings);
    QCOMPARE(seen.asked, level == 1);
    if (level == 0)
        return;
    QCOMPARE(seen.title, QStringLiteral("Password"));
    // With an empty label the prompt shows "Password".
    QCOMPARE(seen.label, label.isEmpty() ? QStringLiteral("Password") : label);
    QVERIFY(seen.hidden);
    // The field hides what is typed and starts empty, never prefilled.
    QVERIFY(seen.startsEmpty);
}

TARVELO_TEST_MAIN(TestSettingsDialogs)
#include "tst_settingsdialogs.moc"
