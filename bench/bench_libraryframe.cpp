// The library page opening on a catalogue of 2,000, 10,000 and 50,000 files, as
// after a login: from the page's construction, the time until every row
// shows its loading tile, the time until every row shows its own
// thumbnail, the longest gap of a 10 ms heartbeat timer on the GUI thread
// (how long the window stalls at worst, the page's construction included)
// and the peak resident memory; also the catalogue query on its own, the
// longest piece of that work that runs without a break. The rows share a
// few real encrypted thumbnails, which every row decrypts and decodes for
// itself; fill_s is what growing the catalogue to the case's size cost.
// Run: build/bench/bench_libraryframe (offscreen unless QT_QPA_PLATFORM is
// set). The peak memory is the process's: for a clean figure per case run
// one case per process, e.g. --benchmark_filter='files:10000/'. As in the
// program, the page is made inside a window that is already on screen and
// shows the login page (the fonts and the style sheets are set up by
// then): the login page is hidden, the library page added to the window's
// layout and shown; construct_ms is that step, one turn of the event loop,
// and the page's first paint follows in a turn of its own.
#include "BenchSupport.h"
#include "IQDatabaseMgr.h"
#include "IQLibraryFrame.h"
#include "IQLoginFrame.h"
#include "IQPasswordManager.h"
#include "IQThumbsViewer.h"
#include "StoreMetaTypes.h"
#include "UserName.h"
#include "VaultFolders.h"
#include "VaultStream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using namespace BenchSupport;

// The part of the main window that holds the pages: a window on screen
// with the pages side by side in one layout, the login page shown.
struct PageHost {
    QWidget window;
    QHBoxLayout* layout = nullptr;
    IQLoginFrame* login = nullptr;

    static std::unique_ptr<PageHost>& held()
    {
        static std::unique_ptr<PageHost> host;
        return host;
    }
};

// Rows share a few real encrypted thumbnails: every row still decrypts and
// decodes its own, and 50,000 rows cost 50,000 inserts, not encryptions.
constexpr int kSharedThumbnails = 8;

QStringList sharedThumbnails()
{
    static QStringList paths;
    if (!paths.isEmpty())
        return paths;
    const QString folder = vaultSubDir(QStringLiteral("TFT"));
    for (int i = 0; i < kSharedThumbnails; ++i) {
        const QString png = folder + QStringLiteral("/bench-%1.png").arg(i);
        const QString thumbnail = folder + QStringLiteral("/bench-shared-%1.TFT").arg(i);
        if (!photoLikeImage(7 + i).save(png, "png") || writeVaultFile(png, thumbnail) != 0)
            return {};
        QFile::remove(png);
        paths << thumbnail;
    }
    return paths;
}

// Grows the catalogue to `count` files through its batch insert (the cases
// run from small to large, so each adds only the difference); a larger
// catalogue is emptied first.
bool fillCatalogue(int count, double* seconds)
{
    QElapsedTimer clock;
    clock.start();
    IQDatabaseMgr* catalogue = IQDatabaseMgr::instance();
    QList<IQEncryptedFilePtr> present = catalogue->allFiles();
    if (present.size() > count) {
        if (!catalogue->removeFiles(present))
            return false;
        present.clear();
    }
    const QStringList thumbnails = sharedThumbnails();
    if (thumbnails.isEmpty())
        return false;

    QList<IQEncryptedFilePtr> files;
    files.reserve(count - present.size());
    const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
    for (int i = int(present.size()); i < count; ++i) {
        auto file = std::make_shared<IQEncryptedFile>();
        file->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileDisplayName = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        file->fileCreationDate = start.addSecs(i * 60);
        file->fileThumbnail = thumbnails.at(i % thumbnails.size());
        file->filePath = vaultSubDir(QStringLiteral("TFO")) + QLatin1Char('/') + file->fileId + QStringLiteral(".TFO");
        file->fileSize = 2'000'000;
        file->fileType = StaticImage;
        file->fileFormat = QStringLiteral("jpg");
        files << file;
    }
    const bool ok = files.isEmpty() || catalogue->insertFiles(files);
    *seconds = double(clock.nsecsElapsed()) / 1e9;
    return ok;
}

