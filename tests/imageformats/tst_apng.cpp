/*
 * Tests the APNG image plugin against animations assembled by the fixtures. The expected output
 * comes from composedCanvases, which draws each frame's blend and dispose pixel by pixel. The
 * cases cover every dispose and blend pair, the colour types and depths, interlacing, split data,
 * delays, loop counts, and jumps both ways. They also check that plain PNGs come out as Qt reads
 * them, that pipes are handled, and that damaged files stop at their last good frame. Further
 * cases bound the memory of long or huge animations and compare files made by apngasm with
 * apngdis's split.
 */
#include "TestSupport.h"

#include "ApngReader.h"
#include "ImageFixtures.h"
#include "QApngPlugin.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QMovie>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtEndian>

#include <memory>
#include <sys/resource.h>
#include <zlib.h>

using namespace TestSupport;
using namespace ImageFixtures;

// Under AddressSanitizer freed canvases would wait in its quarantine and
// count as resident: the memory test needs them given back at once.
#if defined(__SANITIZE_ADDRESS__)
#define APNG_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define APNG_TEST_ASAN 1
#endif
#endif
#ifdef APNG_TEST_ASAN
// AddressSanitizer reads its options from this hook when the process starts. A zero quarantine
// lets peak resident size follow what the reader actually holds.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0";
}
#endif

namespace {

using Frames = QList<ImageFixtures::ApngFrame>;

QImage argb(QSize size, QRgb fill)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// A frame with a pattern of opaque, half-transparent and clear pixels.
QImage pattern(QSize size, QRgb base, quint32 seed)
{
    QImage image = argb(size, base);
    // Eight alphas, including the edges 0, 1, 254 and 255. v picks one from position and seed: at
    // (0, 0) with seed 1, v is 5 and alpha is 255.
    static const int alphas[] = {255, 128, 0, 200, 60, 255, 1, 254};
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const quint32 v = (x * 7 + y * 13 + seed * 5) % 8;
            const int a = alphas[v];
            image.setPixel(x, y,
                           qRgba((qRed(base) + x * 30) % 256, (qGreen(base) + y * 40) % 256,
                                 (qBlue(base) + int(v) * 20) % 256, a));
        }
    }
    return image;
}

ImageFixtures::ApngFrame frame(const QImage& image, QPoint offset, quint8 dispose, quint8 blend)
{
    ImageFixtures::ApngFrame f;
    f.image = image;
    f.offset = offset;
    f.dispose = dispose;
    f.blend = blend;
    return f;
}

// The canvases an animation must show, composed here pixel by pixel.
QList<QImage> composedCanvases(QSize size, const Frames& frames)
{
    // The canvas starts fully transparent, zero in every channel.
    QImage canvas = argb(size, 0);
    QList<QImage> out;
    for (int i = 0; i < frames.size(); ++i) {
        const auto& f = frames.at(i);
        int dispose = f.dispose;
        int blend = f.blend;
        // The first frame is always drawn as SOURCE, and dispose 2 on it acts as 1, because there
        // is no earlier canvas to return to.
        if (i == 0) {
            blend = 0;
            if (dispose == 2)
                dispose = 1;
        }
        // Saved before drawing so that dispose 2 can put it back after the frame is shown.
        const QImage before = canvas.copy();
        for (int y = 0; y < f.image.height(); ++y) {
            for (int x = 0; x < f.image.width(); ++x) {
                const QPoint p = f.offset + QPoint(x, y);
                const QRgb s = f.image.pixel(x, y);
                const QRgb d = canvas.pixel(p);
                QRgb result = s;
                // OVER: a clear source keeps the destination, and an opaque source or a clear
                // destination takes the source. Otherwise colours are weighted by u = a·255 and v
                // = alpha(d)·(255 − a), with alpha w / 255. For example, alpha 128 over alpha 128
                // gives u = 32640, v = 16256, w = 48896, alpha 191.
                if (blend == 1) {
                    const int a = qAlpha(s);
                    if (a == 0) {
                        result = d;
                    } else if (a < 255 && qAlpha(d) != 0) {
                        const int u = a * 255;
                        const int v = qAlpha(d) * (255 - a);
                        const int w = u + v;
                        result = qRgba((qRed(d) * v + qRed(s) * u) / w, (qGreen(d) * v + qGreen(s) * u) / w,
                                       (qBlue(d) * v + qBlue(s) * u) / w, w / 255);
                    }
                }
                canvas.setPixel(p, result);
            }
        }
        // The canvas as this frame shows it is recorded before any disposal.
        out << canvas.copy();
        // Background clears only the frame's own rectangle; previous restores the whole canvas
        // from before the frame.
        if (dispose == 1) {
            for (int y = 0; y < f.image.height(); ++y)
                for (int x = 0; x < f.image.width(); ++x)
                    canvas.setPixel(f.offset + QPoint(x, y), 0);
        } else if (dispose == 2) {
            canvas = before;
        }
    }
    return out;
}

// The first pixel where two images differ, for the failure message.
QString firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    // Converted to the expected image's format so that both pixel values are read the same way.
    const QImage a = actual.convertToFormat(expected.format());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
    return QString();
}

// Owns the bytes, a buffer over them, the plugin and its handler. Declaration order makes data
// exist before buffer points at it, and destroys the handler before the buffer and the plugin.
struct Reader {
    explicit Reader(const QByteArray& bytes, const QByteArray& format = "apng")
        : data(bytes)
        , buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        // handler may be null if the plugin refuses the device, so tests check it before use.
        handler.reset(plugin.create(&buffer, format));
    }
    QByteArray data;
    QBuffer buffer;
    QApngPlugin plugin;
    std::unique_ptr<QImageIOHandler> handler;
};

