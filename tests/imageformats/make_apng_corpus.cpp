// Writes the seed corpus of fuzz_apng: small animations of every layout
// the fixtures assemble. Usage: make_apng_corpus <folder>
#include "ImageFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace ImageFixtures;

namespace {

// An ARGB picture whose colours depend on position and seed, with alpha cycling through 0, 255 and
// 128 so every blend case appears. For example, seed 0 at (0, 0) gives (0 + 0 + 0) % 3 = 0, so
// alpha is 0.
QImage tile(QSize size, int seed)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgba((x * 40 + seed * 70) % 256, (y * 50) % 256, seed * 60 % 256,
                                 (x + y + seed) % 3 == 0 ? 0
                                 : (x + y) % 2           ? 255
                                                         : 128));
    return image;
}

// Three frames that all share the given dispose and blend. The first covers the 8 × 6 canvas at
// the origin; the next two are 4 × 3 at (2, 1) and (4, 2), which reach at most 8 and 5 and so stay
// inside. The delays are i / (i·50), so the first frame's delay is 0/0.
QList<ApngFrame> frames(quint8 dispose, quint8 blend)
{
    QList<ApngFrame> out;
    for (int i = 0; i < 3; ++i) {
        ApngFrame f;
        f.image = tile(i == 0 ? QSize(8, 6) : QSize(4, 3), i);
        f.offset = i == 0 ? QPoint() : QPoint(i * 2, i);
        f.dispose = dispose;
        f.blend = blend;
        f.delayNum = quint16(i);
        f.delayDen = quint16(i * 50);
        out << f;
    }
    return out;
}

} // namespace

// Exits with 2 on a wrong argument count, 1 if any file fails to write, and 0 otherwise. The
// folder must already exist, because nothing here creates it.
int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // A write counts as done only if every byte of the buffer went out.
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    bool ok = true;
    const QSize canvas(8, 6);
    // Six files, one for each pair of dispose (0 to 2) and blend (0 to 1).
    for (quint8 d = 0; d < 3; ++d)
        for (quint8 b = 0; b < 2; ++b)
            ok &= write(qPrintable(QStringLiteral("dispose%1-blend%2.png").arg(d).arg(b)),
                        assembleApng(canvas, frames(d, b)));
    ApngLayout hidden;
    hidden.hiddenDefault = tile(canvas, 5);
    hidden.plays = 2;
    ok &= write("hidden-default.png", assembleApng(canvas, frames(2, 1), hidden));
    // The fuzz drive takes its jumps from the last bytes: back to the first
    // frame, a skip, a jump before the first.
    const QByteArray jumps("\x00\x81\x01", 3);
    // The same animation with the three jump bytes added after the assembled file.
    ok &= write("hidden-default-jumps.png", assembleApng(canvas, frames(2, 1), hidden) + jumps);
    ApngLayout palette;
    palette.colourType = 3;
    QList<ApngFrame> few = frames(1, 1);
    for (auto& f : few)
        f.image = f.image.convertToFormat(QImage::Format_Indexed8).convertToFormat(QImage::Format_ARGB32);
    ok &= write("palette.png", assembleApng(canvas, few, palette));
    // Same layout and frames as the file before, now interlaced.
    palette.interlaced = true;
    ok &= write("palette-interlaced.png", assembleApng(canvas, few, palette));
    ApngLayout grey;
    grey.colourType = 0;
    grey.bitDepth = 16;
    grey.colourKey = true;
    ok &= write("grey16-key.png", assembleApng(canvas, frames(0, 1), grey));
    ApngLayout greyAlpha;
    greyAlpha.colourType = 4;
    ok &= write("grey-alpha.png", assembleApng(canvas, frames(2, 0), greyAlpha));
    ApngLayout rgb;
    rgb.colourType = 2;
    rgb.colourKey = true;
    rgb.chunksPerFrame = 3;
    ok &= write("rgb-key-split.png", assembleApng(canvas, frames(1, 0), rgb));
    ApngLayout deep;
    deep.bitDepth = 16;
    deep.interlaced = true;
    ok &= write("rgba16-interlaced.png", assembleApng(canvas, frames(0, 0), deep));
    // A still image, encoded as PNG through the fixtures' encode.
    ok &= write("still.png", encode(tile(canvas, 3), "png"));
    return ok ? 0 : 1;
}
