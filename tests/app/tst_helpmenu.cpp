/*
 * Tests the Help menu that IQHelpMenu builds for MainWindow: its entries in two languages, its
 * popup below the menu button, the Language submenu and its checked row, choosing a language with
 * its restart message and a replaceable restarter, a real restart in a child process, the web
 * pages it opens, the About box and when the settings dialog may open. Each test starts from
 * init() with reset app data, security level 0 with lock on minimise, and English; cleanup()
 * clears the restarter, resets the language and deletes leftover message boxes. Modal dialogs are
 * answered by ModalScript steps queued before the call that opens them, since that call does not
 * return until they close. The steps record what they saw into the caller's variables.
 */
#include "ModalScript.h"
#include "TestSupport.h"

#include "AboutBox.h"
#include "CheckBoxWordWrap.h"
#include "IQChangePasswordDialog.h"
#include "IQHelpMenu.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "IQSettings.h"
#include "IQSettingsDialog.h"
#include "LanguageTable.h"
#include "MainWindow.h"
#include "TQEnv.h"
#include "Translations.h"
#include "UserName.h"

#include <QActionGroup>
#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <signal.h>

using namespace TestSupport;

namespace {

// The password startAt() sets up for every page but the welcome page; the "wrong" row of
// settingsPasswordAtHigh differs from it by one character.
const QString kPassword = QStringLiteral("secret1");
// Compared with the first message box's text in chooseLanguage, whichever language or button is
// chosen.
const QString kRestart = QStringLiteral("The language is switched successfully, please restart your application.");
const QString kIncorrect = QStringLiteral("The password is incorrect.");

// Takes the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Both schemes are routed to open(), so any http or https address the program hands to
    // QDesktopServices lands in urls instead of a browser. The handler is named by its slot
    // string, so open must stay a slot under this exact name.
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    // Giving both schemes back lets the next catcher start with an empty list; a catcher must
    // outlive the triggers whose addresses it should catch.
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    // In arrival order; pagesOpened pairs the i-th address with the i-th triggered entry.
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// The stored security settings, read back the way a start reads them.
QPair<int, int> storedSecuritySettings()
{
    // A new manager, not the singleton, so the values come from storage rather than from in-memory
    // state a dialog may have changed. {-1, -1} on a failed load matches no expected pair, so such
    // a load fails the comparison.
    IQSecurityManager fresh;
    if (!fresh.loadSecuritySettings())
        return {-1, -1};
    return {fresh.securityLevel(), fresh.lockOnMinimize()};
}

IQHelpMenu* helpMenuOf(MainWindow& window)
{
    // qFatal ends the whole run, because a null menu would otherwise crash on its first use and
    // because QVERIFY cannot return from a function that returns a value.
    auto* menu = window.findChild<IQHelpMenu*>();
    if (!menu)
        qFatal("the window has no Help menu");
    return menu;
}

// The entries of a menu as shown: "-" for a separator, ">" before a submenu.
QStringList entries(QMenu* menu)
{
    QStringList list;
    // For the English menu this gives ">Language", "Settings...", "-", "Online Help" and so on,
    // the form the rows of entriesInOrder_data use.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            list << QStringLiteral("-");
        else if (action->menu())
            list << QStringLiteral(">") + action->text();
        else
            list << action->text();
    }
    return list;
}

QAction* entry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        // An exact match on the shown text, including "..." and any translation, so callers must
        // pass the text of the current language.
        if (action->text() == text)
            return action;
    }
    // The return after it is never reached, since qFatal ends the process.
    qFatal("no entry %s", qPrintable(text));
    return nullptr;
}

