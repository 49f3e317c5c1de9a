// HEIC and AVIF decode of a 12-megapixel photo through the program's own
// plugins (QImageReader, to RGB) against Debian's heif-convert and avifdec
// on the same files, both sides in the same run, in alternating rounds.
// The tools write Y4M (no RGB conversion, no compression): their cheapest
// output, so the comparison does not flatter the plugins.
//
// Run: build/bench/bench_heifavif [rounds=7]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr QSize kPhotoSize(4000, 3000);

QImage photo()
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, kPhotoSize.width(), kPhotoSize.height());
    sky.setColorAt(0, QColor::fromHsv(200, 160, 230));
    sky.setColorAt(1, QColor::fromHsv(320, 200, 90));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 180, 200, 160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(kPhotoSize.width()), random.bounded(kPhotoSize.height())),
                            random.bounded(50, 600), random.bounded(50, 600));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.generate() & 15) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return image;
}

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

struct Side
{
    std::vector<double> ms;
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 7;
    QImageReader::setAllocationLimit(1024);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    const QString heic = dir.filePath(QStringLiteral("photo.heic"));
    const QString avif = dir.filePath(QStringLiteral("photo.avif"));
    fprintf(stderr, "making the files (%dx%d)...\n", kPhotoSize.width(), kPhotoSize.height());
    if (!photo().save(png, "PNG", 1) || !run(QStringLiteral("heif-enc"), {"-q", "80", "-o", heic, png})
        || !run(QStringLiteral("avifenc"), {"-s", "9", "-j", "all", "--min", "20", "--max", "30", png, avif}))
        return 1;

    struct Case
    {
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
