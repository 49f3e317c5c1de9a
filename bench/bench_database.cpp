// The catalogue at library size: inserting 10,000 imported files in one
// call, and listing 10,000 rows as items (against the bare read of the same
// rows, which shows what building the items costs).
// Run: build/bench/bench_database
#include "IQDatabaseMgr.h"
#include "LocalTimeZone.h"
#include "IQPasswordManager.h"
#include "UserName.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <iostream>

namespace {

// Shared by all three benchmarks and checked against every listing.
constexpr int kRows = 10000;

QList<IQEncryptedFilePtr> makeFiles()
{
    QList<IQEncryptedFilePtr> files;
    files.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto file = std::make_shared<IQEncryptedFile>();
        // This UUID only names the stored paths; fileId gets a separate UUID.
        const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file->fileDisplayName = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        // Creation dates are one second apart, from a fixed epoch second.
        file->fileCreationDate = QDateTime::fromSecsSinceEpoch(1600000000 + i);
        file->fileSize = 3'000'000 + i;
        file->fileType = StaticImage;
        file->fileFormat = QStringLiteral("jpg");
        // makeFiles creates no file at these paths; only the strings are stored.
        file->filePath = QStringLiteral("/home/user/.local/share/Tarvelo Callowmere/vault/TFO/") + uuid + ".TFO";
        file->fileThumbnail = QStringLiteral("/home/user/.local/share/Tarvelo Callowmere/vault/TFT/") + uuid + ".TFT";
        files.append(file);
    }
    return files;
}

const QList<IQEncryptedFilePtr>& files()
{
    // Built once, so every iteration inserts the same objects with the same ids.
    static const QList<IQEncryptedFilePtr> list = makeFiles();
    return list;
}

void clearRows()
{
    // Runs on the default connection.
    QSqlQuery query(QSqlDatabase::database());
    query.exec(QStringLiteral("DELETE FROM encrypted_file_entity"));
}

void BM_InsertFiles10000(benchmark::State& state)
{
    IQDatabaseMgr* db = IQDatabaseMgr::instance();
    for (auto _ : state) {
        // Clearing is paused out of the timing; it empties the table so the same ids can be
        // inserted again.
        state.PauseTiming();
        clearRows();
        state.ResumeTiming();
        if (!db->insertFiles(files()))
            state.SkipWithError("insertFiles failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void fillOnce()
{
    IQDatabaseMgr* db = IQDatabaseMgr::instance();
    // Refills only when the count differs, so the two listing benchmarks share one fill.
    if (db->allFiles().size() != kRows) {
        clearRows();
        db->insertFiles(files());
    }
}

void BM_AllFiles10000(benchmark::State& state)
{
    fillOnce();
    IQDatabaseMgr* db = IQDatabaseMgr::instance();
    for (auto _ : state) {
        const QList<IQEncryptedFilePtr> list = db->allFiles();
        if (list.size() != kRows)
            state.SkipWithError("allFiles gave the wrong count");
        benchmark::DoNotOptimize(list.constData());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

// The same rows read and converted to values, without building items.
void BM_SelectRowsOnly10000(benchmark::State& state)
{
    fillOnce();
    // The partition key derived from the current password selects the rows the bare read compares
    // against fileKey.
    const QString key = IQDatabaseMgr::partitionKey(IQPasswordManager::instance()->password());
    for (auto _ : state) {
        QSqlQuery query(QSqlDatabase::database());
        // Forward-only lets the driver drop rows once they are read, keeping this a bare read.
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT * FROM encrypted_file_entity WHERE fileKey = ?"));
        query.bindValue(0, key);
        query.exec();
        int rows = 0;
        while (query.next()) {
            // Fetching one column per row forces each row to be converted.
            benchmark::DoNotOptimize(query.value(1));
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

} // namespace

// Real time is used because database work can wait on the disk, which CPU time would not count.
BENCHMARK(BM_InsertFiles10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AllFiles10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectRowsOnly10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Pins the local time zone unless BENCH_TZ_UNPINNED is set.
    if (!qEnvironmentVariableIsSet("BENCH_TZ_UNPINNED"))
        pinLocalTimeZone(); // as the application's main does
    // A private home: the benchmark never touches the user's catalogue.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/bench-database-XXXXXX"));
    // Exits with 1 if the private folder could not be created.
    if (!home.isValid())
        return 1;
    // These variables are set before the application is constructed, so the catalogue and settings
    // resolve inside the temporary folder.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    // Points at a file that nothing creates in the new folder.
    qputenv("TARVELO_DEPLOYMENT_INI", QFile::encodeName(home.path() + QStringLiteral("/none.ini")));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    benchmark::Initialize(&argc, argv);

    // The store logs to stdout: report on stderr.
    FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    // Creates a fresh password for the current user; exits with 1 if that fails or the catalogue
    // is not open.
    if (!IQPasswordManager::instance()->setupPassword(currentUserName(), QStringLiteral("bench password"))
        || !IQDatabaseMgr::instance()->isOpen()) {
        // Written to standard error because standard output now goes to /dev/null.
        std::cerr << "The catalogue did not open\n";
        return 1;
    }
    // Results go to standard error for the same reason.
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