// The input dialog of the password prompt: records its title and label,
// then enters `text` (null: cancels).
ModalScript::Step answerPrompt(QStringList* asked, const QString& text)
{
    return [asked, text](QWidget* modal) {
        // false tells the script that this modal is not the prompt this step handles.
        auto* prompt = qobject_cast<QInputDialog*>(modal);
        if (!prompt)
            return false;
        *asked << prompt->windowTitle() << prompt->labelText();
        // Added only when typed characters would be visible, which makes `asked` differ from the
        // two entries callers expect.
        if (prompt->textEchoMode() != QLineEdit::Password)
            *asked << QStringLiteral("echo visible");
        // A null text cancels, while an empty but non-null one (QString("")) is submitted: the
        // "empty" row expects the incorrect-password message, the "cancelled" row none.
        if (text.isNull()) {
            prompt->reject();
        } else {
            prompt->setTextValue(text);
            prompt->accept();
        }
        return true;
    };
}

// The settings dialog: records that it opened, then closes it unsaved.
ModalScript::Step rejectSettings(bool* opened)
{
    return [opened](QWidget* modal) {
        auto* dialog = qobject_cast<IQSettingsDialog*>(modal);
        if (!dialog)
            return false;
        *opened = true;
        // Rejected, so nothing is saved; `opened` stays false if the dialog never appears, which
        // is how callers tell that it was refused.
        dialog->reject();
        return true;
    };
}

} // namespace

// The Help menu behind the title bar's menu button, the language switch
// with its restart, the web pages, the About box and the settings access.
class TestHelpMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entriesInOrder_data();
    void entriesInOrder();
    void menuButtonPopsUpBelowIt();
    void languagesChecked_data();
    void languagesChecked();
    void chooseLanguage_data();
    void chooseLanguage();
    void restartReleasesTheGuardFirst();
    void pagesOpened_data();
    void pagesOpened();
    void aboutBox();
    void settingsOnlyWhileOpen_data();
    void settingsOnlyWhileOpen();
    void settingsShortcut();
    void settingsPasswordAtHigh_data();
    void settingsPasswordAtHigh();
    void lockClosesSettingsUnsaved();

private:
    static void useLanguage(const QString& systemLocale, int saved);
    // Returned by unique_ptr so each test's window is destroyed when the test ends.
    static std::unique_ptr<MainWindow> startAt(int page);
};

void TestHelpMenu::useLanguage(const QString& systemLocale, int saved)
{
    // The default locale plays the system's; a saved value of 0 leaves the choice to it, as in the
    // "system German, nothing saved" row.
    QLocale::setDefault(QLocale(systemLocale));
    IQSettings::instance()->setLanguage(saved);
    // Cleared so an override left by pagesOpened does not win over the saved and system languages.
    TQEnv::instance()->setLanguageOverride(0);
    // Installed last, after all three inputs it reads are set.
    installTranslations();
}

void TestHelpMenu::init()
{
    resetAppData();
    // Reloads the password manager's state from the reset data, so no password from an earlier
    // test stays in memory.
    IQPasswordManager::instance()->loadCredentials(currentUserName());
    // Level 0 with lock on minimise 1: storedSecuritySettings() is later expected to read back
    // exactly this pair.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, 1));
    useLanguage(QStringLiteral("en_US"), 0);
}

void TestHelpMenu::cleanup()
{
    // chooseLanguage's restarter captures its locals by reference; left installed, it would be
    // called with them gone.
    IQHelpMenu::setRestarter(nullptr);
    useLanguage(QStringLiteral("en_US"), 0);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Boxes still alive would be counted by aboutBox's scan and recorded by chooseLanguage's
    // restarter in the next test.
    for (QWidget* widget : windows) {
        if (qobject_cast<QMessageBox*>(widget))
            delete widget;
    }
}

