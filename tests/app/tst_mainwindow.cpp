#include "CatalogueRows.h"
#include "TestSupport.h"

#include "IQDatabaseMgr.h"
#include "IQFileListWidget.h"
#include "IQFullViewFrame.h"
#include "IQImportThread.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQSecurityManager.h"
#include "IQThumbsRole.h"
#include "IQThumbsViewer.h"
#include "IQWelcomeFrame.h"
#include "MainWindow.h"
#include "ModalScript.h"
#include "PasswordChange.h"
#include "ReadOnlyFolder.h"
#include "ThumbnailOptions.h"
#include "UserName.h"
#include "VaultFolders.h"

#include <QDialog>
#include <QProgressDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaMethod>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTimer>
#include <QUuid>

#include <atomic>

using namespace TestSupport;

// The main window's page switching, automatic lock and drops, with the
// library page; the full-view page is checked through what it shows.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstStartShowsWelcome();
    void credentialsShowLogin();
    void cutOffPasswordChangeIsSettledBeforeTheLogin();
    void pendingChangeOnAReadOnlyFolderIsTold();
    void emptyLibraryHidingOtherRowsIsTold();
    void transitionTable();
    void minimise_data();
    void minimise();
    void dragEnterOnlyOnLibrary_data();
    void dragEnterOnlyOnLibrary();
    void dropImportsSupportedFiles();
    void dropIgnoredAfterLeavingLibrary();
    void lockClosesDialogsAndEditors();
    void importOutlastsEscapeAndClose_data();
    void importOutlastsEscapeAndClose();
    void closeEndsThumbnailPass();
    void zoomChangedLeavesEveryPage_data();
    void zoomChangedLeavesEveryPage();

private:
    static void setUpPassword(const QString& password);
    static void typePassword(MainWindow& window, const QString& password);
    static void openLibrary(MainWindow& window);
    static void showPage(MainWindow& window, int page);
};

namespace {
const QString kPassword = QStringLiteral("secret1");

class NamedItem : public IQFileItem
{
public:
    explicit NamedItem(const QString& name)
        : m_name(name)
    {
    }
    QImage thumbnail(QSize) override { return QImage(); }
    QString name() override { return m_name; }
    QString format() override { return QStringLiteral("png"); }
    QDateTime creationDate() override { return QDateTime(); }
    QDateTime importedDate() override { return QDateTime(); }

private:
    QString m_name;
};

QList<std::shared_ptr<IQFileItem>> someItems()
{
    return {std::make_shared<NamedItem>(QStringLiteral("one.jpg")),
            std::make_shared<NamedItem>(QStringLiteral("two.png"))};
}

// A picture encrypted into the vault as an import does it, and its row.
std::shared_ptr<IQEncryptedFile> storeImage(const QString& path, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path))
        return nullptr;
    auto file = createEncryptedFile(path, ThumbnailOptions());
    if (!file || !IQDatabaseMgr::instance()->insertFiles({file}))
        return nullptr;
    return file;
}

// Answers the album question that follows an import.
void declineAlbum(ModalScript& script)
{
    script.then([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        box->button(QMessageBox::No)->click();
        return true;
    });
}

// Qt delivers a drop only to the widget that accepted the drag's entry.
bool enterDrag(MainWindow& window, QMimeData& data)
{
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    return enter.isAccepted();
}

void dropOn(MainWindow& window, QMimeData& data)
{
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

QString titleText(MainWindow& window)
{
    return window.findChild<QLabel*>("titleLabel")->text();
}

// Whether a modal dialog is open once the work queued so far has run (it
// runs inside that dialog's loop); the dialog is rejected.
bool modalOpenAfterQueuedWork()
{
    bool open = false;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            open = true;
            dialog->reject();
        }
        ran = true;
    });
    return !QTest::qWaitFor([&] { return ran; }, 10000) || open;
}

// One picture's row in the catalogue, under the password in use.
bool insertRow(const QString& name)
{
    auto file = std::make_shared<IQEncryptedFile>();
    file->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    file->fileDisplayName = name;
    return IQDatabaseMgr::instance()->insertFiles({file});
}

