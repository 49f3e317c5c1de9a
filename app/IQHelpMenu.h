#pragma once

#include <QActionGroup>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The main window's Help menu behind the title bar's menu button: the
// interface language (which takes effect through a restart), the help, FAQ
// and support pages, the About box, and the entry to the settings. Its
// texts belong to the main window's translation context.
class IQHelpMenu : public QObject
{
    Q_OBJECT
public:
    // `window` parents the menus and the boxes. `settingsAvailable` tells
    // whether the settings may be opened now (the vault is unlocked).
    IQHelpMenu(QWidget* window, std::function<bool()> settingsAvailable);

    // Pops the Help menu up below `button`, whose clicks it follows.
    void attachTo(QWidget* button);
    void popupHelpMenu();

    // A new menu each time; the caller owns it. The Language submenu is a
    // child of the Help menu.
    QMenu* createHelpMenu();
    QMenu* createLanguageMenu(QWidget* parent = nullptr);

    // The language group of the last Language menu built (null before the
    // first, and after that menu is gone).
    QActionGroup* languageGroup() const { return m_languageGroup; }

    // "Settings..." with Ctrl+, on the window; emits settingsRequested.
    QAction* settingsAction() const { return m_settingsAction; }

    // What the About box shows.
    static QMap<int, QString> aboutInfo();

    // Starts the program again after the windows have closed: gives up
    // the single-instance guard first, so the new process becomes the
    // primary instead of being refused, then starts the executable
    // detached. False when the new process could not be started. Tests
    // replace it; null restores the real one.
    using Restarter = std::function<bool()>;
    static void setRestarter(Restarter restarter);
    static bool restartApplication();

signals:
    void settingsRequested();

public slots:
    void onLanguageTriggered(QAction* action);
    void onlineHelp();
    void faq();
    void ccs();
    void about();

private:
    QWidget* m_window;
    QPointer<QWidget> m_button;
    std::function<bool()> m_settingsAvailable;
    QAction* m_settingsAction;
    QPointer<QActionGroup> m_languageGroup;
};
