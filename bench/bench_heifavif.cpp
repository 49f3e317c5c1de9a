// HEIC and AVIF decode of a 12-megapixel photo through the program's own
// plugins (QImageReader, to RGB) against Debian's heif-convert and avifdec
// on the same files, both sides in the same run, in alternating rounds.
// The tools write Y4M (no RGB conversion, no compression): their cheapest
// output, so the comparison does not flatter the plugins.
//
// Run: build/bench/bench_heifavif [rounds=7]
#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize kPhotoSize(4000, 3000);

bool run(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, args);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        fprintf(stderr, "%s failed: %s\n", qPrintable(tool), process.readAll().constData());
        return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Side {
    std::vector<double> ms;
};

} // namespace

int main(int argc, char* argv[])
{
    BenchSupport::BenchApplication dir(argc, argv, "heifavif");
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 7;
    QImageReader::setAllocationLimit(1024);
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    const QString heic = dir.filePath(QStringLiteral("photo.heic"));
    const QString avif = dir.filePath(QStringLiteral("photo.avif"));
    fprintf(stderr, "making the files (%dx%d)...\n", kPhotoSize.width(), kPhotoSize.height());
    if (!BenchSupport::photoLikePicture(kPhotoSize, 200, 7).save(png, "PNG", 1)
        || !run(QStringLiteral("heif-enc"), {"-q", "80", "-o", heic, png})
        || !run(QStringLiteral("avifenc"), {"-s", "9", "-j", "all", "--min", "20", "--max", "30", png, avif}))
        return 1;

    struct Case {
        const char* name;
        QString file;
        QByteArray format;
        QString tool;
        QStringList args;
    };
    const QString y4m = dir.filePath(QStringLiteral("out.y4m"));
    const Case cases[] = {
        {"HEIC", heic, "heic", QStringLiteral("heif-convert"), {heic, y4m}},
        {"AVIF", avif, "avif", QStringLiteral("avifdec"), {"-j", "1", avif, y4m}},
    };
    printf("%-5s %12s %12s %8s\n", "file", "plugin ms", "tool ms", "ratio");
    for (const Case& c : cases) {
        Side plugin;
        Side tool;
        // One round each first, not counted (page cache, library start-up).
        QImageReader(c.file, c.format).read();
        run(c.tool, c.args);
        for (int i = 0; i < rounds; ++i) {
            QElapsedTimer clock;
            clock.start();
            QImageReader reader(c.file, c.format);
            const QImage image = reader.read();
            plugin.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (image.size() != kPhotoSize) {
                fprintf(stderr, "%s: plugin decode failed\n", c.name);
                return 1;
            }
            clock.restart();
            if (!run(c.tool, c.args))
                return 1;
            tool.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        const double ours = median(plugin.ms);
        const double theirs = median(tool.ms);
        printf("%-5s %12.1f %12.1f %8.2f\n", c.name, ours, theirs, ours / theirs);
    }
    printf("(medians of %d rounds; ratio = plugin / tool, below 1.10 meets the goal)\n", rounds);
    return 0;
}
