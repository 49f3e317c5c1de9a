/*
 * Drives the library page against a real vault and catalogue opened in the test's own data folder.
 * Tests script its dialogs, menus and rename editors through ModalScript, then check what the
 * catalogue, the two vault folders and the grid hold. The Library helper builds and shows one page
 * per test, puts model testers on both grid models and finds items by the name the view shows.
 * seed() and makeAlbum() write rows before a page is built, so each page starts from what the
 * catalogue already holds. init() sets the standard security level and starts a warning recorder.
 * cleanup() empties files and albums, then requires empty vault folders, no import journals and no
 * unexpected warnings, so each test must leave nothing behind.
 */
#include "TestSupport.h"

#include "CatalogueDamage.h"
#include "FolderLocks.h"

#include "ImageFixtures.h"
#include "IQDatabaseMgr.h"
#include "ImportSource.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQSecurityManager.h"
#include "IQSettings.h"
#include "IQThumbsViewer.h"
#include "LibraryVault.h"
#include "ListItemDelegate.h"
#include "MainWindow.h"
#include "ModalScript.h"
#include "QToast.h"
#include "StoreMetaTypes.h"
#include "ThumbnailOptions.h"
#include "ToastTexts.h"
#include "VaultFolders.h"
#include "VaultStream.h"
#include "WorkerFixtures.h"

#include <QAbstractItemModelTester>
#include <QActionGroup>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>

#include <atomic>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

using namespace TestSupport;

namespace {

// The password initTestCase opens the fresh vault with. Later tests type it again:
// lockAndUnlockInTheWindow unlocks the window with it, and exportAtHighLevel types it with spaces
// round it to pass the high-level password check.
const QString kPassword = QStringLiteral("library frame");
using FileList = QList<IQEncryptedFilePtr>;

// Every test reads and writes this one catalogue instance. Tests that close it leave cleanup() to
// reopen it before it empties the rows and albums.
IQDatabaseMgr* catalogue()
{
    return IQDatabaseMgr::instance();
}

// Sorted with QStringList's default case-sensitive order, so comparisons do not depend on the
// order the catalogue or the grid returns rows in. For example, rows named "a.jpg" and "B.jpg"
// give {"B.jpg", "a.jpg"}. Tests that care about order build their lists from fileDisplayName
// instead.
QStringList namesOf(const FileList& files)
{
    QStringList names;
    for (const auto& file : files)
        names << file->fileDisplayName;
    names.sort();
    return names;
}

// Returns the first row whose display name matches exactly, or nullptr. When two rows share a
// name, as in exportSameNamesIntoTakenFolder, only the first of them can be found this way.
IQEncryptedFilePtr byName(const FileList& files, const QString& name)
{
    for (const auto& file : files) {
        if (file->fileDisplayName == name)
            return file;
    }
    return nullptr;
}

// The library page, shown, with a model tester on both of its grid models.
class Library
{
public:
    // A fixed size gives the grid room for every seeded tile and leaves empty space at its lower
    // right corner, which contextMenus uses for a request over no item. The testers are attached
    // after show(), so they watch every listing the page makes from then on.
    Library()
    {
        frame.resize(1100, 700);
        frame.show();
        // One tester watches the source model and one watches the sort/filter proxy. Every
        // insertion, removal and reset the tests cause is checked against the model contract on
        // both, and a breach is reported as a QtTest failure.
        rowsTester = std::make_unique<QAbstractItemModelTester>(grid()->itemModel(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
        viewTester = std::make_unique<QAbstractItemModelTester>(grid()->sortFilterModel(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Exposed, with the Library row current and every tile decoded.
    bool ready()
    {
        // Waits for the window to be exposed, then polls until the Library row is current and
        // every tile has ThumbnailLoadedRole set. Each wait has qWaitFor's default timeout, and
        // false means one of them ran out. On an empty catalogue the second condition holds as
        // soon as the Library row is current.
        return QTest::qWaitForWindowExposed(&frame)
               && QTest::qWaitFor([this] { return frame.currentTreeItemType() == LibraryItem && allDecoded(); });
    }

    // Looked up by object name on every call instead of being cached, so the helpers always reach
    // the widgets the page holds at that moment.
    IQThumbsViewer* grid() const { return frame.findChild<IQThumbsViewer*>(QStringLiteral("listWidget")); }
    QTreeWidget* tree() const { return frame.findChild<QTreeWidget*>(QStringLiteral("libraryTreeWidget")); }
    QToolButton* button(const char* name) const { return frame.findChild<QToolButton*>(QLatin1String(name)); }
    // The info label's whole text, such as "2 File(s)" or "1 Album(s)". Tests compare it whole, so
    // the number and the wording are both checked.
    QString countText() const { return frame.findChild<QLabel*>(QStringLiteral("infoLabel"))->text(); }

    // Searches only the top-level rows and returns the first of the given type, or nullptr.
    // rowKinds relies on the nullptr to find the kinds of row the page does not make, and then
    // adds one itself.
    QTreeWidgetItem* topRow(int type) const
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            if (tree()->topLevelItem(i)->type() == type)
                return tree()->topLevelItem(i);
        }
        return nullptr;
    }
    // Matches the children of the Albums row by AlbumNameRole, exactly and case-sensitively, so
    // "trip" and "Trip" are different rows. It expects an Albums row to exist.
    QTreeWidgetItem* albumRow(const QString& name) const
    {
        QTreeWidgetItem* albums = topRow(AlbumsItem);
        for (int i = 0; i < albums->childCount(); ++i) {
            if (albums->child(i)->data(0, AlbumNameRole).toString() == name)
                return albums->child(i);
        }
        return nullptr;
    }
    // The Albums row's button is found under "_album_Button", and each album row's button under
    // the album's own name. renameAlbum therefore checks through this lookup that a renamed
    // album's button was renamed with it.
    QPushButton* albumButton(QTreeWidgetItem* row) const
    {
        const QString name =
            row->type() == AlbumsItem ? QStringLiteral("_album_Button") : row->data(0, AlbumNameRole).toString();
        return tree()->itemWidget(row, 0)->findChild<QPushButton*>(name);
    }
    // Making a tree item current is all it takes to switch what the grid lists. Nothing is
    // clicked.
    void show(QTreeWidgetItem* row) { tree()->setCurrentItem(row); }

    // The names as the view shows them.
    QStringList viewNames() const
    {
        // Read through the view's own model, the proxy, so the list follows the current sort and
        // filter. itemModel() holds the unsorted source rows instead.
        QStringList names;
        const QAbstractItemModel* view = grid()->model();
        for (int r = 0; r < view->rowCount(); ++r)
            names << view->index(r, 0).data(Qt::DisplayRole).toString();
        return names;
    }
    // Returns the first view row whose display text matches, or an invalid index. A duplicate name
    // therefore finds only the first row that shows it.
    QModelIndex viewIndex(const QString& name) const
    {
        const QAbstractItemModel* view = grid()->model();
        for (int r = 0; r < view->rowCount(); ++r) {
            if (view->index(r, 0).data(Qt::DisplayRole).toString() == name)
                return view->index(r, 0);
        }
        return QModelIndex();
    }
    // Clearing first makes the call replace the selection rather than add to it. Setting the
    // current index with NoUpdate makes the first name current without changing the selection, so
    // exactly the given names end up selected.
    void select(const QStringList& names)
    {
        grid()->clearSelection();
        for (const QString& name : names)
            grid()->selectionModel()->select(viewIndex(name), QItemSelectionModel::Select);
        if (!names.isEmpty())
            grid()->selectionModel()->setCurrentIndex(viewIndex(names.first()), QItemSelectionModel::NoUpdate);
    }
    // A real press and release at the tile's centre, so the grid's own handling runs. That
    // includes the selection change and, on an item that is already selected, the SelectedClicked
    // edit trigger.
    void clickItem(const QString& name)
    {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(viewIndex(name)).center());
    }
    // A context-menu request over the item, as a right click makes it.
    void requestMenu(const QString& name)
    {
        // A context-menu event is built and sent to the viewport instead of a right click. It
        // carries the local point and its global twin. The menu it opens is a popup, which the
        // ModalScript onPopup handlers then receive.
        const QPoint at = grid()->visualRect(viewIndex(name)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid()->viewport(), &event);
    }
    // Also true for an empty model, so ready() can return as soon as an empty Library listing is
    // current.
    bool allDecoded() const
    {
        const QStandardItemModel* rows = grid()->itemModel();
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (!rows->item(r)->data(ThumbnailLoadedRole).toBool())
                return false;
        }
        return true;
    }
    // The texts of the toasts the frame has shown. Tests check them with contains(), so an earlier
    // toast may still be in the list.
    QStringList toasts() const { return toastTexts(&frame); }
    // Returns the rename editor the delegate placed on that index, or null when no editor is open
    // there or the index widget is not a line edit.
    QLineEdit* editorAt(const QModelIndex& index) const { return qobject_cast<QLineEdit*>(grid()->indexWidget(index)); }
    // Counts only visible line edits under the viewport, so an editor that has closed but is not
    // yet deleted counts as gone. Tests poll this after Return, after a lock and after a refused
    // name.
    int openEditors() const
    {
        int n = 0;
        for (QLineEdit* edit : grid()->viewport()->findChildren<QLineEdit*>()) {
            if (edit->isVisible())
                ++n;
        }
        return n;
    }

    // Public so that tests can call the page's slots directly, such as importDroppedFiles,
    // renameItem and deactivate. It is declared before the testers, so it is destroyed after them.
    IQLibraryFrame frame;

private:
    // Members are destroyed in the reverse order of their declaration, so both testers go before
    // frame and never outlive the grid models they watch.
    std::unique_ptr<QAbstractItemModelTester> rowsTester;
    std::unique_ptr<QAbstractItemModelTester> viewTester;
};

// Entries of a menu: "-" for a separator, a submenu by its title.
QStringList entriesOf(const QMenu* menu)
{
    // Separators appear as "-" and each action's text is kept as it is, ampersands included.
    // addToAlbumSubmenu therefore expects the album "Tom & Jerry" to appear as "Tom && Jerry".
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Matches the text exactly, mnemonic ampersands included, and returns nullptr when no entry has
// that text.
QAction* actionOf(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Chooses an entry of an open menu with the keyboard, as a user does.
void choose(QMenu* menu, const QString& text)
{
    // Making the action active and pressing Return triggers it the way keyboard navigation does.
    // The menu closes and the action's triggered signal fires, just as after a user's choice.
    QAction* action = actionOf(menu, text);
    QVERIFY2(action, qPrintable(text));
    menu->setActiveAction(action);
    // Queued: the entry's slot may run a loop of its own.
    QMetaObject::invokeMethod(
        menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); }, Qt::QueuedConnection);
}

// A double click as the window system delivers it to a widget: press,
// release, press, double click, release.
void doubleClick(QWidget* widget, const QPoint& at)
{
    // The 10 ms delays keep the event timestamps apart. The double-click event is built by hand so
    // that it arrives between the second press and the final release, in the order the comment
    // above gives.
    QTest::mousePress(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at, 10);
    QTest::mousePress(widget, Qt::LeftButton, {}, at, 10);
    // Sent synchronously with sendEvent, so the grid has handled the double click before the final
    // release is sent.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at, 10);
}

// Returns empty text for any widget that is not a QMessageBox. A handler registered for "QDialog"
// can call it on whatever dialog appears, and importRefusedWithoutCatalogue does exactly that.
QString messageText(QWidget* widget)
{
    auto* box = qobject_cast<QMessageBox*>(widget);
    return box ? box->text() : QString();
}

// The file names in the originals folder followed by those in the thumbnails folder. cleanup()
// requires the list to be empty after every test, and several tests compare it before and after an
// operation.
QStringList vaultEntries()
{
    return WorkerFixtures::folderEntries(vaultSubDir(QStringLiteral("TFO")))
           + WorkerFixtures::folderEntries(vaultSubDir(QStringLiteral("TFT")));
}

// Catalogue rows of still images whose vault files do not exist, named by
// `name(i)`: for listings that need many rows and no pictures.
FileList plainRows(int count, const std::function<QString(int)>& name)
{
    // Each row gets a fresh file uuid, shared by its original path and its thumbnail path, and a
    // separate fresh row id. No file is ever written at those paths. For example, a count of 3 and
    // a name function giving "p-%1" produce three still-image rows named p-0, p-1 and p-2.
    FileList rows;
    for (int i = 0; i < count; ++i) {
        auto file = std::make_shared<IQEncryptedFile>();
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileDisplayName = name(i);
        file->filePath = vaultOriginalPath(uuid);
        file->fileThumbnail = vaultThumbnailPath(uuid);
        file->fileType = StaticImage;
        file->fileFormat = QStringLiteral("jpg");
        rows << file;
    }
    return rows;
}

// Each item must be an IQEncryptedFile, whether it comes from the catalogue or from the grid's
// items. The ids keep the list's order, so comparing two such lists checks the order as well as
// which rows are there.
template <typename List>
QStringList idsOf(const List& list)
{
    QStringList ids;
    for (const auto& item : list)
        ids << std::dynamic_pointer_cast<IQEncryptedFile>(item)->fileId;
    return ids;
}

} // namespace

// The library page against the real vault and catalogue in the test's own
// application-data folder, driven through its widgets.
class TestLibraryFrame : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase once, then each slot below in the order it is declared. It calls
    // init() before each slot and cleanup() after it, and runs a _data slot to fill the rows of
    // the slot that follows it.
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void allocationLimitOutlivesTheGrid();
    void importFolder();
    void importFilesFromDialog();
    void importOnlyUnsupportedFiles();
    void importWhileFavoritesShown();
    void importCountsFailures();
    void importKeepsTheOrderOfTheFiles();
    void importCountsFilesItCannotName_data();
    void importCountsFilesItCannotName();
    void importLeavesOutFilesThatChangeWhileRead_data();
    void importLeavesOutFilesThatChangeWhileRead();
    void importFolderWithoutFiles_data();
    void importFolderWithoutFiles();
    void importRefusedWithoutCatalogue();
    void damagedCatalogueIsNamedAtStart_data();
    void damagedCatalogueIsNamedAtStart();
    void failedInsertRemovesVaultFiles();
    void damagedCatalogueIsReported_data();
    void damagedCatalogueIsReported();
    void listingInSlices_data();
    void listingInSlices();
    void rowsAddedInTurns_data();
    void rowsAddedInTurns();
    void albumQuestionNotAfterLock();
    void sortThroughMenu_data();
    void sortThroughMenu();
    void filterBox_data();
    void filterBox();
    void buttonEnabling_data();
    void buttonEnabling();
    void rowKinds_data();
    void rowKinds();
    void contextMenus_data();
    void contextMenus();
    void addToAlbumSubmenu();
    void addToAlbumTellsUnreadableAlbums();
    void favouritesAndAlbums();
    void permanentDeleteCancelledAfterFirst();
    void removalsKeepVaultFiles();
    void removeCurrentAlbumWithItsButton();
    void refusedWritesAreTold_data();
    void refusedWritesAreTold();
    void exportSameNamesIntoTakenFolder();
    void exportCountsFailures();
    void exportAtHighLevel();
    void renameFile();
    void renameAlbum();
    void albumNamesCompareExactly_data();
    void albumNamesCompareExactly();
    void doubleClickOpens();
    void destroyedWithRenameEditorOpen();
    void openFromMenuAndAlbumsList();
    void rotatedThumbnail();
    void lockClosesPromptsEditorsAndMenus();
    // Declared here, before doNotShowAgain, because every test from here on still expects the
    // album question after an import.
    void lockAndUnlockInTheWindow();
    // Last: it leaves the question suppressed for the rest of the process.
    void doNotShowAgain();

private:
    // Encrypts new pictures the way an import does and inserts their rows. It returns every row in
    // the catalogue, not only the new ones, or an empty list as soon as one file fails to encrypt
    // or the insert is refused.
    FileList seed(const QStringList& names, const QString& subFolder = QString());
    // Writes a small quadrant picture at the path and returns that path. The format follows the
    // suffix.
    QString makeImage(const QString& path, QColor colour);
    // Makes an album and puts the given files in it. It returns the album's id, or -1 if any step
    // fails.
    int makeAlbum(const QString& name, const FileList& files = {});

    // Holds the source pictures and the export folders. The vault and the catalogue live in the
    // application-data folder instead.
    QTemporaryDir m_dir;
    // Grows by one with each picture made, so every picture has a width no other picture has. It
    // also names the default seed folder.
    int m_images = 0;
    // Made fresh in init() and read in cleanup(). A test that expects a warning must either take()
    // it or replace the recorder, as allocationLimitOutlivesTheGrid does, or cleanup() fails.
    std::unique_ptr<WarningRecorder> m_warnings;
};

void TestLibraryFrame::initTestCase()
{
    // Every test relies on a fresh vault opened with kPassword and on an open catalogue.
    // lastOpenError tells why the catalogue did not open.
    QVERIFY(m_dir.isValid());
    QVERIFY(LibraryVault::openFresh(kPassword));
    QVERIFY2(catalogue()->isOpen(), qPrintable(catalogue()->lastOpenError()));
}

void TestLibraryFrame::init()
{
    // Each test starts at the standard level. exportAtHighLevel and
    // lockClosesPromptsEditorsAndMenus raise it to the high level, where an export asks for the
    // password first.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(StandardLevel, 1));
    m_warnings = std::make_unique<WarningRecorder>();
}

void TestLibraryFrame::cleanup()
{
    // The warnings are read and the recorder dropped before anything else, so that the catalogue
    // calls that follow cannot add to the list being checked.
    const QStringList warnings = withoutPlatformNotices(m_warnings->messages());
    m_warnings.reset();
    // Reopens a catalogue that a test closed, such as damagedCatalogueIsNamedAtStart or
    // importRefusedWithoutCatalogue, so that it can be emptied.
    if (!catalogue()->isOpen())
        QVERIFY(catalogue()->open());
    // The vault folders are checked right after this, so removing the rows is expected to remove
    // their vault files as well.
    QVERIFY(catalogue()->removeFiles(catalogue()->allFiles()));
    QList<int> ids;
    for (const auto& album : catalogue()->albums())
        ids << album->id;
    // The albums are removed by id, once the files are gone, which also empties the tree's Albums
    // row for the next test's page.
    QVERIFY(catalogue()->removeAlbums(ids));
    QVERIFY(vaultEntries().isEmpty());
    // Every import removes its journal, committed or not.
    QCOMPARE(LibraryVault::importJournals(), QStringList());
    // Compared last, so that a stray warning is reported only after the state has been cleaned for
    // the tests that follow.
    QCOMPARE(warnings, QStringList());
}