// A started window on the given page.
std::unique_ptr<MainWindow> TestHelpMenu::startAt(int page)
{
    // The welcome page needs no stored password, so setup is skipped for it; the other pages need
    // kPassword. qFatal, since QVERIFY cannot be used in a function returning a value.
    if (page != MainWindow::WelcomePage && !IQPasswordManager::instance()->setupPassword(currentUserName(), kPassword))
        qFatal("the password could not be set up");
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (page == MainWindow::LibraryPage || page == MainWindow::FullViewPage) {
        // Unlocks as a user would, with the password typed into the login frame's edit and Return.
        auto* edit = window->existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
        QTest::keyClicks(edit, kPassword);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    if (page == MainWindow::FullViewPage) {
        IQLibraryFrame* library = window->existingLibraryFrame();
        // This signal takes the library to the full view; the empty list means no pictures are
        // needed.
        emit library->browserItems(library, {}, 0);
    }
    // Compared as int, since `page` comes from data rows as an int.
    if (int(window->page()) != page)
        qFatal("the window did not reach page %d", page);
    return window;
}

void TestHelpMenu::entriesInOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("English") << QStringLiteral("en_US")
                             << QStringList{">Language",   "Settings...", "-",
                                            "Online Help", "Product FAQ", "Contact Customer Service",
                                            "-",           "About"};
    QTest::newRow("German") << QStringLiteral("de_DE")
                            << QStringList{">Sprache",    "Einstellungen...",          "-", "Onlinehilfe",
                                           "Produkt-FAQ", "Kundendienst kontaktieren", "-", "\u00dcber"};
}

void TestHelpMenu::entriesInOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);
    // Saved value 0, so the locale alone decides the translation.
    useLanguage(locale, 0);
    MainWindow window;
    // The caller owns the created menu, and the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(helpMenuOf(window)->createHelpMenu());
    QCOMPARE(entries(menu.get()), expected);
    QCOMPARE(menu->title(), locale == QLatin1String("en_US") ? QStringLiteral("Help") : QStringLiteral("Hilfe"));

    const QList<QAction*> actions = menu->actions();
    // Index 3 is Online Help: 0 is the Language submenu, 1 Settings, 2 a separator, 6 another, 7
    // About.
    QCOMPARE(actions.at(3)->shortcut(), QKeySequence(QKeySequence::HelpContents));
    QCOMPARE(actions.at(7)->menuRole(), QAction::AboutRole);
    QCOMPARE(actions.at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // The Language submenu goes with the Help menu.
    QPointer<QMenu> languages = actions.at(0)->menu();
    // The QPointer turns null once the submenu is deleted, which shows that deleting the Help menu
    // takes the submenu with it.
    menu.reset();
    QVERIFY(!languages);
}

void TestHelpMenu::menuButtonPopsUpBelowIt()
{
    MainWindow window;
    window.show();
    // Exposed first, so mapToGlobal below gives the button's real place on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* button = window.findChild<QPushButton*>("menuButton");
    QTest::mouseClick(button, Qt::LeftButton);
    // Taken as the active popup, since each click builds a new menu that the window does not keep.
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("Help"));
    // Below the button's left edge, or as far right as the screen allows.
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    const QRect screen = button->screen()->geometry();
    QCOMPARE(menu->pos().y(), below.y());
    // For example, a button whose left edge is at x = 1800 with a 200-pixel menu on a 1920-wide
    // screen: the menu is moved left so its right edge sits at 1919.
    QVERIFY(menu->pos().x() == below.x()
            || (menu->pos().x() < below.x() && menu->geometry().right() == screen.right()));
    QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
    // Each popup is a new menu that goes away when closed, or when an
    // entry is chosen.
    menu->close();
    // QTRY, because WA_DeleteOnClose deletes the closed menu through deleteLater on a later pass
    // of the event loop.
    QTRY_VERIFY(!menu);

    QTest::mouseClick(button, Qt::LeftButton);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Made before the click, so the FAQ address is caught rather than opened.
    UrlCatcher catcher;
    QAction* faq = entry(menu, QStringLiteral("Product FAQ"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(faq).center());
    QCOMPARE(catcher.urls.size(), 1);
    QTRY_VERIFY(!menu);
    QVERIFY(!QApplication::activePopupWidget());
}

