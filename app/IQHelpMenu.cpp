/*
 * Builds the Help menu that the title bar's button pops up, with a Language submenu, the settings
 * entry, links to the help, FAQ and support pages, and the About box. Each popup builds fresh
 * menus that delete themselves on close. The settings action and its shortcut live on the window
 * for the object's whole life. Choosing a language saves it to IQSettings; if the user agrees, all
 * windows close and a detached copy of the executable starts, after the single-instance guard and
 * the data folder lock have been released.
 */
#include "IQHelpMenu.h"

#include "AboutBox.h"
#include "DataFolderLock.h"
#include "IQSettings.h"
#include "LanguageTable.h"
#include "SoloApplication.h"
#include "TQEnv.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {

// Empty unless setRestarter filled it; restartApplication then takes the real restart path.
IQHelpMenu::Restarter g_restarter;

// Escapes the address once and uses it as both target and visible text, since arg fills every %1:
// "a&b" becomes href and text "a&amp;b".
QString link(const QString& address)
{
    const QString escaped = address.toHtmlEscaped();
    return QStringLiteral("<a style=\"color: #3399FF;\" href=\"%1\">%1</a>").arg(escaped);
}

void openPage(const QString& address)
{
    // No browser registered: nothing opens, and nothing is shown.
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

} // namespace

// Parented to the window, so this object and the settings action go when the window does. The
// action is added to the window so its shortcut works with no menu open.
IQHelpMenu::IQHelpMenu(QWidget* window, std::function<bool()> settingsAvailable)
    : QObject(window)
    , m_window(window)
    , m_settingsAvailable(std::move(settingsAvailable))
    , m_settingsAction(new QAction(QCoreApplication::translate("MainWindow", "Settings..."), window))
{
    // Ctrl+, explicitly: the platform's Preferences key has no binding on
    // most Linux desktops.
    m_settingsAction->setObjectName(QStringLiteral("settingsAction"));
    m_settingsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    m_settingsAction->setShortcutContext(Qt::WindowShortcut);
    window->addAction(m_settingsAction);
    connect(m_settingsAction, &QAction::triggered, this, &IQHelpMenu::settingsRequested);
}

void IQHelpMenu::attachTo(QWidget* button)
{
    // Kept as a QPointer: once the widget is gone, the menu opens at the window's top-left. A
    // widget that isn't a button only anchors the menu and never opens it.
    m_button = button;
    if (auto* clickable = qobject_cast<QAbstractButton*>(button))
        connect(clickable, &QAbstractButton::clicked, this, &IQHelpMenu::popupHelpMenu);
}

void IQHelpMenu::popupHelpMenu()
{
    // A fresh menu per click, freed when it closes; none is kept between popups.
    QMenu* menu = createHelpMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint below =
        m_button ? m_button->mapToGlobal(QPoint(0, m_button->height())) : m_window->mapToGlobal(QPoint(0, 0));
    menu->popup(below);
}

QMenu* IQHelpMenu::createHelpMenu()
{
    auto* menu = new QMenu(QCoreApplication::translate("MainWindow", "Help"));
    menu->setObjectName(QStringLiteral("helpMenu"));
    menu->addMenu(createLanguageMenu(menu));

    // The window's own action carries the shortcut; this entry shows it and
    // is usable only while the vault is open.
    QAction* settings = menu->addAction(m_settingsAction->text(), this, &IQHelpMenu::settingsRequested);
    settings->setObjectName(QStringLiteral("settingsEntry"));
    settings->setShortcut(m_settingsAction->shortcut());
    settings->setMenuRole(QAction::PreferencesRole);
    // A null callback leaves the entry always enabled.
    settings->setEnabled(!m_settingsAvailable || m_settingsAvailable());
    menu->addSeparator();

    QAction* help =
        menu->addAction(QCoreApplication::translate("MainWindow", "Online Help"), this, &IQHelpMenu::onlineHelp);
    help->setShortcut(QKeySequence::HelpContents);
    menu->addAction(QCoreApplication::translate("MainWindow", "IDS_MENU_FAQ"), this, &IQHelpMenu::faq);
    menu->addAction(QCoreApplication::translate("MainWindow", "IDS_MENU_CCS"), this, &IQHelpMenu::ccs);
    menu->addSeparator();
    QAction* about = menu->addAction(QCoreApplication::translate("MainWindow", "IDS_ABOUT"), this, &IQHelpMenu::about);
    about->setMenuRole(QAction::AboutRole);
    return menu;
}