QString TestLibraryFrame::makeImage(const QString& path, QColor colour)
{
    // Creates the parent folders first, so callers can pass paths in folders that do not exist
    // yet, such as "many/…".
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The width is 48 plus the new count, so the third picture of a run is 51 by 32 pixels.
    // Different sizes give each picture different bytes.
    const QImage image = ImageFixtures::quadrants(QSize(48 + ++m_images, 32), colour);
    const char* format = path.endsWith(QLatin1String(".png")) ? "png" : "jpg";
    writeFile(path, ImageFixtures::encode(image, format, 90));
    return path;
}

// Vault files made as an import makes them, recorded in the catalogue.
FileList TestLibraryFrame::seed(const QStringList& names, const QString& subFolder)
{
    // Without a subFolder the pictures go into "seed-" plus the count of pictures made so far. For
    // example, after four earlier pictures the folder is seed-4, and the next seed cannot use the
    // same folder because these pictures raise the count.
    const QString folder = m_dir.filePath(subFolder.isEmpty() ? QStringLiteral("seed-%1").arg(m_images) : subFolder);
    FileList files;
    SilentStdout quiet;
    for (int i = 0; i < names.size(); ++i) {
        const QString source =
            makeImage(folder + QLatin1Char('/') + names.at(i), QColor::fromHsv(i * 40 % 360, 255, 255));
        // createEncryptedFile writes the vault original and its thumbnail with the default
        // thumbnail options and returns a null pointer when it fails.
        auto file = createEncryptedFile(source, ThumbnailOptions());
        if (file)
            files << file;
    }
    // All or nothing for the caller: a single failed encryption, or a refused insert, gives an
    // empty list. Tests catch this by comparing sizes.
    if (files.size() != names.size() || !catalogue()->insertFiles(files))
        return {};
    return catalogue()->allFiles();
}

int TestLibraryFrame::makeAlbum(const QString& name, const FileList& files)
{
    // insertAlbum reports failure for a name it refuses, so a duplicate name gives -1 here.
    if (!catalogue()->insertAlbum(name))
        return -1;
    const auto album = catalogue()->albumByName(name);
    // The album is looked up by name to learn its id. With no files given, insertFilesToAlbum
    // receives an empty list and must still succeed for the id to come back.
    if (!album || !catalogue()->insertFilesToAlbum(files, album->id))
        return -1;
    return album->id;
}

void TestLibraryFrame::construction()
{
    QCOMPARE(seed({"one.jpg", "two.png"}).size(), 2);
    QVERIFY(makeAlbum(QStringLiteral("First")) > 0);
    Library library;
    IQLibraryFrame& frame = library.frame;
    QCOMPARE(frame.objectName(), QStringLiteral("IQLibraryFrame"));
    // Nothing is listed until the tree has settled.
    QCOMPARE(library.grid()->itemCount(), 0);
    // -1 means no tree row is current yet. The first listing waits for the tree, which ready()
    // then waits for.
    QCOMPARE(frame.currentTreeItemType(), -1);
    QVERIFY(library.ready());
    QCOMPARE(library.grid()->rowCount(), 2);
    QCOMPARE(library.countText(), QStringLiteral("2 File(s)"));

    // Every icon button has a tooltip, a 24 by 24 size, no focus and no text. The loop below
    // checks all six.
    const QList<std::pair<const char*, QString>> toolTips{
        {"openButn", "Import Files"}, {"openFolderButn", "Import Folder"},
        {"sortButn", "Sort"},         {"favButn", "Add To Favorites"},
        {"removeButn", "Delete"},     {"exportButn", "Export"}};
    for (const auto& [name, toolTip] : toolTips) {
        QToolButton* button = library.button(name);
        QCOMPARE(button->toolTip(), toolTip);
        QCOMPARE(button->size(), QSize(24, 24));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->text().isEmpty());
    }
    QCOMPARE(library.button("sortButn")->popupMode(), QToolButton::InstantPopup);
    auto* lockButton = frame.findChild<QPushButton*>(QStringLiteral("lockButn"));
    QCOMPARE(lockButton->text(), QStringLiteral("Lock"));
    QCOMPARE(lockButton->size(), QSize(64, 32));
    QVERIFY(lockButton->isFlat() && lockButton->font().bold());
    auto* filter = frame.findChild<QLineEdit*>(QStringLiteral("filterLineEdit"));
    QCOMPARE(filter->width(), 160);
    QCOMPARE(filter->actions().first()->text(), QStringLiteral("Filter"));
    QCOMPARE(frame.findChild<QWidget*>(QStringLiteral("toolbarWidget"))->height(), 32);
    QCOMPARE(frame.findChild<QWidget*>(QStringLiteral("verticalFrame"))->width(), 240);
    // With SelectedClicked, a single click on a tile that is already selected opens the rename
    // editor. doubleClickOpens checks that a double click does not leave one behind.
    QCOMPARE(library.grid()->editTriggers(), QAbstractItemView::SelectedClicked);

    // The tree: Library, Favorites, Albums with its album rows.
    QTreeWidget* tree = library.tree();
    QVERIFY(tree->isHeaderHidden());
    QCOMPARE(tree->topLevelItemCount(), 3);
    const QStringList labels{"Library", "Favorites", "Albums"};
    const QList<int> types{LibraryItem, FavoritesItem, AlbumsItem};
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        QCOMPARE(row->type(), types.at(i));
        QCOMPARE(tree->itemWidget(row, 0)->findChild<QLabel*>(QStringLiteral("textLabel"))->text(), labels.at(i));
    }
    // The Albums row starts expanded, and its own button is the one that makes a new album.
    QTreeWidgetItem* albums = library.topRow(AlbumsItem);
    QVERIFY(albums->isExpanded());
    QCOMPARE(library.albumButton(albums)->toolTip(), QStringLiteral("New Album"));
    QTreeWidgetItem* first = library.albumRow(QStringLiteral("First"));
    QVERIFY(first);
    QCOMPARE(first->type(), int(AlbumItem));
    QCOMPARE(first->data(0, AlbumIdRole).toInt(), catalogue()->albumByName(QStringLiteral("First"))->id);
    QCOMPARE(library.albumButton(first)->toolTip(), QStringLiteral("Remove Album"));

    // The current album row shows its remove button; the add button stays.
    QVERIFY(library.albumButton(first)->isHidden());
    // The remove button shows only on the current album row, and the count text switches to that
    // album's files, of which it has none.
    library.show(first);
    QVERIFY(!library.albumButton(first)->isHidden());
    QCOMPARE(library.countText(), QStringLiteral("0 File(s)"));
    library.show(albums);
    QVERIFY(library.albumButton(first)->isHidden());
    QVERIFY(library.albumButton(albums)->isVisible());
    QCOMPARE(library.countText(), QStringLiteral("1 Album(s)"));

    // activate gives the grid the focus.
    library.show(library.topRow(LibraryItem));
    frame.activateWindow();
    // activateWindow() makes the frame the active window, because focus can only reach the grid
    // once it is. QTRY_VERIFY then waits for that focus.
    frame.activate();
    QTRY_VERIFY(library.grid()->hasFocus());
}

void TestLibraryFrame::allocationLimitOutlivesTheGrid()
{
    // QImageReader's allocation limit is process-wide and counted in megabytes. It is saved so it
    // can be put back once the page is gone.
    const int saved = QImageReader::allocationLimit();
    // At a limit of 1 MB, the 1024 by 1024 RGB32 image below, which takes 4 MiB, must be refused.
    // The test shows that building and filling the grid leaves such a limit as it found it.
    QImageReader::setAllocationLimit(1);
    // Encoded before the limit matters, because writing a PNG goes through no reader.
    const QByteArray large = ImageFixtures::encode(QImage(QSize(1024, 1024), QImage::Format_RGB32), "png");
    {
        QCOMPARE(seed({"one.jpg"}).size(), 1);
        Library library;
        QVERIFY(library.ready());
        QCOMPARE(library.grid()->rowCount(), 1);
        // The placeholder tiles were made, and the limit still holds.
        QCOMPARE(QImageReader::allocationLimit(), 1);
        QBuffer buffer;
        buffer.setData(large);
        buffer.open(QIODevice::ReadOnly);
        // The 4 MiB image still fails to read after the grid has made its tiles, so the limit was
        // in force the whole time.
        QVERIFY(QImageReader(&buffer, "png").read().isNull());
    }
    // Restored only after the Library has been destroyed, so the page's own teardown also ran
    // under the lowered limit.
    QImageReader::setAllocationLimit(saved);
    // Qt warned about the refused image; that warning is this test's point.
    m_warnings.reset();
    m_warnings = std::make_unique<WarningRecorder>();
}

void TestLibraryFrame::importFolder()
{
    // Two images, a text file, a link to an image and a subfolder with one.
    const QString folder = m_dir.filePath(QStringLiteral("Holiday 2024"));
    // Of the folder's entries, only the two pictures and the link to one of them have picture
    // suffixes. The text file and the subfolder's picture are expected to stay out, and the import
    // then skips the link, so two files are imported.
    makeImage(folder + QStringLiteral("/b.png"), Qt::blue);
    makeImage(folder + QStringLiteral("/A.jpg"), Qt::red);
    writeFile(folder + QStringLiteral("/notes.txt"), "not a picture");
    QVERIFY(QFile::link(folder + QStringLiteral("/A.jpg"), folder + QStringLiteral("/link.jpg")));
    makeImage(folder + QStringLiteral("/sub/c.jpg"), Qt::green);
    // The folder dialog should open in the last folder used. shownIn records where it did open.
    IQSettings::instance()->setLastOpenDir(m_dir.path());

    Library library;
    QVERIFY(library.ready());
    // Filled in by the handlers below while each modal is open, and compared only after the script
    // has finished.
    QString shownIn, progressTitle, question, checkText, defaultName, promptTitle, promptLabel;
    int progressMax = -1, progressWidth = -1, progressButtons = -1;
    Qt::WindowModality modality = Qt::NonModal;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // The handlers are registered in the order the modals are expected to appear: the folder
    // dialog, the progress dialog, the album question and the name prompt.
    ModalScript script;
    script
        .on("QFileDialog",
            [&](QWidget* widget) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                shownIn = dialog->directory().absolutePath();
                // Setting the directory and accepting picks that folder, as a user's choice would.
                // lastOpenDir is expected to follow it.
                dialog->setDirectory(folder);
                static_cast<QDialog*>(dialog)->accept();
            })
        .on("QProgressDialog",
            [&](QWidget* widget) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                progressTitle = dialog->windowTitle();
                progressMax = dialog->maximum();
                // Records the width only when the minimum and maximum widths are equal, that is,
                // when the width is fixed. Otherwise -1 makes the comparison with 480 fail.
                progressWidth = dialog->minimumWidth() == dialog->maximumWidth() ? dialog->width() : -1;
                // Counting the push buttons shows whether the dialog offers a way to cancel. The
                // import's dialog is expected to have none.
                progressButtons = int(dialog->findChildren<QPushButton*>().size());
                modality = dialog->windowModality();
            })
        .on("QMessageBox",
            [&](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                question = box->text();
                checkText = box->checkBox() ? box->checkBox()->text() : QString();
                // Recording the default button shows which answer a bare Return would give. The
                // question is expected to default to No.
                defaultButton = box->standardButton(box->defaultButton());
                clickButton(box, QStringLiteral("Yes"));
            })
        .on("QInputDialog", [&](QWidget* widget) {
            auto* prompt = qobject_cast<QInputDialog*>(widget);
            defaultName = prompt->textValue();
            promptTitle = prompt->windowTitle();
            promptLabel = prompt->labelText();
            static_cast<QDialog*>(prompt)->accept();
        });
    QTest::mouseClick(library.button("openFolderButn"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());

    QCOMPARE(shownIn, m_dir.path());
    QCOMPARE(IQSettings::instance()->lastOpenDir(), folder);
    QCOMPARE(progressTitle, QStringLiteral("Importing"));
    QCOMPARE(progressMax, 3); // the files of the folder itself: the import skips the text
    QCOMPARE(progressWidth, 480);
    QCOMPARE(progressButtons, 0);
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(question, QStringLiteral("2 files(s) have been encrypted and imported into the library, do you want to "
                                      "add them to an album?"));
    QCOMPARE(checkText, QStringLiteral("Do not show again."));
    QCOMPARE(defaultButton, QMessageBox::No);
    // The name prompt suggests the imported folder's name. importCountsFailures shows that dropped
    // files get no suggestion.
    QCOMPARE(defaultName, QStringLiteral("Holiday 2024"));
    QCOMPARE(promptTitle, QStringLiteral("New Album"));
    QCOMPARE(promptLabel, QStringLiteral("Please input your album name:"));

    QCOMPARE(namesOf(catalogue()->allFiles()), (QStringList{"A.jpg", "b.png"}));
    // The new album is current and lists the two files.
    const auto album = catalogue()->albumByName(QStringLiteral("Holiday 2024"));
    QVERIFY(album);
    // Polled, because the new album becomes current only after the prompt has closed.
    QTRY_COMPARE(library.frame.currentTreeItemType(), int(AlbumItem));
    QCOMPARE(library.tree()->currentItem()->data(0, AlbumIdRole).toInt(), album->id);
    QCOMPARE(namesOf(catalogue()->albumFiles(album->id)), (QStringList{"A.jpg", "b.png"}));
    QCOMPARE(library.grid()->rowCount(), 2);
    // The toast confirms how many files went into the album, and names it.
    QTRY_VERIFY(library.toasts().contains(QStringLiteral("2 file(s) have been added to Holiday 2024.")));

    // Back in the Library, the two rows are there with their thumbnails.
    library.show(library.topRow(LibraryItem));
    // Switching back to the Library lists the new rows again, and their thumbnails are decoded
    // from the vault once more.
    QTRY_VERIFY(library.allDecoded());
    QCOMPARE(library.viewNames().size(), 2);
}

void TestLibraryFrame::importFilesFromDialog()
{
    const QString folder = m_dir.filePath(QStringLiteral("picked"));
    makeImage(folder + QStringLiteral("/one.jpg"), Qt::red);
    makeImage(folder + QStringLiteral("/two.png"), Qt::blue);
    makeImage(folder + QStringLiteral("/left.jpg"), Qt::green);

    Library library;
    QVERIFY(library.ready());
    QString title, defaultName;
    ModalScript script;
    script
        .on("QFileDialog",
            [&](QWidget* widget) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                title = dialog->windowTitle();
                dialog->setDirectory(folder);
                // selectFile() leaves the name box alone while it has the
                // focus (a busy machine may give it first): type into it.
                auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(nameEdit);
                // Typed as the dialog's own quoted, space-separated list, so the two files are
                // chosen and left.jpg in the same folder is not.
                nameEdit->setText(QStringLiteral("\"one.jpg\" \"two.png\""));
                static_cast<QDialog*>(dialog)->accept();
            })
        .pressButton("QMessageBox", QStringLiteral("Yes"))
        .on("QInputDialog", [&](QWidget* widget) {
            defaultName = qobject_cast<QInputDialog*>(widget)->textValue();
            // Rejecting the name prompt leaves the import in place but makes no album.
            static_cast<QDialog*>(widget)->reject();
        });
    library.frame.importFiles();
    QTRY_VERIFY(script.finished());
    QCOMPARE(title, QStringLiteral("Open File"));
    QCOMPARE(IQSettings::instance()->lastOpenDir(), folder);
    // The files dialog also suggests the folder the chosen files came from as the album name.
    QCOMPARE(defaultName, QStringLiteral("picked"));
    QCOMPARE(namesOf(catalogue()->allFiles()), (QStringList{"one.jpg", "two.png"}));
    QStringList shown = library.viewNames();
    shown.sort();
    QCOMPARE(shown, (QStringList{"one.jpg", "two.png"}));
    QCOMPARE(library.countText(), QStringLiteral("2 File(s)"));
    QVERIFY(catalogue()->albums().isEmpty()); // the name was cancelled
}

