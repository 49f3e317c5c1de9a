/*
 * Qt Test suite for the IQThumbsViewer grid, driving it through its public calls and checking what
 * its source model, its sort/filter proxy, its signals and its painted tiles show. Each test
 * builds a Grid helper, which shows a view and attaches QAbstractItemModelTester to both models so
 * any model-contract break fails the running test. Items come from the VaultItems fixture, either
 * plain coloured files or CountingFile objects that count their thumbnail decodes. Changes that
 * land in the middle of a decode or removal pass are queued with QTimer::singleShot(0) before the
 * blocking call, and QTRY_VERIFY waits for the pass to finish. init and cleanup wrap each test so
 * that any warning it logs fails it.
 */
#include "TestSupport.h"
#include "VaultItems.h"

#include "GridItemDelegate.h"
#include "IQThumbsViewer.h"
#include "TileIcon.h"
#include "TreeItemDelegate.h"

#include <QAbstractItemModelTester>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeWidget>

using namespace TestSupport;

namespace {

// A vault file that counts its thumbnail decodes.
class CountingFile : public IQEncryptedFile
{
public:
    // Counts every call, successful or not, then returns the base class's image unchanged; tests
    // expect exactly one decode per file after any amount of scrolling, sorting or filtering.
    QImage thumbnail(QSize size) override
    {
        ++decodes;
        return IQEncryptedFile::thumbnail(size);
    }
    // Public so tests can read it directly; starts at zero for each new file.
    int decodes = 0;
};
using CountingPtr = std::shared_ptr<CountingFile>;

// Renders the DecorationRole icon at 120 x 120 and converts it to ARGB32 so tiles and expected
// images compare pixel for pixel in one format.
QImage decorationImage(const QVariant& decoration)
{
    return qvariant_cast<QIcon>(decoration).pixmap(QSize(120, 120)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The colour in the middle of the tile's picture square (10, 0, 100, 100).
QColor tileColour(const QVariant& decoration)
{
    // Centre of the square: x = 10 + 100 / 2 = 60, y = 0 + 100 / 2 = 50.
    return decorationImage(decoration).pixelColor(60, 50);
}

// The resource picture scaled into the picture square (10, 0, 100, 100).
QImage expectedPlaceholder(const QString& path)
{
    // Painted in premultiplied format and converted to ARGB32 at the end to match decorationImage.
    QImage tile(120, 120, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // KeepAspectRatio keeps the longer side at 100, so a 200 x 100 resource becomes 100 x 50.
    const QImage picture = QImage(path).scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Centres the scaled picture in the square; the 100 x 50 example lands at x = 10 + 0 = 10, y =
    // (100 - 50) / 2 = 25.
    painter.drawImage(10 + (100 - picture.width()) / 2, (100 - picture.height()) / 2, picture);
    painter.end();
    return tile.convertToFormat(QImage::Format_ARGB32);
}

// What the grid drew before it painted pictures itself: the picture through
// QIcon::paint into the picture square of a transparent 120 x 120 tile.
QImage tileThroughIcon(const QImage& picture)
{
    QPixmap tile(120, 120);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // Smooth scaling is requested so the reference matches a tile drawn by a painter that asks for
    // smooth pixmap transforms.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QIcon(QPixmap::fromImage(picture))
        .paint(&painter, QRect(10, 0, 100, 100), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    painter.end();
    return tile.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Gradient and grain: any change of the scaling filter shows in its pixels.
QImage grainyPicture(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    // Seeded from the size so each size gets its own repeatable noise; 120 x 90 gives seed 120090.
    QRandomGenerator noise(size.width() * 1000 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Noise of 0 to 59 is added to each channel; the modulo keeps every channel within 0
            // to 255.
            const int n = int(noise.bounded(60));
            picture.setPixel(x, y, qRgb((x * 3 + n) % 256, (y * 5 + n) % 256, (x * y + n) % 256));
        }
    }
    return picture;
}

// Placeholder resources; initTestCase checks both load, since the placeholder comparisons depend
// on them.
const QString kLoading = QStringLiteral(":/tcx/icon/icon_loading.png");
const QString kLoadingError = QStringLiteral(":/tcx/icon/icon_loading_error.png");

// Maps items to display names for readable comparisons; a null item shows as "<null>" instead of
// being dereferenced.
QStringList names(const IQThumbsViewer::ItemList& list)
{
    QStringList result;
    for (const auto& item : list)
        result << (item ? std::static_pointer_cast<IQEncryptedFile>(item)->fileDisplayName : QStringLiteral("<null>"));
    return result;
}

// A shown grid with the model testers watching both models.
struct Grid {
    // Shown at 800 x 600 so the viewport has a real layout for visualRect, mouse, wheel and
    // context-menu events.
    Grid()
    {
        view.resize(800, 600);
        view.show();
        // QtTest failure mode turns any model-contract violation into a failure of the current
        // test instead of an abort.
        sourceTester = std::make_unique<QAbstractItemModelTester>(
            view.itemModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxyTester = std::make_unique<QAbstractItemModelTester>(
            view.sortFilterModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // Reads the source model, so the row here is a model row, not the row the proxy shows after
    // sorting or filtering.
    QVariant data(int row, int role) const { return view.itemModel()->index(row, 0).data(role); }
    // True once every model row reports ThumbnailLoadedRole, including rows that got the error
    // tile; an empty grid counts as fully decoded.
    bool allDecoded() const
    {
        for (int r = 0; r < view.itemCount(); ++r) {
            if (!data(r, ThumbnailLoadedRole).toBool())
                return false;
        }
        return true;
    }
    // Rows are proxy rows, i.e. positions as displayed; Select adds to whatever is already
    // selected.
    void selectViewRows(const QList<int>& rows)
    {
        for (int r : rows)
            view.selectionModel()->select(view.sortFilterModel()->index(r, 0), QItemSelectionModel::Select);
    }
    // Viewport coordinates of a displayed tile's centre, for simulated mouse and context-menu
    // events.
    QPoint viewCentre(int viewRow) const { return view.visualRect(view.sortFilterModel()->index(viewRow, 0)).center(); }

    IQThumbsViewer view;
    std::unique_ptr<QAbstractItemModelTester> sourceTester;
    std::unique_ptr<QAbstractItemModelTester> proxyTester;
};

} // namespace

// QtTest runs the private slots in declaration order, calling init before and cleanup after each
// one; every slot with a _data partner runs once per data row.
class TestThumbsViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sortOrders_data();
    void sortOrders();
    void sortKeepsLaterRowsInPlace();
    void filter_data();
    void filter();

    void placeholdersFirstThenOwnThumbnails();
    void undecodableItemsGetTheErrorTile();
    void decodedRowsAreNeverDecodedAgain();
    void rowsAddedDuringPassAreDecodedToo();
    void scrollTurningMidPassStillFillsEveryRow();
    void replacedWhileAdding_data();
    void replacedWhileAdding();
    void emptyListEmitsCountOnly();
    void appendItemDecodesAtOnce();
    void updateThumbnailReplacesOnlyThatRow();
    void tilesKeepTheirPixels_data();
    void tilesKeepTheirPixels();
    void clearKeepsTheMapResetEmptiesIt();
    void gridDeletedMidPass();

    void removal_data();
    void removal();
    void resetDuringRemovalLeavesNewList();

    void selection();
    void recordedRows();
    void doubleClick();
    void wheelScrollsOneTile_data();
    void wheelScrollsOneTile();
    void contextMenuRequests();
    void treeItemDelegate();
    void gridDelegatePaintsAsItsBase_data();
    void gridDelegatePaintsAsItsBase();

private:
    // Plain vault files named prefix0.png, prefix1.png, ... each with its own colour.
    IQThumbsViewer::ItemList colouredFiles(int count, const QString& prefix, int firstColour = 0);
    // Like colouredFiles, but each file is a CountingFile with its own written thumbnail.
    QList<CountingPtr> countingFiles(int count, const QString& prefix, int firstColour = 0);
    template <typename T>
    static IQThumbsViewer::ItemList asItems(const QList<T>& list)
    {
        // Converts a typed list, such as a list of CountingPtr, into the item-pointer list the
        // viewer takes.
        return IQThumbsViewer::toItemList(list);
    }

    // Vault fixture shared by all tests; file paths and thumbnails are written through it.
    VaultItems m_vault;
    // Path of one thumbnail reused by every file whose picture does not matter to its test.
    QString m_sharedThumbnail;
    // Recreated per test so cleanup sees only that test's messages.
    std::unique_ptr<WarningRecorder> m_warnings;
};

void TestThumbsViewer::initTestCase()
{
    // Every other test writes files through the vault, so nothing can run without it.
    QVERIFY(m_vault.isValid());
    m_sharedThumbnail = m_vault.writeThumbnail(QColor(10, 200, 30));
    QVERIFY(!m_sharedThumbnail.isEmpty());
    QVERIFY(!QImage(kLoading).isNull());
    QVERIFY(!QImage(kLoadingError).isNull());
}

void TestThumbsViewer::init()
{
    // A failed cleanup compare returns before the reset, but this fresh recorder replaces the old
    // one for the next test anyway.
    m_warnings = std::make_unique<WarningRecorder>();
}

void TestThumbsViewer::cleanup()
{
    // Any warning logged during the test, including ones from the model testers, fails it here.
    QCOMPARE(m_warnings->messages(), QStringList());
    m_warnings.reset();
}

IQThumbsViewer::ItemList TestThumbsViewer::colouredFiles(int count, const QString& prefix, int firstColour)
{
    IQThumbsViewer::ItemList list;
    for (int i = 0; i < count; ++i)
        list << m_vault.file(QStringLiteral("%1%2.png").arg(prefix).arg(i), VaultItems::colour(firstColour + i));
    return list;
}

QList<CountingPtr> TestThumbsViewer::countingFiles(int count, const QString& prefix, int firstColour)
{
    QList<CountingPtr> list;
    for (int i = 0; i < count; ++i) {
        // Each file gets its own thumbnail in colour firstColour + i, so a second list started at
        // 12 uses colours 12 to 23 and stays distinguishable from a first list.
        list << m_vault.file<CountingFile>(QStringLiteral("%1%2.png").arg(prefix).arg(i),
                                           m_vault.writeThumbnail(VaultItems::colour(firstColour + i)));
    }
    return list;
}

// ---------------------------------------------------------------- sort and filter

void TestThumbsViewer::sortOrders_data()
{
    // Columns: the sort role as an int, the sort order as an int, and the names in the order they
    // should be displayed.
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");

    // Orders are stored as ints because that is the column's type.
    const auto up = int(Qt::AscendingOrder);
    const auto down = int(Qt::DescendingOrder);
    // Upper case sorts before lower case.
    QTest::newRow("name ascending") << int(ItemNameRole) << up << QStringList{"B.jpg", "a.jpg", "b.jpg"};
    // Code-point order puts 'B' (66) before 'a' (97) before 'b' (98); descending reverses it.
    QTest::newRow("name descending") << int(ItemNameRole) << down << QStringList{"b.jpg", "a.jpg", "B.jpg"};
    // Type strings sort gif (b.jpg) < jpg (a.jpg) < png (B.jpg).
    QTest::newRow("type ascending") << int(ItemTypeRole) << up << QStringList{"b.jpg", "a.jpg", "B.jpg"};
    QTest::newRow("type descending") << int(ItemTypeRole) << down << QStringList{"B.jpg", "a.jpg", "b.jpg"};
    // Creation days: a.jpg day 0, b.jpg day 1, B.jpg day 2.
    QTest::newRow("created ascending") << int(ItemCreationDateRole) << up << QStringList{"a.jpg", "b.jpg", "B.jpg"};
    QTest::newRow("created descending") << int(ItemCreationDateRole) << down << QStringList{"B.jpg", "b.jpg", "a.jpg"};
    // Import days: B.jpg day 10, b.jpg day 11, a.jpg day 12, the opposite direction from creation.
    QTest::newRow("imported ascending") << int(ItemImportedDateRole) << up << QStringList{"B.jpg", "b.jpg", "a.jpg"};
    QTest::newRow("imported descending") << int(ItemImportedDateRole) << down << QStringList{"a.jpg", "b.jpg", "B.jpg"};
}

void TestThumbsViewer::sortOrders()
{
    QFETCH(int, role);
    QFETCH(int, order);
    QFETCH(QStringList, expected);

    // Only the day offsets matter; the fixed date and noon time just make the values repeatable.
    const QDate day(2020, 1, 1);
    const QTime noon(12, 0);
    Grid grid;
    // Dates a day apart; created and imported run in opposite directions.
    grid.view.setItems({
        m_vault.file(QStringLiteral("b.jpg"), m_sharedThumbnail, QStringLiteral("gif"), QDateTime(day.addDays(1), noon),
                     QDateTime(day.addDays(11), noon)),
        m_vault.file(QStringLiteral("B.jpg"), m_sharedThumbnail, QStringLiteral("png"), QDateTime(day.addDays(2), noon),
                     QDateTime(day.addDays(10), noon)),
        m_vault.file(QStringLiteral("a.jpg"), m_sharedThumbnail, QStringLiteral("jpg"), QDateTime(day, noon),
                     QDateTime(day.addDays(12), noon)),
    });

    SortFilterModel* proxy = grid.view.sortFilterModel();
    // The role is set before sorting so the proxy sorts by this role's data.
    proxy->setSortRole(role);
    proxy->sort(0, Qt::SortOrder(order));
    // items(true) lists items in displayed order; the loop below checks that the proxy's display
    // text agrees with it.
    QCOMPARE(names(grid.view.items(true)), expected);
    QStringList shown;
    for (int r = 0; r < proxy->rowCount(); ++r)
        shown << proxy->index(r, 0).data().toString();
    QCOMPARE(shown, expected);
    // Model order is untouched.
    QCOMPARE(names(grid.view.items(false)), (QStringList{"b.jpg", "B.jpg", "a.jpg"}));
}

void TestThumbsViewer::sortKeepsLaterRowsInPlace()
{
    Grid grid;
    // Three items are added and sorted ascending before more are added.
    grid.view.setItems({m_vault.file(QStringLiteral("b.jpg"), m_sharedThumbnail),
                        m_vault.file(QStringLiteral("B.jpg"), m_sharedThumbnail),
                        m_vault.file(QStringLiteral("a.jpg"), m_sharedThumbnail)});
    grid.view.sortFilterModel()->sort(0, Qt::AscendingOrder);
    // setItems adds to the rows already present rather than replacing them, so the grid ends up
    // with five items.
    grid.view.setItems({m_vault.file(QStringLiteral("C.jpg"), m_sharedThumbnail),
                        m_vault.file(QStringLiteral("0.jpg"), m_sharedThumbnail)});
    // The active ascending sort places the new rows by code point: '0' (48) < 'B' (66) < 'C' (67)
    // < 'a' (97) < 'b' (98).
    QCOMPARE(names(grid.view.items(true)), (QStringList{"0.jpg", "B.jpg", "C.jpg", "a.jpg", "b.jpg"}));
}

void TestThumbsViewer::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Four names used in both the data rows and the test, in model order.
    const QStringList all{"cat.jpg", "Concatenate.png", "dog.gif", "Bird.BMP"};
    QTest::newRow("empty shows all") << QString() << all;
    // Case-insensitive substring match: "CAT" finds cat.jpg and the "cat" inside Concatenate.png.
    QTest::newRow("upper case finds lower") << QStringLiteral("CAT") << QStringList{"cat.jpg", "Concatenate.png"};
    QTest::newRow("middle of a name") << QStringLiteral("o") << QStringList{"Concatenate.png", "dog.gif"};
    QTest::newRow("suffix") << QStringLiteral(".bmp") << QStringList{"Bird.BMP"};
    QTest::newRow("no match") << QStringLiteral("zebra") << QStringList();
    // '*' is matched literally, so no name contains "c*t".
    QTest::newRow("not a pattern") << QStringLiteral("c*t") << QStringList();
}

void TestThumbsViewer::filter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    Grid grid;
    IQThumbsViewer::ItemList list;
    for (const char* name : {"cat.jpg", "Concatenate.png", "dog.gif", "Bird.BMP"})
        list << m_vault.file(QString::fromLatin1(name), m_sharedThumbnail);
    // No sort is applied, so displayed rows equal model rows and row 2 is dog.gif.
    grid.view.setItems(list);
    // A selected row that the filter hides leaves the selection.
    grid.selectViewRows({2});

    // Spies are attached after the selection so they record only what applyFilter emits.
    QSignalSpy counts(&grid.view, &IQThumbsViewer::countChanged);
    QSignalSpy selections(&grid.view, &IQThumbsViewer::selectionCountChanged);
    grid.view.applyFilter(text);

    // rowCount counts visible rows while itemCount counts every model row, so it stays 4 under any
    // filter.
    QCOMPARE(grid.view.rowCount(), int(expected.size()));
    QCOMPARE(grid.view.itemCount(), 4);
    QStringList shown = names(grid.view.items(true));
    // Both lists are sorted because only membership matters here, not display order.
    shown.sort();
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    QCOMPARE(shown, sortedExpected);
    // Exactly one countChanged per filter change, carrying the visible count.
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.last().at(0).toInt(), int(expected.size()));
    QVERIFY(!selections.isEmpty());
    // The selection count stays 1 only when the filter keeps dog.gif visible.
    QCOMPARE(selections.last().at(0).toInt(), expected.contains(QStringLiteral("dog.gif")) ? 1 : 0);
    QCOMPARE(grid.view.sortFilterModel()->currentFilterText(), text);

    // clear() drops the filter.
    grid.view.clear();
    QCOMPARE(grid.view.sortFilterModel()->currentFilterText(), QString());
}

// ---------------------------------------------------------------- decoding

void TestThumbsViewer::placeholdersFirstThenOwnThumbnails()
{
    Grid grid;
    const IQThumbsViewer::ItemList list = colouredFiles(30, QStringLiteral("p"));
    // Built once, before the grid, for comparison inside the countChanged handler.
    const QImage loadingTile = expectedPlaceholder(kLoading);
    // Font height drives both the tile's size hint and the view's spacing, checked at the end.
    const int fontHeight = grid.view.fontMetrics().height();

    // countChanged comes after the rows are in and before any decode.
    bool checked = false;
    // Runs synchronously inside setItems, between adding rows and starting decodes; checked proves
    // the signal fired at all.
    connect(&grid.view, &IQThumbsViewer::countChanged, &grid.view, [&](int count) {
        checked = true;
        QCOMPARE(count, 30);
        for (int r = 0; r < 30; ++r) {
            QCOMPARE(grid.data(r, ThumbnailLoadedRole), QVariant(false));
            QCOMPARE(grid.data(r, Qt::ToolTipRole), QVariant());
            QCOMPARE(decorationImage(grid.data(r, Qt::DecorationRole)), loadingTile);
        }
    });
    grid.view.setItems(list);
    QVERIFY(checked);

    // Decodes happen later, on event-loop turns, so the test waits for them.
    QTRY_VERIFY(grid.allDecoded());
    for (int r = 0; r < 30; ++r) {
        auto file = std::static_pointer_cast<IQEncryptedFile>(list.at(r));
        QCOMPARE(tileColour(grid.data(r, Qt::DecorationRole)), VaultItems::colour(r));
        QCOMPARE(grid.data(r, Qt::ToolTipRole).toString(), file->toolTip());
        QCOMPARE(grid.data(r, ItemIdRole).toString(), file->id());
        QCOMPARE(grid.data(r, ItemNameRole).toString(), file->fileDisplayName);
        QCOMPARE(grid.data(r, Qt::DisplayRole).toString(), file->fileDisplayName);
        QCOMPARE(grid.data(r, ItemTypeRole).toString(), QStringLiteral("png"));
        // 36 is Qt::AlignTop (0x20) combined with Qt::AlignHCenter (0x4).
        QCOMPARE(grid.data(r, Qt::TextAlignmentRole).toInt(), 36);
        // Height adds room for the caption: a 16-pixel font gives 120 x 144.
        QCOMPARE(grid.data(r, Qt::SizeHintRole).toSize(), QSize(120, 120 + int(1.5 * fontHeight)));
        // Rows added by setItems carry this background, whereas appendItem leaves it unset, as
        // appendItemDecodesAtOnce checks.
        QCOMPARE(qvariant_cast<QColor>(grid.data(r, Qt::BackgroundRole)), QColor(0x27, 0x27, 0x27));
        QCOMPARE(grid.view.itemAt(r), list.at(r));
    }
    // Indexing past the last row returns a null pointer.
    QCOMPARE(grid.view.itemAt(30), IQThumbsViewer::ItemPtr());
    QCOMPARE(grid.view.item(0)->text(), QStringLiteral("p0.png"));
    QCOMPARE(grid.view.iconSize(), QSize(120, 120));
    QCOMPARE(grid.view.spacing(), fontHeight);
}

void TestThumbsViewer::undecodableItemsGetTheErrorTile()
{
    Grid grid;
    // Five thousand random bytes with seed 7 stand in for a thumbnail that cannot be decoded.
    const QString damaged = m_vault.path(QStringLiteral("damaged.TFT"));
    QVERIFY(writeFile(damaged, randomBytes(5000, 7)));
    // Points at a path that is never written.
    auto missing = m_vault.file(QStringLiteral("missing.png"), m_vault.path(QStringLiteral("gone.TFT")));
    auto broken = m_vault.file(QStringLiteral("broken.png"), damaged);
    auto good = m_vault.file(QStringLiteral("good.png"), QColor(Qt::blue));
    grid.view.setItems({missing, broken, good});

    // Failed decodes still count as loaded, so the wait ends once the error tiles are in place.
    QTRY_VERIFY(grid.allDecoded());
    const QImage errorTile = expectedPlaceholder(kLoadingError);
    QCOMPARE(decorationImage(grid.data(0, Qt::DecorationRole)), errorTile);
    QCOMPARE(decorationImage(grid.data(1, Qt::DecorationRole)), errorTile);
    QCOMPARE(tileColour(grid.data(2, Qt::DecorationRole)), QColor(Qt::blue));
    // The tooltip is still set for a row whose decode failed.
    QCOMPARE(grid.data(0, Qt::ToolTipRole).toString(), missing->toolTip());
}

void TestThumbsViewer::decodedRowsAreNeverDecodedAgain()
{
    Grid grid;
    const QList<CountingPtr> first = countingFiles(12, QStringLiteral("a"));
    const QList<CountingPtr> second = countingFiles(12, QStringLiteral("b"), 12);
    // Both lists are added and fully decoded, giving 24 rows whose decodes counters are each 1.
    grid.view.setItems(asItems(first));
    QTRY_VERIFY(grid.allDecoded());
    grid.view.setItems(asItems(second));
    QTRY_VERIFY(grid.allDecoded());

    // Scrolling, sorting, filtering and a removal start no new decodes.
    grid.view.loadVisibleThumbs(500);
    grid.view.loadVisibleThumbs(0);
    grid.view.sortFilterModel()->sort(0, Qt::DescendingOrder);
    grid.view.applyFilter(QStringLiteral("a"));
    grid.view.applyFilter(QString());
    grid.selectViewRows({0, 5});
    // A null callback removes both selected rows without asking, taking the count from 24 to 22.
    grid.view.removeSelectedItems(nullptr);
    QCOMPARE(grid.view.itemCount(), 22);
    // Turns true as soon as any file has been decoded other than exactly once.
    const auto redecoded = [&] {
        for (const auto& file : first + second) {
            if (file->decodes != 1)
                return true;
        }
        return false;
    };
    EXPECT_NOTHING_FOR(100, "a decode started again", redecoded);
}

void TestThumbsViewer::rowsAddedDuringPassAreDecodedToo()
{
    Grid grid;
    const QList<CountingPtr> old = countingFiles(20, QStringLiteral("old"));
    const QList<CountingPtr> imported = countingFiles(10, QStringLiteral("new"), 20);
    // Fires at the pass's first turn of the event loop, like a finished import.
    QTimer::singleShot(0, &grid.view, [&] { grid.view.setItems(asItems(imported)); });
    grid.view.setItems(asItems(old));

    QTRY_VERIFY(grid.allDecoded());
    QCOMPARE(grid.view.itemCount(), 30);
    // New rows follow old ones in model order, so row r carries colour r across both lists
    // (imported colours start at 20).
    QCOMPARE(grid.view.items(false), asItems(old + imported));
    for (int r = 0; r < 30; ++r)
        QCOMPARE(tileColour(grid.data(r, Qt::DecorationRole)), VaultItems::colour(r));
    // Rows added mid-pass are decoded once, and the old rows are not decoded again.
    for (const auto& file : old + imported)
        QCOMPARE(file->decodes, 1);
}

void TestThumbsViewer::scrollTurningMidPassStillFillsEveryRow()
{
    Grid grid;
    const QList<CountingPtr> list = countingFiles(25, QStringLiteral("s"));
    // Down, then up: the pass turns round over rows already decoded.
    QTimer::singleShot(0, &grid.view, [&] {
        grid.view.loadVisibleThumbs(1000);
        grid.view.loadVisibleThumbs(0);
    });
    grid.view.setItems(asItems(list));

    QTRY_VERIFY(grid.allDecoded());
    for (const auto& file : list)
        QCOMPARE(file->decodes, 1);
}

void TestThumbsViewer::replacedWhileAdding_data()
{
    QTest::addColumn<int>("oldCount");
    // Adding checks the event loop after every 100 rows, decoding after each row.
    QTest::newRow("while rows are added") << 250;
    QTest::newRow("while thumbnails decode") << 40;
}

void TestThumbsViewer::replacedWhileAdding()
{
    QFETCH(int, oldCount);
    Grid grid;
    IQThumbsViewer::ItemList old;
    for (int i = 0; i < oldCount; ++i)
        old << m_vault.file(QStringLiteral("old%1.png").arg(i), m_sharedThumbnail);
    const IQThumbsViewer::ItemList fresh = colouredFiles(15, QStringLiteral("fresh"));

    // The user picks another tree row while the old list is still coming in
    // (the event loop runs after every 100 rows, however fast they go in).
    grid.view.setFillBudgetMs(0);
    // resetItems replaces every row, unlike setItems, which adds.
    QTimer::singleShot(0, &grid.view, [&] { grid.view.resetItems(fresh); });
    grid.view.setItems(old);

    QTRY_VERIFY(grid.allDecoded());
    // Only the fresh list remains, with none of the old rows kept ahead of it.
    QCOMPARE(grid.view.itemCount(), 15);
    QCOMPARE(grid.view.items(false), fresh);
    // The item-id map no longer knows the old list's last item either.
    QCOMPARE(grid.view.findItem(std::static_pointer_cast<IQFileItem>(old.last())->id()), IQThumbsViewer::ItemPtr());
    for (int r = 0; r < 15; ++r)
        QCOMPARE(tileColour(grid.data(r, Qt::DecorationRole)), VaultItems::colour(r));
}

void TestThumbsViewer::emptyListEmitsCountOnly()
{
    Grid grid;
    const QList<CountingPtr> list = countingFiles(3, QStringLiteral("e"));
    grid.view.setItems(asItems(list));
    QTRY_VERIFY(grid.allDecoded());

    QSignalSpy counts(&grid.view, &IQThumbsViewer::countChanged);
    // Adding nothing still emits countChanged once, with the unchanged count of 3.
    grid.view.setItems({});
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(0).toInt(), 3);
    // The empty add must not restart decoding of the existing rows.
    EXPECT_NOTHING_FOR(100, "a decode after the list was emptied", [&] {
        for (const auto& file : list) {
            if (file->decodes != 1)
                return true;
        }
        return false;
    });
}

void TestThumbsViewer::appendItemDecodesAtOnce()
{
    Grid grid;
    grid.view.setItems(colouredFiles(2, QStringLiteral("x")));
    QTRY_VERIFY(grid.allDecoded());

    QSignalSpy counts(&grid.view, &IQThumbsViewer::countChanged);
    auto album = std::make_shared<IQEncryptedAlbum>();
    album->albumName = QStringLiteral("Holiday");
    auto file = m_vault.file(QStringLiteral("new.png"), QColor(Qt::red));
    // appendItem adds one row at a time without emitting countChanged; an album row takes its
    // display text from albumName.
    grid.view.appendItem(album);
    grid.view.appendItem(file);

    QCOMPARE(grid.view.itemCount(), 4);
    QCOMPARE(counts.count(), 0);
    QCOMPARE(grid.data(2, Qt::DisplayRole).toString(), QStringLiteral("Holiday"));
    QCOMPARE(grid.data(2, Qt::ToolTipRole).toString(), album->toolTip());
    // Albums report an empty type.
    QCOMPARE(grid.data(2, ItemTypeRole).toString(), QString());
    // Checked straight after appendItem, without waiting: the appended file is decoded at once.
    QCOMPARE(grid.data(3, ThumbnailLoadedRole), QVariant(true));
    QCOMPARE(tileColour(grid.data(3, Qt::DecorationRole)), QColor(Qt::red));
    QCOMPARE(grid.data(3, Qt::ToolTipRole).toString(), file->toolTip());
    // Unlike rows from setItems, an appended row carries no background colour.
    QCOMPARE(grid.data(3, Qt::BackgroundRole), QVariant());
    QCOMPARE(grid.view.findItem(file->id()), IQThumbsViewer::ItemPtr(file));
}

void TestThumbsViewer::updateThumbnailReplacesOnlyThatRow()
{
    Grid grid;
    const IQThumbsViewer::ItemList list = colouredFiles(3, QStringLiteral("u"));
    grid.view.setItems(list);
    QTRY_VERIFY(grid.allDecoded());

    // A 60 x 120 portrait picture, taller than it is wide.
    QImage turned(60, 120, QImage::Format_RGB32);
    turned.fill(Qt::yellow);
    // Replaces the tile of the item that list.at(1) points to; the rows on either side keep their
    // colours.
    grid.view.updateThumbnail(list.at(1), turned);
    QCOMPARE(tileColour(grid.data(0, Qt::DecorationRole)), VaultItems::colour(0));
    QCOMPARE(tileColour(grid.data(1, Qt::DecorationRole)), QColor(Qt::yellow));
    QCOMPARE(tileColour(grid.data(2, Qt::DecorationRole)), VaultItems::colour(2));
    // Portrait picture: 50 x 100, centred in the picture square.
    const QImage tile = decorationImage(grid.data(1, Qt::DecorationRole));
    // Scaled to 50 x 100 the picture spans x 35 to 84 (10 + (100 - 50) / 2 = 35): 31 and 89 lie
    // outside it, 38 and 82 inside.
    QCOMPARE(tile.pixelColor(31, 50).alpha(), 0);
    QCOMPARE(tile.pixelColor(38, 50), QColor(Qt::yellow));
    QCOMPARE(tile.pixelColor(82, 50), QColor(Qt::yellow));
    QCOMPARE(tile.pixelColor(89, 50).alpha(), 0);
    // y = 110 lies below the 100-pixel square, so it stays transparent.
    QCOMPARE(tile.pixelColor(60, 110).alpha(), 0);
    QCOMPARE(grid.data(1, Qt::ToolTipRole).toString(), std::static_pointer_cast<IQFileItem>(list.at(1))->toolTip());

    // An item that is not in the grid changes no row.
    grid.view.updateThumbnail(m_vault.file(QStringLiteral("other.png"), m_sharedThumbnail), turned);
    QCOMPARE(tileColour(grid.data(0, Qt::DecorationRole)), VaultItems::colour(0));
    QCOMPARE(tileColour(grid.data(2, Qt::DecorationRole)), VaultItems::colour(2));
}

void TestThumbsViewer::tilesKeepTheirPixels_data()
{
    QTest::addColumn<QSize>("thumbnailSize");
    // 120 x 90 shrinks to 100 x 75.
    QTest::newRow("as imported, shrunk into the square") << QSize(120, 90);
    // 90 x 120 shrinks to 75 x 100.
    QTest::newRow("portrait, shrunk") << QSize(90, 120);
    QTest::newRow("already the square's size, unscaled") << QSize(100, 75);
    // Smaller than the square, so it is centred at its own size.
    QTest::newRow("small, not enlarged") << QSize(33, 47);
}

// Decoded from the vault and from updateThumbnail, a tile has exactly the
// pixels the icon painting gave it.
void TestThumbsViewer::tilesKeepTheirPixels()
{
    QFETCH(QSize, thumbnailSize);
    const QImage picture = grainyPicture(thumbnailSize);
    // The reference drawn through QIcon::paint into a transparent tile.
    const QImage expected = tileThroughIcon(picture);
    Grid grid;
    auto file = m_vault.file(QStringLiteral("grain.png"), m_vault.writeThumbnail(picture));
    // The plain red second file only provides a row whose tile updateThumbnail then replaces.
    grid.view.setItems({file, m_vault.file(QStringLiteral("plain.png"), QColor(Qt::red))});
    QTRY_VERIFY(grid.allDecoded());
    QCOMPARE(decorationImage(grid.data(0, Qt::DecorationRole)), expected);

    // The same picture through the update path must give the same pixels as through a vault
    // decode.
    grid.view.updateThumbnail(grid.view.itemAt(1), picture);
    QCOMPARE(decorationImage(grid.data(1, Qt::DecorationRole)), expected);
}

void TestThumbsViewer::clearKeepsTheMapResetEmptiesIt()
{
    Grid grid;
    const IQThumbsViewer::ItemList list = colouredFiles(2, QStringLiteral("c"));
    const QString id = std::static_pointer_cast<IQFileItem>(list.at(0))->id();
    grid.view.setItems(list);
    // clear empties the rows but leaves the id map alone, so findItem still returns the item.
    grid.view.clear();
    QCOMPARE(grid.view.itemCount(), 0);
    QCOMPARE(grid.view.findItem(id), list.at(0));
    // resetItems with an empty list also empties the map.
    grid.view.resetItems({});
    QCOMPARE(grid.view.findItem(id), IQThumbsViewer::ItemPtr());
}

void TestThumbsViewer::gridDeletedMidPass()
{
    // Created on the heap because it deletes itself during its own pass, which a stack object
    // could not survive.
    auto* doomed = new IQThumbsViewer;
    doomed->show();
    // The view is the timer's context, so the lambda runs at the first event-loop turn of the pass
    // that setItems starts.
    QTimer::singleShot(0, doomed, [doomed] { delete doomed; });
    QPointer<IQThumbsViewer> watch(doomed);
    doomed->setItems(colouredFiles(10, QStringLiteral("d")));
    // setItems has returned after the view deleted itself during the call, which the QPointer
    // shows.
    QVERIFY(watch.isNull());

    // The next grid still decodes.
    Grid grid;
    // A later grid must still complete its own pass.
    grid.view.setItems(colouredFiles(3, QStringLiteral("n")));
    QTRY_VERIFY(grid.allDecoded());
}

// ---------------------------------------------------------------- removal

void TestThumbsViewer::removal_data()
{
    QTest::addColumn<int>("refuseAt"); // callback index that returns false, -1 none
    QTest::addColumn<int>("stopAt");   // callback index that sets the stop flag, -1 none
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("left");

    // Six files n0..n5 shown by name descending; view rows 1, 2 and 4 are
    // n4, n3 and n1: the run goes from the highest model row up.
    const QStringList all{"n0.png", "n1.png", "n2.png", "n3.png", "n4.png", "n5.png"};
    // All three are asked in turn and removed.
    QTest::newRow("all accepted") << -1 << -1 << QStringList{"n4.png", "n3.png", "n1.png"}
                                  << QStringList{"n0.png", "n2.png", "n5.png"};
    // Refusing the first stops the run, so nothing is removed and n3 and n1 are never asked.
    QTest::newRow("first refused") << 0 << -1 << QStringList{"n4.png"} << all;
    // n4 is removed, n3 is refused, and n1 is never asked.
    QTest::newRow("second refused") << 1 << -1 << QStringList{"n4.png", "n3.png"}
                                    << QStringList{"n0.png", "n1.png", "n2.png", "n3.png", "n5.png"};
    // The callback sets stop on n3 but still returns true, so n3 goes too and n1 is never asked.
    QTest::newRow("stop at second") << -1 << 1 << QStringList{"n4.png", "n3.png"}
                                    << QStringList{"n0.png", "n1.png", "n2.png", "n5.png"};
}

void TestThumbsViewer::removal()
{
    QFETCH(int, refuseAt);
    QFETCH(int, stopAt);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, left);

    Grid grid;
    const IQThumbsViewer::ItemList list = colouredFiles(6, QStringLiteral("n"));
    grid.view.setItems(list);
    // Descending shows n5, n4, n3, n2, n1, n0, so view rows 1, 2 and 4 are n4, n3 and n1.
    grid.view.sortFilterModel()->sort(0, Qt::DescendingOrder);
    grid.selectViewRows({1, 2, 4});

    QStringList seen;
    QList<int> indexes;
    QSignalSpy counts(&grid.view, &IQThumbsViewer::countChanged);
    // The callback records each call, sets stop on index stopAt and refuses index refuseAt; index
    // counts calls from 0, as the loop after it checks.
    grid.view.removeSelectedItems([&](IQThumbsViewer::ItemPtr item, int index, bool* stop) {
        seen << names({item});
        indexes << index;
        if (index == stopAt)
            *stop = true;
        return index != refuseAt;
    });

    QCOMPARE(seen, calls);
    for (int i = 0; i < indexes.size(); ++i)
        QCOMPARE(indexes.at(i), i);
    QCOMPARE(names(grid.view.items(false)), left);
    // One countChanged per run with the remaining count, even when nothing was removed.
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.at(0).at(0).toInt(), int(left.size()));
    // Removed rows leave the map; the rows that stay keep their items.
    for (const auto& item : list) {
        // An item counts as kept when its name is still in the model.
        const bool kept = left.contains(names({item}).first());
        QCOMPARE(grid.view.findItem(std::static_pointer_cast<IQFileItem>(item)->id()) == item, kept);
    }
    // Rows not reached stay selected.
    if (refuseAt == 0)
        QCOMPARE(grid.view.selectedCount(), 3);
    // Waits for the remaining rows to finish decoding before the test ends.
    QTRY_VERIFY(grid.allDecoded());
}