// Kills the store tests' helper once it has moved the rows from `from` to
// `to` and before it replaced the credentials.
bool cutOffChangeAfterTheMove(const QString& from, const QString& to)
{
    IQDatabaseMgr::instance()->close();
    QProcess host;
    host.start(QStringLiteral(PASSWORD_CHANGE_HOST), {from, to, QStringLiteral("rows-moved")});
    const bool killed = host.waitForFinished(60000) && host.exitStatus() == QProcess::CrashExit;
    return IQDatabaseMgr::instance()->open() && killed;
}

const QString kHiddenRows = QStringLiteral(
    "No file or album is stored under this password, but the library's database holds %1 file(s) and %2 album(s) "
    "stored under another password. Nothing has been removed: they are shown when the password they were stored "
    "under is in use.");
} // namespace

void TestMainWindow::init()
{
    resetAppData();
    // As a new start would find it: nothing pending, writes allowed.
    PasswordChange::settle();
    IQPasswordManager::instance()->loadCredentials(currentUserName());
    IQSecurityManager::instance()->saveSecuritySettings(0, 1);
    // The catalogue of the fresh folder, not the one removed with it.
    IQDatabaseMgr::instance()->close();
    QVERIFY(IQDatabaseMgr::instance()->open());
}

void TestMainWindow::setUpPassword(const QString& password)
{
    QVERIFY(IQPasswordManager::instance()->setupPassword(currentUserName(), password));
}