void TestLibraryFrame::importOnlyUnsupportedFiles()
{
    const QString folder = m_dir.filePath(QStringLiteral("documents"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + QStringLiteral("/a.txt"), "text");
    writeFile(folder + QStringLiteral("/b.doc"), "document");

    Library library;
    QVERIFY(library.ready());
    bool progressShown = false;
    int questions = 0;
    ModalScript script;
    // acceptFolderDialog answers the folder dialog with this folder. The other two handlers record
    // whether a progress dialog or a question followed.
    script.acceptFolderDialog(folder)
        .on("QProgressDialog", [&](QWidget*) { progressShown = true; })
        .on("QMessageBox", [&](QWidget* widget) {
            ++questions;
            clickButton(widget, QStringLiteral("No"));
        });
    QTest::mouseClick(library.button("openFolderButn"), Qt::LeftButton);
    QTRY_VERIFY(library.toasts().contains(QStringLiteral("No supported files imported")));
    QVERIFY(progressShown);
    // Waits 50 ms for a question that must not come, and fails with the given text if one does.
    // The count is then checked again.
    EXPECT_NOTHING_FOR(50, "an album question after nothing was imported", [&] { return questions > 0; });
    QCOMPARE(questions, 0);
    QVERIFY(catalogue()->allFiles().isEmpty());
    QCOMPARE(library.grid()->rowCount(), 0);
}

void TestLibraryFrame::importWhileFavoritesShown()
{
    const FileList seeded = seed({"kept.jpg"});
    // A rating of 1 is what makes a file a favourite, so the Favorites row lists kept.jpg.
    QVERIFY(catalogue()->setRating(seeded, 1));
    const QString dropped = makeImage(m_dir.filePath(QStringLiteral("drops/new.jpg")), Qt::cyan);

    Library library;
    QVERIFY(library.ready());
    library.show(library.topRow(FavoritesItem));
    QCOMPARE(library.viewNames(), QStringList{"kept.jpg"});
    QString question;
    ModalScript script;
    script.on("QMessageBox", [&](QWidget* widget) {
        question = messageText(widget);
        clickButton(widget, QStringLiteral("No"));
    });
    // The dropped file has no rating, so it joins the catalogue but not the Favorites grid that is
    // on screen.
    library.frame.importDroppedFiles({dropped});
    QTRY_VERIFY(script.finished());
    QVERIFY(question.startsWith(QLatin1String("1 files(s) have been encrypted")));

    QCOMPARE(namesOf(catalogue()->allFiles()), (QStringList{"kept.jpg", "new.jpg"}));
    QCOMPARE(library.viewNames(), QStringList{"kept.jpg"});
    QCOMPARE(library.countText(), QStringLiteral("1 File(s)"));
    library.show(library.topRow(LibraryItem));
    // The Library row counts both files once it is shown.
    QCOMPARE(library.countText(), QStringLiteral("2 File(s)"));
}

void TestLibraryFrame::importCountsFailures()
{
    // A dropped name with a picture's suffix that is no regular file fails
    // to encrypt.
    const QString good = makeImage(m_dir.filePath(QStringLiteral("mixed/good.jpg")), Qt::red);
    const QString locked = m_dir.filePath(QStringLiteral("mixed/pipe.jpg"));
    // A FIFO has a picture's suffix but is no regular file, so encrypting it fails. It is counted
    // among the failures without holding up the import.
    QVERIFY(ImageFixtures::makeFifo(locked));

    Library library;
    QVERIFY(library.ready());
    QString question, defaultName;
    ModalScript script;
    script.on("QMessageBox", [&](QWidget* widget) {
        question = messageText(widget);
        clickButton(widget, QStringLiteral("Yes"));
    });
    script.on("QInputDialog", [&](QWidget* widget) {
        defaultName = qobject_cast<QInputDialog*>(widget)->textValue();
        qobject_cast<QInputDialog*>(widget)->reject();
    });
    library.frame.importDroppedFiles({good, locked});
    QTRY_VERIFY(script.finished());
    QVERIFY(
        library.toasts().contains(QStringLiteral("1 file(s) have been imported, 1 file(s) could not be imported.")));
    QVERIFY(question.startsWith(QLatin1String("1 files(s) have been encrypted")));
    QVERIFY(defaultName.isEmpty()); // dropped files have no folder
    QVERIFY(catalogue()->albums().isEmpty());
    QCOMPARE(namesOf(catalogue()->allFiles()), QStringList{"good.jpg"});

    // Only failures: the toast says so, and no question follows.
    int questions = 0;
    // A second script for the import of the FIFO alone. It only counts questions, of which there
    // must be none.
    ModalScript sentinel;
    sentinel.on("QMessageBox", [&](QWidget* widget) {
        ++questions;
        clickButton(widget, QStringLiteral("No"));
    });
    library.frame.importDroppedFiles({locked});
    QTRY_VERIFY(library.toasts().contains(QStringLiteral("1 file(s) could not be imported.")));
    EXPECT_NOTHING_FOR(50, "an album question after nothing was imported", [&] { return questions > 0; });
    QCOMPARE(questions, 0);
}

void TestLibraryFrame::importKeepsTheOrderOfTheFiles()
{
    // Names out of sorted order and more files than cores: the rows follow
    // the dropped list, and the one that fails is counted as before.
    QStringList dropped;
    QStringList expected;
    // Twice the worker count plus one, at least five, so the import has more files than threads
    // and an odd count. For example, four ideal threads give nine files.
    const int count = 2 * qMax(2, QThread::idealThreadCount()) + 1;
    for (int i = 0; i < count; ++i) {
        // (i × (count − 2)) mod count visits every number below count exactly once, because count
        // is odd and so shares no factor with count − 2. With count = 9 the names run z0, z7, z5,
        // z3, z1, z8, z6, z4, z2: out of sorted order. The field width of 2 pads single digits
        // with 'z'.
        const QString name = QStringLiteral("%1.jpg").arg((i * (count - 2)) % count, 2, 10, QLatin1Char('z'));
        dropped << makeImage(m_dir.filePath(QStringLiteral("many/") + name), QColor::fromHsv((i * 13) % 360, 200, 200));
        expected << name;
        // The FIFO goes into the middle of the list, after the fifth picture when count is 9, so
        // the files around it must keep their places.
        if (i == count / 2) {
            const QString pipe = m_dir.filePath(QStringLiteral("many/pipe.jpg"));
            QVERIFY(ImageFixtures::makeFifo(pipe));
            dropped << pipe;
        }
    }

    Library library;
    QVERIFY(library.ready());
    ModalScript script;
    script.pressButton("QMessageBox", QStringLiteral("No"));
    library.frame.importDroppedFiles(dropped);
    QTRY_VERIFY(script.finished());
    QTRY_VERIFY(library.toasts().contains(
        QStringLiteral("%1 file(s) have been imported, 1 file(s) could not be imported.").arg(count)));
    // The rows as stored, in the order they were written.
    QStringList rows;
    for (const auto& file : catalogue()->allFiles())
        rows << file->fileDisplayName;
    // The rows are compared in the order the catalogue returns them, which must be the dropped
    // order without the FIFO.
    QCOMPARE(rows, expected);
}

void TestLibraryFrame::importCountsFilesItCannotName_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::newRow("Import Folder") << false;
    // A drop (and the file dialog) hands on the name in text, its bytes lost.
    QTest::newRow("dropped") << true;
}