void TestThumbsViewer::resetDuringRemovalLeavesNewList()
{
    Grid grid;
    grid.view.setItems(colouredFiles(5, QStringLiteral("r")));
    QTRY_VERIFY(grid.allDecoded());
    // All five rows are selected, so the run would remove every one if left alone.
    grid.view.selectAll();
    const IQThumbsViewer::ItemList fresh = colouredFiles(4, QStringLiteral("f"), 20);

    QStringList seen;
    // The run starts at the highest model row, so r4.png is asked first.
    grid.view.removeSelectedItems([&](IQThumbsViewer::ItemPtr item, int, bool*) {
        seen << names({item});
        // Lands at the run's next turn of the event loop.
        if (seen.size() == 1)
            QTimer::singleShot(0, &grid.view, [&] { grid.view.resetItems(fresh); });
        return true;
    });

    // The reset ended the run after one callback; fresh stays alive until the function returns, so
    // the queued lambda's reference to it is still good.
    QCOMPARE(seen, QStringList{"r4.png"});
    QCOMPARE(grid.view.items(false), fresh);
    QTRY_VERIFY(grid.allDecoded());
}

// ---------------------------------------------------------------- selection and input

void TestThumbsViewer::selection()
{
    Grid grid;
    const IQThumbsViewer::ItemList list = colouredFiles(4, QStringLiteral("s"));
    grid.view.setItems(list);
    QSignalSpy selections(&grid.view, &IQThumbsViewer::selectionCountChanged);

    // A single selection also moves the current row.
    grid.selectViewRows({2});
    QCOMPARE(selections.last().at(0).toInt(), 1);
    QCOMPARE(grid.view.currentRow(), 2);
    grid.selectViewRows({0});
    QCOMPARE(selections.last().at(0).toInt(), 2);
    QCOMPARE(grid.view.currentRow(), 2); // only a single selection moves it
    QCOMPARE(grid.view.selectedCount(), 2);
    // Selected in the order 2, then 0, but returned in model order.
    QCOMPARE(grid.view.selectedItems(), (IQThumbsViewer::ItemList{list.at(0), list.at(2)}));

    // Inverting flips every row: {0, 2} becomes {1, 3}.
    grid.view.invertSelection();
    QStringList flipped = names(grid.view.selectedItems());
    flipped.sort();
    QCOMPARE(flipped, (QStringList{"s1.png", "s3.png"}));
    grid.view.selectionModel()->clearSelection();
    // From no selection, inverting selects all four rows; inverting again clears them.
    grid.view.invertSelection();
    QCOMPARE(grid.view.selectedCount(), 4);
    grid.view.invertSelection();
    QCOMPARE(grid.view.selectedCount(), 0);
    QCOMPARE(selections.last().at(0).toInt(), 0);

    // Nothing to invert in an empty grid.
    grid.view.resetItems({});
    grid.view.invertSelection();
    QCOMPARE(grid.view.selectedCount(), 0);
}