void TestMainWindow::typePassword(MainWindow& window, const QString& password)
{
    auto* edit = window.existingLoginFrame()->findChild<QLineEdit*>("passwordEdit");
    QTest::keyClicks(edit, password);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestMainWindow::openLibrary(MainWindow& window)
{
    typePassword(window, kPassword);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
}

// From the login page to the library or the full view.
void TestMainWindow::showPage(MainWindow& window, int page)
{
    if (page != MainWindow::LoginPage)
        openLibrary(window);
    if (page == MainWindow::FullViewPage)
        emit window.existingLibraryFrame()->browserItems(window.existingLibraryFrame(), someItems(), 0);
    QCOMPARE(int(window.page()), page);
}

void TestMainWindow::firstStartShowsWelcome()
{
    MainWindow window;
    window.show();
    QCOMPARE(window.page(), MainWindow::WelcomePage);
    QVERIFY(window.existingWelcomeFrame()->isVisible());
    QVERIFY(!window.existingLoginFrame());
    QVERIFY(!window.existingLibraryFrame());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarvelo Callowmere"));
    QCOMPARE(titleText(window), QStringLiteral("Tarvelo Callowmere"));
    QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
    // The dark style: the palette from the sheet's first line, the sheet itself.
    QVERIFY(
        qApp->styleSheet().startsWith(QStringLiteral("QPalette{background:#222222;}*{outline:0px;color:#DCDCDC;}")));
    QCOMPARE(QApplication::palette().color(QPalette::Button), QColor(0x22, 0x22, 0x22));
    // No bus here: nothing watches the session, and nothing waited for it.
    if (qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")
        && !QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
        && !QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket")))
        QVERIFY(!window.sessionWatcher());

    const QSize available = QGuiApplication::primaryScreen()->availableSize();
    const QSize threeQuarters(qRound(qRound(available.width() * 3.0) * 0.25),
                              qRound(qRound(available.height() * 3.0) * 0.25));
    QCOMPARE(window.size(), threeQuarters.expandedTo(QSize(800, 560)));

    // Setting the password leads on to the library.
    auto* welcome = window.existingWelcomeFrame();
    QTest::keyClicks(welcome->findChild<QLineEdit*>("passwordEdit"), kPassword);
    QTest::keyClicks(welcome->findChild<QLineEdit*>("secondPasswordEdit"), kPassword);
    QTest::mouseClick(welcome->findChild<QPushButton*>("doneButn"), Qt::LeftButton);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QVERIFY(!welcome->isVisible());
    QVERIFY(window.existingLibraryFrame()->isVisible());

    // Minimising with the lock option on (the default) locks.
    window.showMinimized();
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QVERIFY(window.existingLoginFrame()->isVisible());
}

void TestMainWindow::credentialsShowLogin()
{
    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QVERIFY(!window.existingWelcomeFrame());
    // Shown without its hook: the Unlock button is not the default.
    QVERIFY(!window.existingLoginFrame()->findChild<QPushButton*>("loginButn")->isDefault());
}

// A change killed once the rows had moved to the new password: the window
// settles it before its login page asks, so the new password opens them.
void TestMainWindow::cutOffPasswordChangeIsSettledBeforeTheLogin()
{
    const QString newPassword = QStringLiteral("changed1");
    setUpPassword(kPassword);
    IQDatabaseMgr* catalogue = IQDatabaseMgr::instance();
    QVERIFY(insertRow(QStringLiteral("kept.png")));
    QVERIFY(cutOffChangeAfterTheMove(kPassword, newPassword));

    MainWindow window;
    window.show();
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QVERIFY(window.existingLoginFrame()->notice().isEmpty()); // nothing left pending
    // What the login will check (a refused password would stop at a box).
    IQPasswordManager fresh;
    QVERIFY(fresh.loadCredentials(currentUserName()));
    QVERIFY(!fresh.verify(currentUserName(), kPassword));
    QVERIFY(fresh.verify(currentUserName(), newPassword));
    typePassword(window, newPassword);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QCOMPARE(catalogue->allFiles().size(), 1);
    QVERIFY(!modalOpenAfterQueuedWork()); // nothing hidden, nothing to say
}

// The same cut-off change on a data folder that cannot be written: the
// start cannot put the new credentials in place. The login page says so,
// the old password's empty library says what it hides, the run writes
// nothing even once the folder can be written, and the next start on a
// writable folder completes the change.
void TestMainWindow::pendingChangeOnAReadOnlyFolderIsTold()
{
    const QString newPassword = QStringLiteral("changed1");
    setUpPassword(kPassword);
    QVERIFY(insertRow(QStringLiteral("kept.png")));
    QVERIFY(cutOffChangeAfterTheMove(kPassword, newPassword));
    {
        ScopedReadOnlyFolder readOnly(appDataDir());
        if (!readOnly.active())
            QSKIP("The data folder cannot be made read-only here.");
        MainWindow window;
        window.show();
        QCOMPARE(window.page(), MainWindow::LoginPage);
        auto* notice = window.existingLoginFrame()->findChild<QLabel*>("noticeLabel");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().startsWith(QStringLiteral("A password change that was cut off could not be "
                                                          "completed: the data folder \"%1\" could not be written.")
                                               .arg(QDir::toNativeSeparators(appDataDir()))),
                 qPrintable(notice->text()));

        ModalScript script;
        script.pressButton(QStringLiteral("OK"));
        typePassword(window, kPassword);
        QCOMPARE(window.page(), MainWindow::LibraryPage);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.texts(), QStringList{kHiddenRows.arg(1).arg(0) + QStringLiteral("\n\n") + notice->text()});
        QVERIFY(IQDatabaseMgr::instance()->allFiles().isEmpty());

        // Writable again while it runs, the folder still gets nothing from
        // this run: a row under the old password would have the next start
        // drop the change, and the moved rows with it.
        readOnly.release();
        QTemporaryDir sources;
        const QString picture = sources.filePath(QStringLiteral("late.png"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture));
        const QString refusal = QStringLiteral(
            "Nothing can be changed in the library now: a password change that was cut off could not be completed, "
            "because the data folder \"%1\" could not be written. Whatever changed now would be stored under your "
            "old password and could hide the files stored under your new one. Start the application again once the "
            "folder can be written; your new password then unlocks everything.")
                                    .arg(QDir::toNativeSeparators(appDataDir()));
        {
            ModalScript dropRefused;
            dropRefused.answerEvery(QStringLiteral("OK"));
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(picture)});
            QVERIFY(enterDrag(window, data));
            dropOn(window, data);
            QTRY_COMPARE(dropRefused.texts(), QStringList{refusal});
        }
        ModalScript albumRefused;
        albumRefused.typeIntoPrompt(QStringLiteral("Late")).answerEvery(QStringLiteral("OK"));
        QTest::mouseClick(window.existingLibraryFrame()->findChild<QPushButton*>(QStringLiteral("_album_Button")),
                          Qt::LeftButton);
        QTRY_COMPARE(albumRefused.texts(), QStringList{refusal});
        QCOMPARE(rowsUnder(kPassword), 0);
    }
    MainWindow window;
    window.show();
    QVERIFY(window.existingLoginFrame()->notice().isEmpty());
    QVERIFY(!window.existingLoginFrame()->findChild<QLabel*>("noticeLabel")->isVisible());
    typePassword(window, newPassword);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QCOMPARE(IQDatabaseMgr::instance()->allFiles().size(), 1);
    QVERIFY(IQDatabaseMgr::instance()->albums().isEmpty());
}

