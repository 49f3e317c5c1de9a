// The library grid filling with 2,000 and 10,000 vault items: time until
// every row shows its loading tile, time until every row shows its own
// thumbnail, the longest gap of a 10 ms heartbeat timer on the GUI thread
// (how long the window stalls at worst) and the peak resident memory.
// Run: build/bench/bench_thumbgrid (offscreen unless QT_QPA_PLATFORM is set).
// The peak memory is the process's: for a clean figure per case run one
// case per process, e.g. --benchmark_filter='items:10000/sorted:0'.
// BM_TileDrawing: one tile drawn the old way and the grid's way, side by side.
#include "BenchSupport.h"
#include "FittedPicture.h"
#include "IQThumbsViewer.h"
#include "VaultItems.h"
#include "VaultStream.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

using namespace BenchSupport;

// The library frame's style sheet for the grid.
const char* kGridStyle = "QListView::Item{padding-top:0px; padding-bottom:0px; }"
                         "QListView::Item:hover{background:rgb(79,79,79); }"
                         "QListView::Item:selected{background:rgb(79,79,79); }"
                         "QListView::item:selected:!active{background:rgb(49,49,49); }";

// A photo-like thumbnail encrypted as the vault keeps it.
QString writePhotoThumbnail(VaultItems& vault, int seed)
{
    const QString png = vault.path(QStringLiteral("photo-%1.png").arg(seed));
    const QString tft = vault.path(QStringLiteral("photo-%1.TFT").arg(seed));
    photoLikeImage(seed).save(png, "png");
    writeVaultFile(png, tft);
    return tft;
}

void BM_GridFill(benchmark::State& state)
{
    const int count = int(state.range(0));
    VaultItems vault;
    QStringList thumbnails;
    {
        QuietStdout quiet;
        for (int i = 0; i < 16; ++i)
            thumbnails << writePhotoThumbnail(vault, i);
        // The key is derived once per process; the login has done it by
        // the time the library shows.
        bool ok = false;
        readVaultFile(thumbnails.first(), &ok);
    }
    IQThumbsViewer::ItemList items;
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        items << vault.file(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0')), thumbnails.at(i % 16),
                            QStringLiteral("jpg"), start.addSecs(i * 60), start.addSecs(i * 30));
    }

    for (auto _ : state) {
        IQThumbsViewer grid;
        grid.setStyleSheet(QString::fromLatin1(kGridStyle));
        grid.resize(1280, 800);
        grid.show();
        // The window's first exposure is not the grid's work.
        if (!QTest::qWaitForWindowExposed(&grid))
            state.SkipWithError("the grid window was not exposed");
        QTest::qWait(50);
        if (state.range(1)) {
            grid.sortFilterModel()->setSortRole(ItemNameRole);
            grid.sortFilterModel()->sort(0, Qt::DescendingOrder);
        }
        QCoreApplication::processEvents();
        const qint64 rssBefore = procStatusKb("VmRSS:");
        resetPeakMemory();

        Heartbeat heartbeat;
        qint64 placeholders = -1;
        QObject::connect(&grid, &IQThumbsViewer::countChanged, [&] {
            if (placeholders < 0) {
                placeholders = heartbeat.elapsedNs();
                heartbeat.mark();
            }
        });

        QuietStdout quiet;
        heartbeat.start();
        grid.setItems(items);
        while (!allDecoded(grid))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const qint64 filled = heartbeat.elapsedNs();
        heartbeat.stop();

        state.SetIterationTime(double(filled) / 1e9);
        state.counters["placeholders_ms"] = double(placeholders) / 1e6;
        state.counters["all_thumbs_ms"] = double(filled) / 1e6;
        state.counters["longest_stall_ms"] = heartbeat.longestMs();
        state.counters["stalls_over_50ms"] = heartbeat.gapsOver50Ms();
        state.counters["longest_stall_adding_ms"] = heartbeat.longestBeforeMarkMs();
        state.counters["peak_rss_MiB"] = double(procStatusKb("VmHWM:")) / 1024.0;
        state.counters["rss_growth_MiB"] = double(procStatusKb("VmRSS:") - rssBefore) / 1024.0;
    }
}

