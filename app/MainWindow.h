#pragma once

#include "FramelessMainWindow.h"
#include "IQFileItem.h"

#include <QImage>
#include <QList>

#include <memory>

class IQFrame;
class IQFullViewFrame;
class IQHelpMenu;
class IQLibraryFrame;
class IQLoginFrame;
class IQWelcomeFrame;
class QAction;
class QFrame;
class QMimeData;
class SessionWatcher;
class UpdateHub;
class Ui_MainWindow;

// The program's window: hosts the welcome, login, library and full-view
// pages, one at a time, switches among them when they signal, and locks
// the vault on request, on minimise, on a session lock and before sleep.
class MainWindow : public FramelessMainWindow
{
    Q_OBJECT
public:
    enum Page { LoginPage = 0, WelcomePage = 1, LibraryPage = 2, FullViewPage = 3 };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    static void loadStyleSheet();

    Page page() const { return currentPage; }
    Page pageToResume() const { return resumePage; }

    // Get or create a page; a caller that creates one shows it at once.
    IQLoginFrame* loginFrame();
    IQWelcomeFrame* welcomeFrame();
    IQLibraryFrame* libraryFrame();
    IQFullViewFrame* fullViewFrame();

    // The page objects that exist, without creating any.
    IQLoginFrame* existingLoginFrame() const { return login; }
    IQWelcomeFrame* existingWelcomeFrame() const { return welcome; }
    IQLibraryFrame* existingLibraryFrame() const { return library; }
    IQFullViewFrame* existingFullViewFrame() const { return fullView; }

    SessionWatcher* sessionWatcher() const { return watcher; }

    // The local files of a drop that the library may import, in the order
    // given: folders, remote URLs and unsupported suffixes drop out.
    static QStringList importablePaths(const QMimeData* data);

    // The start-up update check against the configured address.
    void runUpdateCheck();

public slots:
    void applicationStateChange();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void importFiles();
    void importFolders();
    void zoomFit();
    void zoomActual();
    void zoomIn();
    void zoomOut();
    void lockWindow();
    // A slot for a zoom control to report to; the full view keeps its own
    // zoom state, so the window has nothing to update.
    void zoomChanged();
    void onWizardFinished(QFrame* frame);
    void browserItems(IQFrame* frame, QList<std::shared_ptr<IQFileItem>> list, int index);
    void browserFinished(QFrame* frame);
    void lock(IQFrame* frame);
    void onFileRotated(std::shared_ptr<IQEncryptedFile> file, QImage image);
    void onSessionEvent();
    void settings();
    void updateChangelog(const QString& url);

private:
    void configureUpdater();
    // What the login page says of a change that the start left pending
    // (a PasswordChange::Pending).
    static QString pendingChangeNotice(int why);
    void tellOfOtherRows();
    void setupTitleBar();
    void addFrame(QFrame* frame);
    void lockShownPage();
    void resetTitle();
    bool checkSettingsPassword();

    QAction* actualSizeAction = nullptr;
    QAction* fitWindowAction = nullptr;
    QAction* zoomInAction = nullptr;
    QAction* zoomOutAction = nullptr;
    Ui_MainWindow* ui = nullptr;
    IQLoginFrame* login = nullptr;
    IQWelcomeFrame* welcome = nullptr;
    IQLibraryFrame* library = nullptr;
    IQFullViewFrame* fullView = nullptr;
    Page currentPage = WelcomePage;
    Page resumePage = LibraryPage;
    bool closeWhenIdle = false;
    QString pendingNotice; // empty unless a password change is pending
    bool otherRowsTold = false;
    SessionWatcher* watcher = nullptr;
    IQHelpMenu* helpMenu = nullptr;
    UpdateHub* updater = nullptr; // process-wide; not owned
};