// Rows written under an earlier password (the credentials were set up
// anew): the new password's library is empty, and it says what it hides.
void TestMainWindow::emptyLibraryHidingOtherRowsIsTold()
{
    setUpPassword(QStringLiteral("earlier1"));
    QVERIFY(insertRow(QStringLiteral("a.png")) && insertRow(QStringLiteral("b.png")));
    QVERIFY(IQDatabaseMgr::instance()->insertAlbum(QStringLiteral("Trip")));
    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    QVERIFY(window.existingLoginFrame()->notice().isEmpty());
    ModalScript script;
    script.pressButton(QStringLiteral("OK"));
    typePassword(window, kPassword);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.texts(), QStringList{kHiddenRows.arg(2).arg(1)});
}

void TestMainWindow::transitionTable()
{
    setUpPassword(kPassword);
    QTemporaryDir sources;
    const auto stored = storeImage(sources.filePath(QStringLiteral("kept.png")), Qt::green);
    QVERIFY(stored);
    MainWindow window;
    window.show();
    auto* login = window.existingLoginFrame();
    auto* loginEdit = login->findChild<QLineEdit*>("passwordEdit");
    auto* loginButton = login->findChild<QPushButton*>("loginButn");

    openLibrary(window);
    IQLibraryFrame* library = window.existingLibraryFrame();
    QVERIFY(library->isVisible());
    QVERIFY(!login->isVisible());
    QVERIFY(loginEdit->text().isEmpty()); // deactivated
    auto* grid = library->findChild<IQThumbsViewer*>(QStringLiteral("listWidget"));
    QTRY_COMPARE(grid->rowCount(), 1);

    // Open an item: the library is deactivated, the full view activated.
    emit library->browserItems(library, someItems(), 1);
    IQFullViewFrame* fullView = window.existingFullViewFrame();
    QCOMPARE(window.page(), MainWindow::FullViewPage);
    auto* strip = fullView->findChild<IQFileListWidget*>("fileListWidget");
    QCOMPARE(strip->count(), 2);
    QVERIFY(fullView->isVisible());
    QVERIFY(!library->isVisible());
    // The opened row becomes current a moment later and names the window.
    QTRY_COMPARE(strip->currentRow(), 1);
    QCOMPARE(titleText(window), QStringLiteral("two.png"));

    // Lock from the full view; unlocking returns there with activate.
    emit fullView->lock(fullView);
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QCOMPARE(window.pageToResume(), MainWindow::FullViewPage);
    QVERIFY(login->isVisible() && !fullView->isVisible());
    QCOMPARE(window.focusWidget(), loginEdit); // login activated
    QVERIFY(loginButton->isDefault());
    QCOMPARE(titleText(window), QStringLiteral("Tarvelo Callowmere"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarvelo Callowmere"));
    typePassword(window, kPassword);
    QCOMPARE(window.page(), MainWindow::FullViewPage);
    QCOMPARE(titleText(window), QStringLiteral("two.png")); // activated
    QCOMPARE(strip->count(), 2);                            // the same list, kept while locked
    QCOMPARE(strip->currentRow(), 1);
    QVERIFY(loginEdit->text().isEmpty());

    // Back to the library: no hooks on either page.
    emit fullView->browserFinished(fullView);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tarvelo Callowmere"));

    // Lock from the library; unlocking returns there without a hook.
    emit library->lock(library);
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QCOMPARE(window.pageToResume(), MainWindow::LibraryPage);
    typePassword(window, kPassword);
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QVERIFY(library->isVisible() && !fullView->isVisible() && !login->isVisible());

    // A rotated item refreshes its thumbnail in the library.
    auto tileColour = [grid] {
        const QIcon tile = grid->itemModel()->item(0)->data(Qt::DecorationRole).value<QIcon>();
        return tile.pixmap(120, 120).toImage().pixelColor(60, 50);
    };
    QTRY_COMPARE(tileColour(), QColor(Qt::green)); // its own thumbnail
    QImage turned(100, 100, QImage::Format_RGB32);
    turned.fill(Qt::magenta);
    emit fullView->fileRotated(std::dynamic_pointer_cast<IQEncryptedFile>(grid->itemAt(0)), turned);
    QCOMPARE(tileColour(), QColor(Qt::magenta));
}

void TestMainWindow::minimise_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("lockOption");
    QTest::addColumn<bool>("locks");
    QTest::newRow("library, option on") << int(MainWindow::LibraryPage) << 1 << true;
    QTest::newRow("library, option off") << int(MainWindow::LibraryPage) << 0 << false;
    QTest::newRow("full view, option on") << int(MainWindow::FullViewPage) << 1 << true;
    QTest::newRow("full view, option off") << int(MainWindow::FullViewPage) << 0 << false;
    QTest::newRow("login, option on") << int(MainWindow::LoginPage) << 1 << false;
}

void TestMainWindow::minimise()
{
    QFETCH(int, page);
    QFETCH(int, lockOption);
    QFETCH(bool, locks);
    setUpPassword(kPassword);
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(0, lockOption));
    MainWindow window;
    window.show();
    showPage(window, page);

    window.showMinimized();
    QCOMPARE(int(window.page()), locks ? int(MainWindow::LoginPage) : page);
    QCOMPARE(window.existingLoginFrame()->isVisible(), locks || page == MainWindow::LoginPage);
}

