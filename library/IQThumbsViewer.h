#pragma once

#include "IQFileItem.h"
#include "IQThumbsRole.h"
#include "SortFilterModel.h"

#include <QIcon>
#include <QItemSelection>
#include <QListView>
#include <QMap>
#include <QPersistentModelIndex>
#include <QPixmap>

#include <functional>
#include <memory>

class QStandardItem;
class QStandardItemModel;

// The library's thumbnail grid: one tile per item with its name below.
//
// Rows are added with a loading tile, as many per turn of the event loop as
// a few milliseconds allow; their thumbnails are then decoded on the GUI
// thread one row at a time, with the event loop running between rows, so
// that a large library shows up at once and fills in while
// the user keeps working. A decoded row is never decoded again.
//
// The grid owns two models: the item rows (one column) and the proxy that
// filters and sorts them for the view. "Row" means a row of the item model
// unless a view row is named.
class IQThumbsViewer : public QListView
{
    Q_OBJECT

public:
    using ItemPtr = std::shared_ptr<IQThumbnailItem>;
    using ItemList = QList<ItemPtr>;
    // Called once per removed row: (item, running number from 0, stop flag).
    // False keeps the row and ends the run; setting *stop ends it after it.
    using RemoveCallback = std::function<bool(ItemPtr item, int index, bool* stop)>;

    explicit IQThumbsViewer(QWidget* parent = nullptr);
    ~IQThumbsViewer() override;

    // Adds one row per item, after the rows already present.
    void setItems(ItemList list);
    // Empties the grid and its item map, then setItems.
    void resetItems(ItemList list);
    // Adds one row whose thumbnail is decoded at once (a new album).
    void appendItem(ItemPtr item);
    // Removes every row; the item map keeps its entries.
    void clear();
    // Reads the placeholder tile that rows show until their thumbnail is
    // decoded. The first setItems reads it otherwise; an owner calls this
    // in a turn of its own so that neither the grid's construction nor its
    // first fill pays for the read.
    void preparePlaceholder();

    // viewOrder: the items of the view rows as filtered and sorted;
    // otherwise every row's item in row order.
    ItemList items(bool viewOrder) const;
    // The selected rows' items, in the reverse of the selection's order.
    ItemList selectedItems() const;
    int selectedCount() const;
    int rowCount() const;  // view rows
    int itemCount() const; // rows
    QStandardItem* item(int row) const;
    ItemPtr itemAt(int row) const;
    ItemPtr findItem(const QString& id) const;
    void removeSelectedItems(const RemoveCallback& callback);
    // Replaces the tile of the row showing this item (after a rotation).
    void updateThumbnail(const ItemPtr& item, const QImage& image);

    // The recorded current row; the view itself is not changed.
    void setCurrentRow(int row);
    int currentRow() const;
    int nextRow() const; // -1 past the last row
    int prevRow() const;
    int lastRow() const;
    int randomRow() const; // -1 when the grid is empty

    void stopThumbLoading();
    void setScrollToTopOnClear(bool on);
    // How long adding rows may keep the event loop waiting; 0 lets it run
    // after every block of 100 rows (tests).
    void setFillBudgetMs(int ms);

    // The library frame sorts and maps indexes through the proxy.
    SortFilterModel* sortFilterModel() const;
    QStandardItemModel* itemModel() const;

    // Converts a list of files or albums to the list the grid takes. The
    // pointers are moved out of the list taken: a list handed over whole
    // (std::move) is never copied, which spares touching every item's
    // reference count (a few milliseconds at 50,000).
    template <typename T>
    static ItemList toItemList(QList<std::shared_ptr<T>> list)
    {
        ItemList items;
        items.reserve(list.size());
        for (auto& item : list)
            items.append(std::move(item));
        return items;
    }

signals:
    void selectionCountChanged(int selection);
    void countChanged(int count);
    void contextMenu(QModelIndex index);

public slots:
    void loadVisibleThumbs(int scrollBarValue);
    void loadVisibleThumbs();
    void onSelectionChanged(QItemSelection selection);
    void invertSelection();
    void loadSelectedThumbImage(QModelIndex index);
    void applyFilter(QString filter);

private slots:
    void loadThumbsRange();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    // Where a tile's picture is fitted, in the tile's pixels.
    QRect pictureSquare() const;
    QPixmap makeTile(const QImage& picture) const;
    QIcon tileIcon(const QImage& picture) const;
    QIcon thumbnailIcon(const ItemPtr& item) const;
    QPixmap placeholderPixmap(const QString& path) const;
    const QIcon& errorIcon();
    QStandardItem* makeRow(const ItemPtr& item, const QSize& sizeHint) const;
    void decodeRow(QStandardItem* row);
    int firstUndecodedRow() const;
    void storeCurrentRow();
    QString rowId(int row) const;

    QStandardItemModel* itemRows;
    std::unique_ptr<SortFilterModel> proxy;
    int iconSide;
    int fillBudgetMs;
    QMap<QString, ItemPtr> itemMap;
    QPersistentModelIndex recordedIndex;
    bool stopLoading = false;
    bool scrollToTopOnClear = false;
    int recordedRow = 0;
    bool scrollingDown = false;
    int loadedFirst = -1;
    int loadedLast = -1;

    // Shared tiles: one icon object for every row that shows it.
    QIcon loadingIcon;
    QIcon errorTileIcon;
    // Counts clear() calls: a fill, pass or removal that processed events
    // finds out that the list it worked on was replaced meanwhile.
    quint64 generation = 0;
    // This grid's decoding pass is on the stack.
    bool passRunning = false;
};