void TestLibraryFrame::importCountsFilesItCannotName()
{
    QFETCH(bool, dropped);
    // Each data row uses its own folder, so that the file named in bytes from the first row is not
    // seen by the second.
    const QString folder = m_dir.filePath(dropped ? QStringLiteral("latin1-dropped") : QStringLiteral("latin1"));
    const QString ok = makeImage(folder + QStringLiteral("/ok.jpg"), Qt::red);
    // "café.jpg" as an old Latin-1 archive names it: not UTF-8.
    const FileNamedInBytes latin1(QFile::encodeName(folder) + "/caf\xe9.jpg", readFile(ok));
    QVERIFY(latin1.made());
    // The same path as text, which is what a drop hands over. The log line that names the failure
    // is checked against it.
    const QString unnamed = latin1.pathInText();

    Library library;
    QVERIFY(library.ready());
    QString question;
    ModalScript script;
    if (!dropped)
        script.acceptFolderDialog(folder);
    script.on("QMessageBox", [&](QWidget* widget) {
        question = messageText(widget);
        clickButton(widget, QStringLiteral("No"));
    });
    // The log is captured around the import, because the line that names the file it could not
    // read is written to standard output.
    StdoutCapture log;
    log.start();
    if (dropped)
        library.frame.importDroppedFiles({unnamed, ok});
    else
        QTest::mouseClick(library.button("openFolderButn"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    const QByteArray logged = log.stop();
    QVERIFY(
        library.toasts().contains(QStringLiteral("1 file(s) have been imported, 1 file(s) could not be imported.")));
    QVERIFY(question.startsWith(QLatin1String("1 files(s) have been encrypted")));
    QCOMPARE(namesOf(catalogue()->allFiles()), QStringList{"ok.jpg"});
    // The failure is named with its path in text, so a user can find it even though its bytes were
    // lost.
    QVERIFY2(logged.contains((QStringLiteral("Not imported (its name cannot be read): ") + unnamed).toUtf8()),
             logged.constData());
}

namespace {

// Sets the file's modification time (its change time becomes now).
bool setModified(const QString& path, qint64 secondsSinceEpoch)
{
    // The first entry keeps the access time (UTIME_OMIT) and the second sets the modification time
    // to the given second. The kernel sets the change time to now, because any update of the times
    // counts as a change.
    const timespec times[2] = {{0, UTIME_OMIT}, {time_t(secondsSinceEpoch), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// Changes the file at `path` as `how` says, while it is being read.
bool changeFile(const QString& path, const QString& how)
{
    // Each kind of change leaves the file different from what was read before it. Grown appends
    // 1000 bytes, shrunk cuts it to 100 KiB, truncated empties it, touched sets its modification
    // time, rewritten overwrites 1000 bytes in the middle at the same size, and replaced renames a
    // new file of the same size over its name. An unknown kind returns false, so the hook counts
    // no change.
    QFile file(path);
    if (how == QLatin1String("grown"))
        return file.open(QIODevice::Append) && file.write(randomBytes(1000, 3)) == 1000;
    if (how == QLatin1String("shrunk"))
        return file.resize(100 * 1024);
    if (how == QLatin1String("truncated"))
        return file.resize(0);
    if (how == QLatin1String("touched"))
        return setModified(path, 1600000000);
    if (how == QLatin1String("rewritten"))
        return file.open(QIODevice::ReadWrite) && file.seek(file.size() / 2)
               && file.write(randomBytes(1000, 4)) == 1000;
    if (how == QLatin1String("replaced")) {
        // Written beside the original and renamed over it, so the name comes to point at a
        // different file while the old one is still open for reading.
        const QString other = path + QStringLiteral(".part");
        return writeFile(other, randomBytes(QFileInfo(path).size(), 5))
               && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0;
    }
    return false;
}

} // namespace

void TestLibraryFrame::importLeavesOutFilesThatChangeWhileRead_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("grown") << "grown";
    QTest::newRow("shrunk past what was read") << "shrunk";
    QTest::newRow("truncated to nothing") << "truncated";
    QTest::newRow("modification time changed") << "touched";
    QTest::newRow("rewritten in place, same size") << "rewritten";
    QTest::newRow("replaced under its name") << "replaced";
}

// A file changed between the first and the last block of its copy, as a
// download or a sync tool rewrites one: nothing of it is kept, it is
// counted and named, and the import goes on with the next file.
void TestLibraryFrame::importLeavesOutFilesThatChangeWhileRead()
{
    QFETCH(QString, how);
    const QString folder = m_dir.filePath(QStringLiteral("changing-") + how);
    QVERIFY(QDir().mkpath(folder));
    const QString changing = folder + QStringLiteral("/changing.jpg");
    // Four whole chunks plus 123 bytes, so the copy runs over several blocks and the hook has
    // blocks left to spoil after the first.
    QVERIFY(writeFile(changing, randomBytes(4 * VaultStream::kChunkSize + 123, 2)));
    // In the past: a change made within the clock's step of the writing
    // still shows in the file's times.
    QVERIFY(setModified(changing, 1500000000));
    // A second file that is left alone, to show that the import goes on after the changed file.
    const QString next = makeImage(folder + QStringLiteral("/next.png"), Qt::blue);

    // Atomic, because the hook is called wherever the import reads the file, which need not be the
    // test's own thread.
    std::atomic<int> changes{0};
    // The hook is process-wide. It acts only on the changing file, and counts only a change that
    // succeeded.
    ImportSourceFile::setAfterFirstBlock([&](const QString& path) {
        if (path == changing && changeFile(path, how))
            ++changes;
    });
    // Clears the hook however the test ends, including an early return from a failed check, so
    // that later imports read their files unhooked.
    auto unhook = qScopeGuard([] { ImportSourceFile::setAfterFirstBlock({}); });

    Library library;
    QVERIFY(library.ready());
    ModalScript script;
    script.pressButton("QMessageBox", QStringLiteral("No"));
    StdoutCapture log;
    log.start();
    library.frame.importDroppedFiles({changing, next});
    QTRY_VERIFY(script.finished());
    const QByteArray logged = log.stop();
    // Exactly one change means the hook ran once for the changing file, after its first block.
    QCOMPARE(changes.load(), 1);
    // Its bytes are no picture: its thumbnail was not asked of any reader.
    QVERIFY(m_warnings->take(QStringLiteral("\"changing.jpg\" cannot be read: its content is of no format")));

    QVERIFY(
        library.toasts().contains(QStringLiteral("1 file(s) have been imported, 1 file(s) could not be imported.")));
    QVERIFY2(logged.contains((QStringLiteral("Not imported (changed while it was read): ") + changing).toUtf8()),
             logged.constData());
    const FileList rows = catalogue()->allFiles();
    QCOMPARE(namesOf(rows), QStringList{"next.png"});
    // The vault holds the next file's two files and nothing of the other.
    QStringList expected{QFileInfo(rows.first()->filePath).fileName(),
                         QFileInfo(rows.first()->fileThumbnail).fileName()};
    QStringList entries = vaultEntries();
    expected.sort();
    entries.sort();
    QCOMPARE(entries, expected);
    bool ok = false;
    // Decrypting the stored original must give back exactly the bytes of next.png.
    QCOMPARE(readVaultFile(rows.first()->filePath, &ok), readFile(next));
    QVERIFY(ok);
}

void TestLibraryFrame::importFolderWithoutFiles_data()
{
    QTest::addColumn<bool>("others");
    QTest::newRow("empty") << false;
    QTest::newRow("only a sub-folder and a FIFO") << true;
}

void TestLibraryFrame::importFolderWithoutFiles()
{
    QFETCH(bool, others);
    const QString folder = m_dir.filePath(others ? QStringLiteral("no files") : QStringLiteral("empty"));
    QVERIFY(QDir().mkpath(folder));
    if (others) {
        // Named as pictures, so that nothing but their kind keeps them out.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/album.jpg")));
        QVERIFY(ImageFixtures::makeFifo(folder + QStringLiteral("/pipe.jpg")));
    }

    Library library;
    QVERIFY(library.ready());
    int questions = 0;
    ModalScript script;
    script.acceptFolderDialog(folder).on("QMessageBox", [&](QWidget* widget) {
        ++questions;
        clickButton(widget, QStringLiteral("No"));
    });
    QTest::mouseClick(library.button("openFolderButn"), Qt::LeftButton);
    QTRY_VERIFY(library.toasts().contains(QStringLiteral("No supported files imported")));
    // The folder is remembered as the last one opened even though nothing in it was imported.
    QCOMPARE(IQSettings::instance()->lastOpenDir(), folder);
    EXPECT_NOTHING_FOR(50, "an album question after nothing was imported", [&] { return questions > 0; });
    QCOMPARE(questions, 0);
    QVERIFY(catalogue()->allFiles().isEmpty());
}

void TestLibraryFrame::importRefusedWithoutCatalogue()
{
    Library library;
    QVERIFY(library.ready());
    // Closed after the page is ready, so the listing already succeeded and only the import meets
    // the closed catalogue.
    catalogue()->close();
    QString warning;
    bool fileDialog = false;
    ModalScript script;
    // Registered for any dialog, so that a file dialog, if one appeared, would be recorded and
    // rejected instead of left waiting. messageText gives the warning's text and nothing for a
    // file dialog.
    script.on("QDialog", [&](QWidget* widget) {
        fileDialog = qobject_cast<QFileDialog*>(widget);
        warning = messageText(widget);
        if (fileDialog)
            static_cast<QDialog*>(widget)->reject();
        else
            clickButton(widget, QStringLiteral("OK"));
    });
    QTest::mouseClick(library.button("openFolderButn"), Qt::LeftButton);
    // Checked at once, not polled: the refusal is expected to be shown and answered before the
    // click returns.
    QVERIFY(script.finished());
    QVERIFY(!fileDialog);
    QCOMPARE(warning, QStringLiteral("The library's database could not be opened, so no files can be imported."));

    // Dropped files are refused the same way, before anything is encrypted.
    ModalScript again;
    again.pressButton("QMessageBox", QStringLiteral("OK"));
    library.frame.importDroppedFiles({makeImage(m_dir.filePath(QStringLiteral("refused/a.jpg")), Qt::red)});
    QVERIFY(again.finished());
    // The refusal comes before any encryption, so the vault gets no file from the dropped picture.
    QVERIFY(vaultEntries().isEmpty());
}

void TestLibraryFrame::damagedCatalogueIsNamedAtStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("shorter than a page") << QByteArray("x");
    // Not a first start: the vault holds a file of the catalogue lost.
    QTest::newRow("empty beside vault files") << QByteArray();
}

// A catalogue file that cannot be opened is named to the user when the
// library comes up, and is left as it was.
void TestLibraryFrame::damagedCatalogueIsNamedAtStart()
{
    QFETCH(QByteArray, content);
    const QString path = IQDatabaseMgr::databasePath();
    // The healthy catalogue is moved aside and put back at the end, so that the tests after this
    // one find their data.
    const QString kept = path + QStringLiteral(".kept");
    // With a vault file present, the start is not a first one. An empty catalogue file must then
    // be reported as damaged rather than taken as a new library.
    const QString vaultFile = vaultOriginalPath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QVERIFY(writeFile(vaultFile, "an item"));
    auto removeVaultFile = qScopeGuard([&] { QFile::remove(vaultFile); });
    // The catalogue is closed before its file is moved, so the rename does not happen under an
    // open connection.
    catalogue()->close();
    QVERIFY(QFile::rename(path, kept));
    QVERIFY(writeFile(path, content));
    {
        // The damaged file must fail to open. silently keeps the failure's log out of the test's
        // output.
        QVERIFY(!silently([] { return catalogue()->open(); }));
    }
    QString warning;
    {
        ModalScript script;
        script.on("QMessageBox", [&](QWidget* widget) {
            warning = messageText(widget);
            clickButton(widget, QStringLiteral("OK"));
        });
        // Building the page is what brings up the warning. The script's handler answers it inside
        // this block, before the page is destroyed.
        Library library;
        QVERIFY(QTest::qWaitFor([&] { return script.finished(); }));
        // After the warning the Library row is still current, with no rows listed.
        QCOMPARE(library.frame.currentTreeItemType(), int(LibraryItem));
        QCOMPARE(library.grid()->itemModel()->rowCount(), 0);
    }
    // The damaged file's bytes are read before it is removed, to show that the library left it as
    // it was.
    const QByteArray left = readFile(path);
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(kept, path));
    QVERIFY(catalogue()->open());

    QVERIFY2(warning.startsWith(QStringLiteral("The library's database could not be opened")), qPrintable(warning));
    QVERIFY2(warning.contains(path), qPrintable(warning));
    QVERIFY2(warning.contains(QStringLiteral("damaged")), qPrintable(warning));
    QCOMPARE(left, content);
    QCOMPARE(readFile(vaultFile), QByteArray("an item"));
}

void TestLibraryFrame::failedInsertRemovesVaultFiles()
{
    const QString a = makeImage(m_dir.filePath(QStringLiteral("lost/a.jpg")), Qt::red);
    const QString b = makeImage(m_dir.filePath(QStringLiteral("lost/b.jpg")), Qt::green);
    Library library;
    QVERIFY(library.ready());
    QString warning;
    int questions = 0;
    ModalScript script;
    // The catalogue goes away while the files are being encrypted.
    script.on("QProgressDialog", [&](QWidget*) { catalogue()->close(); })
        .on("QMessageBox",
            [&](QWidget* widget) {
                warning = messageText(widget);
                clickButton(widget, QStringLiteral("OK"));
            })
        .on("QMessageBox", [&](QWidget* widget) {
            ++questions;
            clickButton(widget, QStringLiteral("No"));
        });
    library.frame.importDroppedFiles({a, b});
    // Two modals handled means the progress dialog and the warning. The first of them has already
    // closed the catalogue.
    QTRY_COMPARE(script.handled(), 2);
    QCOMPARE(warning, QStringLiteral(
                          "The imported files could not be recorded in the library's database; nothing was imported."));
    EXPECT_NOTHING_FOR(50, "an album question after nothing was recorded", [&] { return questions > 0; });
    QCOMPARE(questions, 0);
    // The vault files the import had written are removed once the rows cannot be recorded. The
    // sources themselves stay, as checked below.
    QVERIFY(vaultEntries().isEmpty());
    QCOMPARE(library.grid()->rowCount(), 0);
    QVERIFY(QFileInfo::exists(a) && QFileInfo::exists(b)); // sources untouched
}

void TestLibraryFrame::damagedCatalogueIsReported_data()
{
    QTest::addColumn<int>("kind");
    // 0: the whole list in one slice; else the damage lies in a later one.
    QTest::addColumn<int>("sliceRows");
    // With slices of 16 rows, the 300 rows are read in 19 slices: 18 of 16 rows and one of 12. The
    // damaged middle page then lies in a slice after the first.
    QTest::newRow("page zeroed") << int(CatalogueDamage::ZeroedPage) << 0;
    QTest::newRow("byte flipped") << int(CatalogueDamage::FlippedByte) << 0;
    QTest::newRow("page zeroed, in slices") << int(CatalogueDamage::ZeroedPage) << 16;
    QTest::newRow("byte flipped, in slices") << int(CatalogueDamage::FlippedByte) << 16;
}

void TestLibraryFrame::damagedCatalogueIsReported()
{
    QFETCH(int, kind);
    QFETCH(int, sliceRows);
    // 300 rows; their vault files do not matter, none is to be shown.
    const FileList rows = plainRows(300, [](int i) { return QStringLiteral("photo-%1.jpg").arg(i); });
    QVERIFY(catalogue()->insertFiles(rows));
    QCOMPARE(catalogue()->allFiles().size(), 300);
    const QString path = IQDatabaseMgr::databasePath();
    catalogue()->close();
    // The damaged middle page is counted by its bytes. A result of 0 or less means nothing was
    // damaged, and the test would prove nothing.
    QVERIFY(CatalogueDamage::damageMiddlePage(path, CatalogueDamage::Kind(kind)) > 0);
    // The damaged bytes are kept, to show at the end that the library wrote nothing to the file.
    const QByteArray damaged = readFile(path);
    StdoutCapture log;
    log.start();
    // The catalogue opens despite the damage. It is found only when the rows are read, which the
    // page's listing does.
    QVERIFY(catalogue()->open());

    {
        QString warning;
        ModalScript script;
        script.on("QMessageBox", [&](QWidget* widget) {
            warning = messageText(widget);
            clickButton(widget, QStringLiteral("OK"));
        });
        Library library;
        // Set before ready(), so the first listing is already read in slices.
        if (sliceRows > 0)
            library.frame.setListingSliceRows(sliceRows);
        int shownRows = 0;
        // Keeps the largest count the grid ever announced. A slice shown for a moment before the
        // damage was found would therefore still fail the check of 0 below.
        QObject::connect(library.grid(), &IQThumbsViewer::countChanged,
                         [&](int rows) { shownRows = qMax(shownRows, rows); });
        QVERIFY(library.ready());
        QTRY_VERIFY(script.finished());
        // Not a part of the library as if it were all of it: nothing, and why.
        QCOMPARE(shownRows, 0);
        QCOMPARE(warning, QStringLiteral("The library's database \"%1\" is damaged and cannot be read in full, so the "
                                         "library is not shown. Nothing has been changed in it; restore it from a "
                                         "backup.")
                              .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(library.grid()->rowCount(), 0);
        QCOMPARE(library.countText(), QStringLiteral("0 File(s)"));

        // Imports are refused before anything is encrypted.
        QString refusal;
        ModalScript refused;
        refused.on("QMessageBox", [&](QWidget* widget) {
            refusal = messageText(widget);
            clickButton(widget, QStringLiteral("OK"));
        });
        library.frame.importDroppedFiles({makeImage(m_dir.filePath(QStringLiteral("damaged/a.jpg")), Qt::red)});
        QVERIFY(refused.finished());
        QCOMPARE(refusal, QStringLiteral("The library's database \"%1\" is damaged, so no files can be imported.")
                              .arg(QDir::toNativeSeparators(path)));
        QVERIFY(vaultEntries().isEmpty());

        // Other rows list nothing either, and the warning is not repeated.
        library.show(library.topRow(FavoritesItem));
        library.show(library.topRow(LibraryItem));
        EXPECT_NOTHING_FOR(50, "rows of a damaged catalogue listed", [&] { return library.grid()->rowCount() != 0; });
        QCOMPARE(library.grid()->rowCount(), 0);
    }
    const QByteArray output = log.stop();
    // The failed read is logged as well as shown, which is why standard output is captured around
    // the whole block.
    QVERIFY2(output.contains("Reading the catalogue failed"), output.constData());
    QCOMPARE(readFile(path), damaged);

    // A healthy catalogue again for the tests that follow.
    catalogue()->close();
    QVERIFY(QFile::remove(path));
    QVERIFY(catalogue()->open());
}

void TestLibraryFrame::listingInSlices_data()
{
    // What happens while the Library row's slices are pending.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << QString();
    QTest::newRow("another row") << QStringLiteral("favourites");
    QTest::newRow("a write") << QStringLiteral("rating");
}

void TestLibraryFrame::listingInSlices()
{
    QFETCH(QString, meanwhile);
    // With slices of 7 rows, the 60 rows take 9 slices: eight of 7 rows and one of 4.
    const int count = 60;
    const FileList rows =
        plainRows(count, [](int i) { return QStringLiteral("slice-%1.jpg").arg(i, 2, 10, QLatin1Char('0')); });
    QVERIFY(catalogue()->insertFiles(rows));
    // Three rows in the middle of the list become favourites, the rows the Favorites listing is
    // checked against.
    const FileList favourites = rows.mid(10, 3);
    QVERIFY(catalogue()->setRating(favourites, 1));
    const QStringList catalogueOrder = idsOf(catalogue()->allFiles());
    QCOMPARE(catalogueOrder.size(), count);

    Library library;
    // The first listing runs with the small slices as well and is waited for in full, so it cannot
    // be mistaken for the listing under test.
    library.frame.setListingSliceRows(7);
    QTRY_COMPARE(library.grid()->itemCount(), count);
    // Moving to Albums first means the Library listing under test starts from an empty grid.
    library.show(library.topRow(AlbumsItem));
    QCOMPARE(library.grid()->itemCount(), 0);

    // A zero-interval timer counts the turns of the event loop. ticksWhenShown records how many
    // turns had passed when the grid first showed rows.
    int ticks = 0;
    int ticksWhenShown = -1;
    QList<int> shownCounts;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(library.grid(), &IQThumbsViewer::countChanged, [&](int shown) {
        shownCounts << shown;
        if (shown > 0 && ticksWhenShown < 0)
            ticksWhenShown = ticks;
    });
    heartbeat.start();
    library.show(library.topRow(LibraryItem));
    // Not read in one piece: nothing is shown until every slice is in.
    QCOMPARE(library.grid()->itemCount(), 0);
    if (meanwhile == QLatin1String("favourites")) {
        library.show(library.topRow(FavoritesItem));
        QCOMPARE(library.frame.currentTreeItemType(), int(FavoritesItem));
        // The Favorites listing replaces the one still pending, so the grid ends with the three
        // favourites only.
        QTRY_COMPARE(library.grid()->itemCount(), int(favourites.size()));
        // The abandoned listing never shows up afterwards.
        EXPECT_NOTHING_FOR(100, "the abandoned listing shown", [&] { return shownCounts.contains(count); });
        QCOMPARE(idsOf(library.grid()->items(false)), idsOf(favourites));
        QVERIFY(!shownCounts.contains(count));
        QVERIFY(!catalogue()->isDamaged());
        return;
    }
    if (meanwhile == QLatin1String("rating")) {
        // The pending rows are read first: the write does not meet an open statement.
        QVERIFY(catalogue()->setRating({rows.first()}, 1));
        // The write succeeds and its result can be read back at once, so the pending slices did
        // not hold the database.
        QCOMPARE(catalogue()->fileRatingOf(rows.first()), 1);
    }
    QTRY_COMPARE(library.grid()->itemCount(), count);
    QVERIFY(!catalogue()->isDamaged());
    // The loop turned while the rows were being read (the write reads
    // the rest at once).
    if (meanwhile.isEmpty())
        QVERIFY2(ticksWhenShown > 0, qPrintable(QString::number(ticksWhenShown)));
    // The listing is shown in the catalogue's order, slices and all.
    QCOMPARE(idsOf(library.grid()->items(false)), catalogueOrder);
    QCOMPARE(library.countText(), QStringLiteral("%1 File(s)").arg(count));
}

void TestLibraryFrame::rowsAddedInTurns_data()
{
    // What happens while the listed rows go into the grid, block by block.
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << QString();
    QTest::newRow("another row") << QStringLiteral("favourites");
    QTest::newRow("a lock") << QStringLiteral("lock");
}

void TestLibraryFrame::rowsAddedInTurns()
{
    QFETCH(QString, meanwhile);
    // With blocks of 100 rows, 450 rows arrive as five blocks: four of 100 and one of 50.
    const int count = 450;
    // Names against the catalogue's order: a block must not be sorted.
    const FileList rows =
        plainRows(count, [&](int i) { return QStringLiteral("turn-%1.jpg").arg(count - i, 3, 10, QLatin1Char('0')); });
    QVERIFY(catalogue()->insertFiles(rows));
    // Two rows deep in the list, well past the second block, become favourites.
    const FileList favourites = rows.mid(300, 2);
    QVERIFY(catalogue()->setRating(favourites, 1));
    const QStringList catalogueOrder = idsOf(catalogue()->allFiles());
    QCOMPARE(catalogueOrder.size(), count);

    Library library;
    QTRY_COMPARE(library.grid()->itemCount(), count);
    library.show(library.topRow(AlbumsItem));
    QCOMPARE(library.grid()->itemCount(), 0);
    // The event loop runs after every 100 rows, however fast they go in.
    library.grid()->setFillBudgetMs(0);

    // The blocks as the model receives them, and the turns between them.
    QStringList arrived;
    int blocks = 0;
    QList<int> shownCounts;
    const QStandardItemModel* model = library.grid()->itemModel();
    QObject::connect(
        model, &QAbstractItemModel::rowsInserted, &library.frame, [&](const QModelIndex&, int first, int last) {
            // Each block must start where the last one ended, so the rows only ever grow at the
            // end.
            QCOMPARE(first, int(arrived.size()));
            for (int r = first; r <= last; ++r)
                arrived << std::dynamic_pointer_cast<IQEncryptedFile>(library.grid()->itemAt(r))->fileId;
            // After the second block, the lock or the switch is queued, so it runs between blocks
            // while three remain.
            if (++blocks == 2 && !meanwhile.isEmpty()) {
                // Picked while the rest is still to come.
                QTimer::singleShot(0, &library.frame, [&] {
                    if (meanwhile == QLatin1String("lock"))
                        QTest::mouseClick(library.frame.findChild<QPushButton*>(QStringLiteral("lockButn")),
                                          Qt::LeftButton);
                    else
                        library.show(library.topRow(FavoritesItem));
                });
            }
        });
    // A new list starts afresh.
    QObject::connect(model, &QAbstractItemModel::modelReset, &library.frame, [&] { arrived.clear(); });
    // Every count the grid announces is recorded, to show that a full count was never announced
    // after an abandoned listing.
    QObject::connect(library.grid(), &IQThumbsViewer::countChanged, [&](int shown) { shownCounts << shown; });
    library.show(library.topRow(LibraryItem));

    if (meanwhile == QLatin1String("favourites")) {
        QTRY_COMPARE(library.frame.currentTreeItemType(), int(FavoritesItem));
        QTRY_VERIFY(library.allDecoded() && library.grid()->itemCount() == int(favourites.size()));
        // The rest of the Library list never comes in after the switch.
        EXPECT_NOTHING_FOR(100, "the Library list came in after the switch",
                           [&] { return library.grid()->itemCount() != int(favourites.size()); });
        QCOMPARE(idsOf(library.grid()->items(false)), idsOf(favourites));
        QVERIFY(!shownCounts.contains(count));
        QCOMPARE(library.countText(), QStringLiteral("2 File(s)"));
        // After the reset only the favourites arrived, in the catalogue's order for them.
        QCOMPARE(arrived, idsOf(catalogue()->favouriteFiles()));
        return;
    }
    // A lock hides the page and keeps its list: all of it, in order.
    QTRY_COMPARE(library.grid()->itemCount(), count);
    // More than two blocks shows the list went in by turns rather than all at once.
    QVERIFY2(blocks > 2, qPrintable(QString::number(blocks)));
    QCOMPARE(arrived, catalogueOrder);
    QCOMPARE(idsOf(library.grid()->items(false)), catalogueOrder);
    QCOMPARE(library.grid()->rowCount(), count);
    QCOMPARE(library.countText(), QStringLiteral("%1 File(s)").arg(count));
    // The full count is announced once, when the last block is in, and not once per block.
    QCOMPARE(shownCounts.count(count), 1);
}

void TestLibraryFrame::albumQuestionNotAfterLock()
{
    const QString a = makeImage(m_dir.filePath(QStringLiteral("late/a.jpg")), Qt::red);
    Library library;
    QVERIFY(library.ready());
    int questions = 0;
    ModalScript script;
    // Locked while the file is encrypted: the page is left and hidden.
    script
        .on("QProgressDialog",
            [&](QWidget*) {
                // Deactivated and hidden while the progress dialog is open, as a lock does. The
                // import still completes, and only its question is dropped.
                library.frame.deactivate();
                library.frame.hide();
            })
        .on("QMessageBox", [&](QWidget* widget) {
            ++questions;
            clickButton(widget, QStringLiteral("No"));
        });
    library.frame.importDroppedFiles({a});
    QTRY_COMPARE(catalogue()->allFiles().size(), 1);
    EXPECT_NOTHING_FOR(50, "an album question after the lock", [&] { return questions > 0; });
    QCOMPARE(questions, 0);
    // Back from the lock, the file is listed.
    library.frame.show();
    // The row written while the page was hidden is in the grid once it is shown.
    QCOMPARE(library.viewNames(), QStringList{"a.jpg"});
}

void TestLibraryFrame::sortThroughMenu_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QStringList>("expected");
    // Names compare by code units (upper case first); dates earliest first.
    QTest::newRow("name ascending") << "Ascending"
                                    << "Order by Name" << QStringList{"B.jpg", "a.jpg", "b.jpg"};
    QTest::newRow("name descending") << "Descending"
                                     << "Order by Name" << QStringList{"b.jpg", "a.jpg", "B.jpg"};
    // Type orders by the format the test stores: a.jpg is jpg, b.jpg is png and B.jpg is tiff, so
    // ascending order gives a, b, B.
    QTest::newRow("type") << "Ascending"
                          << "Order by Type" << QStringList{"a.jpg", "b.jpg", "B.jpg"};
    QTest::newRow("type descending") << "Descending"
                                     << "Order by Type" << QStringList{"B.jpg", "b.jpg", "a.jpg"};
    // The creation dates are 2019 for b.jpg, 2020 for B.jpg and 2021 for a.jpg, so ascending order
    // gives b, B, a.
    QTest::newRow("creation") << "Ascending"
                              << "Order by Creation Date" << QStringList{"b.jpg", "B.jpg", "a.jpg"};
    QTest::newRow("creation descending") << "Descending"
                                         << "Order by Creation Date" << QStringList{"a.jpg", "B.jpg", "b.jpg"};
    // The import dates are 2018 for a.jpg, 2022 for b.jpg and 2023 for B.jpg, so ascending order
    // gives a, b, B.
    QTest::newRow("import") << "Ascending"
                            << "Order by Imported Date" << QStringList{"a.jpg", "b.jpg", "B.jpg"};
    QTest::newRow("import descending") << "Descending"
                                       << "Order by Imported Date" << QStringList{"B.jpg", "b.jpg", "a.jpg"};
}

void TestLibraryFrame::sortThroughMenu()
{
    QFETCH(QString, order);
    QFETCH(QString, sort);
    QFETCH(QStringList, expected);
    const FileList files = seed({"B.jpg", "a.jpg", "b.jpg"});
    QCOMPARE(files.size(), 3);
    // Formats, creation and import dates that order the three differently.
    const QMap<QString, std::tuple<QString, QDateTime, QDateTime>> fields{
        {"B.jpg", {"tiff", QDateTime(QDate(2020, 1, 1), QTime(9, 0)), QDateTime(QDate(2023, 1, 1), QTime(9, 0))}},
        {"a.jpg", {"jpg", QDateTime(QDate(2021, 1, 1), QTime(9, 0)), QDateTime(QDate(2018, 1, 1), QTime(9, 0))}},
        {"b.jpg", {"png", QDateTime(QDate(2019, 1, 1), QTime(9, 0)), QDateTime(QDate(2022, 1, 1), QTime(9, 0))}},
    };
    for (const auto& file : files) {
        // Each row's format and dates come from the map above, keyed by display name.
        const auto& [format, created, imported] = fields.value(file->fileDisplayName);
        QSqlQuery query;
        // Set with SQL directly, because no catalogue call is used to change these fields. The
        // dates are stored as seconds since the epoch.
        query.prepare(QStringLiteral("UPDATE encrypted_file_entity SET fileFormat = ?, fileCreationDate = ?, "
                                     "fileImportedDate = ? WHERE fileID = ?"));
        query.addBindValue(format);
        query.addBindValue(created.toSecsSinceEpoch());
        query.addBindValue(imported.toSecsSinceEpoch());
        query.addBindValue(file->fileId);
        QVERIFY(query.exec());
    }

    Library library;
    QVERIFY(library.ready());
    // The order first: with no sort chosen it is only stored.
    const QStringList before = library.viewNames();
    ModalScript script;
    // The order is chosen first. With no sort key chosen yet, the view must not change.
    script.onPopup([&](QWidget* menu) { choose(qobject_cast<QMenu*>(menu), order); });
    QTest::mouseClick(library.button("sortButn"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    QCOMPARE(library.viewNames(), before);

    ModalScript sorting;
    // Choosing the key then sorts, in the order stored before.
    sorting.onPopup([&](QWidget* menu) { choose(qobject_cast<QMenu*>(menu), sort); });
    QTest::mouseClick(library.button("sortButn"), Qt::LeftButton);
    QTRY_VERIFY(sorting.finished());
    QCOMPARE(library.viewNames(), expected);

    // The menu's state: the chosen entries checked, each group exclusive.
    const QMenu* menu = library.button("sortButn")->menu();
    QCOMPARE(entriesOf(menu), (QStringList{"Order by Name", "Order by Type", "Order by Creation Date",
                                           "Order by Imported Date", "-", "Ascending", "Descending"}));
    // Only the chosen key and the chosen order are checked, so each group of entries is exclusive.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            QCOMPARE(action->isChecked(), action->text() == sort || action->text() == order);
    }
}

void TestLibraryFrame::filterBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The match is case-insensitive and anywhere in the name: "CAT" and "cat" both find cat.jpg,
    // CATALOG.tif and Concatenate.png, the last through "conCATenate".
    QTest::newRow("upper case") << "CAT" << QStringList{"cat.jpg", "CATALOG.tif", "Concatenate.png"};
    QTest::newRow("lower case") << "cat" << QStringList{"cat.jpg", "CATALOG.tif", "Concatenate.png"};
    // The suffix is part of the name matched, so "g.j" finds dog.jpg across the dot.
    QTest::newRow("across the dot") << "g.j" << QStringList{"dog.jpg"};
    QTest::newRow("nothing") << "zebra" << QStringList{};
}

void TestLibraryFrame::filterBox()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    QCOMPARE(seed({"cat.jpg", "Concatenate.png", "dog.jpg", "CATALOG.tif"}).size(), 4);
    Library library;
    QVERIFY(library.ready());
    auto* filter = library.frame.findChild<QLineEdit*>(QStringLiteral("filterLineEdit"));
    // The clear action is the line edit's last action. The first is the "Filter" action that
    // construction checks.
    QAction* clear = filter->actions().last();
    QVERIFY(!clear->isEnabled());

    QTest::keyClicks(filter, typed);
    QStringList shown = library.viewNames();
    // Sorted without regard to case, because the filter decides only which names show, not in what
    // order.
    shown.sort(Qt::CaseInsensitive);
    QCOMPARE(shown, expected);
    QCOMPARE(library.countText(), QStringLiteral("%1 File(s)").arg(expected.size()));
    QVERIFY(clear->isEnabled());
    // The clear action has an icon only while it is enabled, that is, while text is in the box.
    QVERIFY(!clear->icon().isNull());

    clear->trigger();
    QVERIFY(filter->text().isEmpty());
    QCOMPARE(library.grid()->rowCount(), 4);
    QCOMPARE(library.countText(), QStringLiteral("4 File(s)"));
    QVERIFY(!clear->isEnabled());
    QVERIFY(clear->icon().isNull());

    // Another tree row clears the filter.
    QTest::keyClicks(filter, typed);
    library.show(library.topRow(FavoritesItem));
    // Choosing another tree row empties the filter, so the new listing is shown unfiltered.
    QVERIFY(filter->text().isEmpty());
}

void TestLibraryFrame::buttonEnabling_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("exportable");
    QTest::addColumn<bool>("favourite");
    // The three flags are whether Delete, Export and Add To Favorites are enabled. Favourites
    // cannot be added to Favorites again, and album rows in the Albums list can be neither
    // exported nor made favourites.
    QTest::newRow("library, nothing selected") << int(LibraryItem) << false << false << false << false;
    QTest::newRow("library, selection") << int(LibraryItem) << true << true << true << true;
    QTest::newRow("favorites, selection") << int(FavoritesItem) << true << true << true << false;
    QTest::newRow("albums, selection") << int(AlbumsItem) << true << true << false << false;
    QTest::newRow("album, selection") << int(AlbumItem) << true << true << true << true;
    QTest::newRow("album, nothing selected") << int(AlbumItem) << false << false << false << false;
}

