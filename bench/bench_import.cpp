// Import of many 12-megapixel photos: photos per second and peak memory,
// then the thumbnail step alone against vipsthumbnail (libvips-tools) on
// the same files in the same run.
//
// Run: build/bench/bench_import [--prepare-only|--import-only|--export-only] [count=200] [photo folder]
//      build/bench/bench_import --dng [count=40] [dng folder]
// Photos missing from the folder are made first (JPEG, 4000 x 3000);
// --prepare-only stops there, --import-only skips the thumbnail comparison.
// The import ends with a line "RESULT photos_per_s=... peak_rss_MiB=..."
// for bench/import_against_peer.sh. --export-only follows the import with
// an export of every imported photo into a fresh folder, as the library
// runs it, and ends with "RESULT export files_per_s=... MiB_per_s=...
// peak_rss_MiB=...". The vault and the exported files go to a temporary
// folder; the user's own data is never touched.
//
// --dng imports a folder of camera raw files (12-megapixel 16-bit DNGs with
// a photo-like 1616 x 1080 JPEG preview, made first when missing) the
// program's way, LibRaw in its helper process, and with the same decoding
// in this process, in alternating turns after one of each to warm up; the
// medians and their ratio, "RESULT dng helper_s=... in_process_s=...
// ratio=...".
#include "BenchSupport.h"
#include "DngFixture.h"
#include "IQExportThread.h"
#include "IQImportThread.h"
#include "ImageAllocationLimit.h"
#include "RawDecoder.h"
#include "RawIOHandler.h"
#include "VaultFolders.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr QSize kPhotoSize(4000, 3000);

QStringList ensurePhotos(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << folder + QStringLiteral("/photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    std::vector<std::thread> workers;
    const unsigned threads = qMax(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = int(t); i < count; i += int(threads)) {
                if (!QFile::exists(paths.at(i)))
                    BenchSupport::photoLikePicture(kPhotoSize, i * 37, quint32(i + 1)).save(paths.at(i), "jpg", 90);
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    return paths;
}

constexpr QSize kSensorSize(4000, 3000);
constexpr QSize kPreviewSize(1616, 1080);

QStringList ensureDngs(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << folder + QStringLiteral("/IMG_%1.dng").arg(i, 4, 10, QLatin1Char('0'));
    std::vector<std::thread> workers;
    const unsigned threads = qMax(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = int(t); i < count; i += int(threads)) {
                if (QFile::exists(paths.at(i)))
                    continue;
                DngFixture::Options options;
                options.sensor = kSensorSize;
                options.preview = kPreviewSize;
                QBuffer jpeg(&options.previewJpeg);
                jpeg.open(QIODevice::WriteOnly);
                BenchSupport::photoLikePicture(kPreviewSize, i * 37, quint32(i + 1)).save(&jpeg, "jpg", 90);
                QFile out(paths.at(i));
                if (out.open(QIODevice::WriteOnly))
                    out.write(DngFixture::dng(options));
            }
        });
    }
    for (auto& worker : workers)
        worker.join();
    return paths;
}

std::unique_ptr<RawSource> inProcess(qint64 capBytes)
{
    return std::make_unique<InProcessRawSource>(capBytes);
}