void TestMainWindow::dragEnterOnlyOnLibrary_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("library") << int(MainWindow::LibraryPage) << true;
    QTest::newRow("full view") << int(MainWindow::FullViewPage) << false;
    QTest::newRow("login") << int(MainWindow::LoginPage) << false;
}

void TestMainWindow::dragEnterOnlyOnLibrary()
{
    QFETCH(int, page);
    QFETCH(bool, accepted);
    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    showPage(window, page);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.jpg"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(&window, &enter);
    QCOMPARE(enter.isAccepted(), accepted);

    // Dragged data without URLs is refused everywhere.
    QMimeData text;
    text.setText(QStringLiteral("a.jpg"));
    QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    textEnter.setAccepted(false);
    QApplication::sendEvent(&window, &textEnter);
    QVERIFY(!textEnter.isAccepted());
}

void TestMainWindow::dropImportsSupportedFiles()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    const QString x = dir.filePath(QStringLiteral("x.txt"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString imageFolder = dir.filePath(QStringLiteral("album.png"));
    const QString b = dir.filePath(QStringLiteral("B.PNG"));
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(a) && writeFile(x, "x") && picture.save(b, "png"));
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(imageFolder));

    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    openLibrary(window);
    ModalScript script;
    declineAlbum(script);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(x), QUrl::fromLocalFile(folder),
                  QUrl(QStringLiteral("http://example.org/c.jpg")), QUrl::fromLocalFile(imageFolder),
                  QUrl::fromLocalFile(b)});
    QVERIFY(enterDrag(window, data));
    dropOn(window, data);
    // The library imported the two pictures, and asked about an album.
    QTRY_VERIFY(script.finished());
    auto importedNames = [] {
        QStringList names;
        for (const auto& file : IQDatabaseMgr::instance()->allFiles())
            names << file->fileDisplayName;
        names.sort();
        return names;
    };
    QCOMPARE(importedNames(), (QStringList{"B.PNG", "a.jpg"}));

    // Nothing importable where the drop ends: no import starts.
    QMimeData none;
    none.setUrls({QUrl::fromLocalFile(x), QUrl::fromLocalFile(folder)});
    QVERIFY(enterDrag(window, data));
    dropOn(window, none);
    EXPECT_NOTHING_FOR(50, "an import of nothing importable", [&] { return importedNames().size() != 2; });
    QCOMPARE(importedNames().size(), 2);
}

void TestMainWindow::dropIgnoredAfterLeavingLibrary()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.jpg"));
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(a, "jpg"));
    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    openLibrary(window);
    IQLibraryFrame* library = window.existingLibraryFrame();

    // The drag entered over the library; it ends after a lock.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a)});
    QVERIFY(enterDrag(window, data));
    emit library->lock(library);
    dropOn(window, data);
    EXPECT_NOTHING_FOR(50, "an import after the lock", [] { return !IQDatabaseMgr::instance()->allFiles().isEmpty(); });
    QVERIFY(IQDatabaseMgr::instance()->allFiles().isEmpty());
    QVERIFY(QDir(vaultSubDir(QStringLiteral("TFO"))).isEmpty());
}