void TestLibraryFrame::buttonEnabling()
{
    QFETCH(int, row);
    QFETCH(bool, select);
    QFETCH(bool, remove);
    QFETCH(bool, exportable);
    QFETCH(bool, favourite);
    const FileList files = seed({"x.jpg", "y.jpg"});
    // Both files are favourites and in Trip, so every row under test has items in it.
    QVERIFY(catalogue()->setRating(files, 1));
    QVERIFY(makeAlbum(QStringLiteral("Trip"), files) > 0);
    Library library;
    QVERIFY(library.ready());
    library.show(row == AlbumItem ? library.albumRow(QStringLiteral("Trip")) : library.topRow(row));
    QVERIFY(library.grid()->rowCount() > 0);
    // A real click, so the selection reaches the frame the way a user's does.
    if (select)
        library.clickItem(library.viewNames().first());
    QCOMPARE(library.button("removeButn")->isEnabled(), remove);
    QCOMPARE(library.button("exportButn")->isEnabled(), exportable);
    QCOMPARE(library.button("favButn")->isEnabled(), favourite);

    // An empty list disables all three, selection or not.
    library.frame.findChild<QLineEdit*>(QStringLiteral("filterLineEdit"))->setText(QStringLiteral("no such name"));
    QVERIFY(!library.button("removeButn")->isEnabled());
    QVERIFY(!library.button("exportButn")->isEnabled());
    QVERIFY(!library.button("favButn")->isEnabled());
}

void TestLibraryFrame::rowKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("afterImport");
    // still.jpg is recorded as a still image, moving.jpg as an animated
    // one, clip.jpg as a video, doc.jpg as a PDF; still and clip are
    // favourites, clip is in the album Trip. The import adds a still image.
    const QStringList all{"clip.jpg", "doc.jpg", "moving.jpg", "still.jpg"};
    QTest::newRow("library") << int(LibraryItem) << all << "%1 File(s)" << true
                             << QStringList{"clip.jpg", "doc.jpg", "moving.jpg", "new.jpg", "still.jpg"};
    QTest::newRow("photos") << int(PhotosItem) << QStringList{"moving.jpg", "still.jpg"} << "%1 Photo(s)" << true
                            << QStringList{"moving.jpg", "new.jpg", "still.jpg"};
    QTest::newRow("pdfs") << int(PdfsItem) << QStringList{"doc.jpg"} << "%1 PDF file(s)" << true
                          << QStringList{"doc.jpg"};
    QTest::newRow("videos") << int(VideosItem) << QStringList{"clip.jpg"} << "%1 Video(s)" << true
                            << QStringList{"clip.jpg"};
    QTest::newRow("favorites") << int(FavoritesItem) << QStringList{"clip.jpg", "still.jpg"} << "%1 File(s)" << true
                               << QStringList{"clip.jpg", "still.jpg"};
    QTest::newRow("albums") << int(AlbumsItem) << QStringList{"Trip"} << "%1 Album(s)" << false << QStringList{"Trip"};
    QTest::newRow("album") << int(AlbumItem) << QStringList{"clip.jpg"} << "%1 File(s)" << true
                           << QStringList{"clip.jpg"};
    // Shown after the Albums list: a row of no kind keeps its grid and
    // its count text.
    QTest::newRow("no kind") << int(QTreeWidgetItem::UserType) << QStringList{"Trip"} << "%1 Album(s)" << false
                             << QStringList{"Trip"};
}

// Each kind of tree row, with the three the page makes no row for made
// here: what it lists, its count text, whether a double click opens the
// files, and which imported files join its grid.
void TestLibraryFrame::rowKinds()
{
    QFETCH(int, type);
    QFETCH(QStringList, listed);
    QFETCH(QString, count);
    QFETCH(bool, opens);
    QFETCH(QStringList, afterImport);
    const FileList files = seed({"still.jpg", "moving.jpg", "clip.jpg", "doc.jpg"});
    QCOMPARE(files.size(), 4);
    // The kinds are set with SQL directly. still.jpg keeps the still-image kind seed() gave it.
    const QMap<QString, int> kinds{{"moving.jpg", AnimatedImage}, {"clip.jpg", Video}, {"doc.jpg", Pdf}};
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
        QSqlQuery query;
        query.prepare(QStringLiteral("UPDATE encrypted_file_entity SET fileType = ? WHERE fileID = ?"));
        query.addBindValue(it.value());
        query.addBindValue(byName(files, it.key())->fileId);
        QVERIFY(query.exec());
    }
    QVERIFY(catalogue()->setRating({byName(files, "still.jpg"), byName(files, "clip.jpg")}, 1));
    // Trip holds clip.jpg only, so the album row lists a single video.
    QVERIFY(makeAlbum(QStringLiteral("Trip"), {byName(files, "clip.jpg")}) > 0);
    // Each data row's folder is named with the running picture count, so the dropped new.jpg never
    // lands in a folder an earlier row used.
    const QString dropped = makeImage(m_dir.filePath(QStringLiteral("drops-%1/new.jpg").arg(m_images)), Qt::cyan);

    Library library;
    QVERIFY(library.ready());
    QTreeWidgetItem* row = nullptr;
    if (type == AlbumItem) {
        row = library.albumRow(QStringLiteral("Trip"));
    } else if (!library.topRow(type)) {
        library.show(library.topRow(AlbumsItem));
        row = new QTreeWidgetItem(library.tree(), type);
    } else {
        row = library.topRow(type);
    }
    library.show(row);
    QCOMPARE(library.frame.currentTreeItemType(), type);
    auto sortedNames = [&] {
        QStringList names = library.viewNames();
        names.sort();
        return names;
    };
    // Polled, because the grid fills after the row becomes current.
    QTRY_COMPARE(sortedNames(), listed);
    QCOMPARE(library.countText(), count.arg(listed.size()));

    ModalScript answers;
    // Answers the next modal with a "No" button, whatever its class, so the album question after
    // the import is declined.
    answers.pressButton(QStringLiteral("No"));
    library.frame.importDroppedFiles({dropped});
    QTRY_VERIFY(answers.finished());
    // The first modal answered must have been the album question for the one imported file.
    QVERIFY(answers.texts().value(0).startsWith(QLatin1String("1 files(s) have been encrypted")));
    // Only rows whose kind covers a still image take in the imported file: the Library, Photos and
    // the kindless row's album list are checked against afterImport.
    QCOMPARE(sortedNames(), afterImport);
    QCOMPARE(library.countText(), count.arg(afterImport.size()));

    // browserItems carries the frame, the items to open and the index to start from. Arguments 1
    // and 2 are checked below.
    QSignalSpy opened(&library.frame, &IQLibraryFrame::browserItems);
    const QString first = library.viewNames().first();
    doubleClick(library.grid()->viewport(), library.grid()->visualRect(library.viewIndex(first)).center());
    QCOMPARE(opened.count(), opens ? 1 : 0);
    if (opens) {
        QStringList names;
        for (const auto& item : opened.first().at(1).value<QList<std::shared_ptr<IQFileItem>>>())
            names << item->name();
        QCOMPARE(names, library.viewNames());
        // The first name shown was double-clicked, so the index to start from is 0.
        QCOMPARE(opened.first().at(2).toInt(), 0);
    }
}

void TestLibraryFrame::contextMenus_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("library") << int(LibraryItem)
                             << QStringList{"Open", "Rename", "-", "Add To Album", "Add To Favorites",
                                            "-",    "Delete", "-", "Select All",   "Invert Selection"};
    QTest::newRow("favorites")
        << int(FavoritesItem)
        << QStringList{"Open",       "Rename",          "-", "Add To Album", "-", "Remove From Favorites", "-",
                       "Select All", "Invert Selection"};
    QTest::newRow("albums") << int(AlbumsItem)
                            << QStringList{"Rename", "-", "Delete", "-", "Select All", "Invert Selection"};
    QTest::newRow("album") << int(AlbumItem)
                           << QStringList{"Open", "Rename",           "-", "Add To Album", "Remove From Album",
                                          "-",    "Add To Favorites", "-", "Select All",   "Invert Selection"};
}

void TestLibraryFrame::contextMenus()
{
    QFETCH(int, row);
    QFETCH(QStringList, expected);
    const FileList files = seed({"p.jpg", "q.jpg", "r.jpg"});
    QVERIFY(catalogue()->setRating(files, 1));
    // A second album, so that "Add To Album" in Trip has another album to offer.
    QVERIFY(makeAlbum(QStringLiteral("Trip"), files) > 0);
    QVERIFY(makeAlbum(QStringLiteral("Home"), files) > 0);
    Library library;
    QVERIFY(library.ready());
    library.show(row == AlbumItem ? library.albumRow(QStringLiteral("Trip")) : library.topRow(row));
    const QString first = library.viewNames().first();
    // Clicking the first item selects it, so that the menu has a selection to act on.
    library.clickItem(first);

    QStringList entries;
    const int rows = library.grid()->rowCount();
    ModalScript script;
    script.onPopup([&](QWidget* widget) {
        entries = entriesOf(qobject_cast<QMenu*>(widget));
        for (const QAction* action : qobject_cast<QMenu*>(widget)->actions())
            QVERIFY(action->shortcut().isEmpty());
        choose(qobject_cast<QMenu*>(widget), QStringLiteral("Select All"));
    });
    library.requestMenu(first);
    QVERIFY(script.finished());
    QCOMPARE(entries, expected);
    // "Select All" selects every row of the listing.
    QCOMPARE(library.grid()->selectedCount(), rows);

    ModalScript invert;
    invert.onPopup([&](QWidget* widget) { choose(qobject_cast<QMenu*>(widget), QStringLiteral("Invert Selection")); });
    library.requestMenu(first);
    QVERIFY(invert.finished());
    QCOMPARE(library.grid()->selectedCount(), 0);

    // Over empty space no menu opens.
    const QPoint empty(library.grid()->viewport()->width() - 5, library.grid()->viewport()->height() - 5);
    QVERIFY(!library.grid()->indexAt(empty).isValid());
    QContextMenuEvent event(QContextMenuEvent::Mouse, empty, library.grid()->viewport()->mapToGlobal(empty));
    QApplication::sendEvent(library.grid()->viewport(), &event);
    // No popup is active afterwards, so no menu opened.
    QVERIFY(!QApplication::activePopupWidget());
}

void TestLibraryFrame::addToAlbumSubmenu()
{
    const FileList files = seed({"p.jpg", "q.jpg"});
    const int trip = makeAlbum(QStringLiteral("Trip"), files);
    // An album with an ampersand in its name, to show that the entry's text is escaped while its
    // data still finds the album.
    const int tom = makeAlbum(QStringLiteral("Tom & Jerry"));
    QVERIFY(trip > 0 && tom > 0);
    Library library;
    QVERIFY(library.ready());

    // In an album row the submenu lists every album but that one.
    library.show(library.albumRow(QStringLiteral("Trip")));
    library.clickItem(QStringLiteral("p.jpg"));
    QStringList entries;
    QVariant tomData;
    ModalScript script;
    script.onPopup([&](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        QMenu* albums = actionOf(menu, QStringLiteral("Add To Album"))->menu();
        entries = entriesOf(albums);
        // The entry's data holds the album's id, compared with the id makeAlbum returned.
        tomData = actionOf(albums, QStringLiteral("Tom && Jerry"))->data();
        menu->close();
    });
    library.requestMenu(QStringLiteral("p.jpg"));
    QVERIFY(script.finished());
    // In Trip, the submenu offers a new album and every album except Trip.
    QCOMPARE(entries, (QStringList{"New Album", "-", "Tom && Jerry"}));
    QCOMPARE(tomData.toInt(), tom);

    // Chosen, the album (found by its id, "&" and all) gets the selection.
    library.show(library.topRow(LibraryItem));
    library.select({"p.jpg", "q.jpg"});
    ModalScript adding;
    adding.onPopup([&](QWidget* widget) {
        auto* menu = qobject_cast<QMenu*>(widget);
        QMenu* albums = actionOf(menu, QStringLiteral("Add To Album"))->menu();
        QCOMPARE(entriesOf(albums), (QStringList{"New Album", "-", "Trip", "Tom && Jerry"}));
        // Triggering the action directly runs the same slot as choosing it from the menu.
        actionOf(albums, QStringLiteral("Tom && Jerry"))->trigger();
        menu->close();
    });
    library.requestMenu(QStringLiteral("p.jpg"));
    QVERIFY(adding.finished());
    QCOMPARE(namesOf(catalogue()->albumFiles(tom)), (QStringList{"p.jpg", "q.jpg"}));
    QVERIFY(library.toasts().contains(QStringLiteral("2 file(s) have been added to Tom & Jerry.")));
    // The grid is not changed by it.
    QCOMPARE(library.grid()->rowCount(), 2);

    // "New Album" first asks for a name, then adds the selection to it.
    ModalScript creating;
    creating
        .onPopup([&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            actionOf(actionOf(menu, QStringLiteral("Add To Album"))->menu(), QStringLiteral("New Album"))->trigger();
            menu->close();
        })
        .on("QInputDialog", [&](QWidget* widget) {
            auto* prompt = qobject_cast<QInputDialog*>(widget);
            QVERIFY(prompt->textValue().isEmpty());
            // The spaces round the name are trimmed, so the album is stored as "Fresh".
            prompt->setTextValue(QStringLiteral("  Fresh  "));
            static_cast<QDialog*>(prompt)->accept();
        });
    library.requestMenu(QStringLiteral("p.jpg"));
    QTRY_VERIFY(creating.finished());
    const auto fresh = catalogue()->albumByName(QStringLiteral("Fresh"));
    QVERIFY(fresh);
    QCOMPARE(catalogue()->albumFiles(fresh->id).size(), 2);
    QVERIFY(library.albumRow(QStringLiteral("Fresh")));
}