void TestThumbsViewer::recordedRows()
{
    Grid grid;
    // An empty grid has no random or last row.
    QCOMPARE(grid.view.randomRow(), -1);
    QCOMPARE(grid.view.lastRow(), -1);

    grid.view.setItems(colouredFiles(3, QStringLiteral("q")));
    // A negative row is clamped to 0.
    grid.view.setCurrentRow(-4);
    QCOMPARE(grid.view.currentRow(), 0);
    // No previous row at the first row; next is row 1.
    QCOMPARE(grid.view.prevRow(), -1);
    QCOMPARE(grid.view.nextRow(), 1);
    grid.view.setCurrentRow(2);
    // At the last row, next is -1 and previous is 1.
    QCOMPARE(grid.view.nextRow(), -1);
    QCOMPARE(grid.view.prevRow(), 1);
    QCOMPARE(grid.view.lastRow(), 2);
    for (int i = 0; i < 50; ++i) {
        // Fifty samples must all fall within the three rows.
        const int row = grid.view.randomRow();
        QVERIFY(row >= 0 && row < 3);
    }
}

void TestThumbsViewer::doubleClick()
{
    Grid grid;
    IQThumbsViewer::ItemList list;
    for (const char* name : {"cat.png", "ant.png", "cow.png", "bee.png"})
        list << m_vault.file(QString::fromLatin1(name), m_sharedThumbnail);
    grid.view.setItems(list);
    // Descending and filtered by "c": cow.png is view row 0 and cat.png view row 1, while ant.png
    // and bee.png are hidden.
    grid.view.sortFilterModel()->sort(0, Qt::DescendingOrder);
    grid.view.applyFilter(QStringLiteral("c")); // view: cow.png, cat.png
    // Waits until the view has laid out the second tile so it can be clicked.
    QTRY_VERIFY(grid.view.visualRect(grid.view.sortFilterModel()->index(1, 0)).isValid());

    QSignalSpy clicks(&grid.view, &QAbstractItemView::doubleClicked);
    QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, grid.viewCentre(1));
    QCOMPARE(clicks.count(), 1);
    const QModelIndex source = clicks.at(0).at(0).toModelIndex();
    // The signal carries a source-model index, not a proxy index.
    QCOMPARE(source.model(), grid.view.itemModel());
    QCOMPARE(source.row(), 0); // cat.png, the first model row
    // The double click also selects the clicked tile.
    QCOMPARE(grid.view.selectedCount(), 1);

    // Two selected: nothing.
    clicks.clear();
    // Shift extends the selection to two rows, and with two selected no doubleClicked is emitted.
    QTest::mouseDClick(grid.view.viewport(), Qt::LeftButton, Qt::ShiftModifier, grid.viewCentre(0));
    QCOMPARE(grid.view.selectedCount(), 2);
    QCOMPARE(clicks.count(), 0);
}