void TestMainWindow::lockClosesDialogsAndEditors()
{
    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    openLibrary(window);
    IQLibraryFrame* library = window.existingLibraryFrame();

    // A list with a rename editor open, a menu, a settings-like dialog
    // and a question over it, all opened by the library page.
    QStringListModel model(QStringList{QStringLiteral("old name")});
    auto* view = new QListView(library);
    view->setModel(&model);
    view->show();
    view->setCurrentIndex(model.index(0));
    view->edit(model.index(0));
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("typed but not committed"));

    QDialog dialog(library);
    int questionAnswer = -1;
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &dialog, [&] {
            QMenu* menu = new QMenu(library);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->addAction(QStringLiteral("Open"));
            menu->popup(QPoint(20, 20));
            QTimer::singleShot(0, &dialog, [&] {
                QVERIFY(QApplication::activePopupWidget());
                emit library->lock(library);
            });
        });
        questionAnswer = QMessageBox::question(&dialog, QStringLiteral("Tarvelo Callowmere"), QStringLiteral("Apply?"),
                                               QMessageBox::Yes | QMessageBox::No);
    });
    const int dialogResult = dialog.exec();

    QCOMPARE(window.page(), MainWindow::LoginPage);
    QCOMPARE(questionAnswer, int(QMessageBox::No));
    QCOMPARE(dialogResult, int(QDialog::Rejected));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(!view->viewport()->findChild<QLineEdit*>());
    QCOMPARE(model.data(model.index(0)).toString(), QStringLiteral("old name"));
}

void TestMainWindow::importOutlastsEscapeAndClose_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("Escape on the progress dialog") << false;
    QTest::newRow("closing the window") << true;
}

// Neither an Escape on the progress dialog nor a close of the window ends
// the wait for a running import: every file is recorded when the drop
// returns, and a close comes into effect after it.
void TestMainWindow::importOutlastsEscapeAndClose()
{
    QFETCH(bool, closeWindow);
    QTemporaryDir dir;
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QList<QUrl> urls;
    const int count = 150;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
        QVERIFY(picture.save(path));
        urls << QUrl::fromLocalFile(path);
    }

    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    openLibrary(window);
    // The import ends only once the script has acted on its dialog: done
    // on several files at once it could end before the dialog is seen. The
    // hold gives up after a while, and whatever is asked then is declined,
    // so a dialog that never came fails the test instead of hanging it.
    QSemaphore acted;
    std::atomic<bool> heldInVain{false};
    IQImportThread::setHoldBeforeFinish([&] { heldInVain = !acted.tryAcquire(1, 30000); });
    const auto noHold = qScopeGuard([] { IQImportThread::setHoldBeforeFinish({}); });
    QTimer unstick;
    connect(&unstick, &QTimer::timeout, [&heldInVain] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && heldInVain)
            box->reject();
    });
    unstick.start(50);
    ModalScript script;
    bool stillShownAfterClose = false;
    bool progressShownAgain = false;
    script.then([&](QWidget* modal) {
        auto* progress = qobject_cast<QProgressDialog*>(modal);
        if (!progress)
            return false;
        if (closeWindow) {
            window.close();
            stillShownAfterClose = window.isVisible();
            acted.release();
        } else {
            QTest::keyClick(progress, Qt::Key_Escape);
            // Checked from the loop that runs next: the dialog's own again.
            QTimer::singleShot(0, progress, [&progressShownAgain, &acted, progress] {
                progressShownAgain = progress->isVisible() && QApplication::activeModalWidget() == progress;
                acted.release();
            });
        }
        return true;
    });
    if (!closeWindow)
        declineAlbum(script);

    QMimeData data;
    data.setUrls(urls);
    QVERIFY(enterDrag(window, data));
    dropOn(window, data);
    QVERIFY2(!heldInVain, "the import's progress dialog was never seen while the import ran");

    if (closeWindow) {
        // The close came into effect once the files were recorded, and
        // the album question was not left open.
        QVERIFY(stillShownAfterClose);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(IQDatabaseMgr::instance()->allFiles().size(), count);
        QVERIFY(!QApplication::activeModalWidget());
    } else {
        QVERIFY(progressShownAgain);
        QTRY_VERIFY(script.finished());
        QCOMPARE(IQDatabaseMgr::instance()->allFiles().size(), count);
        QVERIFY(window.isVisible());
    }
}

