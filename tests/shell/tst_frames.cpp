/*
 * Tests the login and welcome frames by typing into their widgets, found by object name. init
 * wipes the data folder and reloads the credentials for the current user, so each test starts with
 * no password; tests that need one call setUpPassword first. A ModalScript answers the message
 * boxes the frames show, and the tests compare the texts it collected. A warning box means the
 * finished signal was not emitted. The frames trim surrounding spaces before their length and
 * equality checks, both when a password is set and when one is entered.
 */
#include "TestSupport.h"

#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQWelcomeFrame.h"
#include "ModalScript.h"
#include "UserName.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace TestSupport;

// The login and welcome frames, driven through their widgets against the
// real credentials record in the isolated data folder.
class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loginTexts();
    void loginButtonFollowsLength();
    void loginEntries_data();
    void loginEntries();
    void wrongPasswordKeepsTextAndFocus();
    void loginHooks();
    void welcomeTexts();
    void welcomeEntries_data();
    void welcomeEntries();
    void welcomeStoresTrimmedPassword();
    void welcomeStaysWhenPasswordCannotBeSaved();

private:
    // Stores the password and then reloads the record, so the frames read it the way a later start
    // would.
    static void setUpPassword(const QString& password);
};

void TestFrames::init()
{
    resetAppData();
    // Loading after the reset leaves the manager without a password for the current user.
    IQPasswordManager::instance()->loadCredentials(currentUserName());
}

void TestFrames::setUpPassword(const QString& password)
{
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), password));
    QVERIFY(IQPasswordManager::instance()->loadCredentials(currentUserName()));
}

void TestFrames::loginTexts()
{
    IQLoginFrame frame;
    QCOMPARE(frame.findChild<QLabel*>("helloLabel")->text(), QStringLiteral("Hello %1").arg(currentUserName()));
    QCOMPARE(frame.findChild<QLabel*>("passwordLabel")->text(), QStringLiteral("Please input your password."));
    auto* button = frame.findChild<QPushButton*>("loginButn");
    QCOMPARE(button->text(), QStringLiteral("Unlock"));
    // The button starts disabled while the edit is empty.
    QVERIFY(!button->isEnabled());
    QCOMPARE(frame.findChild<QLineEdit*>("passwordEdit")->echoMode(), QLineEdit::Password);
    auto* box = frame.findChild<QGroupBox*>("groupBox");
    QCOMPARE(box->minimumSize(), QSize(320, 240));
    QCOMPARE(box->maximumHeight(), 240);
}

void TestFrames::loginButtonFollowsLength()
{
    setUpPassword(QStringLiteral("secret1"));
    IQLoginFrame frame;
    QSignalSpy finished(&frame, &IQLoginFrame::loginFinished);
    frame.show();
    auto* edit = frame.findChild<QLineEdit*>("passwordEdit");
    auto* button = frame.findChild<QPushButton*>("loginButn");
    QTest::keyClicks(edit, QStringLiteral("secre"));
    // Five characters keep the button disabled and not default, so Return below emits nothing.
    QVERIFY(!button->isEnabled());
    QVERIFY(!button->isDefault());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(finished.count(), 0);
    QTest::keyClicks(edit, QStringLiteral("t"));
    // The sixth character enables the button and makes it the default, so Return would now submit;
    // one Backspace undoes both.
    QVERIFY(button->isEnabled());
    QVERIFY(button->isDefault());
    QTest::keyClick(edit, Qt::Key_Backspace);
    QVERIFY(!button->isEnabled());
}

void TestFrames::loginEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning"); // empty: the login goes through
    QTest::newRow("correct") << "secret1"
                             << "";
    // Surrounding spaces are trimmed before the comparison, so these rows still log in.
    QTest::newRow("trailing space") << "secret1 "
                                    << "";
    QTest::newRow("surrounding spaces") << "  secret1  "
                                        << "";
    // The nine typed characters enable the button, but after trimming only five remain, so the
    // length warning wins over the password check.
    QTest::newRow("five visible characters") << "  abcde  "
                                             << "At least 6 characters long.";
    QTest::newRow("wrong") << "secret2"
                           << "The password is incorrect.";
    // The comparison is case-sensitive.
    QTest::newRow("other case") << "Secret1"
                                << "The password is incorrect.";
}

