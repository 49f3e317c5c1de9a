#pragma once

#include "IQFileItem.h"
#include "IQFrame.h"
#include "OpenWindows.h"

#include <QImage>
#include <QList>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class IQThumbnailItem;
class IQThumbsViewer;
class GridItemDelegate;
class QAction;
class QActionGroup;
class QMenu;
class QProgressDialog;
class QPushButton;
class QThread;
class QTimer;
class QTreeWidgetItem;
class Ui_IQLibraryFrame;

// Types of the library tree's rows (the QTreeWidgetItem type). Photos,
// PDFs and videos are listed wherever a type is switched on, but no row of
// them is made.
enum LibraryTreeItemType {
    LibraryItem = 1001,
    PhotosItem = 1002,
    PdfsItem = 1003,
    VideosItem = 1004,
    FavoritesItem = 1005,
    AlbumsItem = 1006,
    AlbumItem = 1007,
};

// Data of an album row of the tree (column 0).
enum LibraryTreeRole {
    AlbumNameRole = 257, // QString
    AlbumIdRole = 258,   // int: the album's row id
};

// The library page: a toolbar, the tree of Library, Favorites, Albums and
// one row per album, and the thumbnail grid of what the current row lists.
// It imports files into the vault, exports them, removes, renames and
// arranges them in albums and favourites, all through the catalogue on the
// GUI thread, and updates the grid and the tree in place.
//
// The page never calls the main window: it asks for the full view with
// browserItems and for a lock with lock. The window calls activate and
// deactivate, hands it dropped files (importDroppedFiles) and rotated
// thumbnails (updateItemThumbnail).
class IQLibraryFrame : public IQFrame
{
    Q_OBJECT

public:
    explicit IQLibraryFrame(QWidget* parent = nullptr);
    ~IQLibraryFrame() override;

    // Gives the grid the keyboard focus.
    void activate() override;
    // Closes, unanswered and unsaved, every prompt, menu and rename editor
    // the page has open: the window calls it on the page it leaves, before
    // a lock covers it.
    void deactivate() override;
    // Ends a running thumbnail pass after its current tile.
    void stopThumbLoading();

    // The toolbar's two imports, for the window's own controls.
    void importFiles();
    void importFolder();
    // Files dropped on the window while the library is shown (the window
    // has kept the supported ones).
    void importDroppedFiles(const QStringList& paths);
    // After the full view rotated a file.
    void updateItemThumbnail(std::shared_ptr<IQEncryptedFile> file, const QImage& image);

    // The type of the tree's current row, -1 when there is none.
    int currentTreeItemType() const;