// The albums cannot be read when an album of the "Add To Album" menu is
// chosen (they could when the menu was built): the user is told, as of
// every failed write, and nothing is added.
void TestLibraryFrame::addToAlbumTellsUnreadableAlbums()
{
    QCOMPARE(seed({"p.jpg"}).size(), 1);
    const int trip = makeAlbum(QStringLiteral("Trip"));
    QVERIFY(trip > 0);
    Library library;
    QVERIFY(library.ready());
    library.clickItem(QStringLiteral("p.jpg"));

    // Renames the albums table back and reopens the catalogue. It runs either at the guard or by
    // hand below, so that the catalogue can be written again in cleanup().
    auto putBack = [] {
        QSqlQuery().exec(QStringLiteral("ALTER TABLE albums_elsewhere RENAME TO encrypted_album_entity"));
        catalogue()->open(); // clears the mark of the failed read
    };
    auto putBackAtLast = qScopeGuard(putBack);
    ModalScript script;
    script
        .onPopup([&](QWidget* widget) {
            auto* menu = qobject_cast<QMenu*>(widget);
            QAction* album = actionOf(actionOf(menu, QStringLiteral("Add To Album"))->menu(), QStringLiteral("Trip"));
            // The table is renamed away only once the menu is built, so the submenu lists Trip,
            // and the read made at the moment of choosing then fails.
            QVERIFY(QSqlQuery().exec(QStringLiteral("ALTER TABLE encrypted_album_entity RENAME TO albums_elsewhere")));
            // Chosen once this turn of the script is over: it answers the warning.
            QTimer::singleShot(0, album, [album, menu] {
                album->trigger();
                menu->close();
            });
        })
        .pressButton(QStringLiteral("OK"));
    {
        SilentStdout quiet; // the catalogue logs the failed read
        library.requestMenu(QStringLiteral("p.jpg"));
    }
    QTRY_VERIFY(script.finished());
    QCOMPARE(script.texts(), QStringList{"The file(s) could not be added to Trip: the albums could not be read from "
                                         "the library's database."});
    // Dismissed and called by hand, so the albums are readable again before they are checked.
    putBackAtLast.dismiss();
    putBack();
    // Nothing went into Trip, and no toast claimed that anything did.
    QVERIFY(catalogue()->albumFiles(trip).isEmpty());
    QVERIFY(library.toasts().isEmpty());
}

void TestLibraryFrame::favouritesAndAlbums()
{
    QCOMPARE(seed({"p.jpg", "q.jpg", "r.jpg"}).size(), 3);
    QVERIFY(makeAlbum(QStringLiteral("Trip")) > 0);
    Library library;
    QVERIFY(library.ready());

    // Favourites from the toolbar: a short toast, the grid unchanged.
    library.select({"p.jpg", "q.jpg"});
    QTest::mouseClick(library.button("favButn"), Qt::LeftButton);
    QVERIFY(library.toasts().contains(QStringLiteral("2 file(s) have been added to Favorites.")));
    // A toast that lasts 300 ms. The grid keeps its three rows, since favourites leave the Library
    // listing as it is.
    QCOMPARE(library.frame.findChildren<QToast*>().constLast()->duration(), 300);
    QCOMPARE(library.grid()->rowCount(), 3);
    library.show(library.topRow(FavoritesItem));
    QStringList favourites = library.viewNames();
    favourites.sort();
    QCOMPARE(favourites, (QStringList{"p.jpg", "q.jpg"}));

    // New albums: empty and duplicate names are refused, a name differing
    // only in case is not; in the Albums list a new album shows at once.
    library.show(library.topRow(AlbumsItem));
    QCOMPARE(library.countText(), QStringLiteral("1 Album(s)"));
    // Each pair is a name typed into the new-album prompt and the warning it must bring up. Blank,
    // duplicate and path-like names are refused.
    const QList<std::pair<QString, QString>> attempts{
        {"   ", "Please input album name."},
        {"Trip", "An album with this name already exists in the library."},
        {"..", "A name cannot be \".\" or \"..\" and cannot contain \"/\" or \"\\\"."},
        {"a/b", "A name cannot be \".\" or \"..\" and cannot contain \"/\" or \"\\\"."},
    };
    for (const auto& [name, expected] : attempts) {
        QString warning;
        ModalScript script;
        script.typeIntoPrompt(name).on("QMessageBox", [&](QWidget* widget) {
            warning = messageText(widget);
            clickButton(widget, QStringLiteral("OK"));
        });
        QTest::mouseClick(library.albumButton(library.topRow(AlbumsItem)), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(warning, expected);
    }
    // After all four refusals there is still only the one album.
    QCOMPARE(catalogue()->albums().size(), 1);

    ModalScript script;
    script.typeIntoPrompt(QStringLiteral("trip"));
    QTest::mouseClick(library.albumButton(library.topRow(AlbumsItem)), Qt::LeftButton);
    QVERIFY(script.finished());
    QVERIFY(catalogue()->albumByName(QStringLiteral("trip")));
    // A name that differs only in case is accepted, and it is added at the end of the list.
    QCOMPARE(library.viewNames(), (QStringList{"Trip", "trip"}));
    QCOMPARE(library.countText(), QStringLiteral("2 Album(s)"));
    QTreeWidgetItem* albums = library.topRow(AlbumsItem);
    QCOMPARE(albums->child(albums->childCount() - 1)->data(0, AlbumNameRole).toString(), QStringLiteral("trip"));
    QVERIFY(albums->isExpanded());
}

void TestLibraryFrame::permanentDeleteCancelledAfterFirst()
{
    const FileList files = seed({"a.jpg", "b.jpg", "c.jpg"});
    QCOMPARE(files.size(), 3);
    const int album = makeAlbum(QStringLiteral("All"), files);
    QVERIFY(album > 0);
    // Six entries: an original and a thumbnail for each of the three files.
    QCOMPARE(vaultEntries().size(), 6);
    Library library;
    QVERIFY(library.ready());
    QCOMPARE(library.grid()->rowCount(), 3);
    // The grid deletes from its last row up: that file goes first.
    const auto first = std::dynamic_pointer_cast<IQEncryptedFile>(library.grid()->itemAt(2));
    library.grid()->selectAll();

    QString question, title, cancelText;
    ModalScript script;
    script.on("QMessageBox", [&](QWidget* widget) {
        question = messageText(widget);
        clickButton(widget, QStringLiteral("Yes"));
    });
    // Cancel as soon as the first row (and so its file) is gone.
    int progressWidth = -1, progressMax = -1;
    // Runs on each row removed, but acts only while the dialog is visible and not yet cancelled.
    // It therefore records the dialog's state and cancels exactly once, after the first row is
    // gone.
    const auto connection = connect(library.grid()->itemModel(), &QAbstractItemModel::rowsRemoved, this, [&] {
        auto* dialog = library.frame.findChild<QProgressDialog*>();
        if (!dialog || !dialog->isVisible() || dialog->wasCanceled())
            return;
        title = dialog->windowTitle();
        progressWidth = dialog->width();
        progressMax = dialog->maximum();
        const auto buttons = dialog->findChildren<QPushButton*>();
        cancelText = buttons.isEmpty() ? QString() : buttons.first()->text();
        clickButton(dialog, QStringLiteral("Cancel"));
    });
    QTest::mouseClick(library.button("removeButn"), Qt::LeftButton);
    QVERIFY(script.finished());
    QCOMPARE(question,
             QStringLiteral("Are you sure you want to permanently delete the selected files(s) in the library?"));
    // Disconnected before the next deletion, whose question is answered No and so removes no row.
    disconnect(connection);
    QCOMPARE(title, QStringLiteral("Removing..."));
    QCOMPARE(cancelText, QStringLiteral("Cancel"));
    QCOMPARE(progressWidth, 480);
    // The maximum counts all three files selected, although only one was removed before the
    // cancel.
    QCOMPARE(progressMax, 3);

    // Exactly the first file is gone: its row, its link and its two files.
    const FileList left = catalogue()->allFiles();
    QCOMPARE(left.size(), 2);
    QVERIFY(!byName(left, first->fileDisplayName));
    // The album lost only its link to the deleted file, so two of its three links remain.
    QCOMPARE(catalogue()->albumFiles(album).size(), 2);
    QVERIFY(!QFileInfo::exists(first->filePath) && !QFileInfo::exists(first->fileThumbnail));
    for (const auto& file : left)
        QVERIFY(QFileInfo::exists(file->filePath) && QFileInfo::exists(file->fileThumbnail));
    // Four entries are left: the two remaining files with their originals and thumbnails.
    QCOMPARE(vaultEntries().size(), 4);
    QCOMPARE(library.grid()->rowCount(), 2);
    QCOMPARE(library.countText(), QStringLiteral("2 File(s)"));
    QCOMPARE(library.grid()->selectedCount(), 2); // the rest stay selected

    // No answers No: nothing happens.
    ModalScript no;
    no.pressButton("QMessageBox", QStringLiteral("No"));
    QTest::mouseClick(library.button("removeButn"), Qt::LeftButton);
    QVERIFY(no.finished());
    QCOMPARE(catalogue()->allFiles().size(), 2);
}

void TestLibraryFrame::removalsKeepVaultFiles()
{
    const FileList files = seed({"a.jpg", "b.jpg", "c.jpg"});
    QVERIFY(catalogue()->setRating(files, 1));
    const int trip = makeAlbum(QStringLiteral("Trip"), files);
    const int home = makeAlbum(QStringLiteral("Home"), files);
    QVERIFY(trip > 0 && home > 0);
    const QStringList vault = vaultEntries();
    Library library;
    QVERIFY(library.ready());

    // Each removal asks before acting. The question is answered Yes and compared whole, because
    // its wording names what is removed from where.
    auto removeSelection = [&](const QString& expected) {
        QString question;
        ModalScript script;
        script.on("QMessageBox", [&](QWidget* widget) {
            question = messageText(widget);
            clickButton(widget, QStringLiteral("Yes"));
        });
        QTest::mouseClick(library.button("removeButn"), Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(question, expected);
    };

    // Out of Favorites.
    library.show(library.topRow(FavoritesItem));
    library.select({"a.jpg"});
    removeSelection(QStringLiteral("Are you sure you want to remove the selected files(s) from the favorites?"));
    // Taken out of Favorites, a.jpg leaves the view, while its row stays in the catalogue.
    QCOMPARE(library.grid()->rowCount(), 2);
    QCOMPARE(catalogue()->favouriteFiles().size(), 2);
    QCOMPARE(library.countText(), QStringLiteral("2 File(s)"));

    // Out of an album.
    library.show(library.albumRow(QStringLiteral("Trip")));
    library.select({"b.jpg", "c.jpg"});
    removeSelection(QStringLiteral("Are you sure you want to remove the selected files(s) from the album?"));
    QCOMPARE(library.viewNames(), QStringList{"a.jpg"});
    QCOMPARE(namesOf(catalogue()->albumFiles(trip)), QStringList{"a.jpg"});
    // Removing b and c from Trip leaves them in Home.
    QCOMPARE(catalogue()->albumFiles(home).size(), 3);

    // An album out of the Albums list: its row leaves the tree.
    library.show(library.topRow(AlbumsItem));
    library.select({"Trip"});
    removeSelection(QStringLiteral("Are you sure you want to remove the selected album(s) from the library?"));
    QCOMPARE(library.viewNames(), QStringList{"Home"});
    QVERIFY(!library.albumRow(QStringLiteral("Trip")));
    QVERIFY(!catalogue()->albumByName(QStringLiteral("Trip")));
    // Removing Trip from the list leaves Home and its three links untouched.
    QCOMPARE(catalogue()->albumFiles(home).size(), 3);
    QCOMPARE(library.countText(), QStringLiteral("1 Album(s)"));

    // None of it touched a file.
    QCOMPARE(catalogue()->allFiles().size(), 3);
    // The vault folders hold exactly what they held before the three removals.
    QCOMPARE(vaultEntries(), vault);
}

void TestLibraryFrame::refusedWritesAreTold_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("warning"); // empty: the run's refusal
    const std::pair<const char*, const char*> operations[] = {
        {"new album", "The album \"Fresh\" could not be saved in the library's database."},
        {"add to album", "The file(s) could not be added to Empty in the library's database."},
        {"add to favourites", "The file(s) could not be added to Favorites in the library's database."},
        {"remove from favourites", "The file(s) could not be removed from the favorites in the library's database."},
        {"remove from album", "The file(s) could not be removed from the album in the library's database."},
        {"remove albums", "The album(s) could not be removed from the library's database."},
        {"remove album button", "The album(s) could not be removed from the library's database."},
        {"delete", "\"a.jpg\" could not be deleted from the library's database. It and the files not yet deleted "
                   "are kept."},
        {"rename file", "\"a.jpg\" could not be renamed in the library's database; it keeps its name."},
        {"rename album", "\"Trip\" could not be renamed in the library's database; it keeps its name."},
    };
    // Each operation is run once with the catalogue refusing every write. Its warning is the
    // message expected last.
    for (const auto& [operation, warning] : operations)
        QTest::addRow("catalogue: %s", operation) << "catalogue" << operation << warning;
    // A run that holds no lock on its folder: the same operations, and the
    // imports, which it refuses before anything is encrypted.
    for (const auto& [operation, warning] : operations)
        QTest::addRow("no lock: %s", operation) << "no lock" << operation << QString();
    QTest::newRow("no lock: import") << "no lock" << "import" << QString();
    QTest::newRow("no lock: drop") << "no lock" << "drop" << QString();
}

// The catalogue refuses every write (as a failing disk makes it): each
// operation says what failed, and the view stays as the catalogue is.
void TestLibraryFrame::refusedWritesAreTold()
{
    QFETCH(QString, cause);
    QFETCH(QString, operation);
    QFETCH(QString, warning);
    // Two files, a.jpg a favourite, both in Trip, and an empty album Empty. These give each
    // operation something to act on.
    const FileList files = seed({"a.jpg", "b.jpg"});
    QCOMPARE(files.size(), 2);
    QVERIFY(catalogue()->setRating({byName(files, QStringLiteral("a.jpg"))}, 1));
    QVERIFY(makeAlbum(QStringLiteral("Trip"), files) > 0);
    QVERIFY(makeAlbum(QStringLiteral("Empty")) > 0);
    Library library;
    QVERIFY(library.ready());

    // Removals and deletion ask a Yes/No question before writing, so the script answers Yes first
    // for them.
    const bool asks = operation.startsWith(QLatin1String("remove")) || operation == QLatin1String("delete");
    QTreeWidgetItem* shown = library.topRow(LibraryItem);
    // Picks the row each operation starts from. For example, "remove from favourites" starts in
    // Favorites, "remove album button" starts in Trip, "rename album" and "remove albums" start in
    // the Albums list, and the rest start in the Library.
    if (operation.contains(QLatin1String("favourites")) && asks)
        shown = library.topRow(FavoritesItem);
    else if (operation == QLatin1String("remove from album") || operation == QLatin1String("remove album button"))
        shown = library.albumRow(QStringLiteral("Trip"));
    else if (operation != QLatin1String("add to album") && operation.contains(QLatin1String("album")))
        shown = library.topRow(AlbumsItem);
    library.show(shown);
    QTRY_VERIFY(library.allDecoded());
    // The item acted on is Trip in the Albums list, and a.jpg everywhere else.
    const QString item = shown->type() == AlbumsItem ? QStringLiteral("Trip") : QStringLiteral("a.jpg");
    library.select({item});

    auto albumRows = [&] {
        QStringList names;
        QTreeWidgetItem* albums = library.topRow(AlbumsItem);
        for (int i = 0; i < albums->childCount(); ++i)
            names << albums->child(i)->data(0, AlbumNameRole).toString();
        return names;
    };
    // A snapshot of the catalogue: all file names, the favourite names, and each album with its
    // members. Comparing two snapshots shows that no write got through.
    auto stored = [] {
        QStringList albums;
        for (const auto& album : catalogue()->albums())
            albums << album->albumName + QLatin1Char(':') + namesOf(catalogue()->albumFiles(album->id)).join(',');
        return QStringList{namesOf(catalogue()->allFiles()).join(','), namesOf(catalogue()->favouriteFiles()).join(','),
                           albums.join(';')};
    };
    const QStringList storedBefore = stored();
    const QStringList viewBefore = library.viewNames();
    const QStringList albumRowsBefore = albumRows();
    const QStringList vault = vaultEntries();

    const QStringList tables{"encrypted_file_entity", "encrypted_album_entity", "encrypted_album_file_entity"};
    QStringList triggers;
    std::optional<ScopedUnguardedRun> unguarded;
    if (cause == QLatin1String("no lock")) {
        // A run that holds no lock on the data folder. When the folder cannot be made read-only,
        // the test skips. Otherwise the warning expected becomes the run's own refusal.
        unguarded.emplace(appDataDir());
        if (!unguarded->active())
            QSKIP("The data folder cannot be made read-only here.");
        warning = ScopedUnguardedRun::refusal(appDataDir());
    }
    // Nine BEFORE triggers, one for each insert, update and delete on the three tables. Each
    // aborts the statement with an error, so every write the page tries is refused.
    for (const QString& table : cause == QLatin1String("catalogue") ? tables : QStringList()) {
        for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
            triggers << QStringLiteral("refuse_%1_%2").arg(QString::fromLatin1(change).toLower(), table);
            QSqlQuery query;
            QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN SELECT RAISE(ABORT, "
                                              "'injected failure'); END")
                                   .arg(triggers.last(), QLatin1String(change), table)));
        }
    }
    // DROP TRIGGER IF EXISTS makes a second call harmless, so the guard may run after the explicit
    // call below.
    auto allowWrites = [&] {
        for (const QString& trigger : std::as_const(triggers))
            QSqlQuery().exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
    };
    auto allowWritesAtLast = qScopeGuard(allowWrites);

    ModalScript script;
    // The answers are registered in the order the modals appear: the prompt for the new album's
    // name, the Yes to the question, then the OK to the warning.
    if (operation == QLatin1String("new album"))
        script.typeIntoPrompt(QStringLiteral("Fresh"));
    if (asks)
        script.pressButton(QStringLiteral("Yes"));
    script.pressButton(QStringLiteral("OK"));
    // Opens the rename editor on the item, replaces its text and commits with Return, as a user
    // would type.
    auto rename = [&](const QString& to) {
        library.frame.renameItem();
        QLineEdit* edit = library.editorAt(library.viewIndex(item));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, to);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    {
        SilentStdout quiet; // the catalogue logs each refused statement
        if (operation == QLatin1String("new album"))
            QTest::mouseClick(library.albumButton(library.topRow(AlbumsItem)), Qt::LeftButton);
        else if (operation == QLatin1String("add to album"))
            QVERIFY(!library.frame.insertSelectedItemsToAlbum(catalogue()->albumByName(QStringLiteral("Empty"))));
        else if (operation == QLatin1String("add to favourites"))
            QTest::mouseClick(library.button("favButn"), Qt::LeftButton);
        else if (operation == QLatin1String("remove album button"))
            QTest::mouseClick(library.albumButton(shown), Qt::LeftButton);
        else if (asks)
            QTest::mouseClick(library.button("removeButn"), Qt::LeftButton);
        else if (operation == QLatin1String("rename file"))
            rename(QStringLiteral("c.jpg"));
        else if (operation == QLatin1String("import"))
            QTest::mouseClick(library.button("openButn"), Qt::LeftButton);
        else if (operation == QLatin1String("drop"))
            library.frame.importDroppedFiles({makeImage(m_dir.filePath(QStringLiteral("dropped/d.jpg")), Qt::red)});
        else
            rename(QStringLiteral("Journey"));
        QTRY_VERIFY(script.finished());
    }
    // The refusal is the last message shown, after any question that came before it.
    QCOMPARE(script.texts().constLast(), warning);
    // Dropped before the checks, so that the reading and cleanup() that follow meet a catalogue
    // that accepts writes again.
    allowWrites();

    QCOMPARE(stored(), storedBefore);
    QCOMPARE(library.viewNames(), viewBefore);
    QCOMPARE(albumRows(), albumRowsBefore);
    // The same tree row is current after the refusal, with no editor left open and no toast shown.
    QCOMPARE(library.frame.currentTreeItemType(), shown->type());
    QCOMPARE(library.openEditors(), 0);
    QVERIFY(library.toasts().isEmpty());
    QCOMPARE(vaultEntries(), vault);
}

