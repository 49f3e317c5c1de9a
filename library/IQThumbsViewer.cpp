#include "IQThumbsViewer.h"

#include "FittedPicture.h"
#include "TileIcon.h"
#include "TurnBudget.h"

#include <QApplication>
#include <QColor>
#include <QContextMenuEvent>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTime>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

const int kIconSide = 120;
const int tileMargin = 10;
// While a list is added, the clock is read after every block of this many
// rows; the event loop runs once the turn has run for the budget (what ran
// in the turn before the rows counts too). The budget leaves room in a
// 16 ms frame for the layout and painting that follow.
const int kRowsPerCheck = 100;
const int kFillBudgetMs = 6;
// Rows the view lays out in one turn of the event loop.
const int kLayoutBatch = 2000;
const int kTextAlignment = Qt::AlignHCenter | Qt::AlignTop; // 36

const QString kLoadingIcon = QStringLiteral(":/tcx/icon/icon_loading.png");
const QString kLoadingErrorIcon = QStringLiteral(":/tcx/icon/icon_loading_error.png");

// Shared by every grid (the program makes one).
int lastScrollValue = 0;
bool thumbLoadingActive = false;

IQFileItem* fileItemOf(const IQThumbsViewer::ItemPtr& item)
{
    return dynamic_cast<IQFileItem*>(item.get());
}

QString idOf(const IQThumbsViewer::ItemPtr& item)
{
    IQFileItem* file = fileItemOf(item);
    return file ? file->id() : QString();
}

} // namespace

IQThumbsViewer::IQThumbsViewer(QWidget* parent)
    : QListView(parent)
    , itemRows(new QStandardItemModel(this))
    , proxy(std::make_unique<SortFilterModel>())
    , iconSide(kIconSide)
    , fillBudgetMs(kFillBudgetMs)
{
    setViewMode(QListView::IconMode);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setResizeMode(QListView::Adjust);
    setWordWrap(false);
    setDragEnabled(true); // startDrag does nothing: no drag ever starts
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the same size hint: the layout then asks for it once
    // instead of once per row, and lays out a large list a batch per turn
    // of the event loop (each new block of rows starts it afresh).
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(kLayoutBatch);
    setSpacing(0);
    setTextElideMode(Qt::ElideMiddle);

    itemRows->setSortRole(ItemNameRole);

    proxy->setSourceModel(itemRows);
    proxy->setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy->setSortRole(ItemNameRole);
    proxy->setFilterRole(Qt::DisplayRole);
    setModel(proxy.get());

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<int>(&IQThumbsViewer::loadVisibleThumbs));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &IQThumbsViewer::onSelectionChanged);
    connect(this, &QAbstractItemView::doubleClicked, this, &IQThumbsViewer::loadSelectedThumbImage);

    std::srand(unsigned(QTime::currentTime().msec()));
    clear();
}

IQThumbsViewer::~IQThumbsViewer()
{
    // A pass of this grid that is still on the stack will not come back to
    // clear the shared flag.
    if (passRunning)
        thumbLoadingActive = false;
    setModel(nullptr);
}

// ---------------------------------------------------------------- tiles

QRect IQThumbsViewer::pictureSquare() const
{
    const int pictureSide = int(devicePixelRatioF() * iconSide - 2 * tileMargin);
    return QRect(tileMargin, 0, pictureSide, pictureSide);
}

QPixmap IQThumbsViewer::makeTile(const QImage& picture) const
{
    const int side = int(devicePixelRatioF() * iconSide);
    QPixmap tile(side, side);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The pixels of QIcon::paint, without its pixmap and cache round trip;
    // a picture that already fits the square is not scaled at all.
    paintFittedPicture(painter, picture, pictureSquare());
    return tile;
}

QIcon IQThumbsViewer::tileIcon(const QImage& picture) const
{
    // Every row keeps its tile for as long as it is listed: only the
    // picture's own pixels are held, not the square's margins.
    return makeTileIcon(makeTile(picture), fittedPictureRect(picture.size(), pictureSquare()));
}