// Processor time of this process and of its children reaped so far.
double cpuSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                 + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Peak resident memory since the last reset, in MiB.
double peakMemoryMiB()
{
    return double(BenchSupport::procStatusKb("VmHWM:")) / 1024.0;
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Runs the worker until its loop quits, with standard output silenced (the
// vault routines log every file); the seconds it took.
double runQuietly(QThread& thread, QEventLoop& loop)
{
    BenchSupport::QuietStdout quiet;
    QElapsedTimer timer;
    timer.start();
    thread.start();
    loop.exec();
    return seconds(timer) - 0.2; // the thread's closing pause
}

// vipsthumbnail over all the files in one process; -1 when missing.
double timeVips(const QStringList& paths, const QString& out, const QString& concurrency)
{
    QDir().mkpath(out);
    QProcess vips;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!concurrency.isEmpty())
        env.insert(QStringLiteral("VIPS_CONCURRENCY"), concurrency);
    vips.setProcessEnvironment(env);
    QStringList args{QStringLiteral("-s"), QStringLiteral("120"), QStringLiteral("-o"),
                     out + QStringLiteral("/%s.png")};
    args += paths;
    QElapsedTimer timer;
    timer.start();
    vips.start(QStringLiteral("vipsthumbnail"), args);
    if (!vips.waitForStarted(5000) || !vips.waitForFinished(-1) || vips.exitCode() != 0)
        return -1;
    return seconds(timer);
}

// One import of `paths` into the vault, whose files are removed after it;
// the seconds it took, -1 unless every file was imported.
double importDngsOnce(const QStringList& paths)
{
    QList<std::shared_ptr<IQEncryptedFile>> files;
    IQImportThread thread(QString(), paths);
    QEventLoop loop;
    QObject::connect(&thread, &IQImportThread::importFinished, &loop,
                     [&](const QString&, const QList<std::shared_ptr<IQEncryptedFile>>& imported) { files = imported; });
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
    const double elapsed = runQuietly(thread, loop);
    for (const auto& file : files) {
        QFile::remove(file->filePath);
        QFile::remove(file->fileThumbnail);
    }
    return files.size() == paths.size() ? elapsed : -1;
}

// The reader's two debug lines, once a file, would drown the figures.
void quietDebug(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

int importDngs(int count, const QString& folder)
{
    qInstallMessageHandler(quietDebug);
    applyImageAllocationLimit();
    // The benchmark does not sit beside the program.
    if (qEnvironmentVariableIsEmpty("TARVELO_RAWHELPER"))
        qputenv("TARVELO_RAWHELPER", TARVELO_RAWHELPER_BUILT);
    std::printf("DNGs: %d of %dx%d with a %dx%d JPEG preview in %s\n", count, kSensorSize.width(),
                kSensorSize.height(), kPreviewSize.width(), kPreviewSize.height(), qPrintable(folder));
    std::fflush(stdout);
    const QStringList paths = ensureDngs(folder, count);
    // Both ways make the thumbnail from the preview, not the file icon.
    for (const bool viaHelper : {true, false}) {
        RawIOHandler::setSourceFactory(viaHelper ? nullptr : inProcess);
        const QImage thumbnail = readThumbnailImage(paths.first(), 120);
        RawIOHandler::setSourceFactory(nullptr);
        if (thumbnail.size() != QSize(120, 90)) {
            std::fprintf(stderr, "no thumbnail of %s (%s)\n", qPrintable(paths.first()),
                         viaHelper ? "helper" : "in process");
            return 1;
        }
    }
    // The thumbnail step alone, one file at a time, in turns.
    {
        std::vector<double> helperMs, localMs;
        for (const QString& path : paths) {
            for (const bool viaHelper : {true, false}) {
                RawIOHandler::setSourceFactory(viaHelper ? nullptr : inProcess);
                QElapsedTimer timer;
                timer.start();
                readThumbnailImage(path, 120);
                (viaHelper ? helperMs : localMs).push_back(double(timer.nsecsElapsed()) / 1e6);
                RawIOHandler::setSourceFactory(nullptr);
            }
        }
        std::printf("thumbnail alone, one at a time: helper median %.1f ms, in process %.1f ms\n", median(helperMs),
                    median(localMs));

        std::fflush(stdout);
    }
    const int pairs = 9;
    std::vector<double> helper, local, helperCpu, localCpu;
    for (int i = 0; i <= pairs; ++i) {
        // Alternating which goes first, so that neither always finds the
        // other's leftovers.
        for (const bool viaHelper : {i % 2 == 0, i % 2 != 0}) {
            RawIOHandler::setSourceFactory(viaHelper ? nullptr : inProcess);
            const double cpuBefore = cpuSeconds();
            const double seconds = importDngsOnce(paths);
            const double cpu = cpuSeconds() - cpuBefore;
            RawIOHandler::setSourceFactory(nullptr);
            if (seconds < 0) {
                std::fprintf(stderr, "an import lost a thumbnail (%s)\n", viaHelper ? "helper" : "in process");
                return 1;
            }
            // The first pair warms the page cache and the helper's pages.
            if (i > 0) {
                (viaHelper ? helper : local).push_back(seconds);
                (viaHelper ? helperCpu : localCpu).push_back(cpu);
            }
        }
    }
    const double h = median(helper), l = median(local);
    std::printf("import through the helper: median %.2f s = %.1f DNGs/s over %d runs\n", h, count / h, pairs);
    std::printf("import in this process:    median %.2f s = %.1f DNGs/s over %d runs\n", l, count / l, pairs);
    std::printf("ratio helper / in process: %.3f (goal: at most 1.3)\n", h / l);
    std::printf("processor time (this process and its helpers): helper median %.2f s, in process %.2f s\n",
                median(helperCpu), median(localCpu));
    std::printf("RESULT dng helper_s=%.3f in_process_s=%.3f ratio=%.3f\n", h, l, h / l);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchSupport::BenchApplication root(argc, argv, "import");

    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool prepareOnly = args.removeAll(QStringLiteral("--prepare-only")) > 0;
    const bool importOnly = args.removeAll(QStringLiteral("--import-only")) > 0;
    const bool exportOnly = args.removeAll(QStringLiteral("--export-only")) > 0;
    const bool dngs = args.removeAll(QStringLiteral("--dng")) > 0;
    if (dngs) {
        const int count = args.size() > 0 ? args.at(0).toInt() : 40;
        const QString folder = args.size() > 1 ? args.at(1) : QDir::tempPath() + QStringLiteral("/bench-import-dngs");
        if (count <= 0) {
            std::fprintf(stderr, "usage: bench_import --dng [count] [dng folder]\n");
            return 2;
        }
        return importDngs(count, folder);
    }
    const int count = args.size() > 0 ? args.at(0).toInt() : 200;
    const QString folder = args.size() > 1 ? args.at(1) : QDir::tempPath() + QStringLiteral("/bench-import-photos");
    if (count <= 0) {
        std::fprintf(stderr,
                     "usage: bench_import [--prepare-only|--import-only|--export-only] [count] [photo folder]\n");
        return 2;
    }
    std::printf("photos: %d of %dx%d in %s\n", count, kPhotoSize.width(), kPhotoSize.height(), qPrintable(folder));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    const QStringList paths = ensurePhotos(folder, count);
    qint64 bytes = 0;
    for (const QString& path : paths)
        bytes += QFileInfo(path).size();
    std::printf("ready in %.1f s, %.1f MiB of JPEG\n", seconds(timer), double(bytes) / (1 << 20));
    if (prepareOnly)
        return 0;

    // 1. The whole import, as the library runs it.
    BenchSupport::resetPeakMemory();
    const double before = peakMemoryMiB();
    int imported = 0;
    QList<std::shared_ptr<IQEncryptedFile>> vaultFiles;
    {
        // Keep stdout for the figures: the vault routines log every file.
        IQImportThread thread(QString(), paths);
        QEventLoop loop;
        QObject::connect(&thread, &IQImportThread::importFinished, &loop,
                         [&](const QString&, const QList<std::shared_ptr<IQEncryptedFile>>& files) {
                             imported = int(files.size());
                             vaultFiles = files;
                         });
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        const double elapsed = runQuietly(thread, loop);
        std::printf("\nimport: %d of %d photos in %.2f s = %.2f photos/s\n", imported, count, elapsed,
                    imported / elapsed);
        std::printf("import: peak resident memory %.0f MiB (%.0f MiB before it)\n", peakMemoryMiB(), before);
        std::printf("RESULT photos_per_s=%.3f peak_rss_MiB=%.0f imported=%d\n", imported / elapsed, peakMemoryMiB(),
                    imported);
        std::fflush(stdout);
    }
    if (importOnly)
        return imported == count ? 0 : 1;
    if (exportOnly) {
        // 2. The export of everything just imported into an empty folder.
        const QString target = root.filePath(QStringLiteral("export"));
        QDir().mkpath(target);
        qint64 vaultBytes = 0;
        for (const auto& file : vaultFiles)
            vaultBytes += QFileInfo(file->filePath).size();
        BenchSupport::resetPeakMemory();
        int exported = 0;
        IQExportThread thread(vaultFiles, target);
        QEventLoop loop;
        QObject::connect(&thread, &IQExportThread::exportFinished, &loop,
                         [&](const QList<std::shared_ptr<IQEncryptedFile>>& files) { exported = int(files.size()); });
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        const double elapsed = runQuietly(thread, loop);
        const double mib = double(vaultBytes) / (1 << 20);
        std::printf("\nexport: %d of %d files (%.1f MiB) in %.2f s = %.2f files/s, %.1f MiB/s, peak %.0f MiB\n",
                    exported, imported, mib, elapsed, exported / elapsed, mib / elapsed, peakMemoryMiB());
        std::printf("RESULT export files_per_s=%.3f MiB_per_s=%.1f peak_rss_MiB=%.0f exported=%d\n", exported / elapsed,
                    mib / elapsed, peakMemoryMiB(), exported);
        return exported == imported && imported == count ? 0 : 1;
    }

    // 2. The thumbnail step alone: decode into the 120-pixel square and
    //    write the PNG, against vipsthumbnail doing the same.
    const QString out = root.filePath(QStringLiteral("thumbs"));
    QDir().mkpath(out);
    timer.start();
    for (const QString& path : paths) {
        const QImage thumb = readThumbnailImage(path, 120);
        thumb.save(out + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".png"), "png");
    }
    const double ours = seconds(timer);
    timer.start();
    for (const QString& path : paths)
        readThumbnailImage(path, 120);
    const double oursDecode = seconds(timer);
    const double vips = timeVips(paths, root.filePath(QStringLiteral("vips")), QString());
    const double vipsOne = timeVips(paths, root.filePath(QStringLiteral("vips1")), QStringLiteral("1"));
    std::printf("\nthumbnails (%d files):\n", count);
    std::printf("  ours, decode + PNG      %.2f s  (%.1f ms/photo)\n", ours, 1000 * ours / count);
    std::printf("  ours, decode only       %.2f s  (%.1f ms/photo)\n", oursDecode, 1000 * oursDecode / count);
    if (vips < 0) {
        std::printf("  vipsthumbnail           not available (apt-get install libvips-tools)\n");
        return 0;
    }
    std::printf("  vipsthumbnail           %.2f s  (%.1f ms/photo)  ours/vips = %.2f\n", vips, 1000 * vips / count,
                ours / vips);
    if (vipsOne > 0)
        std::printf("  vipsthumbnail, 1 thread %.2f s  (%.1f ms/photo)  ours/vips = %.2f\n", vipsOne,
                    1000 * vipsOne / count, ours / vipsOne);
    return 0;
}