// Three colour frames in a canvas of 12 × 10; later ones offset inside.
Frames overlapping(quint8 dispose, quint8 blend)
{
    // Four frames. The first fills the 12 × 10 canvas with dispose 0 and blend 0. The other three
    // take the given modes: 6 × 5 at (3, 2), 5 × 6 at (6, 4) and 4 × 3 at (2, 3). All stay inside
    // the canvas, the largest reach being 6 + 4 = 10 rows.
    return Frames{frame(pattern(QSize(12, 10), qRgba(10, 20, 30, 255), 1), QPoint(0, 0), 0, 0),
                  frame(pattern(QSize(6, 5), qRgba(200, 40, 90, 255), 2), QPoint(3, 2), dispose, blend),
                  frame(pattern(QSize(5, 6), qRgba(60, 210, 20, 255), 3), QPoint(6, 4), dispose, blend),
                  frame(pattern(QSize(4, 3), qRgba(90, 90, 250, 255), 4), QPoint(2, 3), dispose, blend)};
}

QImage greyPattern(QSize size, int seed, bool withAlpha)
{
    QImage image = argb(size, 0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // By precedence this is (sum % 256) & ~1: at (1, 0) with seed 0, 37 becomes 36.
            const int g = (x * 37 + y * 11 + seed * 50) % 256 & ~1; // even: odd greys are keys
            image.setPixel(x, y, qRgba(g, g, g, withAlpha ? (x * 60 + y * 20) % 256 : 255));
        }
    return image;
}

// Opaque colours and pixels of one key colour with alpha 0.
QImage keyed(QSize size, QRgb key, int seed)
{
    QImage image = argb(size, 0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // About a third of the pixels take the key colour; the rest are opaque.
            if ((x + y + seed) % 3 == 0)
                image.setPixel(x, y, key);
            else
                image.setPixel(x, y, qRgba(x * 20, y * 25, 100 + seed * 30, 255));
        }
    return image;
}

// A few colours only, some translucent: a palette of them fits.
QImage paletted(QSize size, int seed)
{
    // Five colours, three of them with alpha below 255 (128, 0 and 40).
    static const QRgb colours[] = {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128), qRgba(0, 200, 0, 0),
                                   qRgba(20, 30, 40, 255), qRgba(250, 250, 0, 40)};
    QImage image = argb(size, 0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colours[(x * 3 + y + seed) % 5]);
    return image;
}

qint64 peakRssBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Takes ru_maxrss as kilobytes, as Linux reports it. It is the process's peak and never falls,
    // so tests measure only how much it grew.
    return qint64(usage.ru_maxrss) * 1024;
}

QByteArray be32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// Rewrites the CRC of the chunk at `pos` after its data was changed.
void fixCrc(QByteArray& png, qsizetype pos)
{
    // A chunk is a 4-byte length, a 4-byte type, the data and a CRC-32 over type and data. So the
    // CRC covers length + 4 bytes from pos + 4 and is stored at pos + 8 + length.
    const quint32 length = qFromBigEndian<quint32>(png.constData() + pos);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + pos + 4), uInt(length + 4));
    png.replace(pos + 8 + length, 4, be32(quint32(crc)));
}

} // namespace

class TestApng : public QObject
{
    Q_OBJECT

private slots:
    void longAnimationKeepsToItsMemory();
    void canvasNearTheLimitCountsItsCopies();
    void framesMatchComposedCanvases_data();
    void framesMatchComposedCanvases();
    void delays_data();
    void delays();
    void loopCounts_data();
    void loopCounts();
    void blendOverEdges();
    void jumps();
    void goingBackDecodesAgain();
    void plainPngReadsAsQtReadsIt_data();
    void plainPngReadsAsQtReadsIt();
    void plainPngRoutes();
    void sequentialDevices();
    void malformedFilesFailCleanly_data();
    void malformedFilesFailCleanly();
    void apngasmAnimationPlaysLikeApngdisSplitsIt();
};