QIcon IQThumbsViewer::thumbnailIcon(const ItemPtr& item) const
{
    IQFileItem* file = fileItemOf(item);
    if (!file)
        return QIcon();
    const int side = int(devicePixelRatioF() * iconSide);
    const QImage picture = file->thumbnail(QSize(side, side));
    if (picture.isNull())
        return QIcon();
    return tileIcon(picture);
}

QPixmap IQThumbsViewer::placeholderPixmap(const QString& path) const
{
    // Read under the process's allocation limit like every other image:
    // the placeholders are small, and the limit stays as start-up set it.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return makeTile(reader.read()); // unreadable: a transparent tile
}

void IQThumbsViewer::preparePlaceholder()
{
    if (loadingIcon.isNull())
        loadingIcon = QIcon(placeholderPixmap(kLoadingIcon));
}

const QIcon& IQThumbsViewer::errorIcon()
{
    if (errorTileIcon.isNull())
        errorTileIcon = QIcon(placeholderPixmap(kLoadingErrorIcon));
    return errorTileIcon;
}

// ---------------------------------------------------------------- rows

QStandardItem* IQThumbsViewer::makeRow(const ItemPtr& item, const QSize& sizeHint) const
{
    IQFileItem* file = fileItemOf(item);
    auto* row = new QStandardItem;
    row->setData(false, ThumbnailLoadedRole);
    row->setData(file->name(), ItemNameRole);
    row->setData(file->format(), ItemTypeRole);
    row->setData(file->creationDate(), ItemCreationDateRole);
    row->setData(file->importedDate(), ItemImportedDateRole);
    row->setData(file->id(), ItemIdRole);
    row->setData(kTextAlignment, Qt::TextAlignmentRole);
    row->setData(sizeHint, Qt::SizeHintRole);
    row->setData(file->name(), Qt::DisplayRole);
    return row;
}

void IQThumbsViewer::setItems(ItemList list)
{
    const QSize sizeHint(iconSide, iconSide + int(1.5 * fontMetrics().height()));
    const QColor background(0x27, 0x27, 0x27);
    const quint64 fill = generation;
    preparePlaceholder();
    QPointer<IQThumbsViewer> self(this);

    // The rows of one turn go in as one block: a sorting proxy then merges
    // them in one step instead of searching its mapping once per row, and
    // the view starts its layout once per turn, not once per row.
    QList<QStandardItem*> block;
    block.reserve(kRowsPerCheck);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const ItemPtr& item = list.at(i);
        if (fileItemOf(item)) {
            itemMap.insert(idOf(item), item);
            QStandardItem* row = makeRow(item, sizeHint);
            row->setData(background, Qt::BackgroundRole);
            row->setData(loadingIcon, Qt::DecorationRole);
            block.append(row);
        }
        const bool check = (i + 1) % kRowsPerCheck == 0;
        const bool turn = check && !TurnBudget::within(fillBudgetMs);
        if ((turn || i + 1 == list.size()) && !block.isEmpty()) {
            itemRows->invisibleRootItem()->appendRows(block);
            block.clear();
        }
        if (turn) {
            QCoreApplication::processEvents();
            // Cleared meanwhile (the tree switched lists): the rest of this
            // list belongs to a list that is no longer shown.
            if (!self || generation != fill)
                return;
        }
    }

    emit countChanged(proxy->rowCount());
    if (!self)
        return;
    loadedFirst = loadedLast = -1;
    storeCurrentRow();
    loadVisibleThumbs(0);
}

void IQThumbsViewer::resetItems(ItemList list)
{
    clear();
    itemMap.clear();
    setItems(std::move(list));
}