void TestThumbsViewer::wheelScrollsOneTile_data()
{
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("change");

    // Any downward angle (negative y) scrolls 120 down and any upward one 120 up, whatever its
    // size.
    QTest::newRow("down") << QPoint(0, -120) << 120;
    QTest::newRow("up") << QPoint(0, 120) << -120;
    QTest::newRow("small step down") << QPoint(0, -8) << 120;
    QTest::newRow("large step up") << QPoint(0, 960) << -120;
    // With no vertical angle, the event scrolls up.
    QTest::newRow("horizontal only scrolls up") << QPoint(-120, 0) << -120;
}

void TestThumbsViewer::wheelScrollsOneTile()
{
    QFETCH(QPoint, angle);
    QFETCH(int, change);

    Grid grid;
    // A smaller view makes sixty tiles overflow.
    grid.view.resize(400, 300);
    IQThumbsViewer::ItemList list;
    for (int i = 0; i < 60; ++i)
        list << m_vault.file(QStringLiteral("w%1.png").arg(i), m_sharedThumbnail);
    grid.view.setItems(list);
    QScrollBar* bar = grid.view.verticalScrollBar();
    // Waits for layout to produce a scroll range, so 600 has room in both directions.
    QTRY_VERIFY(bar->maximum() > 1000);
    bar->setValue(600);

    const QPointF at(100, 100);
    // No pixel delta, only the angle from the data row.
    QWheelEvent wheel(at, grid.view.viewport()->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.view.viewport(), &wheel);
    QCOMPARE(bar->value(), 600 + change);
}