void TestFrames::loginEntries()
{
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    setUpPassword(QStringLiteral("secret1"));
    IQLoginFrame frame;
    frame.show();
    QSignalSpy finished(&frame, &IQLoginFrame::loginFinished);
    ModalScript answerer;
    // Every modal box is answered and its text recorded, so the click below returns instead of
    // waiting on a warning.
    answerer.answerEvery();
    auto* edit = frame.findChild<QLineEdit*>("passwordEdit");
    QTest::keyClicks(edit, typed);
    QVERIFY(frame.findChild<QPushButton*>("loginButn")->isEnabled());
    QTest::mouseClick(frame.findChild<QPushButton*>("loginButn"), Qt::LeftButton);
    if (warning.isEmpty()) {
        QCOMPARE(finished.count(), 1);
        // The signal's single argument is the frame itself, passed as QFrame*.
        QCOMPARE(finished.first().first().value<QFrame*>(), &frame);
        // A successful login shows no box at all.
        QVERIFY(answerer.texts().isEmpty());
    } else {
        QCOMPARE(finished.count(), 0);
        QCOMPARE(answerer.texts(), QStringList{warning});
    }
}

void TestFrames::wrongPasswordKeepsTextAndFocus()
{
    setUpPassword(QStringLiteral("secret1"));
    QWidget window;
    auto* frame = new IQLoginFrame(&window);
    // A second edit in the same window gives the focus somewhere else to go.
    auto* other = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ModalScript answerer;
    answerer.answerEvery();
    auto* edit = frame->findChild<QLineEdit*>("passwordEdit");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("wrong-one"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Return submits just as the button does.
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The password is incorrect.")});
    // The wrong entry is kept in the edit, not cleared.
    QCOMPARE(edit->text(), QStringLiteral("wrong-one"));
    // Pressing the button takes the focus; the warning gives it back.
    other->setFocus();
    QTest::mouseClick(frame->findChild<QPushButton*>("loginButn"), Qt::LeftButton);
    // The button press brings a second warning.
    QCOMPARE(answerer.texts().size(), 2);
    QCOMPARE(edit->text(), QStringLiteral("wrong-one"));
    // The focus goes back to the edit (the window's focus widget) once
    // the box has gone.
    QTRY_COMPARE(window.focusWidget(), edit);
    QVERIFY(other != window.focusWidget());
}

void TestFrames::loginHooks()
{
    QWidget window;
    auto* frame = new IQLoginFrame(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* edit = frame->findChild<QLineEdit*>("passwordEdit");
    auto* button = frame->findChild<QPushButton*>("loginButn");
    QTest::keyClicks(edit, QStringLiteral("something"));
    // No password is set in this test; deactivate clears the entry, drops the focus and disables
    // the button.
    frame->deactivate();
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!edit->hasFocus());
    QVERIFY(!button->isEnabled());
    QVERIFY(!button->isDefault());
    frame->activate();
    QTRY_VERIFY(edit->hasFocus());
    QVERIFY(button->isDefault());
    // activate restores the focus and the default role, but the button stays disabled because the
    // edit is now empty.
    QVERIFY(!button->isEnabled());
}

void TestFrames::welcomeTexts()
{
    IQWelcomeFrame frame;
    // Without a translation the source text has a single placeholder.
    QCOMPARE(frame.findChild<QLabel*>("welcomeLabel")->text(), QStringLiteral("Hello %1").arg(currentUserName()));
    QCOMPARE(frame.findChild<QGroupBox*>("setupBox")->title(), QStringLiteral("Please set up your password"));
    QCOMPARE(frame.findChild<QLabel*>("passwordLabel")->text(), QStringLiteral("Please input your password."));
    QCOMPARE(frame.findChild<QLabel*>("secondPasswordLabel")->text(), QStringLiteral("Password confirm:"));
    QCOMPARE(frame.findChild<QLabel*>("limitionLabel")->text(), QStringLiteral("* At least 6 characters long."));
    QCOMPARE(frame.findChild<QPushButton*>("doneButn")->text(), QStringLiteral("Done"));
    QVERIFY(!frame.findChild<QPushButton*>("doneButn")->isEnabled());
    QCOMPARE(frame.findChild<QLineEdit*>("secondPasswordEdit")->echoMode(), QLineEdit::Password);
}

void TestFrames::welcomeEntries_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focused"); // the edit that has the focus after the warning
    // The focus goes to whichever edit holds the value that is too short after trimming; on a
    // mismatch the focus is not checked.
    QTest::newRow("first too short after trimming") << "  abcde "
                                                    << "abcdef"
                                                    << "At least 6 characters long."
                                                    << "passwordEdit";
    QTest::newRow("second too short after trimming") << "abcdef"
                                                     << " abcde  "
                                                     << "At least 6 characters long."
                                                     << "secondPasswordEdit";
    // Both values have a valid length but differ in case, so only the mismatch warning appears.
    QTest::newRow("differ in case") << "Secret1"
                                    << "secret1"
                                    << "Passwords do not match."
                                    << "";
    QTest::newRow("equal") << "secret1"
                           << "secret1"
                           << ""
                           << "";
}