void IQThumbsViewer::appendItem(ItemPtr item)
{
    if (!fileItemOf(item))
        return;
    const QSize sizeHint(iconSide, iconSide + int(1.5 * fontMetrics().height()));
    QStandardItem* row = makeRow(item, sizeHint);
    row->setData(true, ThumbnailLoadedRole);
    const QIcon tile = thumbnailIcon(item);
    row->setData(tile.isNull() ? errorIcon() : tile, Qt::DecorationRole);
    row->setData(fileItemOf(item)->toolTip(), Qt::ToolTipRole);
    itemMap.insert(idOf(item), item);
    itemRows->appendRow(row);
}

void IQThumbsViewer::clear()
{
    ++generation;
    itemRows->clear();
    // The one column exists before any row: a block of rows added to a
    // model without columns would announce the column inside its own
    // row insertion.
    itemRows->setColumnCount(1);
    proxy->setFilterText(QString());
    setIconSize(QSize(iconSide, iconSide));
    setSpacing(fontMetrics().height());
    if (scrollToTopOnClear)
        scrollToTop();
    stopLoading = false;
    loadedFirst = loadedLast = -1;
}

QString IQThumbsViewer::rowId(int row) const
{
    return itemRows->index(row, 0).data(ItemIdRole).toString();
}

IQThumbsViewer::ItemList IQThumbsViewer::items(bool viewOrder) const
{
    ItemList list;
    if (viewOrder) {
        const int n = proxy->rowCount();
        list.reserve(n);
        for (int r = 0; r < n; ++r)
            list.append(itemMap.value(proxy->index(r, 0).data(ItemIdRole).toString()));
    } else {
        const int n = itemRows->rowCount();
        list.reserve(n);
        for (int r = 0; r < n; ++r)
            list.append(itemMap.value(rowId(r)));
    }
    return list;
}

IQThumbsViewer::ItemList IQThumbsViewer::selectedItems() const
{
    const QModelIndexList indexes = proxy->mapSelectionToSource(selectionModel()->selection()).indexes();
    ItemList list;
    list.reserve(indexes.size());
    for (qsizetype i = indexes.size() - 1; i >= 0; --i)
        list.append(itemMap.value(indexes.at(i).data(ItemIdRole).toString()));
    return list;
}

int IQThumbsViewer::selectedCount() const
{
    return int(proxy->mapSelectionToSource(selectionModel()->selection()).indexes().size());
}

int IQThumbsViewer::rowCount() const
{
    return proxy->rowCount();
}

int IQThumbsViewer::itemCount() const
{
    return itemRows->rowCount();
}

QStandardItem* IQThumbsViewer::item(int row) const
{
    return itemRows->item(row);
}

IQThumbsViewer::ItemPtr IQThumbsViewer::itemAt(int row) const
{
    if (!itemRows->item(row))
        return nullptr;
    return itemMap.value(rowId(row));
}

IQThumbsViewer::ItemPtr IQThumbsViewer::findItem(const QString& id) const
{
    // value(), not operator[]: a lookup must not plant empty entries.
    return itemMap.value(id);
}

void IQThumbsViewer::removeSelectedItems(const RemoveCallback& callback)
{
    QModelIndexList indexes = proxy->mapSelectionToSource(selectionModel()->selection()).indexes();
    std::sort(indexes.begin(), indexes.end());
    // Events run between rows: rows may go or the list may be replaced
    // meanwhile, so each row is followed by a persistent index.
    QList<QPersistentModelIndex> pending;
    pending.reserve(indexes.size());
    for (const QModelIndex& index : indexes)
        pending.append(index);

    const quint64 list = generation;
    QPointer<IQThumbsViewer> self(this);
    int index = 0;
    bool stop = false;
    while (!pending.isEmpty()) {
        const QPersistentModelIndex row = pending.takeLast();
        if (!row.isValid())
            continue; // removed meanwhile
        const QString id = row.data(ItemIdRole).toString();
        if (callback && !callback(itemMap.value(id), index, &stop))
            break;
        if (!self)
            return;
        if (generation != list)
            break; // the callback ran events and the list was replaced
        if (row.isValid()) {
            itemMap.remove(id);
            itemRows->removeRows(row.row(), 1);
        }
        if (stop)
            break;
        ++index;
        QCoreApplication::processEvents();
        if (!self)
            return;
        if (generation != list)
            break;
    }

    loadedFirst = loadedLast = -1;
    loadVisibleThumbs(0);
    if (self)
        emit countChanged(proxy->rowCount());
}