void TestThumbsViewer::contextMenuRequests()
{
    Grid grid;
    grid.view.setItems({m_vault.file(QStringLiteral("one.png"), m_sharedThumbnail),
                        m_vault.file(QStringLiteral("two.png"), m_sharedThumbnail)});
    // Waits until tile 1 is laid out so its centre can be targeted.
    QTRY_VERIFY(grid.view.visualRect(grid.view.sortFilterModel()->index(1, 0)).isValid());
    QSignalSpy menus(&grid.view, &IQThumbsViewer::contextMenu);

    const QPoint onItem = grid.viewCentre(1);
    QContextMenuEvent overItem(QContextMenuEvent::Mouse, onItem, grid.view.viewport()->mapToGlobal(onItem));
    QApplication::sendEvent(grid.view.viewport(), &overItem);
    QCOMPARE(menus.count(), 1);
    const QModelIndex index = menus.at(0).at(0).toModelIndex();
    // Unlike doubleClicked, contextMenu carries a proxy index.
    QCOMPARE(index.model(), grid.view.sortFilterModel());
    QCOMPARE(index.row(), 1);

    // Near the bottom-right corner of an 800 x 600 view holding two tiles; indexAt confirms that
    // nothing is there.
    const QPoint empty(780, 580);
    QVERIFY(!grid.view.indexAt(empty).isValid());
    QContextMenuEvent overNothing(QContextMenuEvent::Mouse, empty, grid.view.viewport()->mapToGlobal(empty));
    QApplication::sendEvent(grid.view.viewport(), &overNothing);
    // A request over empty space emits nothing more.
    QCOMPARE(menus.count(), 1);
}