void TestApng::longAnimationKeepsToItsMemory()
{
    // 200 canvases of 1000 × 1000 (4 MB each): every frame covers the
    // canvas with one colour, so the file stays small.
    const QSize size(1000, 1000);
    // 4,000,000 bytes for one ARGB canvas.
    const qint64 canvasBytes = qint64(size.width()) * size.height() * 4;
    QList<QByteArray> compressed;
    for (QRgb colour : {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 255), qRgba(0, 0, 255, 128), qRgba(9, 9, 9, 0)}) {
        // Each row is filter byte 0 followed by 1000 four-byte pixels: 4001 bytes.
        QByteArray row(1, char(0));
        for (int x = 0; x < size.width(); ++x) {
            const char pixel[4] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour)), char(qAlpha(colour))};
            row.append(pixel, 4);
        }
        z_stream z{};
        QVERIFY(deflateInit(&z, Z_BEST_COMPRESSION) == Z_OK);
        QByteArray out;
        char buffer[65536];
        // Feeds the same row 1000 times, then one pass with no input and Z_FINISH to close the
        // stream. The inner loop keeps draining until deflate leaves room in the buffer.
        for (int y = 0; y <= size.height(); ++y) {
            const bool last = y == size.height();
            z.next_in = reinterpret_cast<Bytef*>(row.data());
            z.avail_in = last ? 0 : uInt(row.size());
            do {
                z.next_out = reinterpret_cast<Bytef*>(buffer);
                z.avail_out = sizeof buffer;
                deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
                out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        compressed << out;
    }
    // 200 frames × 4 MB would make 800 MB of canvases if the reader kept them all.
    const int count = 200;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(pngChunk("IHDR", be32(1000) + be32(1000) + QByteArray("\x08\x06\x00\x00\x00", 5)));
    png.append(pngChunk("acTL", be32(count) + be32(0)));
    quint32 sequence = 0;
    for (int i = 0; i < count; ++i) {
        // Sequence number, 1000 × 1000 at (0, 0), delay 1/100, then dispose i % 3 and blend i % 2,
        // so every mode occurs in turn.
        const QByteArray control = be32(sequence++) + be32(1000) + be32(1000) + be32(0) + be32(0)
                                   + QByteArray("\x00\x01\x00\x64", 4) + QByteArray(1, char(i % 3))
                                   + QByteArray(1, char(i % 2));
        png.append(pngChunk("fcTL", control));
        // Frame 0's data is the IDAT default image. Later frames use fdAT with their own sequence
        // numbers, so the numbers run 0, 1, 2, … across fcTL and fdAT alike.
        if (i == 0)
            png.append(pngChunk("IDAT", compressed.at(0)));
        else
            png.append(pngChunk("fdAT", be32(sequence++) + compressed.at(i % 4)));
    }
    png.append(pngChunk("IEND", QByteArray()));
    QVERIFY2(png.size() < 4 * 1024 * 1024, qPrintable(QString::number(png.size())));

    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QMovie movie(&buffer, "apng");
    // Without CacheNone QMovie would keep every frame, which alone would break the bound.
    movie.setCacheMode(QMovie::CacheNone);
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), count);
    const qint64 before = peakRssBytes();
    int played = 0;
    // Stops after exactly count frames, whatever the movie would do next.
    while (movie.jumpToNextFrame()) {
        QCOMPARE(movie.currentImage().size(), size);
        ++played;
        if (played == count)
            break;
    }
    QCOMPARE(played, count);
    // And once more from the start, as a loop does.
    QVERIFY(movie.jumpToFrame(0));
    // Frame 0 is opaque red everywhere, so its centre must read red after the return to the start.
    QCOMPARE(movie.currentImage().pixel(500, 500), qRgb(255, 0, 0));
    const qint64 grown = peakRssBytes() - before;
    qInfo("peak memory grew by %lld MiB", grown / (1024 * 1024));
    // Allows four canvases (16 MB) plus 32 MiB of slack.
    QVERIFY2(grown < 4 * canvasBytes + 32 * 1024 * 1024,
             qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(grown / (1024 * 1024))));
}

void TestApng::canvasNearTheLimitCountsItsCopies()
{
    // A canvas just under the limit, two frames of one pixel and a hidden
    // default image: a few hundred bytes. Each new frame would copy the
    // canvas while the last frame's copy is still held, twice the limit.
    const int side = 16383;
    // 16383² × 4 = 1,073,610,756 bytes, just under 1 GiB (1,073,741,824).
    QVERIFY(qint64(side) * side * 4 < 1024LL * 1024 * 1024);
    // qCompress puts a 4-byte length before the zlib stream; mid(4) drops it.
    const QByteArray pixel = qCompress(QByteArray("\0\xff\0\0\xff", 5)).mid(4); // zlib stream of one row
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.append(pngChunk("IHDR", be32(side) + be32(side) + QByteArray("\x08\x06\x00\x00\x00", 5)));
    png.append(pngChunk("acTL", be32(2) + be32(0)));
    // The IDAT before any fcTL is the hidden default image: a single zero byte, not a full canvas
    // of data.
    png.append(pngChunk("IDAT", qCompress(QByteArray(1, '\0')).mid(4)));
    quint32 sequence = 0;
    // Two 1 × 1 frames, at x = 0 and x = 1.
    for (int i = 0; i < 2; ++i) {
        const QByteArray control = be32(sequence++) + be32(1) + be32(1) + be32(quint32(i)) + be32(0)
                                   + QByteArray("\x00\x01\x00\x0a\x00\x00", 6);
        png.append(pngChunk("fcTL", control));
        png.append(pngChunk("fdAT", be32(sequence++) + pixel));
    }
    png.append(pngChunk("IEND", QByteArray()));
    QVERIFY(png.size() < 400);

    const int limit = QImageReader::allocationLimit();
    // setAllocationLimit takes megabytes, so 1024 means 1 GiB. One canvas fits under it; two
    // copies held at once do not.
    QImageReader::setAllocationLimit(1024);
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer, "apng");
    QCOMPARE(reader.imageCount(), 2);
    const qint64 before = peakRssBytes();
    QList<QImage> frames;
    for (int i = 0; i < 2; ++i)
        frames << reader.read();
    const qint64 grown = peakRssBytes() - before;
    // 64 MiB is far below one canvas of about 1 GiB, so no canvas may have been made at all.
    QVERIFY2(grown < 64 * 1024 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 MiB").arg(grown >> 20)));
    // Refused before the canvas is made: what it would hold is past the limit.
    QVERIFY(frames.first().isNull());
}

