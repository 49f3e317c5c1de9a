#include "IQLibraryFrame.h"

#include "BackgroundWork.h"
#include "FileDialogs.h"
#include "GridItemDelegate.h"
#include "IQDatabaseMgr.h"
#include "IQExportThread.h"
#include "IQImportThread.h"
#include "ImportJournal.h"
#include "ImportSource.h"
#include "IQPasswordPrompt.h"
#include "IQSettings.h"
#include "IQThumbsViewer.h"
#include "PasswordChange.h"
#include "QToast.h"
#include "ToolbarLook.h"
#include "TreeItemDelegate.h"
#include "TurnBudget.h"
#include "VaultFolders.h"
#include "ui_IQLibraryFrame.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QHash>
#include <QPixmap>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>

#include <tuple>

namespace {

// While set, no import asks for an album; it lasts until the program exits.
bool suppressAlbumQuestion = false;

const int kToastMs = 600;
const int kFavoriteToastMs = 300;
const int kDeferMs = 10;
// A slice of a listing ends once its turn of the event loop has run this
// long (whatever else ran in the turn counts): well inside a frame at 60 Hz.
const int kListingBudgetMs = 8;
const int kListingSliceRows = 4000;
const int kProgressWidth = 480;
const int kTreeRowHeight = 24;
// Past the view's own delay, so that its editor request comes first.
const int kEditorHoldMarginMs = 100;
// The finishing steps of the page's construction start no step once their
// turn of the event loop has run this long.
const int kFinishingBudgetMs = 6;

// What is left of a listing slice's turn; with none left the catalogue
// still reads a few rows, so that every slice makes progress.
int listingBudgetMs()
{
    return int(qMax<qint64>(0, kListingBudgetMs - TurnBudget::elapsedMs()));
}

const QString kGridStyle = QStringLiteral("QListView::Item{padding-top:0px; padding-bottom:0px; }"
                                          "QListView::Item:hover{background:rgb(79,79,79); }"
                                          "QListView::Item:selected{background:rgb(79,79,79); }"
                                          "QListView::item:selected:!active{background:rgb(49,49,49); }");
const QString kAddAlbumStyle = QStringLiteral(
    "QPushButton{padding:0px;border:1px transparent;image: url(:/tcx/icon/icon_add_album_normal.png);"
    "background: transparent;}"
    "QPushButton:pressed{padding:0px;border:1px transparent;image: url(:/tcx/icon/icon_add_album_pressed.png);"
    "background: transparent}");
const QString kRemoveAlbumStyle = QStringLiteral(
    "QPushButton{padding:0px;border:1px transparent;image: url(:/tcx/icon/icon_remove_album_normal.png);"
    "background: transparent;}"
    "QPushButton:pressed{padding:0px;border:1px transparent;image: url(:/tcx/icon/icon_remove_album_pressed.png);"
    "background: transparent}");
const QString kAlbumIcon = QStringLiteral(":/tcx/icon/icon_album.png");
const QString kAddAlbumButtonName = QStringLiteral("_album_Button");

IQDatabaseMgr* catalogue()
{
    return IQDatabaseMgr::instance();
}

QString displayName()
{
    return QGuiApplication::applicationDisplayName();
}

using Listing = IQDatabaseMgr::Listing;

// Which kinds of newly imported file join a row's grid, one bit per
// IQFileType.
constexpr unsigned kindBit(int kind)
{
    return 1u << kind;
}
constexpr unsigned kNoImports = 0;
constexpr unsigned kEveryKind = ~0u;

// What a kind of tree row lists and shows. Photos, PDFs and videos have
// no row, but are kinds all the same.
struct TreeRowKind {
    int type;
    // Lists vault files, which open, rename and export; the one other kind
    // lists the albums.
    bool fileRow;
    // The catalogue listing of a file row (the Albums list's is unused).
    Listing listing;
    // The count label; %1 is the number of rows that pass the filter.
    const char* countText;
    // Bits by file kind (kindBit).
    unsigned importKinds;
};

const TreeRowKind kTreeRowKinds[] = {
    {LibraryItem, true, Listing::AllFiles, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 File(s)"), kEveryKind},
    {PhotosItem, true, Listing::Photos, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 Photo(s)"),
     kindBit(StaticImage) | kindBit(AnimatedImage)},
    {PdfsItem, true, Listing::Pdfs, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 PDF file(s)"), kindBit(Pdf)},
    {VideosItem, true, Listing::Videos, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 Video(s)"), kindBit(Video)},
    {FavoritesItem, true, Listing::Favourites, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 File(s)"), kNoImports},
    {AlbumsItem, false, Listing::AllFiles, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 Album(s)"), kNoImports},
    {AlbumItem, true, Listing::Album, QT_TRANSLATE_NOOP("IQLibraryFrame", "%1 File(s)"), kNoImports},
};

// Null for a type that is no row kind (or -1, no current row).
const TreeRowKind* treeRowKind(int type)
{
    for (const TreeRowKind& kind : kTreeRowKinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

bool isFileRow(int type)
{
    const TreeRowKind* kind = treeRowKind(type);
    return kind && kind->fileRow;
}

bool takesImported(const TreeRowKind* kind, int fileType)
{
    if (!kind)
        return false;
    if (kind->importKinds == kEveryKind)
        return true;
    return fileType >= 0 && fileType < 32 && (kind->importKinds & kindBit(fileType)) != 0;
}

// Every icon file is decoded once a run: each decode probes the image
// format plugins, which costs far more than the small picture itself.
// `disabled`, when given, is the picture of the disabled state.
QIcon cachedIcon(const QString& normal, const QString& disabled = QString())
{
    static QHash<QString, QIcon> icons;
    const QString key = normal + QLatin1Char('\n') + disabled;
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    QIcon icon(normal);
    if (!disabled.isEmpty())
        icon.addFile(disabled, QSize(), QIcon::Disabled, QIcon::Off);
    return *icons.insert(key, icon);
}

} // namespace

IQLibraryFrame::IQLibraryFrame(QWidget* parent)
    : IQFrame(parent, Qt::WindowFlags())
    , ui(new Ui_IQLibraryFrame)
{
    listingSliceRows = kListingSliceRows;
    ui->setupUi(this);
    grid = ui->listWidget;
    initLibraryView();
    buildToolbar();
    buildLibraryTree();
    queueFinishingSteps();
}

IQLibraryFrame::~IQLibraryFrame()
{
    if (listingTicket)
        catalogue()->abandonListing(listingTicket);
    // ~QWidget still has to hide the page, which takes the focus from an
    // open rename editor and so commits it, after this page's form and
    // members are gone. Drop the editors unsaved and cut the children's
    // connections to this page before anything is taken down.
    renameDelegate->discardEditors(grid);
    grid->viewport()->removeEventFilter(this);
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children)
        disconnect(child, nullptr, this, nullptr);
    delete ui;
    ui = nullptr;
}

// ---------------------------------------------------------------- construction

void IQLibraryFrame::initLibraryView()
{
    ui->splitLine->setStyleSheet(QStringLiteral("background-color: black;"));
    grid->setStyleSheet(kGridStyle);
    connect(grid, &QAbstractItemView::doubleClicked, this, &IQLibraryFrame::slotDoubleClicked);
    connect(grid, &IQThumbsViewer::selectionCountChanged, this, &IQLibraryFrame::slotSelectionCountChanged);
    connect(grid, &IQThumbsViewer::countChanged, this, &IQLibraryFrame::slotCountChanged);
    connect(grid, &IQThumbsViewer::contextMenu, this, &IQLibraryFrame::slotContextMenu);
    grid->setEditTriggers(QAbstractItemView::SelectedClicked);
    renameDelegate = new GridItemDelegate(grid);
    grid->setItemDelegate(renameDelegate);
    connect(renameDelegate, &ListItemDelegate::commitItemText, this, &IQLibraryFrame::onRenameItem);
    editorHold = new QTimer(this);
    editorHold->setSingleShot(true);
    connect(editorHold, &QTimer::timeout, this, [this] { renameDelegate->setEditorsHeld(false); });
    grid->viewport()->installEventFilter(this);
}

void IQLibraryFrame::buildToolbar()
{
    const QList<std::pair<QToolButton*, QString>> buttons{
        {ui->openButn, tr("Import Files")}, {ui->openFolderButn, tr("Import Folder")},
        {ui->sortButn, tr("Sort")},         {ui->favButn, tr("Add To Favorites")},
        {ui->removeButn, tr("Delete")},     {ui->exportButn, tr("Export")},
    };
    for (const auto& [button, toolTip] : buttons) {
        button->setStyleSheet(toolButtonStyle());
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(toolTip);
    }

    ui->lockButn->setText(tr("Lock"));
    setUpLockButton(ui->lockButn);

    ui->filterLineEdit->setFixedWidth(160);
    filterAction = new QAction(tr("Filter"), this);
    ui->filterLineEdit->addAction(filterAction, QLineEdit::LeadingPosition);
    clearAction = new QAction(this);
    clearAction->setEnabled(false);
    ui->filterLineEdit->addAction(clearAction, QLineEdit::TrailingPosition);
    connect(clearAction, &QAction::triggered, this, &IQLibraryFrame::clearFilter);
    connect(ui->filterLineEdit, &QLineEdit::textChanged, this, &IQLibraryFrame::onFilterTextChanged);

    buildSortMenu();
}

void IQLibraryFrame::buildSortMenu()
{
    auto* menu = new QMenu(this);
    sortActions = new QActionGroup(this);
    sortActions->setExclusive(true);
    auto addSort = [&](const QString& text, int role, void (IQLibraryFrame::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setShortcut(QKeySequence());
        action->setCheckable(true);
        action->setData(role);
        sortActions->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    sortByNameAction = addSort(tr("Order by Name"), ItemNameRole, &IQLibraryFrame::sortByName);
    sortByTypeAction = addSort(tr("Order by Type"), ItemTypeRole, &IQLibraryFrame::sortByType);
    sortByCreationDateAction =
        addSort(tr("Order by Creation Date"), ItemCreationDateRole, &IQLibraryFrame::sortByCreationDate);
    sortByImportedDateAction =
        addSort(tr("Order by Imported Date"), ItemImportedDateRole, &IQLibraryFrame::sortByImportedDate);
    menu->addSeparator();

    orderActions = new QActionGroup(this);
    orderActions->setExclusive(true);
    auto addOrder = [&](const QString& text, void (IQLibraryFrame::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setShortcut(QKeySequence());
        action->setCheckable(true);
        orderActions->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    ascendingAction = addOrder(tr("Ascending"), &IQLibraryFrame::sortAscending);
    descendingAction = addOrder(tr("Descending"), &IQLibraryFrame::sortDescending);
    ascendingAction->setChecked(true);

    ui->sortButn->setMenu(menu);
    ui->sortButn->setPopupMode(QToolButton::InstantPopup);
}

void IQLibraryFrame::buildLibraryTree()
{
    QTreeWidget* tree = ui->libraryTreeWidget;
    tree->header()->hide();
    tree->setItemDelegate(new TreeItemDelegate(kTreeRowHeight, tree));

    // The rows show their names in their row widgets; the accessible text
    // gives screen readers the same name.
    libraryItem = new QTreeWidgetItem(tree, LibraryItem);
    libraryItem->setData(0, Qt::AccessibleTextRole, tr("Library"));
    favoritesItem = new QTreeWidgetItem(tree, FavoritesItem);
    favoritesItem->setData(0, Qt::AccessibleTextRole, tr("Favorites"));
    albumsItem = new QTreeWidgetItem(tree, AlbumsItem);
    albumsItem->setData(0, Qt::AccessibleTextRole, tr("Albums"));

    const QList<IQEncryptedAlbumPtr> albums = catalogue()->albums();
    for (const IQEncryptedAlbumPtr& album : albums)
        addAlbumRow(album);
    if (albumsItem->childCount() > 0)
        albumsItem->setExpanded(true);

    QTimer::singleShot(kDeferMs, this, &IQLibraryFrame::selectLibraryRow);
}

void IQLibraryFrame::queueFinishingSteps()
{
    // The tree's row widgets first: the first turn of these comes before
    // the Library row is selected. The grid's placeholder tile next, before
    // the listing needs it.
    // The row buttons' style sheets name pictures that their polish would
    // decode; decoded a step ahead, the polish finds them in the pixmap cache.
    finishingSteps.push_back([] {
        for (const char* path : {":/tcx/icon/icon_add_album_normal.png", ":/tcx/icon/icon_add_album_pressed.png",
                                 ":/tcx/icon/icon_remove_album_normal.png", ":/tcx/icon/icon_remove_album_pressed.png"})
            QPixmap(QLatin1String(path));
    });
    finishingSteps.push_back([this] { buildTreeRowWidgets(); });
    // The Albums button's style sheet (its pictures) in a step of its own:
    // polishing it costs as much as building all the rows.
    finishingSteps.push_back([this] {
        if (auto* add = ui->libraryTreeWidget->findChild<QPushButton*>(kAddAlbumButtonName))
            add->setStyleSheet(kAddAlbumStyle);
    });
    finishingSteps.push_back([this] { grid->preparePlaceholder(); });
    finishingSteps.push_back(
        [this] { libraryItem->setIcon(0, cachedIcon(QStringLiteral(":/tcx/icon/icon_gallery.png"))); });
    finishingSteps.push_back(
        [this] { favoritesItem->setIcon(0, cachedIcon(QStringLiteral(":/tcx/icon/icon_favorites.png"))); });
    finishingSteps.push_back([this] {
        const QIcon album = cachedIcon(kAlbumIcon);
        albumsItem->setIcon(0, album);
        for (int i = 0; i < albumsItem->childCount(); ++i)
            albumsItem->child(i)->setIcon(0, album);
    });
    const QString icons = QStringLiteral(":/tcx/icon/");
    const QList<std::tuple<QToolButton*, QString, QString>> buttons{
        {ui->openButn, QStringLiteral("icon_open.png"), QString()},
        {ui->openFolderButn, QStringLiteral("icon_folder.png"), QString()},
        {ui->removeButn, QStringLiteral("icon_remove.png"), QStringLiteral("icon_remove_disable.png")},
        {ui->exportButn, QStringLiteral("icon_export.png"), QStringLiteral("icon_export_disable.png")},
        {ui->favButn, QStringLiteral("icon_add_favorites.png"), QStringLiteral("icon_add_favorites_D.png")},
        {ui->sortButn, QStringLiteral("icon_sort.png"), QString()},
    };
    for (const auto& [button, normal, disabled] : buttons) {
        finishingSteps.push_back(
            [button = button, normal = icons + normal, disabled = disabled.isEmpty() ? QString() : icons + disabled] {
                button->setIcon(cachedIcon(normal, disabled));
            });
    }
    finishingSteps.push_back(
        [this] { filterAction->setIcon(cachedIcon(QStringLiteral(":/tcx/icon/icon_search.png"))); });
    QTimer::singleShot(0, this, &IQLibraryFrame::runFinishingSteps);
}

void IQLibraryFrame::runFinishingSteps()
{
    if (!runFinishingStepsInTurn())
        QTimer::singleShot(0, this, &IQLibraryFrame::runFinishingSteps);
}

bool IQLibraryFrame::runFinishingStepsInTurn()
{
    // A step is started only while the turn has time left: one started
    // late (after a listing slice, say) would add its whole length to it.
    while (nextFinishingStep < finishingSteps.size() && TurnBudget::within(kFinishingBudgetMs)) {
        // The step may queue work of its own; it is taken off the list first.
        const std::function<void()> step = std::move(finishingSteps[nextFinishingStep++]);
        step();
    }
    if (nextFinishingStep < finishingSteps.size())
        return false;
    finishingSteps.clear();
    nextFinishingStep = 0;
    return true;
}

void IQLibraryFrame::buildTreeRowWidgets()
{
    QTreeWidget* tree = ui->libraryTreeWidget;
    tree->setItemWidget(libraryItem, 0, makeTreeRowWidget(tr("Library")));
    tree->setItemWidget(favoritesItem, 0, makeTreeRowWidget(tr("Favorites")));
    // Its button's style sheet comes in the next finishing step.
    QWidget* albumsRow = makeTreeRowWidgetWithButton(tr("Albums"), tr("New Album"), QString(), kAddAlbumButtonName);
    if (auto* add = albumsRow->findChild<QPushButton*>(kAddAlbumButtonName))
        connect(add, &QPushButton::clicked, this, &IQLibraryFrame::onAddAlbumClicked);
    tree->setItemWidget(albumsItem, 0, albumsRow);
    // Album rows added meanwhile already have theirs.
    for (int i = 0; i < albumsItem->childCount(); ++i) {
        QTreeWidgetItem* row = albumsItem->child(i);
        if (!tree->itemWidget(row, 0))
            addAlbumRowWidget(row);
    }
    treeRowWidgetsBuilt = true;
}

QWidget* IQLibraryFrame::makeTreeRowWidget(const QString& text)
{
    auto* widget = new QWidget;
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(2, 0, 0, 2);
    layout->setSpacing(0);
    auto* label = new QLabel(text, widget);
    label->setObjectName(QStringLiteral("textLabel"));
    layout->addWidget(label);
    return widget;
}

QWidget* IQLibraryFrame::makeTreeRowWidgetWithButton(const QString& text, const QString& toolTip,
                                                     const QString& styleSheet, const QString& objectName)
{
    QWidget* widget = makeTreeRowWidget(text);
    auto* button = new QPushButton(widget);
    button->setFlat(true);
    button->setFixedSize(16, 16);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setStyleSheet(styleSheet);
    static_cast<QHBoxLayout*>(widget->layout())->addWidget(button, 128);
    return widget;
}

QTreeWidgetItem* IQLibraryFrame::addAlbumRow(const std::shared_ptr<IQEncryptedAlbum>& album)
{
    auto* row = new QTreeWidgetItem(albumsItem, AlbumItem);
    row->setData(0, AlbumNameRole, album->albumName);
    row->setData(0, AlbumIdRole, album->id);
    row->setData(0, Qt::AccessibleTextRole, album->albumName);
    // Before the tree's row widgets are built, the finishing steps make
    // this row's along with the others.
    if (treeRowWidgetsBuilt) {
        row->setIcon(0, cachedIcon(kAlbumIcon));
        addAlbumRowWidget(row);
    }
    return row;
}

void IQLibraryFrame::addAlbumRowWidget(QTreeWidgetItem* row)
{
    const QString name = row->data(0, AlbumNameRole).toString();
    QWidget* widget = makeTreeRowWidgetWithButton(name, tr("Remove Album"), kRemoveAlbumStyle, name);
    if (auto* remove = widget->findChild<QPushButton*>(name)) {
        connect(remove, &QPushButton::clicked, this, &IQLibraryFrame::onRemoveAlbumClicked);
        // Only the current album row shows its remove button.
        remove->setVisible(row == ui->libraryTreeWidget->currentItem());
    }
    ui->libraryTreeWidget->setItemWidget(row, 0, widget);
}

QPushButton* IQLibraryFrame::albumRowButton(QTreeWidgetItem* row) const
{
    QWidget* widget = row ? ui->libraryTreeWidget->itemWidget(row, 0) : nullptr;
    return widget ? widget->findChild<QPushButton*>(row->data(0, AlbumNameRole).toString()) : nullptr;
}

void IQLibraryFrame::selectLibraryRow()
{
    ui->libraryTreeWidget->setCurrentItem(libraryItem);
    // An empty grid would pass for an empty library: say which file failed.
    if (!catalogue()->isOpen())
        warn(tr("The library's database could not be opened, so the library cannot be shown and no files can be "
                "imported.\n\n%1")
                 .arg(catalogue()->lastOpenError()));
}

// ---------------------------------------------------------------- page hooks

void IQLibraryFrame::activate()
{
    grid->setFocus(Qt::OtherFocusReason);
}

void IQLibraryFrame::stopThumbLoading()
{
    grid->stopThumbLoading();
}

void IQLibraryFrame::deactivate()
{
    // The page's own first: its prompts without a parent, inner loops
    // first (a warning over a prompt, a prompt over a menu), and its rename
    // editors, which only its delegate drops without committing. Then what
    // any window has open: the sort menu, the file dialogs the store's
    // helpers run with this page as parent, toasts.
    openWindows.closeAll();
    discardRenameEditors();
    OpenWindows::closeWindowsOf(this);
}

int IQLibraryFrame::currentTreeItemType() const
{
    const QTreeWidgetItem* current = ui->libraryTreeWidget->currentItem();
    return current ? current->type() : -1;
}

// ---------------------------------------------------------------- tree and grid

void IQLibraryFrame::on_libraryTreeWidget_currentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (previous && previous->type() == AlbumItem) {
        if (QPushButton* remove = albumRowButton(previous))
            remove->hide();
    }
    clearFilter();
    // The rows of the row left behind are not read on.
    if (listingTicket) {
        catalogue()->abandonListing(listingTicket);
        listingTicket = 0;
    }
    // Any other type leaves the grid as it is.
    if (const TreeRowKind* kind = current ? treeRowKind(current->type()) : nullptr) {
        if (!kind->fileRow) {
            grid->resetItems(IQThumbsViewer::toItemList(catalogue()->albums()));
        } else {
            if (current->type() == AlbumItem) {
                if (QPushButton* remove = albumRowButton(current))
                    remove->show();
            }
            const int albumId = kind->listing == Listing::Album ? current->data(0, AlbumIdRole).toInt() : 0;
            // Only a listing of every file tells which vault files no row names.
            listFiles(int(kind->listing), albumId, kind->listing == Listing::AllFiles);
            return;
        }
    }
    reportListed();
}

void IQLibraryFrame::setListingSliceRows(int rows)
{
    listingSliceRows = qMax(1, rows);
}

void IQLibraryFrame::listFiles(int listing, int albumId, bool reclaim)
{
    const quint64 ticket = catalogue()->beginListing(IQDatabaseMgr::Listing(listing), albumId);
    listingTicket = ticket;
    // A small list is read at once and shown as before; a large one leaves
    // an empty grid until all of it has been read: no part of it is shown.
    if (catalogue()->readListingSlice(ticket, listingSliceRows, listingBudgetMs())) {
        readListingSlice(ticket, reclaim);
        return;
    }
    grid->resetItems({});
    updateCountLabel();
    QTimer::singleShot(0, this, [this, ticket, reclaim] { readListingSlice(ticket, reclaim); });
}

void IQLibraryFrame::readListingSlice(quint64 ticket, bool reclaim)
{
    if (ticket != listingTicket)
        return; // another row's listing has taken its place
    // The page's finishing steps first: they are few and short, and the
    // slice then takes what is left of the turn.
    if (!finishingSteps.empty())
        runFinishingStepsInTurn();
    if (ticket != listingTicket)
        return;
    if (!catalogue()->readListingSlice(ticket, listingSliceRows, listingBudgetMs())) {
        QTimer::singleShot(0, this, [this, ticket, reclaim] { readListingSlice(ticket, reclaim); });
        return;
    }
    listingTicket = 0;
    showListing(catalogue()->takeListing(ticket), reclaim);
}

void IQLibraryFrame::showListing(FileList files, bool reclaim)
{
    grid->resetItems(IQThumbsViewer::toItemList(std::move(files)));
    if (reclaim)
        reclaimInterruptedImports();
    reportListed();
}

void IQLibraryFrame::reportListed()
{
    // A damaged catalogue lists nothing at all; the user is told why.
    if (catalogue()->isDamaged() && !damageReported) {
        damageReported = true;
        QTimer::singleShot(kDeferMs, this, &IQLibraryFrame::warnDamagedCatalogue);
    }
    updateCountLabel();
}

QString IQLibraryFrame::catalogueFileName()
{
    return QDir::toNativeSeparators(IQDatabaseMgr::databasePath());
}

void IQLibraryFrame::warnDamagedCatalogue()
{
    warn(tr("The library's database \"%1\" is damaged and cannot be read in full, so the library is not shown. "
            "Nothing has been changed in it; restore it from a backup.")
             .arg(catalogueFileName()));
}

void IQLibraryFrame::reclaimInterruptedImports()
{
    // Only once the rows have been read in full: a file is orphaned only
    // when no row of any password names it.
    if (leftOversReclaimed || importRunning || !catalogue()->isOpen() || catalogue()->isDamaged()
        || !PasswordChange::writesAllowed())
        return;
    // Another copy of the program may be importing into this data folder
    // right now. A journal is taken for a left-over only when its lock can
    // be had: a live import holds the lock on its journal until its rows
    // are committed and the journal is gone; a dead one holds nothing. The
    // journals stay locked from here until their files are removed, and the
    // rows are read only after they were locked, so that rows committed by
    // an import that died just now are among those read.
    ImportJournal::LeftOvers leftOvers = ImportJournal::leftOver();
    // Nearly always nothing was interrupted: the names of every row are
    // read (in one piece) only when there is something to reclaim.
    if (leftOvers.isEmpty()) {
        leftOversReclaimed = true;
        return;
    }
    QSet<QString> named;
    if (!catalogue()->namedVaultFiles(named))
        return;
    leftOversReclaimed = true;
    ImportJournal::reclaim(leftOvers, named);
}

void IQLibraryFrame::updateCountLabel()
{
    const int rows = grid->rowCount();
    const int type = currentTreeItemType();
    // Without a row kind the label keeps its text.
    if (const TreeRowKind* kind = treeRowKind(type))
        ui->infoLabel->setText(tr(kind->countText).arg(rows));

    if (rows <= 0) {
        ui->removeButn->setEnabled(false);
        ui->exportButn->setEnabled(false);
        ui->favButn->setEnabled(false);
        return;
    }
    const bool selected = grid->selectedCount() > 0;
    ui->removeButn->setEnabled(selected);
    ui->exportButn->setEnabled(selected && type != AlbumsItem);
    ui->favButn->setEnabled(selected && type != FavoritesItem && type != AlbumsItem);
}

void IQLibraryFrame::slotSelectionCountChanged(int)
{
    updateCountLabel();
}

void IQLibraryFrame::slotCountChanged(int)
{
    updateCountLabel();
}

void IQLibraryFrame::slotDoubleClicked(QModelIndex index)
{
    // A click of the double click on a selected item has asked the view
    // for a rename editor, which it opens a double-click interval after
    // the click: the item opens instead, and no editor follows.
    holdRenameEditors(2 * QApplication::doubleClickInterval() + kEditorHoldMarginMs);
    discardRenameEditors();
    const int type = currentTreeItemType();
    const int row = grid->sortFilterModel()->mapFromSource(index).row();
    if (isFileRow(type)) {
        grid->setCurrentRow(row);
        QList<std::shared_ptr<IQFileItem>> list;
        const IQThumbsViewer::ItemList items = grid->items(true);
        for (const ItemPtr& item : items) {
            if (auto file = std::dynamic_pointer_cast<IQEncryptedFile>(item))
                list.append(file);
        }
        emit browserItems(this, list, row);
    } else if (type == AlbumsItem) {
        grid->setCurrentRow(row);
        const auto album = std::dynamic_pointer_cast<IQEncryptedAlbum>(grid->itemAt(index.row()));
        if (!album)
            return;
        if (QTreeWidgetItem* albumRow = albumRowByName(album->albumName))
            ui->libraryTreeWidget->setCurrentItem(albumRow);
    }
}

void IQLibraryFrame::openSelectedItems()
{
    QList<std::shared_ptr<IQFileItem>> files;
    for (const auto& file : selectedFiles())
        files.append(file);
    if (!files.isEmpty())
        emit browserItems(this, files, 0);
}

void IQLibraryFrame::on_lockButn_clicked()
{
    deactivate();
    emit lock(this);
}

IQLibraryFrame::FileList IQLibraryFrame::selectedFiles() const
{
    FileList files;
    const IQThumbsViewer::ItemList items = grid->selectedItems();
    for (const ItemPtr& item : items) {
        if (auto file = std::dynamic_pointer_cast<IQEncryptedFile>(item))
            files.append(file);
    }
    return files;
}

QTreeWidgetItem* IQLibraryFrame::albumRowById(int id) const
{
    for (int i = 0; i < albumsItem->childCount(); ++i) {
        QTreeWidgetItem* row = albumsItem->child(i);
        if (row->data(0, AlbumIdRole).toInt() == id)
            return row;
    }
    return nullptr;
}

QTreeWidgetItem* IQLibraryFrame::albumRowByName(const QString& name) const
{
    for (int i = 0; i < albumsItem->childCount(); ++i) {
        QTreeWidgetItem* row = albumsItem->child(i);
        if (row->data(0, AlbumNameRole).toString() == name)
            return row;
    }
    return nullptr;
}

void IQLibraryFrame::removeAlbumRow(QTreeWidgetItem* row)
{
    // The tree lets go of the row widget later: its button may be the one
    // whose click got here.
    ui->libraryTreeWidget->removeItemWidget(row, 0);
    delete row;
}

// ---------------------------------------------------------------- sort and filter

void IQLibraryFrame::sortBy(QAction* action)
{
    SortFilterModel* proxy = grid->sortFilterModel();
    proxy->setSortRole(action->data().toInt());
    proxy->sort(0, Qt::SortOrder(sortOrder));
}

void IQLibraryFrame::sortByName()
{
    sortBy(sortByNameAction);
}

void IQLibraryFrame::sortByType()
{
    sortBy(sortByTypeAction);
}

void IQLibraryFrame::sortByCreationDate()
{
    sortBy(sortByCreationDateAction);
}

void IQLibraryFrame::sortByImportedDate()
{
    sortBy(sortByImportedDateAction);
}

void IQLibraryFrame::sortAscending()
{
    sortOrder = Qt::AscendingOrder;
    if (QAction* checked = sortActions->checkedAction())
        sortBy(checked);
}

void IQLibraryFrame::sortDescending()
{
    sortOrder = Qt::DescendingOrder;
    if (QAction* checked = sortActions->checkedAction())
        sortBy(checked);
}

void IQLibraryFrame::clearFilter()
{
    ui->filterLineEdit->setText(QString());
}

void IQLibraryFrame::onFilterTextChanged(const QString& text)
{
    clearAction->setIcon(text.isEmpty() ? QIcon() : cachedIcon(QStringLiteral(":/tcx/icon/icon_clear.png")));
    clearAction->setEnabled(!text.isEmpty());
    grid->applyFilter(text);
}

// ---------------------------------------------------------------- import

void IQLibraryFrame::on_openButn_clicked()
{
    chooseImportFiles(IQSettings::instance()->lastOpenDir());
}

void IQLibraryFrame::on_openFolderButn_clicked()
{
    chooseImportFolder(IQSettings::instance()->lastOpenDir());
}

void IQLibraryFrame::importFiles()
{
    on_openButn_clicked();
}

void IQLibraryFrame::importFolder()
{
    on_openFolderButn_clicked();
}

void IQLibraryFrame::importDroppedFiles(const QStringList& paths)
{
    importPaths(QString(), paths);
}

bool IQLibraryFrame::catalogueReady()
{
    // Nothing encrypted into a folder this run may not write.
    if (!PasswordChange::writesAllowed()) {
        warn(PasswordChange::writeRefusal());
        return false;
    }
    if (catalogue()->isDamaged()) {
        warn(tr("The library's database \"%1\" is damaged, so no files can be imported.").arg(catalogueFileName()));
        return false;
    }
    if (catalogue()->isOpen())
        return true;
    // New vault files would have no catalogue row to find them by.
    warn(tr("The library's database could not be opened, so no files can be imported."));
    return false;
}

void IQLibraryFrame::chooseImportFiles(const QString& startDir)
{
    if (importRunning || !catalogueReady())
        return;
    QStringList files;
    if (chooseFiles(this, files, startDir, QFileDialog::ExistingFiles) != QDialog::Accepted || files.isEmpty())
        return;
    const QString folder = QFileInfo(files.first()).absolutePath();
    IQSettings::instance()->setLastOpenDir(folder);
    importPaths(folder, files);
}

void IQLibraryFrame::chooseImportFolder(const QString& startDir)
{
    if (importRunning || !catalogueReady())
        return;
    QString folder;
    if (chooseFolder(this, folder, startDir) != QDialog::Accepted || !QFileInfo(folder).isDir())
        return;
    IQSettings::instance()->setLastOpenDir(folder);
    importFolderFiles(folder);
}

void IQLibraryFrame::importFolderFiles(const QString& folder)
{
    const ImportFolderListing listing = listImportFolder(folder);
    if (listing.paths.isEmpty() && listing.unnamed.isEmpty()) {
        // A folder of no file says so, as one of unsupported files does.
        QToast::showTip(tr("No supported files imported"), kToastMs, 0.5, 0.5, this);
        return;
    }
    importPaths(folder, listing.paths, listing.unnamed);
}

QProgressDialog* IQLibraryFrame::makeProgressDialog(int count, const QString& title, bool cancellable)
{
    auto* dialog = new QProgressDialog(this);
    dialog->reset();
    dialog->setWindowModality(Qt::WindowModal);
    if (!cancellable)
        dialog->setCancelButton(nullptr);
    dialog->setRange(0, count);
    dialog->setMinimumWidth(kProgressWidth);
    dialog->setMaximumWidth(kProgressWidth);
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    return dialog;
}

template <typename Thread, typename Finished, typename OnFinished>
void IQLibraryFrame::runWithProgress(Thread* thread, int steps, const QString& title, const QString& label,
                                     void (Thread::*progress)(int, QString),
                                     void (IQLibraryFrame::*onProgress)(QProgressDialog*, int, const QString&),
                                     void (Thread::*failed)(QStringList), int* failures, Finished finished,
                                     OnFinished onFinished)
{
    *failures = 0;
    QProgressDialog* dialog = makeProgressDialog(steps, title, false);
    dialog->setLabelText(label);
    // A progress signal may come after the dialog has gone.
    const QPointer<QProgressDialog> shown(dialog);
    connect(
        thread, progress, this,
        [this, onProgress, shown](int index, const QString& file) { (this->*onProgress)(shown, index, file); },
        Qt::QueuedConnection);
    connect(
        thread, failed, this, [failures](const QStringList& files) { *failures = int(files.size()); },
        Qt::QueuedConnection);
    connect(thread, finished, this, onFinished, Qt::QueuedConnection);
    runBehind(thread, dialog);
}

void IQLibraryFrame::importPaths(const QString& folder, const QStringList& paths, const QStringList& unnamed)
{
    // One import at a time: the next starts after this one's album question.
    if ((paths.isEmpty() && unnamed.isEmpty()) || importRunning || !catalogueReady())
        return;
    importRunning = true;
    // Until its files are recorded: the window does not close before.
    BackgroundWork::instance()->begin();

    auto* thread = new IQImportThread(folder, paths);
    thread->addUnnamedFiles(unnamed);
    importJournal = thread->journalPath();
    runWithProgress(thread, int(paths.size()), tr("Importing"), tr("Importing"), &IQImportThread::importing,
                    &IQLibraryFrame::onImportingProgress, &IQImportThread::importFailed, &importFailures,
                    &IQImportThread::importFinished, &IQLibraryFrame::onImportFinished);
    // Not from onImportFinished: were the thread's end late, the timer could
    // fire in the dialog's loop, and the album question would keep that loop
    // (and the work it holds) open.
    if (storeAfterDialog)
        QTimer::singleShot(kDeferMs, this, std::exchange(storeAfterDialog, {}));
}

void IQLibraryFrame::runBehind(QThread* thread, QProgressDialog* dialog)
{
    BackgroundWork::runBehind(*dialog, thread);
    dialog->deleteLater();
}

void IQLibraryFrame::showProgress(QProgressDialog* dialog, int index, const QString& file)
{
    if (!dialog)
        return;
    dialog->setLabelText(file);
    dialog->setValue(index);
}

void IQLibraryFrame::onImportingProgress(QProgressDialog* dialog, int index, const QString& file)
{
    // Sent before each file: the source path.
    showProgress(dialog, index, file);
}

void IQLibraryFrame::onImportFinished(const QString& folder, const FileList& files)
{
    if (files.isEmpty()) {
        // The thread removed whatever it could not finish.
        ImportJournal::remove(importJournal);
        importJournal.clear();
        importRunning = false;
        BackgroundWork::instance()->end();
        // Files of an accepted kind that could not be encrypted are not
        // "unsupported": say how many failed.
        QToast::showTip(importFailures > 0 ? tr("%1 file(s) could not be imported.").arg(importFailures)
                                           : tr("No supported files imported"),
                        kToastMs, 0.5, 0.5, this);
        return;
    }
    storeAfterDialog = [this, files, folder] { storeImportedFiles(files, folder); };
}

void IQLibraryFrame::storeImportedFiles(const FileList& files, const QString& folder)
{
    const bool ok = catalogue()->insertFiles(files);
    if (ok) {
        IQThumbsViewer::ItemList shown;
        const TreeRowKind* kind = treeRowKind(currentTreeItemType());
        for (const auto& file : files) {
            if (takesImported(kind, file->fileType))
                shown.append(file);
        }
        if (!shown.isEmpty())
            grid->setItems(shown);
    } else {
        // No row names these vault files: nothing would ever find them.
        for (const auto& file : files)
            removeVaultFilesOf(*file);
    }
    // Committed, or removed: no file of this import can be lost any more.
    // One that could not be removed stays named for the next start.
    bool leftBehind = false;
    if (!ok) {
        for (const auto& file : files)
            leftBehind = leftBehind || QFileInfo::exists(file->filePath) || QFileInfo::exists(file->fileThumbnail);
    }
    if (!leftBehind)
        ImportJournal::remove(importJournal);
    importJournal.clear();
    updateCountLabel();
    BackgroundWork::instance()->end();

    if (!ok) {
        warn(tr("The imported files could not be recorded in the library's database; nothing was imported."));
    } else {
        if (importFailures > 0) {
            QToast::showTip(tr("%1 file(s) have been imported, %2 file(s) could not be imported.")
                                .arg(files.size())
                                .arg(importFailures),
                            kToastMs, 0.5, 0.5, this);
        }
        // After a lock the question would come up over the login page.
        if (!suppressAlbumQuestion && isVisible())
            askForAlbum(files, folder);
    }
    importRunning = false;
}

void IQLibraryFrame::askForAlbum(const FileList& files, const QString& folder)
{
    QMessageBox box(QMessageBox::Question, displayName(),
                    tr("%1 files(s) have been encrypted and imported into the library, do you want to add them to an "
                       "album?")
                        .arg(files.size()),
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    auto* doNotShow = new QCheckBox(tr("Do not show again."), &box);
    box.setCheckBox(doNotShow);
    connect(doNotShow, &QCheckBox::stateChanged, this, &IQLibraryFrame::onDoNotShowAgainToggled);
    // Escape, the close button and a lock all answer No.
    if (openWindows.exec(&box) != QMessageBox::Yes)
        return;

    const QString defaultName = folder.isEmpty() ? QString() : QDir(folder).dirName();
    const std::shared_ptr<IQEncryptedAlbum> album = newAlbum(defaultName);
    if (!album)
        return;
    if (insertItemsToAlbum(files, album)) {
        if (QTreeWidgetItem* row = albumRowByName(album->albumName))
            ui->libraryTreeWidget->setCurrentItem(row);
    }
}

void IQLibraryFrame::onDoNotShowAgainToggled(int state)
{
    suppressAlbumQuestion = state == Qt::Checked;
}

// ---------------------------------------------------------------- export

void IQLibraryFrame::on_exportButn_clicked()
{
    if (selectedFiles().isEmpty())
        return;
    if (!confirmPasswordForExport(this))
        return;
    QString folder;
    if (chooseFolder(this, folder, IQSettings::instance()->lastSaveDir()) != QDialog::Accepted)
        return;
    IQSettings::instance()->setLastSaveDir(folder);
    const FileList files = selectedFiles();
    if (files.isEmpty())
        return;
    // The label starts empty: the first name comes after the first file.
    runWithProgress(new IQExportThread(files, folder), int(files.size()), tr("Export"), QString(),
                    &IQExportThread::exporting, &IQLibraryFrame::onExportingProgress, &IQExportThread::exportFailed,
                    &exportFailures, &IQExportThread::exportFinished, &IQLibraryFrame::onExportFinished);
}

bool IQLibraryFrame::confirmPasswordForExport(QWidget* parent)
{
    // Its prompt and warning have the page as parent: a lock finds them.
    return IQPasswordPrompt::confirm(parent, tr("Please input your password."));
}

void IQLibraryFrame::onExportingProgress(QProgressDialog* dialog, int index, const QString& file)
{
    // Sent after each file: the item's name.
    showProgress(dialog, index, file);
}

void IQLibraryFrame::onExportFinished(const FileList& files)
{
    const int written = int(files.size());
    QString text;
    if (exportFailures == 0)
        text = tr("%1 file(s) have been exported.").arg(written);
    else if (written == 0)
        text = tr("%1 file(s) could not be exported.").arg(exportFailures);
    else
        text = tr("%1 file(s) have been exported, %2 file(s) could not be exported.").arg(written).arg(exportFailures);
    QToast::showTip(text, kToastMs, 0.5, 0.5, this);
}

// ---------------------------------------------------------------- context menu

QAction* IQLibraryFrame::addMenuAction(QMenu* menu, const QString& text, void (IQLibraryFrame::*slot)())
{
    QAction* action = menu->addAction(text);
    action->setShortcut(QKeySequence());
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void IQLibraryFrame::slotContextMenu(QModelIndex index)
{
    const QModelIndex source = grid->sortFilterModel()->mapToSource(index);
    if (grid->itemAt(source.row())) {
        const int type = currentTreeItemType();
        std::unique_ptr<QMenu> albumMenu;
        QMenu menu(grid);
        auto addAlbumMenu = [&](const QString& excluded) {
            albumMenu.reset(buildAddToAlbumMenu(excluded));
            menu.addMenu(albumMenu.get());
        };
        auto addGridActions = [&] {
            menu.addAction(tr("Select All"), grid, &QAbstractItemView::selectAll)->setShortcut(QKeySequence());
            menu.addAction(tr("Invert Selection"), grid, &IQThumbsViewer::invertSelection)->setShortcut(QKeySequence());
        };
        switch (type) {
        case LibraryItem:
        case PhotosItem:
        case PdfsItem:
        case VideosItem:
            addMenuAction(&menu, tr("Open"), &IQLibraryFrame::openSelectedItems);
            addMenuAction(&menu, tr("Rename"), &IQLibraryFrame::renameItem);
            menu.addSeparator();
            addAlbumMenu(QString());
            addMenuAction(&menu, tr("Add To Favorites"), &IQLibraryFrame::addSelectedItemsToFavorites);
            menu.addSeparator();
            addMenuAction(&menu, tr("Delete"), &IQLibraryFrame::removeSelectedItems);
            menu.addSeparator();
            addGridActions();
            break;
        case FavoritesItem:
            addMenuAction(&menu, tr("Open"), &IQLibraryFrame::openSelectedItems);
            addMenuAction(&menu, tr("Rename"), &IQLibraryFrame::renameItem);
            menu.addSeparator();
            addAlbumMenu(QString());
            menu.addSeparator();
            addMenuAction(&menu, tr("Remove From Favorites"), &IQLibraryFrame::removeSelectedItems);
            menu.addSeparator();
            addGridActions();
            break;
        case AlbumsItem:
            addMenuAction(&menu, tr("Rename"), &IQLibraryFrame::renameItem);
            menu.addSeparator();
            addMenuAction(&menu, tr("Delete"), &IQLibraryFrame::removeSelectedItems);
            menu.addSeparator();
            addGridActions();
            break;
        case AlbumItem:
            addMenuAction(&menu, tr("Open"), &IQLibraryFrame::openSelectedItems);
            addMenuAction(&menu, tr("Rename"), &IQLibraryFrame::renameItem);
            menu.addSeparator();
            addAlbumMenu(ui->libraryTreeWidget->currentItem()->data(0, AlbumNameRole).toString());
            addMenuAction(&menu, tr("Remove From Album"), &IQLibraryFrame::removeSelectedItems);
            menu.addSeparator();
            addMenuAction(&menu, tr("Add To Favorites"), &IQLibraryFrame::addSelectedItemsToFavorites);
            menu.addSeparator();
            addGridActions();
            break;
        default:
            break;
        }
        if (!menu.isEmpty())
            openWindows.exec(&menu, QCursor::pos());
    }
    updateCountLabel();
}

QMenu* IQLibraryFrame::buildAddToAlbumMenu(const QString& excludedName)
{
    auto* menu = new QMenu(tr("Add To Album"));
    QAction* create = menu->addAction(tr("New Album"));
    create->setShortcut(QKeySequence());
    connect(create, &QAction::triggered, this, &IQLibraryFrame::insertSelectedItemsToNewAlbum);

    const QList<IQEncryptedAlbumPtr> albums = catalogue()->albums();
    if (!albums.isEmpty())
        menu->addSeparator();
    for (const IQEncryptedAlbumPtr& album : albums) {
        if (album->albumName == excludedName)
            continue;
        // "&" would mark a mnemonic; the id finds the album whatever its name.
        QString text = album->albumName;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(text);
        action->setShortcut(QKeySequence());
        action->setData(album->id);
        connect(action, &QAction::triggered, this, qOverload<>(&IQLibraryFrame::insertSelectedItemsToAlbum));
    }
    return menu;
}

// ---------------------------------------------------------------- albums

void IQLibraryFrame::insertSelectedItemsToAlbum()
{
    const auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    if (!ok)
        return;
    const QList<IQEncryptedAlbumPtr> albums = catalogue()->albums();
    for (const IQEncryptedAlbumPtr& album : albums) {
        if (album->id == id) {
            insertSelectedItemsToAlbum(album);
            return;
        }
    }
    // The menu listed it: the albums could not be read just now.
    warn(tr("The file(s) could not be added to %1: the albums could not be read from the library's database.")
             .arg(action->text().replace(QStringLiteral("&&"), QStringLiteral("&"))));
}

bool IQLibraryFrame::insertSelectedItemsToAlbum(std::shared_ptr<IQEncryptedAlbum> album)
{
    return insertItemsToAlbum(selectedFiles(), album);
}

bool IQLibraryFrame::insertSelectedItemsToNewAlbum()
{
    const std::shared_ptr<IQEncryptedAlbum> album = newAlbum(QString());
    return album ? insertSelectedItemsToAlbum(album) : false;
}

bool IQLibraryFrame::insertItemsToAlbum(QList<std::shared_ptr<IQEncryptedFile>> list,
                                        std::shared_ptr<IQEncryptedAlbum> album)
{
    if (!album)
        return false;
    const bool ok = catalogue()->insertFilesToAlbum(list, album->id);
    if (ok) {
        QToast::showTip(tr("%1 file(s) have been added to %2.").arg(list.size()).arg(album->albumName), kToastMs, 0.5,
                        0.5, this);
    } else {
        warnNotSaved(tr("The file(s) could not be added to %1 in the library's database.").arg(album->albumName));
    }
    return ok;
}

std::shared_ptr<IQEncryptedAlbum> IQLibraryFrame::newAlbum(QString defaultName)
{
    // The settings of QInputDialog::getText without a parent, on an object
    // of our own so that a lock can reach it.
    QInputDialog prompt;
    prompt.setWindowTitle(tr("New Album"));
    prompt.setLabelText(tr("Please input your album name:"));
    prompt.setInputMode(QInputDialog::TextInput);
    prompt.setTextEchoMode(QLineEdit::Normal);
    prompt.setTextValue(defaultName);
    if (openWindows.exec(&prompt) != QDialog::Accepted)
        return nullptr;
    const QString name = prompt.textValue().trimmed();
    if (name.isEmpty()) {
        warn(tr("Please input album name."));
        return nullptr;
    }
    if (!isAcceptableName(name)) {
        warnInvalidName();
        return nullptr;
    }
    // Unique per user, compared exactly: "trip" is not "Trip".
    if (catalogue()->albumByName(name)) {
        warnDuplicateAlbum();
        return nullptr;
    }
    if (!catalogue()->insertAlbum(name)) {
        warnNotSaved(tr("The album \"%1\" could not be saved in the library's database.").arg(name));
        return nullptr;
    }
    std::shared_ptr<IQEncryptedAlbum> album = catalogue()->albumByName(name);
    if (!album) {
        warn(tr("The album \"%1\" was saved, but could not be read back from the library's database. It shows "
                "when the library is opened again.")
                 .arg(name));
        return nullptr;
    }

    addAlbumRow(album);
    if (currentTreeItemType() == AlbumsItem) {
        grid->appendItem(album);
        updateCountLabel();
    }
    albumsItem->setExpanded(false);
    albumsItem->setExpanded(true);
    return album;
}

void IQLibraryFrame::onAddAlbumClicked()
{
    newAlbum(QString());
}

void IQLibraryFrame::onRemoveAlbumClicked()
{
    const auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const QString name = button->objectName();
    if (!ask(tr("Are you sure you want to remove the selected album(s) from the library?")))
        return;
    QTreeWidgetItem* row = albumRowByName(name);
    if (!row)
        return;
    if (!catalogue()->removeAlbums({row->data(0, AlbumIdRole).toInt()})) {
        warnAlbumsKept();
        return;
    }
    // Albums first: taking the current row out would make the tree pick
    // a neighbour as current and list it.
    ui->libraryTreeWidget->setCurrentItem(albumsItem);
    removeAlbumRow(row);
}

// ---------------------------------------------------------------- removal and favourites

void IQLibraryFrame::on_removeButn_clicked()
{
    removeSelectedItems();
}

void IQLibraryFrame::on_favButn_clicked()
{
    addSelectedItemsToFavorites();
}

bool IQLibraryFrame::acceptRemovedRow(ItemPtr item, int, bool*)
{
    item.reset();
    return true;
}

bool IQLibraryFrame::deleteFileWorker(QProgressDialog* dialog, const ItemPtr& item, int index, bool* stop)
{
    const auto file = std::dynamic_pointer_cast<IQEncryptedFile>(item);
    // A Cancel seen before a file is deleted keeps that file: what the user
    // saw deleted when pressing it is all that goes.
    if (!dialog || dialog->wasCanceled()) {
        *stop = true;
        return false;
    }
    dialog->setValue(index);
    dialog->setLabelText(file ? file->fileDisplayName : QString());
    if (dialog->wasCanceled()) {
        *stop = true;
        return false;
    }
    if (file && !catalogue()->removeFiles({file})) {
        *stop = true;
        return false;
    }
    return true;
}

void IQLibraryFrame::removeSelectedItems()
{
    const int selected = grid->selectedCount();
    if (selected == 0)
        return;
    const int type = currentTreeItemType();
    switch (type) {
    case LibraryItem:
    case PhotosItem:
    case PdfsItem:
    case VideosItem: {
        if (!ask(tr("Are you sure you want to permanently delete the selected files(s) in the library?")))
            return;
        QPointer<QProgressDialog> dialog = makeProgressDialog(selected, tr("Removing..."), true);
        dialog->show();
        QString refused;
        grid->removeSelectedItems([this, dialog, &refused](ItemPtr item, int index, bool* stop) {
            const bool deleted = deleteFileWorker(dialog, item, index, stop);
            // Not cancelled: the catalogue refused this one.
            if (!deleted && dialog && !dialog->wasCanceled()) {
                if (const auto file = std::dynamic_pointer_cast<IQEncryptedFile>(item))
                    refused = file->fileDisplayName;
            }
            return deleted;
        });
        if (dialog) {
            dialog->close();
            dialog->deleteLater();
        }
        if (!refused.isNull()) {
            updateCountLabel();
            warnNotSaved(tr("\"%1\" could not be deleted from the library's database. It and the files not yet "
                            "deleted are kept.")
                             .arg(refused));
        }
        break;
    }
    case FavoritesItem:
        if (!ask(tr("Are you sure you want to remove the selected files(s) from the favorites?")))
            break;
        if (catalogue()->setRating(selectedFiles(), 0))
            grid->removeSelectedItems(&IQLibraryFrame::acceptRemovedRow);
        else
            warnNotSaved(tr("The file(s) could not be removed from the favorites in the library's database."));
        break;
    case AlbumsItem: {
        if (!ask(tr("Are you sure you want to remove the selected album(s) from the library?")))
            break;
        QList<int> ids;
        const IQThumbsViewer::ItemList items = grid->selectedItems();
        for (const ItemPtr& item : items) {
            if (auto album = std::dynamic_pointer_cast<IQEncryptedAlbum>(item))
                ids.append(album->id);
        }
        if (!catalogue()->removeAlbums(ids)) {
            warnAlbumsKept();
            break;
        }
        grid->removeSelectedItems(&IQLibraryFrame::acceptRemovedRow);
        for (int id : ids) {
            if (QTreeWidgetItem* row = albumRowById(id))
                removeAlbumRow(row);
        }
        break;
    }
    case AlbumItem: {
        if (!ask(tr("Are you sure you want to remove the selected files(s) from the album?")))
            break;
        const int albumId = ui->libraryTreeWidget->currentItem()->data(0, AlbumIdRole).toInt();
        if (catalogue()->removeFilesFromAlbum(selectedFiles(), albumId))
            grid->removeSelectedItems(&IQLibraryFrame::acceptRemovedRow);
        else
            warnNotSaved(tr("The file(s) could not be removed from the album in the library's database."));
        break;
    }
    default:
        break;
    }
    updateCountLabel();
}

void IQLibraryFrame::addSelectedItemsToFavorites()
{
    const FileList files = selectedFiles();
    if (catalogue()->setRating(files, 1)) {
        QToast::showTip(tr("%1 file(s) have been added to Favorites.").arg(files.size()), kFavoriteToastMs, 0.5, 0.5,
                        this);
    } else {
        warnNotSaved(tr("The file(s) could not be added to Favorites in the library's database."));
    }
}

// ---------------------------------------------------------------- rename

void IQLibraryFrame::holdRenameEditors(int ms)
{
    renameDelegate->setEditorsHeld(true);
    editorHold->start(ms);
}

bool IQLibraryFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The release that ends a double click asks the view for an editor
    // once more: the hold lasts until that request has come.
    if (watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease && renameDelegate->editorsHeld())
        holdRenameEditors(QApplication::doubleClickInterval() + kEditorHoldMarginMs);
    return IQFrame::eventFilter(watched, event);
}

void IQLibraryFrame::renameItem()
{
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid())
        return;
    editorHold->stop();
    renameDelegate->setEditorsHeld(false);
    if (renameIndex.isValid() && renameIndex != index)
        renameDelegate->discardEditor(grid, renameIndex);
    grid->openPersistentEditor(index);
    renameIndex = index;
    if (QWidget* editor = grid->indexWidget(index)) {
        editor->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->selectAll();
    }
}

bool IQLibraryFrame::isAcceptableName(const QString& name)
{
    return name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

void IQLibraryFrame::closeRenameEditor(const QModelIndex& index)
{
    if (renameIndex == index)
        renameIndex = QPersistentModelIndex();
    // Called from the commit: the view still closes (or refocuses) this
    // editor when the commit returns, and its focus-out commits it again.
    // It goes once the view is done with it.
    renameClosing = index;
    QTimer::singleShot(0, this, [this, editing = QPersistentModelIndex(index)] {
        if (renameClosing == editing)
            renameClosing = QPersistentModelIndex();
        if (editing.isValid())
            renameDelegate->discardEditor(grid, editing);
    });
}

void IQLibraryFrame::discardRenameEditors()
{
    if (renameIndex.isValid())
        renameDelegate->discardEditor(grid, renameIndex);
    renameIndex = QPersistentModelIndex();
    const QModelIndex current = grid->currentIndex();
    if (current.isValid())
        renameDelegate->discardEditor(grid, current);
}

void IQLibraryFrame::onRenameItem(QString text, QModelIndex index)
{
    // Empty: ignored, the editor stays. Already answered: the editor's
    // focus-out on its way out commits it once more.
    if (text.isEmpty() || (renameClosing.isValid() && renameClosing == index))
        return;
    // Setting the new name re-sorts the view: follow the row.
    const QPersistentModelIndex viewIndex(index);
    const QPersistentModelIndex source(grid->sortFilterModel()->mapToSource(index));
    const ItemPtr item = grid->findItem(source.data(ItemIdRole).toString());
    const int type = currentTreeItemType();
    if (isFileRow(type))
        renameFileItem(std::dynamic_pointer_cast<IQEncryptedFile>(item), text, viewIndex, source);
    else if (type == AlbumsItem)
        renameAlbumItem(std::dynamic_pointer_cast<IQEncryptedAlbum>(item), text, viewIndex, source);
}

void IQLibraryFrame::renameFileItem(const std::shared_ptr<IQEncryptedFile>& file, const QString& text,
                                    const QPersistentModelIndex& viewIndex, const QPersistentModelIndex& source)
{
    if (!file || !isAcceptableName(text)) {
        closeRenameEditor(viewIndex);
        if (file)
            QTimer::singleShot(kDeferMs, this, &IQLibraryFrame::warnInvalidName);
        return;
    }
    if (!catalogue()->renameFile(file, text)) {
        closeRenameEditor(viewIndex);
        warnRenameRefused(file->fileDisplayName);
        return;
    }
    file->fileDisplayName = text;
    QStandardItemModel* rows = grid->itemModel();
    rows->setData(source, text, ItemNameRole);
    rows->setData(source, file->toolTip(), Qt::ToolTipRole);
    rows->setData(source, text, Qt::DisplayRole);
    closeRenameEditor(viewIndex);
}

void IQLibraryFrame::renameAlbumItem(const std::shared_ptr<IQEncryptedAlbum>& album, const QString& text,
                                     const QPersistentModelIndex& viewIndex, const QPersistentModelIndex& source)
{
    if (!album)
        return;
    if (text == album->albumName) {
        closeRenameEditor(viewIndex);
        return;
    }
    if (!isAcceptableName(text)) {
        closeRenameEditor(viewIndex);
        QTimer::singleShot(kDeferMs, this, &IQLibraryFrame::warnInvalidName);
        return;
    }
    // Another album has this name (exactly: case counts).
    if (catalogue()->albumByName(text)) {
        closeRenameEditor(viewIndex);
        QTimer::singleShot(kDeferMs, this, &IQLibraryFrame::warnDuplicateAlbum);
        return;
    }
    const QString oldName = album->albumName;
    if (!catalogue()->renameAlbum(oldName, text)) {
        // Closed before the warning: the warning's focus would commit the
        // open editor once more.
        closeRenameEditor(viewIndex);
        warnRenameRefused(oldName);
        return;
    }
    if (QTreeWidgetItem* row = albumRowByName(oldName)) {
        QPushButton* remove = albumRowButton(row);
        if (QWidget* widget = ui->libraryTreeWidget->itemWidget(row, 0)) {
            if (auto* label = widget->findChild<QLabel*>(QStringLiteral("textLabel")))
                label->setText(text);
        }
        if (remove)
            remove->setObjectName(text);
        row->setData(0, AlbumNameRole, text);
        row->setData(0, Qt::AccessibleTextRole, text);
    }
    album->albumName = text;
    grid->itemModel()->setData(source, text, Qt::DisplayRole);
    closeRenameEditor(viewIndex);
}

void IQLibraryFrame::warnDuplicateAlbum()
{
    warn(tr("An album with this name already exists in the library."));
}

void IQLibraryFrame::warnAlbumsKept()
{
    warnNotSaved(tr("The album(s) could not be removed from the library's database."));
}

void IQLibraryFrame::warnRenameRefused(const QString& name)
{
    // After the editor has gone, as the other rename warnings.
    QTimer::singleShot(kDeferMs, this, [this, name] {
        warnNotSaved(tr("\"%1\" could not be renamed in the library's database; it keeps its name.").arg(name));
    });
}

void IQLibraryFrame::warnInvalidName()
{
    warn(tr("A name cannot be \".\" or \"..\" and cannot contain \"/\" or \"\\\"."));
}

void IQLibraryFrame::updateItemThumbnail(std::shared_ptr<IQEncryptedFile> file, const QImage& image)
{
    if (file)
        grid->updateThumbnail(file, image);
}

// ---------------------------------------------------------------- messages

void IQLibraryFrame::warn(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, displayName(), text, QMessageBox::Ok, this);
    openWindows.exec(&box);
}

void IQLibraryFrame::warnNotSaved(const QString& text)
{
    warn(PasswordChange::failedWriteText(text));
}

bool IQLibraryFrame::ask(const QString& text)
{
    QMessageBox box(QMessageBox::Question, displayName(), text, QMessageBox::Yes | QMessageBox::No, this);
    return openWindows.exec(&box) == QMessageBox::Yes;
}