void TestThumbsViewer::treeItemDelegate()
{
    QTreeWidget tree;
    // The tree needs one row so the index is valid; the pointer itself is unused, hence Q_UNUSED.
    auto* row = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Library")});
    const QModelIndex index = tree.model()->index(0, 0);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    QItemDelegate base;

    // A positive height fixes the row height while the width comes from QItemDelegate.
    TreeItemDelegate fixed(24);
    QCOMPARE(fixed.sizeHint(option, index).height(), 24);
    QCOMPARE(fixed.sizeHint(option, index).width(), base.sizeHint(option, index).width());
    // -1 leaves the whole size hint as QItemDelegate gives it.
    TreeItemDelegate unchanged(-1);
    QCOMPARE(unchanged.sizeHint(option, index), base.sizeHint(option, index));
    Q_UNUSED(row);
}

void TestThumbsViewer::gridDelegatePaintsAsItsBase_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<bool>("selected");
    // Whole-pixel translation, unselected.
    QTest::newRow("whole pixels") << QTransform::fromTranslate(3, 5) << false;
    QTest::newRow("whole pixels, selected") << QTransform() << true;
    // Smoothing changes pixels here: it must stay on.
    QTest::newRow("scaled") << QTransform::fromScale(1.5, 1.5) << false;
}