void TestApng::framesMatchComposedCanvases_data()
{
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<ApngLayout>("layout");

    static const char* disposeNames[] = {"none", "background", "previous"};
    static const char* blendNames[] = {"source", "over"};
    for (quint8 d = 0; d < 3; ++d)
        for (quint8 b = 0; b < 2; ++b)
            QTest::addRow("dispose %s, blend %s", disposeNames[d], blendNames[b])
                << QSize(12, 10) << overlapping(d, b) << ApngLayout();

    ApngLayout hidden;
    // composedCanvases never sees this white image. The expected frames therefore start from a
    // clear canvas, and no white may show through.
    hidden.hiddenDefault = argb(QSize(12, 10), qRgba(255, 255, 255, 255));
    // The first shown frame is blended as SOURCE even though it asks OVER.
    Frames behind{frame(pattern(QSize(12, 10), qRgba(0, 0, 0, 255), 5), QPoint(0, 0), 0, 1),
                  frame(pattern(QSize(5, 5), qRgba(100, 0, 0, 255), 6), QPoint(7, 5), 0, 1)};
    QTest::newRow("hidden default image") << QSize(12, 10) << behind << hidden;

    // Frame 0 asks for dispose 2; as the first frame it must behave as dispose 1.
    Frames previousFirst = overlapping(0, 1);
    previousFirst[0].dispose = 2;
    QTest::newRow("first frame disposes to previous") << QSize(12, 10) << previousFirst << ApngLayout();

    ApngLayout palette;
    palette.colourType = 3;
    QTest::newRow("palette with alphas") << QSize(9, 7)
                                         << Frames{frame(paletted(QSize(9, 7), 0), {}, 1, 0),
                                                   frame(paletted(QSize(4, 3), 1), QPoint(5, 4), 2, 1),
                                                   frame(paletted(QSize(9, 2), 2), QPoint(0, 5), 0, 1)}
                                         << palette;

    for (int depth : {8, 16}) {
        ApngLayout grey;
        grey.colourType = 0;
        grey.bitDepth = depth;
        QTest::addRow("grey %d-bit", depth) << QSize(8, 8)
                                            << Frames{frame(greyPattern(QSize(8, 8), 0, false), {}, 0, 0),
                                                      frame(greyPattern(QSize(3, 5), 1, false), QPoint(5, 3), 1, 1)}
                                            << grey;
        ApngLayout greyAlpha = grey;
        greyAlpha.colourType = 4;
        QTest::addRow("grey and alpha %d-bit", depth)
            << QSize(8, 8)
            << Frames{frame(greyPattern(QSize(8, 8), 2, true), {}, 0, 0),
                      frame(greyPattern(QSize(6, 6), 3, true), QPoint(1, 2), 0, 1)}
            << greyAlpha;
        ApngLayout rgba;
        rgba.bitDepth = depth;
        QTest::addRow("RGBA %d-bit", depth) << QSize(12, 10) << overlapping(2, 1) << rgba;
    }

    ApngLayout key;
    key.colourType = 2;
    key.colourKey = true;
    const QRgb keyColour = qRgba(1, 2, 3, 0);
    QTest::newRow("RGB with a tRNS key") << QSize(10, 6)
                                         << Frames{frame(keyed(QSize(10, 6), keyColour, 0), {}, 0, 0),
                                                   frame(keyed(QSize(4, 4), keyColour, 1), QPoint(6, 2), 0, 1),
                                                   frame(keyed(QSize(3, 3), keyColour, 2), QPoint(1, 1), 0, 0)}
                                         << key;
    ApngLayout greyKey = key;
    greyKey.colourType = 0;
    greyKey.bitDepth = 16;
    // Even columns of row 1 get grey 77 with alpha 0. 77 is odd, so it cannot clash with
    // greyPattern's even greys and serves only as the key.
    QImage greyA = greyPattern(QSize(6, 6), 4, false);
    QImage greyB = greyPattern(QSize(4, 2), 5, false);
    for (QImage* image : {&greyA, &greyB})
        for (int x = 0; x < image->width(); x += 2)
            image->setPixel(x, 1, qRgba(77, 77, 77, 0));
    QTest::newRow("grey 16-bit with a tRNS key")
        << QSize(6, 6) << Frames{frame(greyA, {}, 0, 0), frame(greyB, QPoint(2, 0), 0, 1)} << greyKey;

    ApngLayout interlaced;
    interlaced.interlaced = true;
    QTest::newRow("interlaced RGBA") << QSize(12, 10) << overlapping(1, 1) << interlaced;
    ApngLayout interlacedPalette = palette;
    interlacedPalette.interlaced = true;
    QTest::newRow("interlaced palette") << QSize(11, 9)
                                        << Frames{frame(paletted(QSize(11, 9), 3), {}, 0, 0),
                                                  frame(paletted(QSize(1, 1), 4), QPoint(10, 8), 0, 1),
                                                  frame(paletted(QSize(3, 9), 1), QPoint(8, 0), 1, 0)}
                                        << interlacedPalette;

    ApngLayout split;
    // Each frame's data is spread over three chunks, on top of interlacing.
    split.chunksPerFrame = 3;
    split.interlaced = true;
    QTest::newRow("image data over several chunks") << QSize(12, 10) << overlapping(2, 0) << split;
}

void TestApng::framesMatchComposedCanvases()
{
    QFETCH(QSize, canvas);
    QFETCH(Frames, frames);
    QFETCH(ApngLayout, layout);

    const QByteArray png = assembleApng(canvas, frames, layout);
    const QList<QImage> expected = composedCanvases(canvas, frames);
    QBuffer buffer;
    buffer.setData(png);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // By content and by name alike.
    for (const QByteArray& format : {QByteArray(), QByteArray("apng")}) {
        QVERIFY(buffer.seek(0));
        QImageReader reader(&buffer, format);
        QVERIFY(reader.canRead());
        QCOMPARE(reader.format(), QByteArray("apng"));
        QCOMPARE(reader.imageCount(), expected.size());
        QCOMPARE(reader.size(), canvas);
        for (int i = 0; i < expected.size(); ++i) {
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(reader.errorString())));
            QCOMPARE(image.format(), QImage::Format_ARGB32);
            const QString difference = firstDifference(image, expected.at(i));
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(difference)));
        }
        // After the last frame there is nothing more to read.
        QVERIFY(reader.read().isNull());
    }
}

void TestApng::delays_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("den");
    QTest::addColumn<int>("msec");
    // A zero denominator counts as 100, so 1/0 is 10 ms.
    QTest::newRow("1/0 counts as 1/100") << 1 << 0 << 10;
    QTest::newRow("1/3") << 1 << 3 << 333;
    // 1/2000 s is 0.5 ms, rounded up to 1; 3/2000 is 1.5 ms, rounded up to 2.
    QTest::newRow("1/2000 rounds half up") << 1 << 2000 << 1;
    QTest::newRow("0/100") << 0 << 100 << 0;
    QTest::newRow("3/2000 rounds half up") << 3 << 2000 << 2;
    QTest::newRow("65535/1") << 65535 << 1 << 65535000;
}