void TestHelpMenu::languagesChecked_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("checked");
    QTest::newRow("system German, nothing saved") << QStringLiteral("de_DE") << 0 << int(QLocale::German);
    // A saved language wins over the system locale.
    QTest::newRow("saved Greek over system German")
        << QStringLiteral("de_DE") << int(QLocale::Greek) << int(QLocale::Greek);
    QTest::newRow("system Chinese (Taiwan)") << QStringLiteral("zh_TW") << 0 << int(QLocale::Chinese);
    // Polish is not among the table's 16 rows, so no entry is checked (0).
    QTest::newRow("system Polish, outside the table") << QStringLiteral("pl_PL") << 0 << 0;
    // A saved value that matches no row: again no entry is checked.
    QTest::newRow("saved value outside the table") << QStringLiteral("fr_FR") << 5 << 0;
}

void TestHelpMenu::languagesChecked()
{
    QFETCH(QString, locale);
    QFETCH(int, saved);
    QFETCH(int, checked);
    useLanguage(locale, saved);
    MainWindow window;
    IQHelpMenu& help = *helpMenuOf(window);
    // Null until the first menu is built, since the group is made with the menu.
    QVERIFY(!help.languageGroup());
    std::unique_ptr<QMenu> menu(help.createHelpMenu());
    QMenu* languages = menu->actions().first()->menu();
    QCOMPARE(languages->title(), QCoreApplication::translate("MainWindow", "Language"));

    const QList<QAction*> actions = languages->actions();
    QCOMPARE(actions.size(), 16);
    QStringList names;
    QList<int> checkedValues;
    for (int i = 0; i < actions.size(); ++i) {
        const LanguageRow& row = languageTable().at(i);
        // The rows follow languageTable() in order, each action's data holding its
        // QLocale::Language value.
        QCOMPARE(actions.at(i)->data().toInt(), int(row.language));
        QVERIFY(actions.at(i)->isCheckable());
        QCOMPARE(actions.at(i)->actionGroup(), help.languageGroup());
        names << actions.at(i)->text();
        if (actions.at(i)->isChecked())
            checkedValues << actions.at(i)->data().toInt();
    }
    QCOMPARE(names, (QStringList{"\u0627\u0644\u0639\u0631\u0628\u064a\u0629", "\u4e2d\u6587", "Dansk", "Nederlands",
                                 "English", "Fran\u00e7ais", "Deutsch",
                                 "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", "Italiano", "\u65e5\u672c\u8a9e",
                                 "Norsk", "Portugu\u00eas", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439",
                                 "Espa\u00f1ol", "Svenska", "T\u00fcrk\u00e7e"}));
    // Exactly one checked entry, or none when `checked` is 0.
    QCOMPARE(checkedValues, checked ? QList<int>{checked} : QList<int>{});
    QVERIFY(help.languageGroup()->isExclusive());

    // A new menu brings a new group in place of the old one.
    QActionGroup* first = help.languageGroup();
    std::unique_ptr<QMenu> again(help.createHelpMenu());
    // Each createHelpMenu() replaces the group, and the new one holds only the new menu's 16
    // actions.
    QVERIFY(help.languageGroup() != first);
    QCOMPARE(help.languageGroup()->actions().size(), 16);
}

void TestHelpMenu::chooseLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("restartWorks");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("German, Ok") << int(QLocale::German) << "OK" << true << QStringList{kRestart};
    // Cancel still saves the language, but does not restart.
    QTest::newRow("German, Cancel") << int(QLocale::German) << "Cancel" << true << QStringList{kRestart};
    QTest::newRow("the checked one, Ok") << int(QLocale::English) << "OK" << true << QStringList{kRestart};
    // The restarter returns false here: a second box reports it, answered by the script's
    // pressButton("OK").
    QTest::newRow("Japanese, Ok, the new process does not start")
        << int(QLocale::Japanese) << "OK" << false
        << QStringList{kRestart,
                       "The application could not be restarted. Please start it again to use the new language."};
}