void TestThumbsViewer::gridDelegatePaintsAsItsBase()
{
    QFETCH(QTransform, transform);
    QFETCH(bool, selected);
    // A grainy tile with transparent margins, as the grid makes them.
    QImage picture(120, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QRandomGenerator grain(7);
    for (int y = 0; y < 100; ++y) {
        for (int x = 10; x < 110; ++x)
            picture.setPixel(x, y, qRgb(int(grain.bounded(256)), x * 2, y * 2));
    }
    const QPixmap tile = QPixmap::fromImage(picture);
    QListView view;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    // The tile sits at (4, 6) with 30 pixels below it for the caption.
    option.rect = QRect(4, 6, 120, 150);
    option.decorationSize = QSize(120, 120);
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
    option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    if (selected)
        option.state |= QStyle::State_Selected;

    // The view's painter asks for smooth pixmap transforms.
    const auto paint = [&](const QAbstractItemDelegate& delegate, const QIcon& icon) {
        // A fresh one-row model for each delegate so both paint the same data.
        QStandardItemModel model;
        auto* row = new QStandardItem(QStringLiteral("IMG_0001.jpg"));
        row->setData(icon, Qt::DecorationRole);
        row->setData(QColor(0x27, 0x27, 0x27), Qt::BackgroundRole);
        model.appendRow(row);
        QImage canvas(200, 260, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        // Smoothing is set before the transform so both delegates draw under the same painter
        // state.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform);
        delegate.paint(&painter, option, model.index(0, 0));
        return canvas;
    };
    // Reference: the whole tile through the base delegate.
    const QImage base = paint(QItemDelegate(), QIcon(tile));
    // The grid's delegate with the tile as the grid keeps it: its picture.
    const QImage grid = paint(GridItemDelegate(), makeTileIcon(tile, QRect(10, 0, 100, 100)));
    QCOMPARE(grid, base);
    // The picture was drawn at all: the canvas is not just the background.
    QVERIFY(base.pixelColor(int(transform.map(QPointF(64, 50)).x()), int(transform.map(QPointF(64, 50)).y()))
            != QColor(0x27, 0x27, 0x27));
}

TARVELO_TEST_MAIN(TestThumbsViewer)
#include "tst_thumbsviewer.moc"