// Closing the window in the middle of a thumbnail pass ends the pass after
// its current tile: the process does not wait for the rest of the library.
void TestMainWindow::closeEndsThumbnailPass()
{
    setUpPassword(kPassword);
    QTemporaryDir dir;
    const auto first = storeImage(dir.filePath(QStringLiteral("a.png")), Qt::darkGreen);
    QVERIFY(first);
    // Rows sharing one vault file decode as slowly as distinct ones.
    QList<std::shared_ptr<IQEncryptedFile>> copies;
    const int count = 1500;
    for (int i = 0; i < count; ++i) {
        auto copy = first->snapshot();
        copy->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        copy->fileDisplayName = QStringLiteral("p%1.png").arg(i);
        copies << copy;
    }
    QVERIFY(IQDatabaseMgr::instance()->insertFiles(copies));

    MainWindow window;
    window.show();
    auto decoded = [&window] {
        IQLibraryFrame* library = window.existingLibraryFrame();
        auto* grid = library ? library->findChild<IQThumbsViewer*>() : nullptr;
        int n = 0;
        if (!grid)
            return n;
        const QStandardItemModel* rows = grid->itemModel();
        for (int row = 0; row < rows->rowCount(); ++row)
            n += rows->item(row)->data(ThumbnailLoadedRole).toBool() ? 1 : 0;
        return n;
    };
    // Fires inside the pass, which processes events after every tile.
    int decodedAtClose = -1;
    QTimer closer;
    connect(&closer, &QTimer::timeout, &window, [&] {
        const int n = decoded();
        if (n > 0 && decodedAtClose < 0) {
            decodedAtClose = n;
            closer.stop();
            window.close();
        }
    });
    closer.start(5);
    openLibrary(window);
    QTRY_VERIFY(decodedAtClose > 0);
    QTRY_VERIFY(!window.isVisible());
    EXPECT_NOTHING_FOR(100, "decoding after the close", [&] { return decoded() > decodedAtClose + 1; });
    QVERIFY2(decodedAtClose < count / 2, qPrintable(QString::number(decodedAtClose)));
    QVERIFY2(decoded() <= decodedAtClose + 1,
             qPrintable(QStringLiteral("%1 after %2").arg(decoded()).arg(decodedAtClose)));
}

void TestMainWindow::zoomChangedLeavesEveryPage_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("login") << int(MainWindow::LoginPage);
    QTest::newRow("library") << int(MainWindow::LibraryPage);
    QTest::newRow("full view") << int(MainWindow::FullViewPage);
}

void TestMainWindow::zoomChangedLeavesEveryPage()
{
    QFETCH(int, page);
    setUpPassword(kPassword);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    showPage(window, page);
    if (page == MainWindow::FullViewPage) {
        // Settled: the opened row is current and names the window.
        auto* strip = window.existingFullViewFrame()->findChild<IQFileListWidget*>("fileListWidget");
        QTRY_COMPARE(strip->currentRow(), 0);
        QTRY_COMPARE(titleText(window), QStringLiteral("one.jpg"));
    }
    // What the window shows and where it returns after a lock.
    const auto state = [&window] {
        QStringList shown;
        for (QWidget* frame : std::initializer_list<QWidget*>{window.existingLoginFrame(), window.existingWelcomeFrame(),
                                                              window.existingLibraryFrame(),
                                                              window.existingFullViewFrame()})
            shown << (frame ? (frame->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"))
                            : QStringLiteral("none"));
        return QStringList{QString::number(window.page()), QString::number(window.pageToResume()),
                           window.windowTitle(), titleText(window), shown.join(QLatin1Char(' ')),
                           window.focusWidget() ? window.focusWidget()->objectName() : QString()};
    };
    const QStringList before = state();

    // A private slot without arguments, as the window's other operations.
    const int index = window.metaObject()->indexOfSlot("zoomChanged()");
    QVERIFY(index >= 0);
    const QMetaMethod slot = window.metaObject()->method(index);
    QCOMPARE(slot.access(), QMetaMethod::Private);
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    QVERIFY(QMetaObject::invokeMethod(&window, "zoomChanged"));
    QVERIFY(QMetaObject::invokeMethod(&window, "zoomChanged", Qt::QueuedConnection));
    // Calls posted to one receiver arrive in order: once the marker has, so
    // has the queued call.
    bool delivered = false;
    QMetaObject::invokeMethod(
        &window, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(delivered);
    QCOMPARE(state(), before);
    EXPECT_NOTHING_FOR(100, "a change of what the window shows", [&] { return state() != before; });
}

TARVELO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
