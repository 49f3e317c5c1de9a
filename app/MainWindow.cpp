/*
 * Hosts the welcome, login, library and full-view pages in one layout, creating each on first use
 * and showing one at a time, with currentPage tracking which. At start a pending password change
 * is settled; then the login page opens if credentials load for this user, else the welcome page.
 * Page signals drive the switches: finishing login shows the library or the page that was locked,
 * and browsing moves between library and full view. A lock hides the page behind the login page
 * and remembers it in resumePage. Minimising, session events and state changes lock through
 * lockShownPage when lockOnMinimize is 1, and closing waits for BackgroundWork to go idle.
 */
#include "MainWindow.h"

#include "BackgroundWork.h"
#include "IQFileTypeInfo.h"
#include "IQFullViewFrame.h"
#include "IQDatabaseMgr.h"
#include "IQHelpMenu.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQPasswordPrompt.h"
#include "IQSecurityManager.h"
#include "IQSettingsDialog.h"
#include "IQWelcomeFrame.h"
#include "OpenWindows.h"
#include "PasswordChange.h"
#include "SessionWatcher.h"
#include "TQEnv.h"
#include "UpdateHub.h"
#include "UserName.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

MainWindow::MainWindow(QWidget* parent)
    : FramelessMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    // The generated UI must exist before the title bar setup and the page frames touch its
    // widgets.
    ui->setupUi(this);
    loadStyleSheet();
    setupTitleBar();
    // Registered under its name so IQFrame* arguments can pass through queued or string-based
    // connections.
    qRegisterMetaType<IQFrame*>("IQFrame*");

    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    // Three quarters of the screen's available size, each side rounded twice: 1920 x 1080 gives
    // 5760 x 3240, then 1440 x 810.
    resize(qRound(qRound(available.width() * 3.0) * 0.25), qRound(qRound(available.height() * 3.0) * 0.25));

    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(productDisplayName());
    setAcceptDrops(true);

    // A password change cut off by a crash is finished or undone first, so
    // that the credentials the login checks are those the rows need.
    PasswordChange::Pending pending = PasswordChange::Pending::None;
    // Only an Undecided result leaves a notice. pending then says why, and the text is shown on
    // the login page and later beside the other-rows warning.
    if (PasswordChange::settle(&pending) == PasswordChange::Settled::Undecided)
        pendingNotice = pendingChangeNotice(int(pending));
    // Credentials stored for this user open the login page; without them the welcome page comes
    // up, and its password setup leads on.
    if (IQPasswordManager::instance()->loadCredentials(currentUserName())) {
        loginFrame()->setNotice(pendingNotice);
        loginFrame()->setVisible(true);
        currentPage = LoginPage;
    } else {
        welcomeFrame()->setVisible(true);
        currentPage = WelcomePage;
    }

    // Loaded before the watcher is connected, since every lock trigger reads lockOnMinimize.
    IQSecurityManager::instance()->loadSecuritySettings();

    watcher = SessionWatcher::create(this);
    // create may return null; the window then gets no session lock or suspend events.
    if (watcher) {
        connect(watcher, &SessionWatcher::sessionLocked, this, &MainWindow::onSessionEvent);
        connect(watcher, &SessionWatcher::suspending, this, &MainWindow::onSessionEvent);
    }

    // The title bar's menu button opens the Help menu; its settings entry
    // and Ctrl+, reach the settings while the vault is open.
    helpMenu = new IQHelpMenu(this, [this] { return currentPage == LibraryPage || currentPage == FullViewPage; });
    helpMenu->attachTo(ui->menuButton);
    connect(helpMenu, &IQHelpMenu::settingsRequested, this, &MainWindow::settings);

    configureUpdater();
}