void TestApng::delays()
{
    QFETCH(int, num);
    QFETCH(int, den);
    QFETCH(int, msec);
    Frames frames = overlapping(0, 0);
    for (auto& f : frames) {
        f.delayNum = quint16(num);
        f.delayDen = quint16(den);
    }
    // Frame 1 gets its own 7/100 (70 ms), so the test can tell that delays are kept per frame.
    frames[1].delayNum = 7;
    frames[1].delayDen = 100;
    Reader r(assembleApng(QSize(12, 10), frames));
    QVERIFY(r.handler);
    QCOMPARE(r.handler->nextImageDelay(), 0); // nothing read yet
    QImage image;
    QVERIFY(r.handler->read(&image));
    // After a frame is read, nextImageDelay gives that frame's delay.
    QCOMPARE(r.handler->nextImageDelay(), msec);
    QVERIFY(r.handler->read(&image));
    QCOMPARE(r.handler->nextImageDelay(), 70);
    QVERIFY(r.handler->read(&image));
    QCOMPARE(r.handler->nextImageDelay(), msec);
}

void TestApng::loopCounts_data()
{
    QTest::addColumn<quint32>("plays");
    QTest::addColumn<int>("loops");
    // acTL plays 0 means loop for ever, reported as -1.
    QTest::newRow("for ever") << 0u << -1;
    QTest::newRow("twice") << 2u << 2;
    QTest::newRow("once") << 1u << 1;
}

void TestApng::loopCounts()
{
    QFETCH(quint32, plays);
    QFETCH(int, loops);
    ApngLayout layout;
    layout.plays = plays;
    // The first three of overlapping's four frames.
    Reader r(assembleApng(QSize(12, 10), overlapping(0, 0).mid(0, 3), layout));
    QVERIFY(r.handler && r.handler->canRead());
    QCOMPARE(r.handler->imageCount(), 3);
    QCOMPARE(r.handler->loopCount(), loops);
    QCOMPARE(r.handler->option(QImageIOHandler::Animation).toBool(), true);

    QBuffer buffer;
    buffer.setData(r.data);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer, "apng");
    // QMovie must report the same loop count as the handler.
    QCOMPARE(movie.loopCount(), loops);
}

void TestApng::blendOverEdges()
{
    // Half-transparent over opaque stays opaque; over clear it is itself.
    QCOMPARE(qAlpha(ApngReader::blendOver(qRgba(200, 100, 0, 128), qRgba(0, 0, 255, 255))), 255);
    // Over a clear destination the source is returned unchanged.
    QCOMPARE(ApngReader::blendOver(qRgba(200, 100, 0, 128), qRgba(0, 0, 255, 0)), qRgba(200, 100, 0, 128));
    // A clear source keeps the destination; an opaque source replaces it.
    QCOMPARE(ApngReader::blendOver(qRgba(200, 100, 0, 0), qRgba(1, 2, 3, 4)), qRgba(1, 2, 3, 4));
    QCOMPARE(ApngReader::blendOver(qRgba(200, 100, 0, 255), qRgba(1, 2, 3, 4)), qRgba(200, 100, 0, 255));
    // u = 128·255, v = 255·127, w = 65025: (0·v + 200·u) / w = 100.
    QCOMPARE(qRed(ApngReader::blendOver(qRgba(200, 100, 0, 128), qRgba(0, 0, 255, 255))), 100);
}

void TestApng::jumps()
{
    const Frames frames = overlapping(0, 1);
    const QList<QImage> expected = composedCanvases(QSize(12, 10), frames);
    Reader r(assembleApng(QSize(12, 10), frames));
    QVERIFY(r.handler);
    QImageIOHandler& h = *r.handler;
    QCOMPARE(h.currentImageNumber(), 0);
    // A negative jump fails and leaves the position at 0.
    QVERIFY(!h.jumpToImage(-1));
    QCOMPARE(h.currentImageNumber(), 0);
    QVERIFY(h.jumpToImage(2));
    QImage image;
    QVERIFY(h.read(&image));
    QVERIFY(firstDifference(image, expected.at(2)).isEmpty());
    QVERIFY(h.jumpToImage(1)); // back, inside the cache
    QVERIFY(h.read(&image));
    QVERIFY(firstDifference(image, expected.at(1)).isEmpty());
    QVERIFY(h.jumpToNextImage());
    QCOMPARE(h.currentImageNumber(), 3);
    QVERIFY(h.read(&image));
    QVERIFY(firstDifference(image, expected.at(3)).isEmpty());
    // After the last frame the number is -1, nothing can be read, and 4 is one past the end. Only
    // a jump to 0 starts over.
    QCOMPARE(h.currentImageNumber(), -1);
    QVERIFY(!h.canRead());
    QVERIFY(!h.jumpToImage(4));
    QVERIFY(!h.read(&image));
    QVERIFY(h.jumpToImage(0));
    QVERIFY(h.canRead());
    QVERIFY(h.read(&image));
    QVERIFY(firstDifference(image, expected.at(0)).isEmpty());
}