void IQThumbsViewer::updateThumbnail(const ItemPtr& item, const QImage& image)
{
    const QString id = idOf(item);
    if (id.isEmpty())
        return;
    const int n = itemRows->rowCount();
    for (int r = 0; r < n; ++r) {
        if (rowId(r) == id) {
            itemRows->item(r)->setData(tileIcon(image), Qt::DecorationRole);
            return;
        }
    }
}

// ---------------------------------------------------------------- rows on record

void IQThumbsViewer::setCurrentRow(int row)
{
    recordedRow = qMax(0, row);
}

int IQThumbsViewer::currentRow() const
{
    return recordedRow;
}

int IQThumbsViewer::nextRow() const
{
    const int next = recordedRow + 1;
    return next == itemRows->rowCount() ? -1 : next;
}

int IQThumbsViewer::prevRow() const
{
    return recordedRow - 1;
}

int IQThumbsViewer::lastRow() const
{
    return itemRows->rowCount() - 1;
}

int IQThumbsViewer::randomRow() const
{
    const int n = itemRows->rowCount();
    return n > 0 ? std::rand() % n : -1;
}

void IQThumbsViewer::stopThumbLoading()
{
    stopLoading = true;
}

void IQThumbsViewer::setFillBudgetMs(int ms)
{
    fillBudgetMs = qMax(0, ms);
}

void IQThumbsViewer::setScrollToTopOnClear(bool on)
{
    scrollToTopOnClear = on;
}

SortFilterModel* IQThumbsViewer::sortFilterModel() const
{
    return proxy.get();
}

QStandardItemModel* IQThumbsViewer::itemModel() const
{
    return itemRows;
}

void IQThumbsViewer::storeCurrentRow()
{
    if (itemRows->rowCount() == 0 || selectionModel()->hasSelection())
        return;
    const QModelIndex first = itemRows->index(0, 0);
    if (first.isValid()) {
        recordedIndex = first;
        recordedRow = first.row();
    }
}

// ---------------------------------------------------------------- decoding

void IQThumbsViewer::loadVisibleThumbs(int scrollBarValue)
{
    scrollingDown = scrollBarValue >= lastScrollValue;
    lastScrollValue = scrollBarValue;
    QPointer<IQThumbsViewer> self(this);
    while (!stopLoading && itemRows->rowCount() > 0) {
        const int first = 0;
        const int last = itemRows->rowCount() - 1;
        if (first == loadedFirst && last == loadedLast)
            break;
        loadedFirst = first;
        loadedLast = last;
        loadThumbsRange();
        if (!self || stopLoading)
            break;
    }
}

void IQThumbsViewer::loadVisibleThumbs()
{
    loadVisibleThumbs(0);
}