// Maps the reason to a message with the database path or data folder filled in. None, and any
// value outside the enum, yield an empty string.
QString MainWindow::pendingChangeNotice(int why)
{
    const QString database = QDir::toNativeSeparators(IQDatabaseMgr::databasePath());
    const QString folder =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    switch (PasswordChange::Pending(why)) {
    case PasswordChange::Pending::None:
        break;
    case PasswordChange::Pending::CatalogueUnreadable:
        return tr("A password change that was cut off is still pending: the library's database \"%1\" could not be "
                  "read at this start. Nothing is lost and nothing has been changed: the old and the new password "
                  "are both kept. Start the application again once the database can be read; the change is then "
                  "completed or undone, and one of the two passwords unlocks everything.")
            .arg(database);
    case PasswordChange::Pending::CatalogueMissing:
        return tr("A password change that was cut off is still pending: the library's database \"%1\" is missing "
                  "or lists nothing, while the vault holds files. Nothing is lost and nothing has been changed: the "
                  "old and the new password are both kept. Start the application again once the database is back "
                  "in place; the change is then completed or undone, and one of the two passwords unlocks "
                  "everything.")
            .arg(database);
    case PasswordChange::Pending::RowsUnderNeither:
        return tr("A password change that was cut off could not be settled: no file or album in the library's "
                  "database is stored under either the old or the new password. Nothing has been removed: the "
                  "credentials of both are kept, and your current password still unlocks the application.");
    case PasswordChange::Pending::RecordUnreadable:
    // Both reasons share one text.
    case PasswordChange::Pending::RecordDamaged:
        return tr("A password change that was cut off left new credentials that cannot be read in the data folder "
                  "\"%1\". Nothing has been removed, and your current password still unlocks the application.")
            .arg(folder);
    case PasswordChange::Pending::FolderNotWritable:
        return tr("A password change that was cut off could not be completed: the data folder \"%1\" could not be "
                  "written. Nothing is lost: your files are stored under your new password. Start the application "
                  "again once the folder can be written; your new password then unlocks everything. Until then your "
                  "old password unlocks the application, but its library is empty.")
            .arg(folder);
    }
    return QString();
}