void TestApng::goingBackDecodesAgain()
{
    // More frames than the cache holds: the way back decodes from the start.
    Frames frames;
    // Frame 0 fills the 20 × 16 canvas. Frames 1 to 11 are 7 × 6 at (i, i % 10), reaching at most
    // 11 + 7 = 18 across and 9 + 6 = 15 down. Dispose cycles 0 to 2, and blend changes every three
    // frames.
    for (int i = 0; i < 12; ++i)
        frames << frame(pattern(i == 0 ? QSize(20, 16) : QSize(7, 6), qRgba(i * 20, 255 - i * 20, 40, 255), i),
                        QPoint(i == 0 ? 0 : i, i == 0 ? 0 : i % 10), quint8(i % 3), quint8((i / 3) % 2));
    const QList<QImage> expected = composedCanvases(QSize(20, 16), frames);
    Reader r(assembleApng(QSize(20, 16), frames));
    QVERIFY(r.handler);
    for (int pass = 0; pass < 2; ++pass) {
        // Jumps both ways, some of them back beyond the cache. The whole round runs twice so that
        // the second starts on a reader already used.
        for (int i : {0, 1, 11, 10, 3, 4, 0, 7}) {
            QVERIFY(r.handler->jumpToImage(i));
            QImage image;
            QVERIFY(r.handler->read(&image));
            const QString difference = firstDifference(image, expected.at(i));
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(difference)));
        }
    }
}

void TestApng::plainPngReadsAsQtReadsIt_data()
{
    QTest::addColumn<QByteArray>("png");
    QImage rgba = pattern(QSize(33, 17), qRgba(1, 2, 3, 255), 9);
    // A text entry, so that metadata can be compared as well as pixels.
    rgba.setText(QStringLiteral("Title"), QStringLiteral("still"));
    QTest::newRow("RGBA from Qt") << encode(rgba, "png");
    QTest::newRow("RGB from Qt") << encode(quadrants(QSize(40, 30)), "png");
    QTest::newRow("grey from Qt") << encode(quadrants(QSize(9, 9)).convertToFormat(QImage::Format_Grayscale8), "png");
    QTest::newRow("16-bit from Qt") << encode(rgba.convertToFormat(QImage::Format_RGBA64), "png");
    QTest::newRow("palette from Qt") << encode(quadrants(QSize(16, 8)).convertToFormat(QImage::Format_Indexed8), "png");
    ApngLayout interlaced;
    interlaced.interlaced = true;
    interlaced.colourType = 3;
    QByteArray still = assembleApng(QSize(9, 7), Frames{frame(paletted(QSize(9, 7), 0), {}, 0, 0)}, interlaced);
    // Without the animation chunks this is a plain interlaced palette PNG.
    for (const char* type : {"acTL", "fcTL", "fdAT"})
        still = withoutPngChunk(still, type);
    QTest::newRow("interlaced palette") << still;
}

void TestApng::plainPngReadsAsQtReadsIt()
{
    QFETCH(QByteArray, png);
    QBuffer qtBuffer;
    qtBuffer.setData(png);
    qtBuffer.open(QIODevice::ReadOnly);
    QImageReader qt(&qtBuffer, "png");
    const QImage wanted = qt.read();
    QVERIFY(!wanted.isNull());

    // Without a format name the content leads to this plugin.
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QApngPlugin plugin;
    // Content probing claims a plain PNG on a seekable device.
    QCOMPARE(plugin.capabilities(&buffer, QByteArray()), QImageIOPlugin::CanRead);
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, QByteArray()));
    QVERIFY(handler);
    QVERIFY(handler->canRead());
    // A still is reported as png, not apng, with no loop, no animation and no delay.
    QCOMPARE(handler->format(), QByteArray("png"));
    QCOMPARE(handler->imageCount(), 1);
    QCOMPARE(handler->loopCount(), 0);
    QCOMPARE(handler->option(QImageIOHandler::Animation).toBool(), false);
    QCOMPARE(handler->option(QImageIOHandler::Size).toSize(), wanted.size());
    QImage image;
    QVERIFY(handler->read(&image));
    QCOMPARE(handler->nextImageDelay(), 0);
    QCOMPARE(image.format(), wanted.format());
    // Pixels, format, text and colour space must all equal those from Qt's own PNG reader.
    QCOMPARE(image, wanted);
    QCOMPARE(image.text(), wanted.text());
    QCOMPARE(image.colorSpace(), wanted.colorSpace());
    // -1 after the only frame, and a second read fails.
    QCOMPARE(handler->currentImageNumber(), -1);
    QVERIFY(!handler->read(&image));

    // Named "apng" it is a one-frame image too.
    buffer.seek(0);
    QImageReader named(&buffer, "apng");
    QCOMPARE(named.read(), wanted);
}

void TestApng::plainPngRoutes()
{
    const QByteArray png = encode(quadrants(QSize(20, 10)), "png");
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.read(), quadrants(QSize(20, 10)));
    QCOMPARE(buffer.pos() <= png.size(), true);

    QApngPlugin plugin;
    // With no device only the name apng is claimed; an empty name, or png, leaves the file to
    // other plugins.
    QCOMPARE(plugin.capabilities(nullptr, "apng"), QImageIOPlugin::CanRead);
    QCOMPARE(plugin.capabilities(nullptr, QByteArray()), QImageIOPlugin::Capabilities());
    QCOMPARE(plugin.capabilities(&buffer, "png"), QImageIOPlugin::Capabilities());
    QVERIFY(!plugin.create(nullptr, "apng"));
    QBuffer jpeg;
    jpeg.setData(encode(quadrants(QSize(8, 8)), "jpg"));
    jpeg.open(QIODevice::ReadOnly);
    QCOMPARE(plugin.capabilities(&jpeg, QByteArray()), QImageIOPlugin::Capabilities());
    QVERIFY(!plugin.create(&jpeg, QByteArray()));
    QBuffer shortPng;
    // Seven bytes are one short of the 8-byte PNG signature, so probing declines.
    shortPng.setData(png.left(7));
    shortPng.open(QIODevice::ReadOnly);
    QCOMPARE(plugin.capabilities(&shortPng, QByteArray()), QImageIOPlugin::Capabilities());
    QVERIFY(QImageReader::supportedImageFormats().contains("apng"));
}