// Second argument: 1 sorts the grid by name first (the proxy then sorts
// every added row into place).
BENCHMARK(BM_GridFill)
    ->ArgsProduct({{2000, 10000}, {0, 1}})
    ->ArgNames({"items", "sorted"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What adding the rows costs when they go into the model one at a time
// against one block per event-loop turn, behind a proxy sorted by name and
// an icon-mode view (the grid's own setup, without the decoding).
void BM_AddRows(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool asBlock = state.range(1) != 0;
    for (auto _ : state) {
        QStandardItemModel model;
        model.setColumnCount(1);
        SortFilterModel proxy;
        proxy.setSourceModel(&model);
        proxy.setSortRole(ItemNameRole);
        proxy.sort(0, Qt::AscendingOrder);
        QListView view;
        view.setViewMode(QListView::IconMode);
        view.setResizeMode(QListView::Adjust);
        view.setModel(&proxy);
        view.resize(1280, 800);
        view.show();
        QCoreApplication::processEvents();

        QElapsedTimer clock;
        qint64 longestTurn = 0;
        qint64 turnStart = 0;
        clock.start();
        QList<QStandardItem*> block;
        for (int i = 0; i < count; ++i) {
            auto* row =
                new QStandardItem(QStringLiteral("IMG_%1.jpg").arg((i * 7919) % count, 5, 10, QLatin1Char('0')));
            row->setData(row->text(), ItemNameRole);
            row->setData(QSize(120, 150), Qt::SizeHintRole);
            if (asBlock)
                block.append(row);
            else
                model.appendRow(row);
            if ((i + 1) % 100 == 0 || i + 1 == count) {
                if (asBlock) {
                    model.invisibleRootItem()->appendRows(block);
                    block.clear();
                }
                // A turn: making and adding the rows, then the view's work.
                QCoreApplication::processEvents();
                longestTurn = qMax(longestTurn, clock.nsecsElapsed() - turnStart);
                turnStart = clock.nsecsElapsed();
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["longest_turn_ms"] = double(longestTurn) / 1e6;
    }
}

BENCHMARK(BM_AddRows)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"items", "block"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One grid tile from a decoded thumbnail, the way the grid drew it before
// (through QIcon::paint: a pixmap, the pixmap cache and its smooth scaling)
// against paintFittedPicture, interleaved in one run; then the PNG decode of
// the same thumbnail for scale. Argument: the thumbnail's long side, 120 as
// imported (scaled into the 100-pixel picture square) or 100 (already the
// square's size: drawn without scaling).
QPixmap tileThroughIcon(const QImage& picture)
{
    QPixmap tile(120, 120);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QIcon(QPixmap::fromImage(picture))
        .paint(&painter, QRect(10, 0, 100, 100), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    return tile;
}

QPixmap tileFitted(const QImage& picture)
{
    QPixmap tile(120, 120);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintFittedPicture(painter, picture, QRect(10, 0, 100, 100));
    return tile;
}

// Not used by the grid: the picture stretched by the painter's bilinear
// filter, for what a change of the look would save.
QPixmap tileBilinear(const QImage& picture)
{
    QPixmap tile(120, 120);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = picture.size().scaled(100, 100, Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(10 + 50 - size.width() / 2, 50 - size.height() / 2), size), picture);
    return tile;
}

int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = qMax(largest, qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                         qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q)))));
        }
    }
    return largest;
}

void BM_TileDrawing(benchmark::State& state)
{
    const int side = int(state.range(0));
    QList<QImage> pictures;
    QList<QByteArray> pngs;
    for (int i = 0; i < 64; ++i) {
        QImage picture = photoLikeImage(i).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "png");
        // As the grid gets it: decoded from the stored PNG.
        pictures << QImage::fromData(png, "png");
        pngs << png;
    }
    QElapsedTimer clock;
    qint64 iconNs = 0, fittedNs = 0, bilinearNs = 0, decodeNs = 0;
    int fittedDifference = 0, bilinearDifference = 0;
    for (const QImage& picture : pictures) {
        const QImage reference = tileThroughIcon(picture.copy()).toImage();
        fittedDifference = qMax(fittedDifference, largestChannelDifference(reference, tileFitted(picture).toImage()));
        bilinearDifference =
            qMax(bilinearDifference, largestChannelDifference(reference, tileBilinear(picture).toImage()));
    }
    qint64 tiles = 0;
    for (auto _ : state) {
        for (int i = 0; i < pictures.size(); ++i) {
            // A fresh copy for each: the grid draws every picture once, and
            // the icon's pixmap cache would otherwise hit on a repeat.
            QImage picture = pictures.at(i).copy();
            clock.start();
            benchmark::DoNotOptimize(tileThroughIcon(picture));
            iconNs += clock.nsecsElapsed();
            picture = pictures.at(i).copy();
            clock.start();
            benchmark::DoNotOptimize(tileFitted(picture));
            fittedNs += clock.nsecsElapsed();
            clock.start();
            benchmark::DoNotOptimize(tileBilinear(picture));
            bilinearNs += clock.nsecsElapsed();
            clock.start();
            benchmark::DoNotOptimize(QImage::fromData(pngs.at(i), "png"));
            decodeNs += clock.nsecsElapsed();
            ++tiles;
        }
    }
    state.counters["icon_us"] = double(iconNs) / 1e3 / double(tiles);
    state.counters["fitted_us"] = double(fittedNs) / 1e3 / double(tiles);
    state.counters["png_decode_us"] = double(decodeNs) / 1e3 / double(tiles);
    state.counters["bilinear_us"] = double(bilinearNs) / 1e3 / double(tiles);
    state.counters["icon/fitted"] = double(iconNs) / double(fittedNs);
    state.counters["fitted_max_diff"] = fittedDifference;
    state.counters["bilinear_max_diff"] = bilinearDifference;
    // Decode plus tile per row, old over new.
    state.counters["row_old/new"] = double(iconNs + decodeNs) / double(fittedNs + decodeNs);
}

BENCHMARK(BM_TileDrawing)->Arg(120)->Arg(100)->ArgName("side")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runGuiBenchmarks(argc, argv);
}