void IQThumbsViewer::loadThumbsRange()
{
    if (thumbLoadingActive) {
        // Entered again through the running pass's event processing: end
        // that pass after its current row and run afresh from the loop.
        stopLoading = true;
        QTimer::singleShot(0, this, &IQThumbsViewer::loadThumbsRange);
        return;
    }
    thumbLoadingActive = true;
    passRunning = true;
    QPointer<IQThumbsViewer> self(this);
    const quint64 list = generation;
    const int n = itemRows->rowCount();
    const bool down = scrollingDown;
    bool turnedRound = false;
    bool cut = false;
    int row = scrollingDown ? loadedFirst : loadedLast;
    while (scrollingDown ? row <= loadedLast : row >= loadedFirst) {
        if (stopLoading || itemRows->rowCount() != n || generation != list || row < 0 || row >= n) {
            cut = true;
            break;
        }
        QStandardItem* entry = itemRows->item(row);
        if (!entry->data(ThumbnailLoadedRole).toBool()) {
            decodeRow(entry);
            QCoreApplication::processEvents();
            if (!self)
                return; // destroyed meanwhile; its destructor freed the flag
        }
        turnedRound = turnedRound || scrollingDown != down;
        row += scrollingDown ? 1 : -1;
    }
    const bool stopRequested = stopLoading;
    // A pass that went over its whole range one way, with the rows as they
    // were, has left no row undecoded: the scan of every row is spared.
    const bool covered = !cut && !turnedRound && loadedFirst == 0 && loadedLast == n - 1 && itemRows->rowCount() == n
                         && generation == list;
    thumbLoadingActive = false;
    passRunning = false;
    stopLoading = false;

    // A scroll that turned round mid-pass sends it back over decoded rows
    // and out of its range, and a row appended without a request ends it
    // early: rows left with the loading tile get one more pass.
    if (!stopRequested && !covered && firstUndecodedRow() >= 0) {
        loadedFirst = 0;
        loadedLast = itemRows->rowCount() - 1;
        QTimer::singleShot(0, this, &IQThumbsViewer::loadThumbsRange);
    }
}

void IQThumbsViewer::decodeRow(QStandardItem* row)
{
    const ItemPtr item = itemMap.value(row->data(ItemIdRole).toString());
    const QIcon tile = thumbnailIcon(item);
    IQFileItem* file = fileItemOf(item);
    // One change notification for the three roles.
    QMap<int, QVariant> roles;
    roles.insert(Qt::DecorationRole, tile.isNull() ? errorIcon() : tile);
    roles.insert(Qt::ToolTipRole, file ? file->toolTip() : QString());
    roles.insert(ThumbnailLoadedRole, true);
    itemRows->setItemData(row->index(), roles);
}

int IQThumbsViewer::firstUndecodedRow() const
{
    const int n = itemRows->rowCount();
    for (int r = 0; r < n; ++r) {
        if (!itemRows->item(r)->data(ThumbnailLoadedRole).toBool())
            return r;
    }
    return -1;
}

// ---------------------------------------------------------------- selection

void IQThumbsViewer::onSelectionChanged(QItemSelection selection)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.size() == 1)
        recordedRow = qMax(0, indexes.first().row());
    emit selectionCountChanged(int(indexes.size()));
}

void IQThumbsViewer::invertSelection()
{
    const int n = proxy->rowCount();
    if (n == 0)
        return;
    const QItemSelection all(proxy->index(0, 0), proxy->index(n - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Toggle);
}

void IQThumbsViewer::loadSelectedThumbImage(QModelIndex index)
{
}

void IQThumbsViewer::applyFilter(QString filter)
{
    proxy->setFilterText(filter);
    emit selectionCountChanged(int(selectedIndexes().size()));
    emit countChanged(proxy->rowCount());
}

// ---------------------------------------------------------------- input

void IQThumbsViewer::mousePressEvent(QMouseEvent* event)
{
    QAbstractItemView::mousePressEvent(event);
}

void IQThumbsViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Handled as a press: no editor opens and the base emits nothing.
    QAbstractItemView::mousePressEvent(event);
    const QModelIndexList indexes = proxy->mapSelectionToSource(selectionModel()->selection()).indexes();
    if (indexes.size() == 1)
        emit doubleClicked(indexes.first());
}

void IQThumbsViewer::wheelEvent(QWheelEvent* event)
{
    // One tile per wheel event, whatever the delta.
    QScrollBar* bar = verticalScrollBar();
    if (event->angleDelta().y() < 0)
        bar->setValue(bar->value() + iconSide);
    else
        bar->setValue(bar->value() - iconSide);
    event->accept();
}

void IQThumbsViewer::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        emit contextMenu(index);
    event->accept();
}

void IQThumbsViewer::startDrag(Qt::DropActions supportedActions)
{
}