// A device that cannot seek, like a pipe or a socket.
class SequentialBuffer : public QBuffer
{
public:
    bool isSequential() const override { return true; }
};

void TestApng::sequentialDevices()
{
    // Probed by content, a PNG on a pipe is left to Qt's PNG reader.
    SequentialBuffer pipe;
    pipe.setData(encode(quadrants(QSize(10, 6)), "png"));
    pipe.open(QIODevice::ReadOnly);
    QApngPlugin plugin;
    // The signature itself is found; the plugin declines only because the device is a pipe.
    QVERIFY(ApngReader::checkPngSig(&pipe));
    QCOMPARE(plugin.capabilities(&pipe, QByteArray()), QImageIOPlugin::Capabilities());

    // Named, an animation on a pipe fails cleanly: frames need random access.
    SequentialBuffer animation;
    animation.setData(assembleApng(QSize(12, 10), overlapping(0, 0)));
    animation.open(QIODevice::ReadOnly);
    // Asked by name, the plugin still makes a handler, but the handler reports that it cannot
    // read.
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&animation, "apng"));
    QVERIFY(handler);
    QVERIFY(!handler->canRead());
    QImage image;
    QVERIFY(!handler->read(&image));
}

void TestApng::malformedFilesFailCleanly_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<int>("goodFrames"); // −1: the header already fails

    const QSize canvas(12, 10);
    const QByteArray good = assembleApng(canvas, overlapping(1, 1));
    // Overwrites bytes at offset at within the data of the nth chunk of type, which starts 8 bytes
    // after the chunk (past length and type). keepCrc rewrites the CRC so that only the content is
    // wrong; without it the CRC no longer matches.
    auto corruptData = [&](const char* type, int nth, qsizetype at, const QByteArray& bytes, bool keepCrc) {
        QByteArray png = good;
        const qsizetype pos = findPngChunk(png, type, nth);
        png.replace(pos + 8 + at, bytes.size(), bytes);
        if (keepCrc)
            fixCrc(png, pos);
        return png;
    };

    QByteArray badCrc = good;
    const qsizetype fdat = findPngChunk(badCrc, "fdAT", 1);
    // fdat + 12 is the first data byte after the fdAT sequence number. fdAT 1 holds frame 2, since
    // frame 0 lives in IDAT, so frames 0 and 1 still read.
    badCrc[fdat + 12] = char(badCrc[fdat + 12] ^ 0x40);
    QTest::newRow("bad CRC in frame data") << badCrc << 2;
    // Offset 21 of fcTL data is the low byte of delay_num. fcTL 2 controls frame 2.
    QTest::newRow("bad CRC in a frame control") << corruptData("fcTL", 2, 21, QByteArray(1, '\x07'), false) << 2;
    // IHDR data offset 0 is the width; with the CRC left stale the header fails.
    QTest::newRow("bad CRC in the header") << corruptData("IHDR", 0, 0, be32(13), false) << -1;
    QTest::newRow("bad CRC in the animation control") << corruptData("acTL", 0, 7, QByteArray(1, '\x01'), false) << -1;
    // x offset 7 on the 6-wide frame 1: 7 + 6 = 13 overruns the 12-pixel canvas.
    QTest::newRow("frame right of the canvas") << corruptData("fcTL", 1, 12, be32(7), true) << 1;
    // y offset 0xfffffffe plus the height 5 wraps a 32-bit sum to 3, which must not pass as
    // inside.
    QTest::newRow("frame offset wraps in 32 bits") << corruptData("fcTL", 1, 16, be32(0xfffffffe), true) << 1;
    // Width 0x80000000 on frame 2; fcTL data offset 4 is the width.
    QTest::newRow("frame wider than the canvas") << corruptData("fcTL", 2, 4, be32(0x80000000u), true) << 2;
    // Offset 8 is the height, made 0 on frame 3.
    QTest::newRow("frame of zero height") << corruptData("fcTL", 3, 8, be32(0), true) << 3;
    // Offset 24 is the dispose byte and offset 25 the blend byte; valid values end at 2 and 1.
    QTest::newRow("dispose out of range") << corruptData("fcTL", 1, 24, QByteArray(1, '\x03'), true) << 1;
    QTest::newRow("blend out of range") << corruptData("fcTL", 1, 25, QByteArray(1, '\x02'), true) << 1;
    QTest::newRow("sequence out of order") << corruptData("fdAT", 1, 0, be32(9), true) << 2;
    QTest::newRow("frame control sequence repeated") << corruptData("fcTL", 2, 0, be32(1), true) << 2;
    // Width 11 on the default image's control, which must match the canvas, so even the header
    // fails.
    QTest::newRow("first control not the whole canvas") << corruptData("fcTL", 0, 4, be32(11), true) << -1;
    // Cut 20 bytes into the third fdAT, frame 3's data: 12 bytes of length, type and sequence,
    // then 8 of data.
    QTest::newRow("truncated frame data") << good.left(findPngChunk(good, "fdAT", 2) + 20) << 3;
    QTest::newRow("truncated in the header") << good.left(40) << -1;
    QByteArray huge = good;
    // Only the length field of the first fdAT changes.
    huge.replace(findPngChunk(good, "fdAT", 0), 4, be32(0xffffffffu));
    QTest::newRow("chunk length 0xFFFFFFFF in frame data") << huge << 1;
    QByteArray hugeHeader = good;
    hugeHeader.replace(findPngChunk(good, "acTL", 0), 4, be32(0xffffffffu));
    QTest::newRow("chunk length 0xFFFFFFFF in the header") << hugeHeader << -1;
    QByteArray notZlib = good;
    // The first two bytes after fdAT 0's sequence number, the start of frame 1's zlib stream.
    const qsizetype second = findPngChunk(good, "fdAT", 0);
    notZlib.replace(second + 12, 2, QByteArray("\xff\xff", 2));
    fixCrc(notZlib, second);
    QTest::newRow("frame data that does not inflate") << notZlib << 1;
    QByteArray noData = withoutPngChunk(good, "fdAT");
    QTest::newRow("frame controls without data") << noData << 1;
    QByteArray huge2 = good;
    // Offset 16 is IHDR's width and height (8 signature + 4 length + 4 type). Both become 40000,
    // and the first fcTL is changed to match, so only the size is at fault: 40000² × 4 = 6.4 × 10⁹
    // bytes.
    huge2.replace(16, 8, be32(40000) + be32(40000));
    fixCrc(huge2, 8);
    const qsizetype firstControl = findPngChunk(huge2, "fcTL", 0);
    huge2.replace(firstControl + 12, 8, be32(40000) + be32(40000));
    fixCrc(huge2, firstControl);
    QTest::newRow("canvas over the allocation limit") << huge2 << 0;
}

