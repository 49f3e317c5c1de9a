// The library page opening on a catalogue of 2,000 and of 10,000 files, as
// after a login: from the page's construction, the time until every row
// shows its loading tile, the time until every row shows its own
// thumbnail, the longest gap of a 10 ms heartbeat timer on the GUI thread
// (how long the window stalls at worst, the page's construction included)
// and the peak resident memory; also the catalogue query on its own, the
// longest piece of that work that runs without a break. The rows share one
// real encrypted thumbnail, which every row decrypts and decodes for itself.
// Run: build/bench/bench_libraryframe (offscreen unless QT_QPA_PLATFORM is
// set). The peak memory is the process's: for a clean figure per case run
// one case per process, e.g. --benchmark_filter='files:10000/'.
#include "BenchSupport.h"
#include "IQDatabaseMgr.h"
#include "IQLibraryFrame.h"
#include "IQPasswordManager.h"
#include "IQThumbsViewer.h"
#include "StoreMetaTypes.h"
#include "UserName.h"
#include "VaultFolders.h"
#include "VaultStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using namespace BenchSupport;

// Replaces the catalogue's files with `count` rows over one thumbnail.
bool fillCatalogue(int count)
{
    IQDatabaseMgr* catalogue = IQDatabaseMgr::instance();
    if (!catalogue->removeFiles(catalogue->allFiles()))
        return false;
    const QString png = vaultSubDir(QStringLiteral("TFT")) + QStringLiteral("/bench.png");
    const QString thumbnail = vaultSubDir(QStringLiteral("TFT")) + QStringLiteral("/bench-shared.TFT");
    if (!photoLikeImage(7).save(png, "png") || writeVaultFile(png, thumbnail) != 0)
        return false;
    QFile::remove(png);

    QList<IQEncryptedFilePtr> files;
    files.reserve(count);
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        auto file = std::make_shared<IQEncryptedFile>();
        file->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileDisplayName = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        file->fileCreationDate = start.addSecs(i * 60);
        file->fileThumbnail = thumbnail;
        file->filePath = vaultSubDir(QStringLiteral("TFO")) + QLatin1Char('/') + file->fileId + QStringLiteral(".TFO");
        file->fileSize = 2'000'000;
        file->fileType = StaticImage;
        file->fileFormat = QStringLiteral("jpg");
        files << file;
    }
    return catalogue->insertFiles(files);
}

void BM_LibraryOpens(benchmark::State& state)
{
    const int count = int(state.range(0));
    {
        QuietStdout quiet;
        if (!fillCatalogue(count)) {
            state.SkipWithError("the catalogue could not be filled");
            return;
        }
    }

    // After a login the catalogue is freshly opened: nothing of it is in
    // the page cache yet, as after the rows were just written.
    auto reopen = [] {
        IQDatabaseMgr::instance()->close();
        return IQDatabaseMgr::instance()->open();
    };

    // The page's one catalogue query for the Library row, on its own: it
    // runs in one piece on the GUI thread.
    double queryMs = 0;
    if (!reopen()) {
        state.SkipWithError("the catalogue did not open again");
        return;
    }
    {
        QElapsedTimer query;
        query.start();
        const QList<IQEncryptedFilePtr> listed = IQDatabaseMgr::instance()->allFiles();
        queryMs = double(query.nsecsElapsed()) / 1e6;
        if (listed.size() != count) {
            state.SkipWithError("the catalogue lists another number of files");
            return;
        }
    }

    for (auto _ : state) {
        if (!reopen()) {
            state.SkipWithError("the catalogue did not open again");
            return;
        }
        QCoreApplication::processEvents();
        const qint64 rssBefore = procStatusKb("VmRSS:");
        resetPeakMemory();

        // The page is made from the event loop, as the window makes it on
        // the login's signal: its construction counts as a stall.
        Heartbeat heartbeat;
        qint64 placeholders = -1;
        std::unique_ptr<IQLibraryFrame> frame;
        IQThumbsViewer* grid = nullptr;
        QuietStdout quiet;
        heartbeat.start();
        QTimer::singleShot(0, [&] {
            frame = std::make_unique<IQLibraryFrame>();
            frame->resize(1280, 800);
            frame->show();
            grid = frame->findChild<IQThumbsViewer*>(QStringLiteral("listWidget"));
            QObject::connect(grid, &IQThumbsViewer::countChanged, [&](int rows) {
                if (placeholders < 0 && rows == count) {
                    placeholders = heartbeat.elapsedNs();
                    heartbeat.mark();
                }
            });
        });
        while (placeholders < 0 || !allDecoded(*grid))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const qint64 filled = heartbeat.elapsedNs();
        heartbeat.stop();

        state.SetIterationTime(double(filled) / 1e9);
        state.counters["placeholders_ms"] = double(placeholders) / 1e6;
        state.counters["query_ms"] = queryMs;
        state.counters["all_thumbs_ms"] = double(filled) / 1e6;
        state.counters["longest_stall_ms"] = heartbeat.longestMs();
        state.counters["longest_stall_listing_ms"] = heartbeat.longestBeforeMarkMs();
        state.counters["longest_stall_decoding_ms"] = heartbeat.longestAfterMarkMs();
        state.counters["stalls_over_50ms"] = heartbeat.gapsOver50Ms();
        state.counters["peak_rss_MiB"] = double(procStatusKb("VmHWM:")) / 1024.0;
        state.counters["rss_growth_MiB"] = double(procStatusKb("VmRSS:") - rssBefore) / 1024.0;
    }
}

BENCHMARK(BM_LibraryOpens)
    ->Arg(2000)
    ->Arg(10000)
    ->ArgName("files")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runGuiBenchmarks(argc, argv, [] {
        registerStoreMetaTypes();
        // After the login: the password is in use and the key derived.
        BenchSupport::QuietStdout quiet;
        return IQPasswordManager::instance()->setupPassword(currentUserName(), QStringLiteral("benchmark"))
               && IQDatabaseMgr::instance()->isOpen();
    });
}