void BM_LibraryOpens(benchmark::State& state)
{
    const int count = int(state.range(0));
    double fillSeconds = 0;
    {
        QuietStdout quiet;
        if (!fillCatalogue(count, &fillSeconds)) {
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
        LoopTurns turns;
        qint64 placeholders = -1;
        qint64 constructNs = -1;
        PageHost& host = *PageHost::held();
        std::unique_ptr<IQLibraryFrame> frame;
        IQThumbsViewer* grid = nullptr;
        QuietStdout quiet;
        heartbeat.start();
        turns.start();
        QTimer::singleShot(0, [&] {
            QElapsedTimer construct;
            construct.start();
            // What the main window does when the login has been accepted.
            host.login->hide();
            frame = std::make_unique<IQLibraryFrame>(&host.window);
            host.layout->addWidget(frame.get(), 0);
            frame->show();
            constructNs = construct.nsecsElapsed();
            grid = frame->findChild<IQThumbsViewer*>(QStringLiteral("listWidget"));
            QObject::connect(grid, &IQThumbsViewer::countChanged, [&](int rows) {
                if (placeholders < 0 && rows == count) {
                    placeholders = heartbeat.elapsedNs();
                    heartbeat.mark();
                    turns.mark();
                }
            });
        });
        // The check of every row (a whole scan at the end) is the
        // benchmark's own work: it ends the turn before it runs.
        const auto done = [&] {
            turns.endTurn();
            return placeholders >= 0 && allDecoded(*grid);
        };
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const qint64 filled = heartbeat.elapsedNs();
        heartbeat.stop();
        turns.stop();

        state.SetIterationTime(double(filled) / 1e9);
        state.counters["placeholders_ms"] = double(placeholders) / 1e6;
        state.counters["query_ms"] = queryMs;
        state.counters["construct_ms"] = double(constructNs) / 1e6;
        state.counters["fill_s"] = fillSeconds;
        state.counters["all_thumbs_ms"] = double(filled) / 1e6;
        state.counters["longest_stall_ms"] = heartbeat.longestMs();
        state.counters["longest_stall_listing_ms"] = heartbeat.longestBeforeMarkMs();
        state.counters["longest_stall_decoding_ms"] = heartbeat.longestAfterMarkMs();
        state.counters["stalls_over_50ms"] = heartbeat.gapsOver50Ms();
        state.counters["longest_turn_listing_ms"] = turns.longestBeforeMarkMs();
        state.counters["longest_turn_decoding_ms"] = turns.longestAfterMarkMs();
        state.counters["turns_over_16ms"] = turns.turnsOver16Ms();
        state.SetLabel(turns.longestTurns(4).toStdString());
        state.counters["peak_rss_MiB"] = double(procStatusKb("VmHWM:")) / 1024.0;
        state.counters["rss_growth_MiB"] = double(procStatusKb("VmRSS:") - rssBefore) / 1024.0;
        frame.reset();
        host.login->show();
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_LibraryOpens)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(50000)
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
        // The login page, shown and painted, as before every library page.
        auto& host = PageHost::held();
        host = std::make_unique<PageHost>();
        host->layout = new QHBoxLayout(&host->window);
        host->layout->setContentsMargins(0, 0, 0, 0);
        host->login = new IQLoginFrame(&host->window);
        host->layout->addWidget(host->login, 0);
        host->window.resize(1280, 800);
        host->window.show();
        host->window.grab();
        QCoreApplication::processEvents();
        return IQPasswordManager::instance()->setupPassword(currentUserName(), QStringLiteral("benchmark"))
               && IQDatabaseMgr::instance()->isOpen();
    }, [] { PageHost::held().reset(); });
}