void TestFrames::welcomeEntries()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, warning);
    QFETCH(QString, focused);
    QWidget window;
    auto* frame = new IQWelcomeFrame(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy finished(frame, &IQWelcomeFrame::passwordSetupFinished);
    ModalScript answerer;
    answerer.answerEvery();
    auto* button = frame->findChild<QPushButton*>("doneButn");
    QTest::keyClicks(frame->findChild<QLineEdit*>("passwordEdit"), first);
    // Done stays disabled until both edits hold text.
    QVERIFY(!button->isEnabled());
    QTest::keyClicks(frame->findChild<QLineEdit*>("secondPasswordEdit"), second);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    if (warning.isEmpty()) {
        QCOMPARE(finished.count(), 1);
        // A successful setup writes the record file.
        QVERIFY(QFile::exists(IQPasswordManager::recordPath()));
        return;
    }
    QCOMPARE(answerer.texts(), QStringList{warning});
    QCOMPARE(finished.count(), 0);
    // No file exists after any warning, so validation runs before anything is stored.
    QVERIFY(!QFile::exists(IQPasswordManager::recordPath()));
    if (!focused.isEmpty())
        QTRY_COMPARE(window.focusWidget(), frame->findChild<QLineEdit*>(focused));
}

void TestFrames::welcomeStoresTrimmedPassword()
{
    IQWelcomeFrame welcome;
    welcome.show();
    // The values differ only in surrounding spaces, so they match after trimming and the trimmed
    // value is stored.
    QTest::keyClicks(welcome.findChild<QLineEdit*>("passwordEdit"), QStringLiteral("  trimmed1 "));
    QTest::keyClicks(welcome.findChild<QLineEdit*>("secondPasswordEdit"), QStringLiteral("trimmed1"));
    QTest::mouseClick(welcome.findChild<QPushButton*>("doneButn"), Qt::LeftButton);

    // A later start: the record is read afresh and the login trims too.
    QVERIFY(IQPasswordManager::instance()->loadCredentials(currentUserName()));
    // Both the bare value and a padded one must log in against the stored value.
    for (const QString& typed : {QStringLiteral("trimmed1"), QStringLiteral(" trimmed1  ")}) {
        IQLoginFrame login;
        login.show();
        QSignalSpy finished(&login, &IQLoginFrame::loginFinished);
        QTest::keyClicks(login.findChild<QLineEdit*>("passwordEdit"), typed);
        QTest::keyClick(login.findChild<QLineEdit*>("passwordEdit"), Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
    }
}

void TestFrames::welcomeStaysWhenPasswordCannotBeSaved()
{
    // A file where the data folder should be: nothing can be stored.
    QDir(appDataDir()).removeRecursively();
    // With a plain file at the folder's path, the folder cannot be created.
    QVERIFY(writeFile(appDataDir(), "not a folder"));
    IQWelcomeFrame frame;
    frame.show();
    QSignalSpy finished(&frame, &IQWelcomeFrame::passwordSetupFinished);
    ModalScript answerer;
    answerer.answerEvery();
    QTest::keyClicks(frame.findChild<QLineEdit*>("passwordEdit"), QStringLiteral("secret1"));
    QTest::keyClicks(frame.findChild<QLineEdit*>("secondPasswordEdit"), QStringLiteral("secret1"));
    QTest::mouseClick(frame.findChild<QPushButton*>("doneButn"), Qt::LeftButton);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(answerer.texts().size(), 1);
    // Exactly one warning, matched by its start because further text follows it.
    QVERIFY2(answerer.texts().first().startsWith(QStringLiteral("The password could not be saved.")),
             qPrintable(answerer.texts().first()));
    // After the failed save, the manager reports no credentials as loaded.
    QVERIFY(!IQPasswordManager::instance()->isLoaded());
    // The file is removed so that later tests find the data path free again.
    QFile::remove(appDataDir());
}

TARVELO_TEST_MAIN(TestFrames)
#include "tst_frames.moc"