void TestHelpMenu::chooseLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, button);
    QFETCH(bool, restartWorks);
    QFETCH(QStringList, messages);
    // Saved as English, so the "the checked one" row picks the entry already checked.
    IQSettings::instance()->setLanguage(int(QLocale::English));
    MainWindow window;
    window.show();

    QStringList visibleAtRestart;
    int restarts = 0;
    // Stands in for starting a new process: counts the calls, records which top-level widgets are
    // visible at that moment, and reports success or failure as the row says.
    IQHelpMenu::setRestarter([&] {
        ++restarts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                visibleAtRestart << widget->metaObject()->className();
        }
        return restartWorks;
    });

    // Chosen in the menu as a user does: the menu button, then the keys.
    QTest::mouseClick(window.findChild<QPushButton*>("menuButton"), Qt::LeftButton);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    // Down makes Language, the first entry, active; Right opens its submenu as the new active
    // popup.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Right);
    QPointer<QMenu> languages = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(languages && languages != menu);
    QAction* choice = nullptr;
    for (QAction* action : languages->actions()) {
        if (action->data().toInt() == language)
            choice = action;
    }
    QVERIFY(choice);
    // Made active so that Return below triggers this entry.
    languages->setActiveAction(choice);

    QStringList boxes;
    ModalScript answers;
    answers.then([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        // Any mismatch in the checks below adds "wrong box", which then fails the size and content
        // comparisons.
        boxes << box->text();
        // Titled with the product, Ok and Cancel, Ok the default.
        if (box->windowTitle() != QLatin1String("Tarvelo Callowmere") || box->icon() != QMessageBox::Information
            || box->standardButtons() != (QMessageBox::Ok | QMessageBox::Cancel)
            || box->defaultButton() != box->button(QMessageBox::Ok) || box->parentWidget() != &window)
            boxes << QStringLiteral("wrong box");
        box->button(button == QLatin1String("OK") ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        return true;
    });
    // Queued only for the failure row, whose second box is answered by this step and whose text
    // ends up in answers.texts().
    if (!restartWorks)
        answers.pressButton(QStringLiteral("OK"));
    QTest::keyClick(languages, Qt::Key_Return);
    // QTRY, as both menus are deleted on a later pass of the event loop after the choice.
    QTRY_VERIFY(!menu && !languages);

    QCOMPARE(boxes.first(), messages.first());
    QCOMPARE(boxes.size(), 1);
    // Japanese row: boxes holds kRestart and texts() the failure line, together the two expected
    // messages.
    QCOMPARE(boxes + answers.texts(), messages);
    // Every queued step ran, so no expected box was skipped.
    QVERIFY(answers.finished());
    // Saved at once, whatever the answer, and read so by the next start.
    QCOMPARE(IQSettings().language(), language);

    const bool ok = button == QLatin1String("OK");
    QCOMPARE(restarts, ok ? 1 : 0);
    // OK hides the window, even when the restart fails; Cancel keeps it shown.
    QCOMPARE(window.isVisible(), !ok);
    // Empty: neither the window nor the box was still visible when the restarter ran.
    if (ok)
        QCOMPARE(visibleAtRestart, QStringList{});
}