void MainWindow::tellOfOtherRows()
{
    // Shown at most once per run, and only while the vault is open.
    if (otherRowsTold || (currentPage != LibraryPage && currentPage != FullViewPage))
        return;
    const IQDatabaseMgr::OtherRows other = IQDatabaseMgr::instance()->rowsOnlyUnderOtherPasswords();
    if (other.files == 0 && other.albums == 0)
        return;
    // Set before the modal box opens, so a call arriving while it is open shows nothing more.
    otherRowsTold = true;
    QString text = tr("No file or album is stored under this password, but the library's database holds %1 file(s) "
                      "and %2 album(s) stored under another password. Nothing has been removed: they are shown when "
                      "the password they were stored under is in use.")
                       .arg(other.files)
                       .arg(other.albums);
    if (!pendingNotice.isEmpty())
        text += QStringLiteral("\n\n") + pendingNotice;
    QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void MainWindow::configureUpdater()
{
    // Every updater setting is keyed by the same update address, which runUpdateCheck uses again.
    updater = UpdateHub::instance();
    const QString url = updateUrl();
    updater->setModuleName(url, productDisplayName());
    updater->setModuleChannel(url, updateChannel());
    updater->setDownloadDir(url, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // A string-based connection, matched at run time; updateChangelog does nothing with what it
    // gets.
    connect(updater, SIGNAL(checkingFinished(QString)), this, SLOT(updateChangelog(QString)));
}

void MainWindow::runUpdateCheck()
{
    updater->checkForUpdates(updateUrl());
}

void MainWindow::updateChangelog(const QString&)
{
}

MainWindow::~MainWindow()
{
    // The pages are deleted before ui, and each pointer is nulled as it goes.
    delete login;
    login = nullptr;
    delete welcome;
    welcome = nullptr;
    delete library;
    library = nullptr;
    delete fullView;
    fullView = nullptr;
    delete watcher;
    watcher = nullptr;
    delete ui;
}

void MainWindow::loadStyleSheet()
{
    // Static and application-wide: it sets the palette and style sheet of the whole QApplication.
    // A missing resource changes nothing.
    QFile file(QStringLiteral(":/qss/darkstyle.css"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    // Anything from the first NUL byte on is dropped before decoding.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString sheet = QString::fromLatin1(bytes);
    QColor color;
    // The palette's base colour is read from a fixed slice of the sheet text. If that slice is not
    // a colour name, the QColor stays invalid.
    color.setNamedColor(sheet.mid(20, 7));
    QApplication::setPalette(QPalette(color));
    qApp->setStyleSheet(sheet);
    file.close();
}

void MainWindow::setupTitleBar()
{
    addTitleBarWidget(ui->menuWidget);
    ui->iconLabel->setFixedSize(24, 24);
    QPixmap icon(QStringLiteral(":/tcx/icon/icon_callowmere_24.png"));
    // At ratio 2 the pixmap draws at half its pixel size in logical pixels inside the 24 x 24
    // label.
    icon.setDevicePixelRatio(2);
    ui->iconLabel->setPixmap(icon);
    ui->menuWidget->setStyleSheet(QStringLiteral("QWidget#menuWidget {background: #222222;}"));
    addIgnoreWidget(ui->iconLabel);
    addIgnoreWidget(ui->titleLabel);

    const QString buttonSheet = QStringLiteral("QPushButton {background-color:#222222; border:none;border-radius:3px;}"
                                               "QPushButton:hover {background-color:#333333;}");
    ui->miniButton->setStyleSheet(buttonSheet);
    ui->normalButton->setStyleSheet(buttonSheet);
    ui->menuButton->setStyleSheet(buttonSheet);
    ui->closeButton->setStyleSheet(
        QStringLiteral("QPushButton {background-color:#222222; border:none;border-radius:3px;}"
                       "QPushButton:hover {background-color:rgb(232,17,35);}"));

    connect(ui->closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->miniButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    // One button toggles between maximised and normal.
    connect(ui->normalButton, &QPushButton::clicked, this, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    // The title bar shows whatever the window is titled (a page may name
    // the item it shows).
    connect(this, &QWidget::windowTitleChanged, ui->titleLabel, &QLabel::setText);

    setAttribute(Qt::WA_TranslucentBackground, false);
}

void MainWindow::addFrame(QFrame* frame)
{
    // Every page sits in the same layout with stretch 0; only visibility decides which one shows.
    ui->horizontalLayout->addWidget(frame, 0);
}

IQLoginFrame* MainWindow::loginFrame()
{
    // Created on first use and connected once, so later calls duplicate neither the page nor its
    // connections; the other page getters follow the same rule.
    if (!login) {
        login = new IQLoginFrame(this);
        addFrame(login);
        connect(login, &IQLoginFrame::loginFinished, this, &MainWindow::onWizardFinished);
    }
    return login;
}

IQWelcomeFrame* MainWindow::welcomeFrame()
{
    if (!welcome) {
        welcome = new IQWelcomeFrame(this);
        addFrame(welcome);
        connect(welcome, &IQWelcomeFrame::passwordSetupFinished, this, &MainWindow::onWizardFinished);
    }
    return welcome;
}

IQLibraryFrame* MainWindow::libraryFrame()
{
    if (!library) {
        library = new IQLibraryFrame(this);
        addFrame(library);
        connect(library, &IQLibraryFrame::browserItems, this, &MainWindow::browserItems);
        connect(library, &IQLibraryFrame::lock, this, &MainWindow::lock);
    }
    return library;
}

IQFullViewFrame* MainWindow::fullViewFrame()
{
    if (!fullView) {
        fullView = new IQFullViewFrame(this);
        fullView->setViewActions(actualSizeAction, fitWindowAction, zoomInAction, zoomOutAction);
        addFrame(fullView);
        connect(fullView, &IQFullViewFrame::browserFinished, this, &MainWindow::browserFinished);
        connect(fullView, &IQFullViewFrame::lock, this, &MainWindow::lock);
        connect(fullView, &IQFullViewFrame::fileRotated, this, &MainWindow::onFileRotated);
    }
    return fullView;
}

void MainWindow::resetTitle()
{
    ui->titleLabel->setText(productDisplayName());
    setWindowTitle(productDisplayName());
}

void MainWindow::onWizardFinished(QFrame* frame)
{
    // Hides the frame that finished and the login page, whichever one it was.
    if (frame)
        frame->hide();
    if (login) {
        login->hide();
        login->deactivate();
    }
    // resumePage starts as LibraryPage, so the first login opens the library. After a lock, login
    // returns to the page that was locked.
    if (resumePage == FullViewPage) {
        fullViewFrame()->show();
        fullView->activate();
        currentPage = FullViewPage;
    } else {
        libraryFrame()->show();
        currentPage = LibraryPage;
    }
    // Once the page is up: an empty library that hides rows of another
    // password is never shown without a word.
    if (!otherRowsTold)
        QTimer::singleShot(0, this, &MainWindow::tellOfOtherRows);
}

void MainWindow::browserItems(IQFrame* frame, QList<std::shared_ptr<IQFileItem>> list, int index)
{
    // The sending page deactivates before it hides; the full view then opens the list at index.
    if (frame) {
        frame->deactivate();
        frame->hide();
    }
    fullViewFrame()->show();
    fullView->activate();
    fullView->browseItems(list, index);
    currentPage = FullViewPage;
}

void MainWindow::browserFinished(QFrame* frame)
{
    if (frame)
        frame->hide();
    libraryFrame()->show();
    currentPage = LibraryPage;
    // The full view may have renamed the window, so the title goes back to the product name.
    resetTitle();
}

void MainWindow::lock(IQFrame* frame)
{
    // Only the library itself resumes as the library: a null frame or any other page resumes as
    // the full view.
    resumePage = (frame && frame == library) ? LibraryPage : FullViewPage;
    // Whatever the page had open goes away unsaved before the login frame
    // covers it, so nothing of the vault stays reachable. The page closes
    // its own first: it knows its prompts without a parent and drops its
    // rename editors without committing them.
    if (frame)
        frame->deactivate();
    OpenWindows::closeWindowsOf(this);
    if (frame)
        frame->hide();
    loginFrame()->show();
    login->activate();
    currentPage = LoginPage;
    resetTitle();
}

void MainWindow::lockShownPage()
{
    // Locks only an open vault page that exists. Once the first lock runs, currentPage is
    // LoginPage, so the second check cannot fire as well.
    if (currentPage == FullViewPage && fullView)
        lock(fullView);
    if (currentPage == LibraryPage && library)
        lock(library);
}

void MainWindow::onFileRotated(std::shared_ptr<IQEncryptedFile> file, QImage image)
{
    if (library)
        library->updateItemThumbnail(file, image);
}

void MainWindow::onSessionEvent()
{
    // The one setting lockOnMinimize also governs locking on a session lock and before sleep.
    if (IQSecurityManager::instance()->lockOnMinimize() == 1)
        lockShownPage();
}

void MainWindow::applicationStateChange()
{
    // Same rule for any application state change, since the slot takes no state.
    if (IQSecurityManager::instance()->lockOnMinimize() == 1)
        lockShownPage();
}

void MainWindow::lockWindow()
{
    lockShownPage();
}

void MainWindow::changeEvent(QEvent* event)
{
    // The page locks once the window is minimised; the base class still sees every event.
    if (event->type() == QEvent::WindowStateChange && isMinimized()
        && IQSecurityManager::instance()->lockOnMinimize() == 1)
        lockShownPage();
    FramelessMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing under a running import or export would end the process
    // before its files are recorded: close once the work is done.
    BackgroundWork* work = BackgroundWork::instance();
    if (work->running()) {
        event->ignore();
        // The flag keeps repeated close attempts from stacking connections. The single-shot queued
        // connection runs close once, after idle has been emitted and returned.
        if (!closeWhenIdle) {
            closeWhenIdle = true;
            connect(
                work, &BackgroundWork::idle, this,
                [this] {
                    closeWhenIdle = false;
                    // A close retried this way may find new work running and defer again.
                    close();
                },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        }
        return;
    }
    // Open questions and dialogs answer as cancelled, and a running
    // thumbnail pass ends after its current tile: the process can end now.
    if (currentPage == LibraryPage && library)
        library->deactivate();
    OpenWindows::closeWindowsOf(this);
    // Thumbnail loading stops even when the library is hidden behind the full view.
    if (library)
        library->stopThumbLoading();
    FramelessMainWindow::closeEvent(event);
}

void MainWindow::importFiles()
{
    // Menu commands reach only the page that shows; on any other page they do nothing.
    if (currentPage == LibraryPage && library)
        library->importFiles();
}

void MainWindow::importFolders()
{
    if (currentPage == LibraryPage && library)
        library->importFolder();
}

void MainWindow::zoomFit()
{
    if (currentPage == FullViewPage && fullView)
        fullView->fitWindow();
}

void MainWindow::zoomActual()
{
    if (currentPage == FullViewPage && fullView)
        fullView->fitOriginal();
}

void MainWindow::zoomIn()
{
    if (currentPage == FullViewPage && fullView)
        fullView->zoomIn();
}

void MainWindow::zoomOut()
{
    if (currentPage == FullViewPage && fullView)
        fullView->zoomOut();
}

void MainWindow::zoomChanged()
{
}

QStringList MainWindow::importablePaths(const QMimeData* data)
{
    QStringList paths;
    // Null data, or data without URLs, yields an empty list.
    if (!data || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (path.isEmpty() || QFileInfo(path).isDir() || !isSupportedFile(path))
            continue;
        paths << path;
    }
    return paths;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URL drag is accepted over the library; filtering waits for the drop.
    if (currentPage == LibraryPage && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // A drop that began over the library may end after a lock.
    if (currentPage != LibraryPage || !library)
        return;
    const QStringList paths = importablePaths(event->mimeData());
    // With nothing importable, the drop stays unaccepted.
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    library->importDroppedFiles(paths);
}

void MainWindow::settings()
{
    // Nothing of the vault is reachable while it is locked or not set up.
    if (currentPage != LibraryPage && currentPage != FullViewPage)
        return;
    // The password is asked again even with the vault open; a false answer opens nothing.
    if (!checkSettingsPassword())
        return;
    // A lock meanwhile rejects the dialog: nothing is saved.
    IQSettingsDialog dialog(this);
    dialog.exec();
}

bool MainWindow::checkSettingsPassword()
{
    return IQPasswordPrompt::confirm(this, tr("Password"));
}