void TestLibraryFrame::removeCurrentAlbumWithItsButton()
{
    const FileList files = seed({"a.jpg"});
    QVERIFY(makeAlbum(QStringLiteral("Keep"), files) > 0);
    QVERIFY(makeAlbum(QStringLiteral("Gone"), files) > 0);
    const QStringList vault = vaultEntries();
    Library library;
    QVERIFY(library.ready());
    QTreeWidgetItem* gone = library.albumRow(QStringLiteral("Gone"));
    library.show(gone);
    QPushButton* button = library.albumButton(gone);
    QVERIFY(button->isVisible());

    // No keeps it.
    ModalScript no;
    no.pressButton("QMessageBox", QStringLiteral("No"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(no.finished());
    QVERIFY(library.albumRow(QStringLiteral("Gone")));

    QString question;
    ModalScript yes;
    yes.on("QMessageBox", [&](QWidget* widget) {
        question = messageText(widget);
        clickButton(widget, QStringLiteral("Yes"));
    });
    // Counts every change of the current row during the removal, so a listing of some other album
    // on the way would show as a second change.
    QSignalSpy changes(library.tree(), &QTreeWidget::currentItemChanged);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(yes.finished());
    QCOMPARE(question, QStringLiteral("Are you sure you want to remove the selected album(s) from the library?"));
    // Albums became current before the row went: it lists what is left,
    // and no other album was listed on the way.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(library.frame.currentTreeItemType(), int(AlbumsItem));
    QCOMPARE(library.viewNames(), QStringList{"Keep"});
    QVERIFY(!library.albumRow(QStringLiteral("Gone")));
    QVERIFY(!catalogue()->albumByName(QStringLiteral("Gone")));
    QCOMPARE(vaultEntries(), vault);
    QCOMPARE(catalogue()->allFiles().size(), 1);
}

void TestLibraryFrame::exportSameNamesIntoTakenFolder()
{
    // Two different pictures, both called a.jpg.
    const FileList first = seed({"a.jpg"}, QStringLiteral("export-one"));
    QCOMPARE(first.size(), 1);
    // The second seed returns every row, so two rows now share the name a.jpg.
    QCOMPARE(seed({"a.jpg"}, QStringLiteral("export-two")).size(), 2);
    const QByteArray one = readFile(m_dir.filePath(QStringLiteral("export-one/a.jpg")));
    const QByteArray two = readFile(m_dir.filePath(QStringLiteral("export-two/a.jpg")));
    QVERIFY(!one.isEmpty() && one != two);
    const QString out = m_dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    // A file of the same name is already in the target folder. It must stay as it was, and each
    // export must take a new name.
    QVERIFY(writeFile(out + QStringLiteral("/a.jpg"), "someone else's"));

    Library library;
    QVERIFY(library.ready());
    library.grid()->selectAll();
    // The first exported is the first selected item (selection order, last first).
    const FileList selected = [&] {
        FileList files;
        for (const auto& item : library.grid()->selectedItems())
            files << std::dynamic_pointer_cast<IQEncryptedFile>(item);
        return files;
    }();
    QString title;
    ModalScript script;
    script.acceptFolderDialog(out).on("QProgressDialog", [&](QWidget* widget) { title = widget->windowTitle(); });
    QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
    QVERIFY(script.finished());
    QCOMPARE(title, QStringLiteral("Export"));
    QTRY_VERIFY(library.toasts().contains(QStringLiteral("2 file(s) have been exported.")));
    QCOMPARE(IQSettings::instance()->lastSaveDir(), out);

    // The existing a.jpg stays, and the two exports get suffixes _1 and _2 in the order they were
    // exported.
    QCOMPARE(WorkerFixtures::folderEntries(out), (QStringList{"a.jpg", "a_1.jpg", "a_2.jpg"}));
    QCOMPARE(readFile(out + QStringLiteral("/a.jpg")), QByteArray("someone else's"));
    // Whichever row was exported first decides which picture went to a_1.jpg.
    const bool firstIsOne = selected.first()->fileId == first.first()->fileId;
    QCOMPARE(readFile(out + QStringLiteral("/a_1.jpg")), firstIsOne ? one : two);
    QCOMPARE(readFile(out + QStringLiteral("/a_2.jpg")), firstIsOne ? two : one);
}

void TestLibraryFrame::exportCountsFailures()
{
    const FileList files = seed({"fine.jpg", "broken.jpg"});
    QCOMPARE(files.size(), 2);
    // One vault file is damaged: it does not decrypt.
    QVERIFY(WorkerFixtures::flipByte(byName(files, QStringLiteral("broken.jpg"))->filePath, -5));
    const QString out = m_dir.filePath(QStringLiteral("out-failures"));
    QVERIFY(QDir().mkpath(out));

    Library library;
    QVERIFY(library.ready());
    auto exportSelection = [&](const QStringList& names) {
        library.select(names);
        ModalScript script;
        script.acceptFolderDialog(out);
        QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
        QVERIFY(script.finished());
    };
    {
        SilentStdout quiet;
        exportSelection({"fine.jpg", "broken.jpg"});
        QTRY_VERIFY(library.toasts().contains(
            QStringLiteral("1 file(s) have been exported, 1 file(s) could not be exported.")));
        exportSelection({"broken.jpg"});
        QTRY_VERIFY(library.toasts().contains(QStringLiteral("1 file(s) could not be exported.")));
    }
    // Only the file that decrypted reached the folder, from either export.
    QCOMPARE(WorkerFixtures::folderEntries(out), QStringList{"fine.jpg"});
}

void TestLibraryFrame::exportAtHighLevel()
{
    QCOMPARE(seed({"secret.jpg"}).size(), 1);
    // At the high level, an export asks for the password before the folder dialog.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(HighLevel, 1));
    Library library;
    QVERIFY(library.ready());
    library.select({"secret.jpg"});

    // A wrong password: the warning, and no folder dialog.
    QString title, label, warning;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    bool folderAsked = false;
    ModalScript wrong;
    wrong
        .on("QInputDialog",
            [&](QWidget* widget) {
                auto* prompt = qobject_cast<QInputDialog*>(widget);
                title = prompt->windowTitle();
                label = prompt->labelText();
                echo = prompt->textEchoMode();
                QTest::keyClicks(prompt->findChild<QLineEdit*>(), QStringLiteral("not it"));
                static_cast<QDialog*>(prompt)->accept();
            })
        .on("QDialog", [&](QWidget* widget) {
            folderAsked = qobject_cast<QFileDialog*>(widget);
            warning = messageText(widget);
            if (folderAsked)
                static_cast<QDialog*>(widget)->reject();
            else
                clickButton(widget, QStringLiteral("OK"));
        });
    QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
    QVERIFY(wrong.finished());
    QCOMPARE(title, QStringLiteral("Password"));
    QCOMPARE(label, QStringLiteral("Please input your password."));
    // The prompt hides what is typed.
    QCOMPARE(echo, QLineEdit::Password);
    QCOMPARE(warning, QStringLiteral("The password is incorrect."));
    QVERIFY(!folderAsked);

    // Cancelled: nothing at all.
    {
        bool more = false;
        ModalScript cancelled;
        cancelled.on("QInputDialog", [](QWidget* widget) { qobject_cast<QInputDialog*>(widget)->reject(); })
            .on("QDialog", [&](QWidget* widget) {
                more = true;
                static_cast<QDialog*>(widget)->reject();
            });
        QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
        // Nothing may follow the cancelled prompt, neither a warning nor the folder dialog.
        EXPECT_NOTHING_FOR(50, "a dialog after the cancelled password", [&] { return more; });
        QVERIFY(!more);
    }

    // The password, with spaces round it: the folder dialog comes next.
    ModalScript right;
    right
        .on("QInputDialog",
            [&](QWidget* widget) {
                // Spaces round the password are trimmed before it is checked, so this is accepted.
                QTest::keyClicks(widget->findChild<QLineEdit*>(),
                                 QStringLiteral("  ") + kPassword + QStringLiteral(" "));
                static_cast<QDialog*>(qobject_cast<QInputDialog*>(widget))->accept();
            })
        .on("QDialog", [&](QWidget* widget) {
            folderAsked = qobject_cast<QFileDialog*>(widget);
            static_cast<QDialog*>(widget)->reject();
        });
    QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
    QVERIFY(right.finished());
    QVERIFY(folderAsked);
}

void TestLibraryFrame::renameFile()
{
    QCOMPARE(seed({"old.jpg", "other.jpg"}).size(), 2);
    Library library;
    QVERIFY(library.ready());
    library.clickItem(QStringLiteral("old.jpg"));

    // "Rename" opens the editor on the item; Return commits.
    ModalScript script;
    // Choosing "Rename" in the menu opens the editor on the clicked item.
    script.onPopup([](QWidget* menu) { choose(qobject_cast<QMenu*>(menu), QStringLiteral("Rename")); });
    library.requestMenu(QStringLiteral("old.jpg"));
    QVERIFY(script.finished());
    QModelIndex index = library.viewIndex(QStringLiteral("old.jpg"));
    QLineEdit* editor = library.editorAt(index);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("old.jpg"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("new name.jpg"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(library.openEditors(), 0);
    QCOMPARE(namesOf(catalogue()->allFiles()), (QStringList{"new name.jpg", "other.jpg"}));
    index = library.viewIndex(QStringLiteral("new name.jpg"));
    QVERIFY(index.isValid());
    // Both the name role and the tooltip follow the new name.
    QCOMPARE(index.data(ItemNameRole).toString(), QStringLiteral("new name.jpg"));
    QVERIFY(index.data(Qt::ToolTipRole).toString().contains(QLatin1String("new name.jpg")));

    // Path-like names are refused with a warning; the name stays.
    const QStringList refused{"../evil.jpg", "a\\b.jpg", "..", "."};
    for (const QString& name : refused) {
        QString warning;
        ModalScript warned;
        warned.on("QMessageBox", [&](QWidget* widget) {
            warning = messageText(widget);
            clickButton(widget, QStringLiteral("OK"));
        });
        library.clickItem(QStringLiteral("new name.jpg"));
        library.frame.renameItem();
        QLineEdit* edit = library.editorAt(library.viewIndex(QStringLiteral("new name.jpg")));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(warned.finished());
        QCOMPARE(warning, QStringLiteral("A name cannot be \".\" or \"..\" and cannot contain \"/\" or \"\\\"."));
        QCOMPARE(library.openEditors(), 0);
        QCOMPARE(namesOf(catalogue()->allFiles()), (QStringList{"new name.jpg", "other.jpg"}));
    }

    // An empty name is ignored: the editor stays open.
    library.frame.renameItem();
    QLineEdit* edit = library.editorAt(library.viewIndex(QStringLiteral("new name.jpg")));
    QVERIFY(edit);
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Return);
    // Return on an empty name neither commits nor closes the editor, so the editor is still there
    // 20 ms later.
    EXPECT_NOTHING_FOR(20, "the editor closed on an empty name",
                       [&] { return !library.editorAt(library.viewIndex(QStringLiteral("new name.jpg"))); });
    QVERIFY(library.editorAt(library.viewIndex(QStringLiteral("new name.jpg"))));
    QTest::keyClicks(edit, QStringLiteral("final.jpg"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(namesOf(catalogue()->allFiles()), (QStringList{"final.jpg", "other.jpg"}));
}

void TestLibraryFrame::renameAlbum()
{
    QVERIFY(makeAlbum(QStringLiteral("Trip")) > 0);
    QVERIFY(makeAlbum(QStringLiteral("Home")) > 0);
    Library library;
    QVERIFY(library.ready());
    library.show(library.topRow(AlbumsItem));
    auto rename = [&](const QString& from, const QString& to) {
        library.select({from});
        library.frame.renameItem();
        QLineEdit* edit = library.editorAt(library.viewIndex(from));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, to);
        QTest::keyClick(edit, Qt::Key_Return);
    };

    // To its own name: closed, nothing else.
    rename(QStringLiteral("Trip"), QStringLiteral("Trip"));
    QTRY_COMPARE(library.openEditors(), 0);

    // To another album's name or a path-like name: refused with a warning.
    const QList<std::pair<QString, QString>> refused{
        {"Home", "An album with this name already exists in the library."},
        {"a/b", "A name cannot be \".\" or \"..\" and cannot contain \"/\" or \"\\\"."}};
    for (const auto& [name, expected] : refused) {
        QString warning;
        ModalScript script;
        script.on("QMessageBox", [&](QWidget* widget) {
            warning = messageText(widget);
            clickButton(widget, QStringLiteral("OK"));
        });
        rename(QStringLiteral("Trip"), name);
        QTRY_VERIFY(script.finished());
        QCOMPARE(warning, expected);
        QCOMPARE(library.openEditors(), 0);
    }
    QVERIFY(catalogue()->albumByName(QStringLiteral("Trip")));

    // A new name: the catalogue, the tree row, its button and the grid row.
    rename(QStringLiteral("Trip"), QStringLiteral("Journey"));
    QTRY_COMPARE(library.openEditors(), 0);
    QVERIFY(catalogue()->albumByName(QStringLiteral("Journey")));
    QVERIFY(!catalogue()->albumByName(QStringLiteral("Trip")));
    QTreeWidgetItem* row = library.albumRow(QStringLiteral("Journey"));
    QVERIFY(row);
    // The tree row's label shows the new name, and its button is found under the new name.
    QCOMPARE(library.tree()->itemWidget(row, 0)->findChild<QLabel*>(QStringLiteral("textLabel"))->text(),
             QStringLiteral("Journey"));
    QVERIFY(library.albumButton(row));
    QVERIFY(library.viewIndex(QStringLiteral("Journey")).isValid());
    // The renamed row still lists its album.
    library.show(row);
    QVERIFY(!library.albumButton(row)->isHidden());
    QCOMPARE(library.countText(), QStringLiteral("0 File(s)"));
}

void TestLibraryFrame::albumNamesCompareExactly_data()
{
    QTest::addColumn<bool>("rename");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refused");
    // The albums Trip, Åland and Home; "rename" renames Home in the Albums
    // list, otherwise a new album is made through the Albums row's button.
    QTest::newRow("new, same name") << false << "Trip"
                                    << "Trip" << true;
    // A new album's name is trimmed before it is compared, so "  Trip  " is refused as a
    // duplicate.
    QTest::newRow("new, same name in spaces") << false << "  Trip  "
                                              << "Trip" << true;
    QTest::newRow("new, other case") << false << "tRIP"
                                     << "tRIP" << false;
    // Case counts past ASCII as well, so "åland" and "Åland" are two albums.
    QTest::newRow("new, other case past ASCII") << false << "åland"
                                                << "åland" << false;
    QTest::newRow("rename, same name") << true << "Trip"
                                       << "Trip" << true;
    QTest::newRow("rename, other case") << true << "trip"
                                        << "trip" << false;
    QTest::newRow("rename, other case past ASCII") << true << "ÅLAND"
                                                   << "ÅLAND" << false;
    // The editor's text is taken as typed.
    QTest::newRow("rename, same name and a space") << true << "Trip "
                                                   << "Trip " << false;
}

void TestLibraryFrame::albumNamesCompareExactly()
{
    QFETCH(bool, rename);
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    for (const QString& album : {QStringLiteral("Trip"), QStringLiteral("Åland"), QStringLiteral("Home")})
        QVERIFY(makeAlbum(album) > 0);
    Library library;
    QVERIFY(library.ready());
    library.show(library.topRow(AlbumsItem));

    ModalScript answers;
    if (!rename) {
        // Answers only the name prompt, returning false for any other modal, which the OK handler
        // below then answers.
        answers.then([&](QWidget* modal) {
            auto* prompt = qobject_cast<QInputDialog*>(modal);
            if (!prompt)
                return false;
            prompt->setTextValue(name);
            static_cast<QDialog*>(prompt)->accept();
            return true;
        });
    }
    // Also where no warning is due: a wrong one is answered, not waited on.
    answers.pressButton(QStringLiteral("OK"));
    if (rename) {
        library.select({QStringLiteral("Home")});
        library.frame.renameItem();
        QLineEdit* edit = library.editorAt(library.viewIndex(QStringLiteral("Home")));
        QVERIFY(edit);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        QTest::mouseClick(library.albumButton(library.topRow(AlbumsItem)), Qt::LeftButton);
    }
    // Waited on only when a warning is due. Otherwise the editor's closing is enough.
    if (refused)
        QTRY_VERIFY(answers.finished());
    QTRY_COMPARE(library.openEditors(), 0);
    QCOMPARE(answers.texts(),
             refused ? QStringList{"An album with this name already exists in the library."} : QStringList());

    // The albums expected after the step: the three made, with Home replaced by the new name in a
    // rename, or the new name added in the other rows.
    QStringList expected{"Trip", "Åland", "Home"};
    if (!refused) {
        if (rename)
            expected.removeAll(QStringLiteral("Home"));
        expected << stored;
    }
    QStringList names;
    for (const auto& album : catalogue()->albums())
        names << album->albumName;
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    QVERIFY(library.albumRow(stored));
}

void TestLibraryFrame::doubleClickOpens()
{
    QCOMPARE(seed({"a.jpg", "b.jpg", "c.jpg"}).size(), 3);
    Library library;
    QVERIFY(library.ready());
    // Sorted and filtered: the index is the row as the view shows it.
    library.grid()->sortFilterModel()->sort(0, Qt::DescendingOrder);
    library.frame.findChild<QLineEdit*>(QStringLiteral("filterLineEdit"))->setText(QStringLiteral("b.jpg"));
    library.frame.findChild<QLineEdit*>(QStringLiteral("filterLineEdit"))->clear();
    QCOMPARE(library.viewNames(), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
    QSignalSpy opened(&library.frame, &IQLibraryFrame::browserItems);

    // A double click on an item already selected opens it, and the click
    // before it leaves no rename editor behind.
    library.clickItem(QStringLiteral("b.jpg"));
    // Waits past the double-click interval, so that the next press is not paired with the click
    // that selected the item.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint at = library.grid()->visualRect(library.viewIndex(QStringLiteral("b.jpg"))).center();
    doubleClick(library.grid()->viewport(), at);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().at(0).value<IQFrame*>(), &library.frame);
    const auto list = opened.first().at(1).value<QList<std::shared_ptr<IQFileItem>>>();
    // Index 1, because the view shows c, b, a and b.jpg is second.
    QCOMPARE(opened.first().at(2).toInt(), 1);
    QStringList names;
    for (const auto& item : list)
        names << item->name();
    QCOMPARE(names, (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
    // Waits twice the interval to give a delayed rename editor time to appear, which it must not.
    EXPECT_NOTHING_FOR(2 * QApplication::doubleClickInterval() + 50, "a rename editor after the double click",
                       [&] { return library.openEditors() != 0; });
    QCOMPARE(library.openEditors(), 0);

    // With several selected, a double click opens nothing.
    library.clickItem(QStringLiteral("a.jpg"));
    // Shift with the double click extends the selection from a.jpg to c.jpg, so three items are
    // selected and nothing opens.
    QTest::mouseDClick(library.grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                       library.grid()->visualRect(library.viewIndex(QStringLiteral("c.jpg"))).center());
    QCOMPARE(library.grid()->selectedCount(), 3);
    EXPECT_NOTHING_FOR(20, "a double click on several items opened them", [&] { return opened.count() != 1; });
    QCOMPARE(opened.count(), 1);

    // A single click on a selected item still starts a rename.
    library.select({"a.jpg"});
    // The item is selected first, so this single click on it is a click on a selected item, which
    // starts a rename.
    library.clickItem(QStringLiteral("a.jpg"));
    QTRY_COMPARE(library.openEditors(), 1);
}

void TestLibraryFrame::destroyedWithRenameEditorOpen()
{
    QCOMPARE(seed({"kept.jpg", "other.jpg"}).size(), 2);
    // Held by pointer, so that the page can be destroyed at a moment the test chooses, with the
    // editor open.
    auto library = std::make_unique<Library>();
    QVERIFY(library->ready());
    library->frame.activateWindow();
    // The window must be active for the editor to get the focus that the destruction then takes
    // from it.
    QVERIFY(QTest::qWaitForWindowActive(&library->frame));
    library->select({"kept.jpg"});
    library->frame.renameItem();
    QLineEdit* edit = library->editorAt(library->viewIndex(QStringLiteral("kept.jpg")));
    QVERIFY(edit);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("typed.jpg"));

    // The page goes with the editor open and focused: the text typed so far
    // is dropped as at a lock, and no rename reaches the half-destroyed page.
    auto* delegate = qobject_cast<ListItemDelegate*>(library->grid()->itemDelegate());
    QVERIFY(delegate);
    bool destroying = false;
    int lateCommits = 0;
    // Counts only commits that come after the destruction has begun. The flag is raised just
    // before reset().
    connect(delegate, &ListItemDelegate::commitItemText, delegate, [&] {
        if (destroying)
            ++lateCommits;
    });
    destroying = true;
    library.reset();
    QCOMPARE(lateCommits, 0);
    QCOMPARE(namesOf(catalogue()->allFiles()), (QStringList{"kept.jpg", "other.jpg"}));
}

void TestLibraryFrame::openFromMenuAndAlbumsList()
{
    const FileList files = seed({"a.jpg", "b.jpg", "c.jpg"});
    QVERIFY(makeAlbum(QStringLiteral("Pair"), {byName(files, "a.jpg"), byName(files, "c.jpg")}) > 0);
    Library library;
    QVERIFY(library.ready());
    QSignalSpy opened(&library.frame, &IQLibraryFrame::browserItems);

    // "Open" hands over the selection, from its start.
    library.select({"a.jpg", "c.jpg"});
    ModalScript script;
    script.onPopup([](QWidget* menu) { choose(qobject_cast<QMenu*>(menu), QStringLiteral("Open")); });
    library.requestMenu(QStringLiteral("a.jpg"));
    QVERIFY(script.finished());
    QCOMPARE(opened.count(), 1);
    // "Open" starts at the first of the two selected items.
    QCOMPARE(opened.first().at(2).toInt(), 0);
    QCOMPARE(opened.first().at(1).value<QList<std::shared_ptr<IQFileItem>>>().size(), 2);

    // A double click on an album in the Albums list lists that album.
    library.show(library.topRow(AlbumsItem));
    library.clickItem(QStringLiteral("Pair"));
    QTest::mouseDClick(library.grid()->viewport(), Qt::LeftButton, {},
                       library.grid()->visualRect(library.viewIndex(QStringLiteral("Pair"))).center());
    // The double click makes Pair's tree row current and lists its two files, without opening
    // anything.
    QCOMPARE(library.tree()->currentItem(), library.albumRow(QStringLiteral("Pair")));
    QStringList names = library.viewNames();
    names.sort();
    QCOMPARE(names, (QStringList{"a.jpg", "c.jpg"}));
    QCOMPARE(opened.count(), 1);
}

void TestLibraryFrame::rotatedThumbnail()
{
    QCOMPARE(seed({"a.jpg", "b.jpg"}).size(), 2);
    Library library;
    QVERIFY(library.ready());
    const QStandardItemModel* rows = library.grid()->itemModel();
    auto tileColour = [&](int row) {
        const QIcon icon = rows->item(row)->data(Qt::DecorationRole).value<QIcon>();
        // The tile's icon is drawn at 120 pixels and sampled near its centre, where the thumbnail
        // lies.
        return icon.pixmap(120, 120).toImage().pixelColor(60, 50);
    };
    const QColor otherBefore = tileColour(1);
    QImage turned(100, 100, QImage::Format_RGB32);
    turned.fill(Qt::magenta);
    // Replaces the thumbnail of the grid's first row only. The second tile is checked to keep its
    // colour.
    library.frame.updateItemThumbnail(std::dynamic_pointer_cast<IQEncryptedFile>(library.grid()->itemAt(0)), turned);
    QCOMPARE(tileColour(0), QColor(Qt::magenta));
    QCOMPARE(tileColour(1), otherBefore);
}

void TestLibraryFrame::lockClosesPromptsEditorsAndMenus()
{
    QCOMPARE(seed({"keep.jpg"}).size(), 1);
    Library library;
    QVERIFY(library.ready());
    // The lock signal carries the frame, checked below.
    QSignalSpy locks(&library.frame, &IQLibraryFrame::lock);

    // A rename editor with a new name typed: the lock drops it unsaved.
    library.clickItem(QStringLiteral("keep.jpg"));
    library.frame.renameItem();
    QLineEdit* edit = library.editorAt(library.viewIndex(QStringLiteral("keep.jpg")));
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("lost.jpg"));
    QTest::mouseClick(library.frame.findChild<QPushButton*>(QStringLiteral("lockButn")), Qt::LeftButton);
    QCOMPARE(locks.count(), 1);
    QCOMPARE(locks.first().at(0).value<IQFrame*>(), &library.frame);
    QTRY_COMPARE(library.openEditors(), 0);
    EXPECT_NOTHING_FOR(20, "the rename committed by the lock",
                       [&] { return namesOf(catalogue()->allFiles()) != QStringList{"keep.jpg"}; });
    QCOMPARE(namesOf(catalogue()->allFiles()), QStringList{"keep.jpg"});

    // The sort menu, open from its button: closed with no order chosen.
    QMenu* sortMenu = library.button("sortButn")->menu();
    bool sortMenuWasOpen = false;
    // Polls every 5 ms for the sort menu to become the active popup, because the click opens it at
    // once and the menu runs until closed. The deactivation then happens while it is open.
    QTimer poll;
    connect(&poll, &QTimer::timeout, &library.frame, [&] {
        if (QApplication::activePopupWidget() != sortMenu)
            return;
        poll.stop();
        sortMenuWasOpen = true;
        library.frame.deactivate();
    });
    poll.start(5);
    QTest::mouseClick(library.button("sortButn"), Qt::LeftButton);
    QTRY_VERIFY(sortMenuWasOpen);
    QVERIFY(!QApplication::activePopupWidget());
    for (const QAction* action : sortMenu->actions())
        QVERIFY(!action->data().isValid() || !action->isChecked());

    // The new-album prompt with a name typed: closed, no album made.
    ModalScript prompt;
    prompt.on("QInputDialog", [&](QWidget* widget) {
        qobject_cast<QInputDialog*>(widget)->setTextValue(QStringLiteral("Never"));
        // Deactivated while the prompt holds a typed name, so the lock must close the prompt
        // without making the album.
        library.frame.deactivate();
    });
    QTest::mouseClick(library.albumButton(library.topRow(AlbumsItem)), Qt::LeftButton);
    QVERIFY(prompt.finished());
    QVERIFY(catalogue()->albums().isEmpty());
    QVERIFY(!QApplication::activeModalWidget());

    // A question opened from a menu: both close, the question answers No.
    library.clickItem(QStringLiteral("keep.jpg"));
    ModalScript menuThenQuestion;
    // "Delete" is chosen, and the question it brings up is met by the lock. The file must stay.
    menuThenQuestion.onPopup([](QWidget* menu) { choose(qobject_cast<QMenu*>(menu), QStringLiteral("Delete")); })
        .on("QMessageBox", [&](QWidget*) { library.frame.deactivate(); });
    library.requestMenu(QStringLiteral("keep.jpg"));
    QVERIFY(menuThenQuestion.finished());
    QVERIFY(!QApplication::activePopupWidget() && !QApplication::activeModalWidget());
    QCOMPARE(catalogue()->allFiles().size(), 1);

    // An open menu alone.
    ModalScript menuOnly;
    menuOnly.onPopup([&](QWidget*) { library.frame.deactivate(); });
    library.requestMenu(QStringLiteral("keep.jpg"));
    QVERIFY(menuOnly.finished());
    QVERIFY(!QApplication::activePopupWidget());

    // The export password prompt and the folder dialog behind it.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(HighLevel, 1));
    library.select({"keep.jpg"});
    {
        bool more = false;
        ModalScript password;
        // The lock comes while the password prompt is open, so the folder dialog behind it must
        // never appear.
        password.on("QInputDialog", [&](QWidget*) { library.frame.deactivate(); }).on("QDialog", [&](QWidget* widget) {
            more = true;
            static_cast<QDialog*>(widget)->reject();
        });
        QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
        EXPECT_NOTHING_FOR(50, "the folder dialog after the lock", [&] { return more; });
        QCOMPARE(password.handled(), 1);
        QVERIFY(!more);
    }
    // Back to the standard level, so the next export goes straight to the folder dialog, which the
    // lock then closes.
    QVERIFY(IQSecurityManager::instance()->saveSecuritySettings(StandardLevel, 1));
    ModalScript folder;
    folder.on("QFileDialog", [&](QWidget*) { library.frame.deactivate(); });
    QTest::mouseClick(library.button("exportButn"), Qt::LeftButton);
    QVERIFY(folder.finished());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(library.toasts().isEmpty()); // nothing was exported
}

void TestLibraryFrame::lockAndUnlockInTheWindow()
{
    QCOMPARE(seed({"cat.jpg", "dog.jpg", "catalog.jpg"}).size(), 3);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window starts on the login page. Unlocking with the password shows the library.
    QCOMPARE(window.page(), MainWindow::LoginPage);
    auto unlock = [&] {
        auto* edit = window.existingLoginFrame()->findChild<QLineEdit*>(QStringLiteral("passwordEdit"));
        QTest::keyClicks(edit, kPassword);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    unlock();
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    IQLibraryFrame* frame = window.existingLibraryFrame();
    auto* grid = frame->findChild<IQThumbsViewer*>(QStringLiteral("listWidget"));
    QTRY_COMPARE(grid->rowCount(), 3);

    // A filter, a selection and a rename being typed.
    auto* filter = frame->findChild<QLineEdit*>(QStringLiteral("filterLineEdit"));
    QTest::keyClicks(filter, QStringLiteral("cat"));
    QCOMPARE(grid->rowCount(), 2);
    const QModelIndex index = grid->model()->index(0, 0);
    const QString name = index.data().toString();
    // Makes the first filtered row both current and selected, so renameItem opens the editor on
    // it.
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    frame->renameItem();
    auto* edit = qobject_cast<QLineEdit*>(grid->indexWidget(index));
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("renamed.jpg"));

    // Lock from the toolbar: the login page, and the rename is dropped.
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("lockButn")), Qt::LeftButton);
    QCOMPARE(window.page(), MainWindow::LoginPage);
    QVERIFY(window.existingLoginFrame()->isVisible());
    QVERIFY(!frame->isVisible());
    // Waits 50 ms to show that the editor the lock closed does not come back.
    EXPECT_NOTHING_FOR(50, "the rename editor came back while locked", [&] { return grid->indexWidget(index) != nullptr; });
    // The file keeps its old name, so the typed rename was dropped.
    QVERIFY(byName(catalogue()->allFiles(), name));

    // Unlock: back to the same list, filter and selection.
    unlock();
    QCOMPARE(window.page(), MainWindow::LibraryPage);
    QVERIFY(frame->isVisible());
    QCOMPARE(filter->text(), QStringLiteral("cat"));
    QCOMPARE(grid->rowCount(), 2);
    // After unlocking, the filter, the two filtered rows and the single selection are as they were
    // before the lock.
    QCOMPARE(grid->selectedCount(), 1);
    QCOMPARE(std::dynamic_pointer_cast<IQEncryptedFile>(grid->selectedItems().first())->fileDisplayName, name);
    QCOMPARE(frame->findChild<QLabel*>(QStringLiteral("infoLabel"))->text(), QStringLiteral("2 File(s)"));
    // TARVELO_SCREENSHOT_DIR: a picture of the page for a look by eye.
    const QString shots = qEnvironmentVariable("TARVELO_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        window.grab().save(shots + QStringLiteral("/library.png"));
}

void TestLibraryFrame::doNotShowAgain()
{
    const QString folder = m_dir.filePath(QStringLiteral("repeat"));
    // Makes a fresh page for each import and returns how many questions it asked, or -1 if the
    // page was not ready or no row was added in time.
    auto importOne = [&](const QString& name, const std::function<void(QMessageBox*)>& answer) {
        const QString path = makeImage(folder + QLatin1Char('/') + name, Qt::yellow);
        int questions = 0;
        ModalScript script;
        script.on("QMessageBox", [&](QWidget* widget) {
            ++questions;
            answer(qobject_cast<QMessageBox*>(widget));
        });
        Library library;
        if (!library.ready())
            return -1;
        // The row count before the drop, so the wait below knows when this file's row is in.
        const qsizetype before = catalogue()->allFiles().size();
        library.frame.importDroppedFiles({path});
        if (!QTest::qWaitFor([&] { return catalogue()->allFiles().size() > before; }))
            return -1;
        // A question asked late still counts.
        const int asked = questions;
        TestSupport::nothingHappensFor(50, [&] { return questions != asked; });
        return questions;
    };

    // Ticked and unticked again before answering: the next import asks.
    QCOMPARE(importOne(QStringLiteral("1.jpg"),
                       [](QMessageBox* box) {
                           box->checkBox()->click();
                           box->checkBox()->click();
                           clickButton(box, QStringLiteral("No"));
                       }),
             1);
    // Ticked and answered No: no more questions in this run.
    QCOMPARE(importOne(QStringLiteral("2.jpg"),
                       [](QMessageBox* box) {
                           // Ticked when No is pressed, so the question is not asked after the
                           // next import.
                           box->checkBox()->click();
                           clickButton(box, QStringLiteral("No"));
                       }),
             1);
    QCOMPARE(importOne(QStringLiteral("3.jpg"), [](QMessageBox* box) { clickButton(box, QStringLiteral("No")); }), 0);
}

TARVELO_TEST_MAIN(TestLibraryFrame)
#include "tst_libraryframe.moc"