void TestHelpMenu::restartReleasesTheGuardFirst()
{
    // The host restarts itself as the language switch does and keeps
    // running: the new process gets through only if the old one has given
    // up its instance and its data folder before starting it.
    const QString logPath = QDir::tempPath() + QStringLiteral("/restart.log");
    // The host takes an empty log as its first start, so the file must not survive an earlier run.
    QFile::remove(logPath);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RESTART_HOST_LOG"), logPath);
    // SkipEmptyParts drops the empty piece after the last newline.
    auto lines = [&] { return QString::fromLatin1(readFile(logPath)).split(QLatin1Char('\n'), Qt::SkipEmptyParts); };

    QProcess old;
    old.setProcessEnvironment(env);
    old.setProcessChannelMode(QProcess::ForwardedChannels);
    old.start(QStringLiteral(RESTART_HOST_PATH), QStringList());
    QVERIFY(old.waitForStarted(5000));
    qint64 restarted = 0;
    // Runs on every exit, including a failed QVERIFY: it kills the restarted host, then closes the
    // old host's input, which makes it quit.
    auto stopRestarted = qScopeGuard([&] {
        if (processRunning(restarted))
            ::kill(pid_t(restarted), SIGKILL);
        old.closeWriteChannel();
        if (!old.waitForFinished(5000))
            old.kill();
    });

    // Three lines: the old host's "primary", the new one's "primary" and "restarted 1", the last
    // two in either order, hence contains() and filter() rather than fixed indexes.
    QTRY_COMPARE_WITH_TIMEOUT(lines().size(), 3, 10000);
    const QStringList log = lines();
    QCOMPARE(log.at(0), QStringLiteral("primary %1").arg(old.processId()));
    QVERIFY2(log.contains(QStringLiteral("restarted 1")), qPrintable(log.join('|')));
    const QStringList started = log.filter(QRegularExpression(QStringLiteral("^primary ")));
    QCOMPARE(started.size(), 2);
    // The pid follows the first space of "primary <pid>".
    restarted = started.at(1).section(QLatin1Char(' '), 1).toLongLong();
    QVERIFY(restarted > 0 && restarted != old.processId());
    QVERIFY(processRunning(restarted));
    // Still running: it let go of the instance and the folder without ending.
    QCOMPARE(old.state(), QProcess::Running);

    // The new process is the running instance now: a further start is
    // refused (it ends with 0 inside its constructor and logs nothing).
    QProcess another;
    another.setProcessEnvironment(env);
    another.setProcessChannelMode(QProcess::ForwardedChannels);
    another.start(QStringLiteral(RESTART_HOST_PATH), QStringList());
    QVERIFY(another.waitForFinished(5000));
    QCOMPARE(another.exitStatus(), QProcess::NormalExit);
    QCOMPARE(another.exitCode(), 0);
    QCOMPARE(lines().size(), 3);
    // The refused start leaves the restarted host untouched.
    QVERIFY(processRunning(restarted));
}

void TestHelpMenu::pagesOpened_data()
{
    QTest::addColumn<int>("override");
    QTest::addColumn<QString>("host");
    QTest::newRow("German") << int(QLocale::German) << QStringLiteral("de.");
    QTest::newRow("English") << int(QLocale::English) << QStringLiteral("www.");
    // Each override decides the host prefix of all three pages, for example "zh-tw." for Chinese.
    QTest::newRow("Chinese") << int(QLocale::Chinese) << QStringLiteral("zh-tw.");
}

void TestHelpMenu::pagesOpened()
{
    QFETCH(int, override);
    QFETCH(QString, host);
    // Set after init() cleared it; cleanup() clears it again.
    TQEnv::instance()->setLanguageOverride(override);
    MainWindow window;
    std::unique_ptr<QMenu> menu(helpMenuOf(window)->createHelpMenu());
    UrlCatcher catcher;
    // Triggered without any popup, in the order of `paths` below.
    for (const char* text : {"Online Help", "Product FAQ", "Contact Customer Service"})
        entry(menu.get(), QLatin1String(text))->trigger();

    QCOMPARE(catcher.urls.size(), 3);
    const QStringList paths{"/callowmere/guide", "/faq/callowmere", "/support"};
    for (int i = 0; i < 3; ++i) {
        const QUrl& url = catcher.urls.at(i);
        QVERIFY2(url.isValid(), qPrintable(url.errorString()));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY2(url.host().startsWith(host), qPrintable(url.toString()));
        QCOMPARE(url.path(), paths.at(i));
    }
    QCOMPARE(catcher.urls.at(0), QUrl(TQEnv::instance()->helpUrl()));
}