void TestApng::malformedFilesFailCleanly()
{
    QFETCH(QByteArray, png);
    QFETCH(int, goodFrames);
    Reader r(png);
    QVERIFY(r.handler);
    // Negative: canRead and read fail, and imageCount is 0.
    if (goodFrames < 0) {
        QVERIFY(!r.handler->canRead());
        QImage image;
        QVERIFY(!r.handler->read(&image));
        QCOMPARE(r.handler->imageCount(), 0);
        return;
    }
    // The undamaged animation's canvases; every frame before the damage must match them exactly.
    const QList<QImage> expected = composedCanvases(QSize(12, 10), overlapping(1, 1));
    for (int i = 0; i < goodFrames; ++i) {
        QImage image;
        QVERIFY2(r.handler->read(&image), qPrintable(QStringLiteral("frame %1").arg(i)));
        QVERIFY(firstDifference(image, expected.at(i)).isEmpty());
    }
    QImage image;
    QVERIFY(!r.handler->read(&image));
    QVERIFY(image.isNull());
    // Whatever comes after the damage fails too, and nothing is overrun.
    while (r.handler->currentImageNumber() >= 0)
        r.handler->read(&image);
}

void TestApng::apngasmAnimationPlaysLikeApngdisSplitsIt()
{
    const QString apngasm = QStandardPaths::findExecutable(QStringLiteral("apngasm"));
    const QString apngdis = QStandardPaths::findExecutable(QStringLiteral("apngdis"));
    // A missing tool fails the test rather than skipping it.
    QVERIFY2(!apngasm.isEmpty() && !apngdis.isEmpty(), "apngasm and apngdis (scripts/deps.sh)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Frames that apngasm can shrink to sub-rectangles and blend OVER.
    QStringList inputs;
    for (int i = 0; i < 5; ++i) {
        QImage image = argb(QSize(40, 30), qRgba(30, 60, 90, 255));
        // A 10 × 10 square moves 5 pixels right per frame, opaque on odd frames and alpha 120 on
        // even ones. Frame 3 is cleared entirely.
        for (int y = 5; y < 15; ++y)
            for (int x = 5 + i * 5; x < 15 + i * 5; ++x)
                image.setPixel(x, y, qRgba(250, 200 - i * 30, i * 50, i % 2 ? 255 : 120));
        if (i == 3)
            image.fill(qRgba(0, 0, 0, 0));
        const QString path = dir.filePath(QStringLiteral("in%1.png").arg(i));
        QVERIFY(image.save(path));
        inputs << path;
    }
    const QString animation = dir.filePath(QStringLiteral("anim.png"));
    QProcess assemble;
    // apngasm takes the output, the inputs, then the delay 1/25 s, which is 40 ms per frame.
    assemble.start(apngasm, QStringList{animation} + inputs + QStringList{QStringLiteral("1"), QStringLiteral("25")});
    QVERIFY(assemble.waitForFinished(30000));
    QCOMPARE(assemble.exitCode(), 0);
    QProcess split;
    split.setWorkingDirectory(dir.path());
    // apngdis writes its frames into the working folder, numbered from 1, as the loop below reads
    // them.
    split.start(apngdis, QStringList{animation, QStringLiteral("out")});
    QVERIFY(split.waitForFinished(30000));
    QCOMPARE(split.exitCode(), 0);

    // By its name, as the program opens animated PNGs.
    QMovie movie(animation, "apng");
    QVERIFY(movie.isValid());
    QCOMPARE(movie.format(), QByteArray("apng"));
    QCOMPARE(movie.frameCount(), 5);
    // QMovie shortens the delay it reports by the time the frame took to
    // read, so the file's own delay is read through QImageReader.
    QImageReader reader(animation, "apng");
    for (int i = 0; i < 5; ++i) {
        QVERIFY(!reader.read().isNull());
        // The file's delay for every frame must be exactly 40 ms.
        QCOMPARE(reader.nextImageDelay(), 40);
        QVERIFY(movie.jumpToNextFrame());
        QVERIFY2(movie.nextFrameDelay() <= 40, qPrintable(QString::number(movie.nextFrameDelay())));
        const QString framePath = dir.filePath(QStringLiteral("out%1.png").arg(i + 1));
        QImage fromTool(framePath);
        QVERIFY2(!fromTool.isNull(), qPrintable(framePath));
        // QMovie hands out its frames through a premultiplied pixmap.
        const QImage played = movie.currentImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        fromTool = fromTool.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both are compared premultiplied, so fully clear pixels match whatever colour they carry.
        const QString difference = firstDifference(played, fromTool);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("frame %1: %2").arg(i).arg(difference)));
    }
}

TARVELO_TEST_MAIN(TestApng)
#include "tst_apng.moc"