QMenu* IQHelpMenu::createLanguageMenu(QWidget* parent)
{
    const int saved = IQSettings::instance()->language();
    // Zero means nothing was saved, so the system language is checked. A language outside the
    // supported list leaves no item checked.
    const QLocale::Language checked = saved != 0 ? QLocale::Language(saved) : systemLanguage();

    auto* menu = new QMenu(QCoreApplication::translate("MainWindow", "Language"), parent);
    menu->setObjectName(QStringLiteral("languageMenu"));
    // The group lives with its menu; the window only remembers the newest.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // Replaced by each newly built menu; the QPointer turns null once that menu is deleted.
    m_languageGroup = group;

    const QMap<QLocale::Language, QString> languages = supportedLanguages();
    for (auto it = languages.cbegin(); it != languages.cend(); ++it) {
        QAction* action = menu->addAction(nativeLanguageName(it.key()));
        // The enum value as an int is what onLanguageTriggered saves.
        action->setData(int(it.key()));
        action->setCheckable(true);
        action->setChecked(it.key() == checked);
        group->addAction(action);
    }
    connect(group, &QActionGroup::triggered, this, &IQHelpMenu::onLanguageTriggered);
    return menu;
}

void IQHelpMenu::onLanguageTriggered(QAction* action)
{
    if (!action)
        return;
    // Saved even when it is the language in use: it applies at the next start.
    IQSettings::instance()->setLanguage(action->data().toInt());

    const auto answer = QMessageBox::information(
        m_window, QGuiApplication::applicationDisplayName(),
        QCoreApplication::translate("MainWindow",
                                    "The language is switched successfully, please restart your application."),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    // Cancel keeps the saved language, but nothing restarts now.
    if (answer != QMessageBox::Ok)
        return;

    // This process leaves its event loop once its last window has closed.
    QApplication::closeAllWindows();
    // The windows are already closed here, so the warning has no parent.
    if (!restartApplication()) {
        QMessageBox::warning(
            nullptr, QGuiApplication::applicationDisplayName(),
            QCoreApplication::translate(
                "MainWindow", "The application could not be restarted. Please start it again to use the new language."),
            QMessageBox::Ok);
    }
}

void IQHelpMenu::setRestarter(Restarter restarter)
{
    g_restarter = std::move(restarter);
}

bool IQHelpMenu::restartApplication()
{
    // An installed restarter replaces every step below, including the release of the instance
    // guard and the folder lock.
    if (g_restarter)
        return g_restarter();
    // The new process would otherwise find this one still registered as the
    // running instance and hand over to it.
    if (auto* app = qobject_cast<SoloApplication*>(QCoreApplication::instance()))
        app->releaseInstance();
    // Nor may it find the data folder still taken by this one.
    DataFolderLock::release();
    // No arguments are passed on, so the new process starts as if launched bare. The result is
    // false when the start fails, by which point both releases have already happened.
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
}

void IQHelpMenu::onlineHelp()
{
    openPage(TQEnv::instance()->helpUrl());
}

void IQHelpMenu::faq()
{
    openPage(TQEnv::instance()->faqUrl());
}

void IQHelpMenu::ccs()
{
    openPage(TQEnv::instance()->supportUrl());
}

QMap<int, QString> IQHelpMenu::aboutInfo()
{
    // Keys are the About* constants. The home and support addresses come as HTML links, and the
    // icon as a resource path.
    TQEnv* env = TQEnv::instance();
    QMap<int, QString> info;
    info.insert(AboutProductName, productDisplayName());
    info.insert(AboutVersion, QStringLiteral("Version: %1").arg(QCoreApplication::applicationVersion()));
    info.insert(AboutHomePage, link(env->siteBaseUrl()));
    info.insert(AboutSupportPage, link(env->supportUrl()));
    info.insert(AboutRights, rightsLine());
    info.insert(AboutIcon, QStringLiteral(":/tcx/icon/icon_callowmere.png"));
    return info;
}

void IQHelpMenu::about()
{
    showAboutBox(m_window, aboutInfo());
}