void TestHelpMenu::aboutBox()
{
    // Shown as "Version: 1.7.0" in the expected text, and cleared again at the end.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7.0"));
    MainWindow window;
    window.show();
    std::unique_ptr<QMenu> menu(helpMenuOf(window)->createHelpMenu());
    QAction* about = entry(menu.get(), QStringLiteral("About"));
    about->trigger();
    // Triggered twice: being non-modal, each trigger opens a box of its own.
    about->trigger();

    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Only visible boxes count; cleanup() deletes them afterwards.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes << box;
    }
    // Not modal: each request opens a box of its own over the window.
    QCOMPARE(boxes.size(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    QMessageBox* box = boxes.first();
    QCOMPARE(box->parentWidget(), &window);
    QCOMPARE(box->windowTitle(), QStringLiteral("Tarvelo Callowmere"));
    QVERIFY(!box->iconPixmap().isNull());

    const QString home = TQEnv::instance()->siteBaseUrl();
    const QString support = TQEnv::instance()->supportUrl();
    QVERIFY(home.startsWith(QLatin1String("https://www.")));
    // The whole HTML must match, including the link colour and the rights line.
    const QString expected = QStringLiteral("<h3>Tarvelo Callowmere</h3>Version: 1.7.0<br>"
                                            "<p><b>HomePage</b><br><a style=\"color: #3399FF;\" href=\"%1\">%1</a></p>"
                                            "<p><b>Support</b><br><a style=\"color: #3399FF;\" href=\"%2\">%2</a></p>"
                                            "<br><p>%3</p>")
                                 .arg(home, support, rightsLine());
    QCOMPARE(box->text(), expected);
    QCOMPARE(IQHelpMenu::aboutInfo().value(AboutIcon), QStringLiteral(":/tcx/icon/icon_callowmere.png"));
    QCoreApplication::setApplicationVersion(QString());
}

void TestHelpMenu::settingsOnlyWhileOpen_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("opens");
    QTest::newRow("welcome") << int(MainWindow::WelcomePage) << false;
    QTest::newRow("login (locked)") << int(MainWindow::LoginPage) << false;
    QTest::newRow("library") << int(MainWindow::LibraryPage) << true;
    QTest::newRow("full view") << int(MainWindow::FullViewPage) << true;
}

void TestHelpMenu::settingsOnlyWhileOpen()
{
    QFETCH(int, page);
    QFETCH(bool, opens);
    std::unique_ptr<MainWindow> started = startAt(page);
    MainWindow& window = *started;

    std::unique_ptr<QMenu> menu(helpMenuOf(window)->createHelpMenu());
    QAction* settings = menu->findChild<QAction*>("settingsEntry");
    QCOMPARE(settings->text(), QStringLiteral("Settings..."));
    // Enabled only on the pages where the vault is open.
    QCOMPARE(settings->isEnabled(), opens);

    // The window's own action, whatever its state, opens nothing while the
    // vault is closed.
    bool opened = false;
    {
        ModalScript answers;
        answers.then(rejectSettings(&opened));
        // exec() would not return before the script closed the dialog.
        helpMenuOf(window)->settingsAction()->trigger();
    }
    QCOMPARE(opened, opens);
    if (opens) {
        opened = false;
        ModalScript answers;
        answers.then(rejectSettings(&opened));
        // The menu entry opens the dialog too when enabled.
        settings->trigger();
        QVERIFY(opened);
    }
    QVERIFY(!QApplication::activeModalWidget());
}

void TestHelpMenu::settingsShortcut()
{
    std::unique_ptr<MainWindow> started = startAt(MainWindow::LibraryPage);
    MainWindow& window = *started;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    bool opened = false;
    ModalScript answers;
    answers.then(rejectSettings(&opened));
    // Works on the window with no menu open, since the shortcut belongs to the window's own
    // settings action.
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(opened);
}

void TestHelpMenu::settingsPasswordAtHigh_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("opens");
    QTest::newRow("right") << kPassword << QStringList{} << true;
    QTest::newRow("right, with spaces around")
        << QStringLiteral("  ") + kPassword + QStringLiteral(" ") << QStringList{} << true;
    QTest::newRow("wrong") << QStringLiteral("secret2") << QStringList{kIncorrect} << false;
    // An empty entry is checked and rejected, unlike a cancelled prompt, which shows no message.
    QTest::newRow("empty") << QString("") << QStringList{kIncorrect} << false;
    QTest::newRow("cancelled") << QString() << QStringList{} << false;
}