    // How many catalogue rows one turn of the event loop reads at most
    // while a list is being read (it also stops after a few milliseconds).
    void setListingSliceRows(int rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void browserItems(IQFrame* frame, QList<std::shared_ptr<IQFileItem>> list, int index);
    void lock(IQFrame* frame);

public slots:
    void slotDoubleClicked(QModelIndex index);
    void slotSelectionCountChanged(int count);
    void slotCountChanged(int count);
    void slotContextMenu(QModelIndex index);
    void openSelectedItems();

    void removeSelectedItems();
    void addSelectedItemsToFavorites();
    std::shared_ptr<IQEncryptedAlbum> newAlbum(QString defaultName);
    void insertSelectedItemsToAlbum();
    bool insertSelectedItemsToAlbum(std::shared_ptr<IQEncryptedAlbum> album);
    bool insertItemsToAlbum(QList<std::shared_ptr<IQEncryptedFile>> list, std::shared_ptr<IQEncryptedAlbum> album);
    bool insertSelectedItemsToNewAlbum();
    void renameItem();
    void onRenameItem(QString text, QModelIndex index);
    void onAddAlbumClicked();
    void onRemoveAlbumClicked();

private slots:
    void on_libraryTreeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void on_lockButn_clicked();
    void on_openButn_clicked();
    void on_openFolderButn_clicked();
    void on_removeButn_clicked();
    void on_favButn_clicked();
    void on_exportButn_clicked();

    void sortByName();
    void sortByType();
    void sortByCreationDate();
    void sortByImportedDate();
    void sortAscending();
    void sortDescending();
    void clearFilter();
    void onFilterTextChanged(const QString& text);
    void selectLibraryRow();
    void onDoNotShowAgainToggled(int state);
    void warnDuplicateAlbum();
    void warnInvalidName();

private:
    using ItemPtr = std::shared_ptr<IQThumbnailItem>;
    using FileList = QList<std::shared_ptr<IQEncryptedFile>>;

    // A catalogue write that was refused; the view is left as it was.
    void warnAlbumsKept();
    void warnRenameRefused(const QString& name);

    // Construction.
    void initLibraryView();
    std::vector<std::function<void()>> finishingSteps;
    size_t nextFinishingStep = 0;
    bool treeRowWidgetsBuilt = false;
    // Reads the files of a tree row in slices between turns of the event
    // loop, then shows them; a new listing abandons the pending one.
    void listFiles(int listing, int albumId, bool reclaim);
    void readListingSlice(quint64 ticket, bool reclaim);
    void showListing(FileList files, bool reclaim);
    // The damage warning (once) and the count, after a row was listed.
    void reportListed();
    void buildToolbar();
    void buildSortMenu();
    void buildLibraryTree();
    QWidget* makeTreeRowWidget(const QString& text);
    QWidget* makeTreeRowWidgetWithButton(const QString& text, const QString& toolTip, const QString& styleSheet,
                                         const QString& objectName);
    QTreeWidgetItem* addAlbumRow(const std::shared_ptr<IQEncryptedAlbum>& album);
    void addAlbumRowWidget(QTreeWidgetItem* row);
    // What the first paint can do without (the icons, the tree's row
    // widgets) is finished in later turns of the event loop, a few steps a
    // turn, so that opening the page never stalls the window in one piece.
    void queueFinishingSteps();
    void runFinishingSteps();
    // Runs finishing steps while the current turn of the event loop has
    // time left; true once none is left. A listing's slices call it first:
    // the two share a turn without adding up.
    bool runFinishingStepsInTurn();
    void buildTreeRowWidgets();
    QPushButton* albumRowButton(QTreeWidgetItem* row) const;

    void updateCountLabel();
    void sortBy(QAction* action);
    FileList selectedFiles() const;
    QTreeWidgetItem* albumRowById(int id) const;
    QTreeWidgetItem* albumRowByName(const QString& name) const;
    void removeAlbumRow(QTreeWidgetItem* row);

    // Import and export.
    bool catalogueReady();
    // After the first full listing: the files of imports that did not finish.
    void reclaimInterruptedImports();
    void warnDamagedCatalogue();
    static QString catalogueFileName();
    void chooseImportFiles(const QString& startDir);
    void chooseImportFolder(const QString& startDir);
    void importFolderFiles(const QString& folder);
    // `unnamed`: files of the folder whose names cannot be read, counted
    // among those that could not be imported.
    void importPaths(const QString& folder, const QStringList& paths, const QStringList& unnamed = {});
    QProgressDialog* makeProgressDialog(int count, const QString& title, bool cancellable);
    // Runs thread behind a progress dialog of `steps` steps and the given
    // title and label until it has finished. Its progress signal goes to
    // onProgress with the dialog, the number of files its failure signal
    // names to *failures (0 until then), its result to onFinished: all
    // queued, so the result is handled before the dialog closes.
    template <typename Thread, typename Finished, typename OnFinished>
    void runWithProgress(Thread* thread, int steps, const QString& title, const QString& label,
                         void (Thread::*progress)(int, QString),
                         void (IQLibraryFrame::*onProgress)(QProgressDialog*, int, const QString&),
                         void (Thread::*failed)(QStringList), int* failures, Finished finished, OnFinished onFinished);
    // Starts the worker and runs the dialog until the worker has finished.
    void runBehind(QThread* thread, QProgressDialog* dialog);
    static void showProgress(QProgressDialog* dialog, int index, const QString& file);
    void onImportingProgress(QProgressDialog* dialog, int index, const QString& file);
    void onImportFinished(const QString& folder, const FileList& files);
    void storeImportedFiles(const FileList& files, const QString& folder);
    void askForAlbum(const FileList& files, const QString& folder);
    bool confirmPasswordForExport(QWidget* parent);
    void onExportingProgress(QProgressDialog* dialog, int index, const QString& file);
    void onExportFinished(const FileList& files);

    // Item and album operations.
    QMenu* buildAddToAlbumMenu(const QString& excludedName);
    QAction* addMenuAction(QMenu* menu, const QString& text, void (IQLibraryFrame::*slot)());
    bool deleteFileWorker(QProgressDialog* dialog, const ItemPtr& item, int index, bool* stop);
    static bool acceptRemovedRow(ItemPtr item, int index, bool* stop);
    static bool isAcceptableName(const QString& name);
    // The two halves of onRenameItem: a vault file of a file row, and an
    // album of the Albums list.
    void renameFileItem(const std::shared_ptr<IQEncryptedFile>& file, const QString& text,
                        const QPersistentModelIndex& viewIndex, const QPersistentModelIndex& source);
    void renameAlbumItem(const std::shared_ptr<IQEncryptedAlbum>& album, const QString& text,
                         const QPersistentModelIndex& viewIndex, const QPersistentModelIndex& source);
    void closeRenameEditor(const QModelIndex& index);
    void discardRenameEditors();
    void holdRenameEditors(int ms);

    // Shows a warning owned by this page and on its record.
    void warn(const QString& text);
    // A write the catalogue refused: `text`, or why this run writes nothing.
    void warnNotSaved(const QString& text);
    // A Yes/No question owned by this page and on its record; true on Yes.
    bool ask(const QString& text);

    Ui_IQLibraryFrame* ui = nullptr;
    QTreeWidgetItem* libraryItem = nullptr;
    QTreeWidgetItem* favoritesItem = nullptr;
    QTreeWidgetItem* albumsItem = nullptr;
    QAction* sortByNameAction = nullptr;
    QAction* sortByTypeAction = nullptr;
    QAction* sortByCreationDateAction = nullptr;
    QAction* sortByImportedDateAction = nullptr;
    QActionGroup* sortActions = nullptr;
    int sortOrder = 0;
    QAction* ascendingAction = nullptr;
    QAction* descendingAction = nullptr;
    QActionGroup* orderActions = nullptr;

    IQThumbsViewer* grid = nullptr;
    GridItemDelegate* renameDelegate = nullptr;
    // Ends the hold on rename editors that a double click puts on.
    QTimer* editorHold = nullptr;
    QAction* clearAction = nullptr;
    QAction* filterAction = nullptr;
    // The editor renameItem opened; a lock closes it unsaved.
    QPersistentModelIndex renameIndex;
    // The editor whose rename was answered, until it has closed.
    QPersistentModelIndex renameClosing;
    // The page's open prompts and menus, for a lock.
    OpenWindows openWindows;
    // An import runs (from its start to the end of its album question).
    bool importRunning = false;
    // The running import's journal, until its rows are committed.
    QString importJournal;
    // The finished import's recording step, started once its dialog has closed.
    std::function<void()> storeAfterDialog;
    bool leftOversReclaimed = false;
    // The damaged catalogue has been reported (once, not at every row).
    bool damageReported = false;
    // The listing being read; 0 when none is.
    quint64 listingTicket = 0;
    int listingSliceRows = 0;
    // What the last import and export threads could not do.
    int importFailures = 0;
    int exportFailures = 0;
};
