// Writes small HEIF and AVIF files covering the readers' paths (alpha,
// odd sizes, grids true and lying, each transformation, a sequence, a huge
// claim) into the two folders named on the command line, and with a third
// folder the grids into it too (the decode estimate's corpus).

#include "HeifAvifFixtures.h"
#include "HostileImages.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRect>

#include <cstdio>
#include <tuple>

using namespace HeifAvifFixtures;

namespace {

bool put(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        fprintf(stderr, "no bytes for %s\n", qPrintable(name));
        return false;
    }
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: %s HEIF-FOLDER AVIF-FOLDER [ESTIMATE-FOLDER]\n", argv[0]);
        return 2;
    }
    const QString heif = QString::fromLocal8Bit(argv[1]);
    const QString avif = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(heif);
    QDir().mkpath(avif);
    const QSize size(16, 12);
    const QStringList low{QStringLiteral("-q"), QStringLiteral("30")};
    const QByteArray still = heifEncode(picture(size), low);
    bool ok = put(heif, QStringLiteral("still.heic"), still);
    ok &= put(heif, QStringLiteral("alpha.heic"), heifEncode(picture(size, true), low));
    ok &= put(heif, QStringLiteral("odd.heic"), heifEncode(picture(QSize(7, 5)), low));
    ok &= put(heif, QStringLiteral("transformed.heic"),
              withPrimaryProperties(still, {clapBox(QRect(4, 2, 8, 8), size), irotBox(1), imirBox(1)}));
    ok &= put(heif, QStringLiteral("claims-60000.heic"), withClaimedSize(still, QSize(60000, 60000)));

    const QStringList fast{QStringLiteral("--min"), QStringLiteral("40"), QStringLiteral("--max"),
                           QStringLiteral("63")};
    const QByteArray avifStill = avifEncode({picture(size)}, 30, fast);
    ok &= put(avif, QStringLiteral("still.avif"), avifStill);
    ok &= put(avif, QStringLiteral("alpha.avif"), avifEncode({picture(size, true)}, 30, fast));
    ok &= put(avif, QStringLiteral("transformed.avif"),
              avifEncode({picture(size)}, 30, fast + QStringList{"--crop", "4,2,8,8", "--irot", "1", "--imir", "0"}));
    const QByteArray sequence =
        avifEncode({picture(size), picture(size, true).convertToFormat(QImage::Format_RGB32), picture(QSize(16, 12))},
                   5, fast);
    ok &= put(avif, QStringLiteral("sequence.avifs"), sequence);
    // The fuzz drive takes its jumps from the last bytes: back to the first
    // image, a skip, a jump before the first.
    ok &= put(avif, QStringLiteral("sequence-jumps.avifs"), sequence + QByteArray("\x00\x81\x01", 3));
    ok &= put(avif, QStringLiteral("claims-60000.avif"), withClaimedSize(avifStill, QSize(60000, 60000)));
    ok &= put(avif, QStringLiteral("ten-bit.avif"), avifEncode({picture(size)}, 30, fast + QStringList{"-d", "10"}));

    // Grids of four tiles of 64 pixels: true, claiming one tile's size,
    // making more than the tiles cover, and naming more tiles than it has.
    const QString estimate = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (!estimate.isEmpty())
        QDir().mkpath(estimate);
    const QImage tile = picture(QSize(64, 64));
    for (const auto& [folder, tileFile, avifGrid, suffix] :
         {std::tuple{heif, heifEncode(tile, low), false, "heic"}, std::tuple{avif, avifEncode({tile}, 30, fast), true, "avif"}}) {
        QByteArray rows = HostileImages::isoGrid(tileFile, avifGrid, 2, 2, 64);
        const qsizetype idat = rows.indexOf("idat");
        if (idat > 0)
            rows[idat + 6] = char(3);
        const QList<std::pair<QString, QByteArray>> grids{
            {QStringLiteral("grid.%1"), HostileImages::isoGrid(tileFile, avifGrid, 2, 2, 64)},
            {QStringLiteral("grid-claims-64.%1"), HostileImages::isoGrid(tileFile, avifGrid, 2, 2, 64, QSize(64, 64))},
            {QStringLiteral("grid-uncovered.%1"),
             HostileImages::isoGrid(tileFile, avifGrid, 2, 2, 64, QSize(4000, 4000), QSize(4000, 4000))},
            {QStringLiteral("grid-rows.%1"), rows},
        };
        for (const auto& [name, bytes] : grids) {
            ok &= put(folder, name.arg(QLatin1String(suffix)), bytes);
            if (!estimate.isEmpty())
                ok &= put(estimate, name.arg(QLatin1String(suffix)), bytes);
        }
    }
    // libavif's own grid, its description among the media data.
    const QByteArray encodedGrid = avifEncode({picture(QSize(128, 128))}, 30, fast + QStringList{"-g", "2x2"});
    ok &= put(avif, QStringLiteral("grid-encoded.avif"), encodedGrid);
    if (!estimate.isEmpty())
        ok &= put(estimate, QStringLiteral("grid-encoded.avif"), encodedGrid);
    return ok ? 0 : 1;
}