void TestHelpMenu::settingsPasswordAtHigh()
{
    QFETCH(QString, entered);
    QFETCH(QStringList, messages);
    QFETCH(bool, opens);
    std::unique_ptr<MainWindow> started = startAt(MainWindow::LibraryPage);
    MainWindow& window = *started;
    // Level 1 after startAt(), so unlocking the library stays as usual and only the settings ask
    // for the password.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(1, 1));

    QStringList asked;
    bool opened = false;
    {
        ModalScript answers;
        answers.then(answerPrompt(&asked, entered));
        // The incorrect-password box comes between the prompt and any settings dialog, so the
        // steps are queued in that order.
        if (!messages.isEmpty())
            answers.pressButton(QStringLiteral("OK"));
        if (opens)
            answers.then(rejectSettings(&opened));
        helpMenuOf(window)->settingsAction()->trigger();
        QVERIFY(answers.finished());
        // Checked inside the block, while the script still exists.
        QCOMPARE(answers.texts(), messages);
    }
    // Title and label both "Password", and no "echo visible" entry, whatever the row.
    QCOMPARE(asked, (QStringList{"Password", "Password"}));
    QCOMPARE(opened, opens);
    QVERIFY(!QApplication::activeModalWidget());
    // A wrong or cancelled entry leaves the vault open on the library.
    QCOMPARE(window.page(), MainWindow::LibraryPage);
}

void TestHelpMenu::lockClosesSettingsUnsaved()
{
    std::unique_ptr<MainWindow> started = startAt(MainWindow::LibraryPage);
    MainWindow& window = *started;
    IQLibraryFrame* library = window.existingLibraryFrame();

    // In the settings: switch to High, untick the lock option, open the
    // password change and start typing; then the vault locks.
    QPointer<IQSettingsDialog> settings;
    QPointer<IQChangePasswordDialog> change;
    ModalScript script;
    script.then([&](QWidget* modal) {
        settings = qobject_cast<IQSettingsDialog*>(modal);
        if (!settings)
            return false;
        settings->findChild<QRadioButton*>("highLevelRadio")->setChecked(true);
        settings->findChild<CheckBoxWordWrap*>("lockMinChck")->setChecked(false);
        // Queued so that the click, and the change dialog's exec() it starts, runs after this step
        // returns rather than inside it.
        QMetaObject::invokeMethod(settings->findChild<QPushButton*>("changePasswordButn"), &QPushButton::click,
                                  Qt::QueuedConnection);
        return true;
    });
    script.then([&](QWidget* modal) {
        change = qobject_cast<IQChangePasswordDialog*>(modal);
        if (!change)
            return false;
        const QList<QLineEdit*> edits = change->findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits)
            edit->setText(QStringLiteral("another1"));
        // The lock arrives while both dialogs are open, with changes typed but not saved.
        emit library->lock(library);
        return true;
    });
    helpMenuOf(window)->settingsAction()->trigger();

    QVERIFY(script.finished());
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QVERIFY(!settings); // destroyed when the operation returned
    QVERIFY(!change);
    QVERIFY(!QApplication::activeModalWidget());
    // Still init()'s pair: neither High nor the unticked option was stored.
    QCOMPARE(storedSecuritySettings(), qMakePair(0, 1));
    QCOMPARE(IQSecurityManager::instance()->securityLevel(), 0);
    IQPasswordManager fresh;
    QVERIFY(fresh.loadCredentials(currentUserName()));
    // A manager loaded from storage still accepts the old password and not the one typed in the
    // change dialog.
    QVERIFY(fresh.verify(currentUserName(), kPassword));
    QVERIFY(!fresh.verify(currentUserName(), QStringLiteral("another1")));

    // Locked now: the settings stay closed.
    bool opened = false;
    ModalScript after;
    after.then(rejectSettings(&opened));
    // The vault is locked, so the same action opens nothing.
    helpMenuOf(window)->settingsAction()->trigger();
    QVERIFY(!opened);
}

TARVELO_TEST_MAIN(TestHelpMenu)
#include "tst_helpmenu.moc"
