/*
 * Tests the PSD and PSB reader, QPsdHandler, and its plugin against documents that writePsd builds
 * in memory from a PsdDocument description. Expected images come from expectedPixel, which applies
 * each colour mode's rule pixel by pixel to the same planes the file holds; workedExamples pins
 * single pixels to numbers worked by hand. Hostile, truncated and malformed files must fail both
 * through a seekable QBuffer and through SequentialBuffer, a forward-only device, and must leave
 * the caller's image unchanged. Hostile files must also keep the peak memory growth under 16 MiB.
 * Further tests cover header-only queries, detection by content, the plugin's capabilities and
 * files written by ImageMagick's convert.
 */
#include "TestSupport.h"

#include "FormatFacts.h"
#include "ImageAllocationLimit.h"
#include "HostileImages.h"
#include "PsdWriter.h"
#include "QPsdHandler.h"
#include "QPsdPlugin.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <functional>

using namespace TestSupport;

namespace {

using namespace FormatFacts::Psd;

// Plane data with runs and noise, so that PackBits has both kinds of run.
QByteArray samplePlanes(const PsdDocument& doc, quint32 seed)
{
    // Fills height x channels rows of psdRowBytes each, in plane order. Each run is 1 to 6 bytes
    // and is either one repeated byte or fresh random bytes. A given seed always gives the same
    // planes.
    QRandomGenerator random(seed);
    const qint64 row = psdRowBytes(doc);
    QByteArray planes(qsizetype(row * doc.height * doc.channels), Qt::Uninitialized);
    for (qint64 r = 0; r < doc.height * doc.channels; ++r) {
        char* p = planes.data() + r * row;
        for (qint64 i = 0; i < row;) {
            // A run never crosses the end of a row: with 2 bytes left and a draw of 5, the run is
            // 2.
            const qint64 run = std::min<qint64>(row - i, 1 + random.bounded(6));
            const char value = char(random.bounded(256));
            const bool repeat = random.bounded(2);
            for (qint64 j = 0; j < run; ++j)
                p[i + j] = repeat ? value : char(random.bounded(256));
            i += run;
        }
    }
    return planes;
}

// Sample k of pixel (x, y), reduced to 8 bits.
int sampleAt(const PsdDocument& doc, int k, int x, int y)
{
    // Planes lie psdPlaneBytes apart and rows psdRowBytes apart. 16-bit samples are big-endian
    // pairs, reduced by integer division by 257, so 65535 gives 255, 32896 gives 128 and 256 gives
    // 0.
    const auto* p =
        reinterpret_cast<const uchar*>(doc.planes.constData()) + k * psdPlaneBytes(doc) + y * psdRowBytes(doc);
    if (doc.depth == 16)
        return ((p[2 * x] << 8) | p[2 * x + 1]) / 257;
    return p[x];
}

// The colour each conversion gives, written from the format's rules one
// pixel at a time.
QRgb expectedPixel(const PsdDocument& doc, int x, int y)
{
    auto s = [&](int k) { return sampleAt(doc, k, x, y); };
    switch (doc.mode) {
    case Bitmap: {
        // Bitmap rows pack eight pixels per byte, most significant bit first, and a set bit is
        // black. For example, pixel 10 reads bit 5 of byte 1.
        const auto* row = reinterpret_cast<const uchar*>(doc.planes.constData()) + y * psdRowBytes(doc);
        return (row[x / 8] >> (7 - x % 8)) & 1 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    case Grayscale:
    case Duotone:
        // Only greyscale takes a second channel as alpha. Duotone stays opaque, and any third
        // channel is ignored.
        return qRgba(s(0), s(0), s(0), doc.channels >= 2 && doc.mode == Grayscale ? s(1) : 255);
    case Indexed: {
        // The palette is planar: n reds, then n greens, then n blues. An index at or past n gives
        // black, which covers every pixel when the palette is empty.
        const qsizetype n = doc.colorModeData.size() / 3;
        const int i = s(0);
        if (i >= n || i >= 256)
            return qRgb(0, 0, 0);
        const auto* pal = reinterpret_cast<const uchar*>(doc.colorModeData.constData());
        return qRgb(pal[i], pal[n + i], pal[2 * n + i]);
    }
    case Rgb: {
        if (doc.channels == 3)
            return qRgb(s(0), s(1), s(2));
        const int a = s(3);
        // 16-bit samples and fully transparent pixels keep their stored colour; the a == 0 test
        // also keeps the division below away from zero.
        if (doc.depth == 16 || a == 0)
            return qRgba(s(0), s(1), s(2), a);
        // 8-bit RGB colour is stored matted against white and is unmatted here. With a = 128, c =
        // 127 gives (127 + 128 - 255) * 255 / 128 = 0, and c = 255 gives 255. Results are clamped
        // to 0..255.
        auto unmatte = [a](int c) { return std::clamp((c + a - 255) * 255 / a, 0, 255); };
        return qRgba(unmatte(s(0)), unmatte(s(1)), unmatte(s(2)), a);
    }
    case Cmyk:
    case Multichannel: {
        // Stored ink is inverted, so 0 means full ink. With only three channels there is no black
        // plate and K is 0; a fifth channel is alpha, taken as stored.
        const int k = doc.channels == 3 ? 0 : 255 - s(3);
        const int alpha = doc.channels >= 5 ? s(4) : 255;
        return QColor::fromCmyk(255 - s(0), 255 - s(1), 255 - s(2), k, alpha).rgba();
    }
    case Lab:
        // Lab goes through the handler's own conversion, so the conversions rows check only plane
        // layout and alpha here; workedExamples pins the actual values.
        return QPsdHandler::labToRgb(s(0), s(1), s(2), doc.channels >= 4 ? s(3) : 255);
    }
    // Modes outside the switch give transparent black.
    return 0;
}

QImage expectedImage(const PsdDocument& doc)
{
    // The image is built as ARGB32 because conversions converts the decoded image to the same
    // format before comparing, so alpha is compared too.
    QImage image(int(doc.width), int(doc.height), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, expectedPixel(doc, x, y));
    return image;
}

// Reads with the format name (empty: by content) from memory.
QImage decode(const QByteArray& bytes, const QByteArray& format = "psd", QByteArray* formatSeen = nullptr)
{
    // An empty format makes QImageReader choose the handler by content. When formatSeen is given,
    // it receives the format the reader settled on.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QImage image = reader.read();
    if (formatSeen)
        *formatSeen = reader.format();
    return image;
}

// A device that cannot seek or tell its size, like a pipe.
class SequentialBuffer : public QIODevice
{
public:
    void setData(const QByteArray& data) { m_data = data; }
    // Being sequential, the device offers no seeking and no size, so the handler can only read
    // forward.
    bool isSequential() const override { return true; }
    // Counts the unread part of m_data plus whatever QIODevice has already buffered from it.
    qint64 bytesAvailable() const override { return m_data.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Copies what is left up to maxSize; once m_data is used up, n is 0 and nothing is copied.
        const qint64 n = std::min<qint64>(maxSize, m_data.size() - m_at);
        memcpy(data, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_at = 0;
};

// One handler over the bytes: read into an image filled beforehand, so
// that a failure can be seen to leave it alone.
bool readWithHandler(const QByteArray& bytes, QImage* image, bool sequential = false)
{
    // Both devices are built but only the chosen one is opened and given to the handler. The
    // caller's image goes straight through, so the tests can check what a failed read leaves in
    // it.
    QBuffer buffer;
    SequentialBuffer pipe;
    buffer.setData(bytes);
    pipe.setData(bytes);
    QIODevice* device = sequential ? static_cast<QIODevice*>(&pipe) : &buffer;
    device->open(QIODevice::ReadOnly);
    QPsdHandler handler;
    handler.setDevice(device);
    return handler.read(image);
}

long peakRssKiB()
{
    rusage usage{};
    // ru_maxrss is the process's high-water resident size and only ever grows, so the callers
    // measure the difference between two readings.
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

PsdDocument document(quint16 mode, quint16 depth, quint16 channels, quint32 width, quint32 height)
{
    // Sets only the header fields; the planes and the other sections keep their PsdDocument
    // defaults for the callers to fill.
    PsdDocument doc;
    doc.mode = mode;
    doc.depth = depth;
    doc.channels = channels;
    doc.width = width;
    doc.height = height;
    return doc;
}

QByteArray palette(int entries)
{
    QByteArray data;
    // A planar palette of the given number of entries: all reds, then all greens, then all blues.
    // Each channel has its own byte pattern, so a swapped plane shows; 0 entries gives an empty
    // block.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < entries; ++i)
            data.append(char((i * (c + 3) + 17 * c) & 0xff));
    return data;
}

QString findTool(const QString& name)
{
    // Returns an empty string when the tool is not on the search path, which imageMagickFiles
    // turns into a skip.
    return QStandardPaths::findExecutable(name);
}

} // namespace

class TestPsd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // First: the memory high-water mark is still low.
    void hostileFilesFailWithoutAllocating_data();
    void hostileFilesFailWithoutAllocating();
    void truncationAnywhereFails_data();
    void truncationAnywhereFails();
    void conversions_data();
    void conversions();
    void workedExamples_data();
    void workedExamples();
    void rejects_data();
    void rejects();
    void dimensionLimits();
    void formatAndSizeFromHeader();
    void foundByContent();
    void pluginCapabilities();
    void imageMagickFiles_data();
    void imageMagickFiles();
};

// Stops the run early unless an empty setting gives kDefaultImageAllocationLimitMB, the cap the
// hostile cases are sized against.
void TestPsd::initTestCase()
{
    // The cap start-up applies.
    QCOMPARE(applyImageAllocationLimit(QString()), kDefaultImageAllocationLimitMB);
}

void TestPsd::hostileFilesFailWithoutAllocating_data()
{
    QTest::addColumn<QByteArray>("file");
    // Filler body, far too short for any of the sizes the headers below claim.
    const QByteArray body100(100, '\x55');
    {
        // A PSB (version 2) of 300000 x 300000 claims 9 x 10^10 bytes per plane, with 100 bytes
        // behind the header.
        PsdDocument doc = document(Rgb, 8, 3, 300000, 300000);
        doc.version = 2;
        doc.planes = body100;
        QTest::newRow("psb 300000x300000, 100-byte body") << writePsd(doc);
        doc.compression = 1;
        QByteArray file = writePsd(document(Rgb, 8, 3, 1, 1)).left(36); // up to the compression field
        // Keeps the 26-byte header and the three section lengths (the PSB layer length takes 8
        // bytes), then puts compression 1 and the filler where the row counts belong.
        QTest::newRow("psb 300000x300000 rle, 100-byte body")
            << writePsd(doc).left(26 + 4 + 4 + 8) + QByteArray("\0\1", 2) + body100;
        Q_UNUSED(file);
    }
    {
        // Within the cap, but far more than the body could ever expand to.
        PsdDocument doc = document(Grayscale, 8, 1, 16000, 16000);
        doc.compression = 1;
        QByteArray file = writePsd(doc); // header, sections, compression
        // 16000 zero row counts of two bytes each, then 40000 bytes of 0x81. Each pair is a
        // PackBits run of 128 copies, so the data can expand to at most 2,560,000 bytes, against
        // 256,000,000 for the image.
        file += QByteArray(16000 * 2, '\0') + QByteArray(40000, '\x81');
        QTest::newRow("rle 16000x16000 from 40 kB") << file;
        PsdDocument raw = document(Rgb, 8, 3, 10000, 10000);
        raw.planes = body100;
        // Claims 3 x 10^8 bytes of raw planes and gives 100.
        QTest::newRow("raw 10000x10000 from 100 bytes") << writePsd(raw);
    }
    {
        // Claims 65535 planes of 9 x 10^8 bytes each.
        PsdDocument doc = document(Rgb, 8, 65535, 30000, 30000);
        doc.planes = body100;
        QTest::newRow("65535 channels") << writePsd(doc);
        PsdDocument few = document(Rgb, 8, 56, 100, 100);
        // Only three 100 x 100 planes follow, 30000 bytes, where the header claims 56.
        few.planes = QByteArray(3 * 100 * 100, '\x20');
        QTest::newRow("56 channels, 3 present") << writePsd(few);
    }
    {
        PsdDocument doc = document(Rgb, 8, 3, 2, 2);
        doc.planes = QByteArray(12, '\x40');
        const QByteArray good = writePsd(doc);
        // Overwrites a big-endian 32-bit length. With no colour-mode data, resources or layers,
        // those lengths sit at 26, 30 and 34, just after the 26-byte header.
        auto withLength = [&](int offset, quint32 value) {
            QByteArray f = good;
            for (int i = 0; i < 4; ++i)
                f[offset + i] = char(value >> (24 - 8 * i));
            return f;
        };
        QTest::newRow("colour mode data 4 GB") << withLength(26, 0xfffffff0u);
        QTest::newRow("resources 4 GB") << withLength(30, 0xfffffff0u);
        QTest::newRow("layers 4 GB") << withLength(34, 0xfffffff0u);
        PsdDocument psb = doc;
        psb.version = 2;
        QByteArray huge = writePsd(psb);
        // The PSB layer length takes 8 bytes at offset 34. 0x7f followed by seven 0xff is the
        // largest positive signed 64-bit value.
        for (int i = 0; i < 8; ++i)
            huge[34 + i] = char(i == 0 ? 0x7f : 0xff);
        QTest::newRow("psb layers 2^63") << huge;
        // All eight bytes 0xff: 2^64 - 1 unsigned, or -1 if read as signed.
        for (int i = 0; i < 8; ++i)
            huge[34 + i] = char(0xff);
        QTest::newRow("psb layers 2^64 - 1") << huge;
    }
    {
        // Byte counts claiming gigabytes: the count table alone is past the end.
        PsdDocument doc = document(Rgb, 8, 4, 300000, 2000);
        doc.version = 2;
        doc.compression = 1;
        QByteArray file = writePsd(doc);
        // 4 channels x 2000 rows of 4-byte PSB row counts need a 32000-byte table; only 100 bytes
        // of 0xff follow.
        file += QByteArray(100, '\xff');
        QTest::newRow("psb rle counts past the end") << file;
        PsdDocument small = document(Rgb, 8, 3, 4, 4);
        small.compression = 1;
        small.planes = QByteArray(48, '\x10');
        QByteArray counts = writePsd(small);
        // The table starts at 40: the 26-byte header, three empty 4-byte section lengths and the
        // 2-byte compression field. 4 rows x 3 channels gives 12 counts of 2 bytes each.
        const int table = 26 + 12 + 2;
        for (int i = 0; i < 12 * 2; ++i)
            counts[table + i] = char(0xff);
        // The counts are not trusted: the data is still what is decoded.
        QTest::newRow("rle counts of 65535 each, short data") << counts.left(counts.size() - 3);
    }
    // The planes and the image each within the cap, not both at once.
    QTest::newRow("rle 16000x16000 x 4 channels of zeros") << HostileImages::psdZeros(16000, 4);
    {
        // A run that would write past the planes.
        PsdDocument doc = document(Grayscale, 8, 1, 4, 4);
        doc.compression = 1;
        // Four zero row counts for the 4 x 4 plane, then three runs of 128 copies of 0x01 aimed at
        // a 16-byte plane.
        QByteArray file = writePsd(doc) + QByteArray(8, '\0');
        file += QByteArray("\x81\x01\x81\x01\x81\x01", 6);
        QTest::newRow("rle run past the planes") << file;
    }
}

void TestPsd::hostileFilesFailWithoutAllocating()
{
    QFETCH(QByteArray, file);
    // Peak resident size before any reading; across all four reads below it may grow by less than
    // 16 MiB.
    const long before = peakRssKiB();
    // Filled beforehand, so that a failed read can be seen to leave the image untouched.
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QImage original = image;
    QVERIFY(!readWithHandler(file, &image));
    // The pipe case can neither seek nor learn the size, so it has to fail on the content alone.
    QVERIFY(!readWithHandler(file, &image, true));
    QCOMPARE(image, original);
    QVERIFY(decode(file).isNull());
    // An empty format name makes the reader find the handler by probing the content.
    QVERIFY(decode(file, QByteArray()).isNull());
    const long grownKiB = peakRssKiB() - before;
    QVERIFY2(grownKiB < 16 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grownKiB)));
}

void TestPsd::truncationAnywhereFails_data()
{
    QTest::addColumn<QByteArray>("file");
    for (const quint16 compression : {0, 1}) {
        for (const quint16 version : {1, 2}) {
            PsdDocument doc = document(Indexed, 8, 1, 5, 3);
            doc.version = version;
            doc.compression = compression;
            // A full 256-entry palette (768 bytes) plus small resource and layer blocks, so that
            // the cuts fall inside every section.
            doc.colorModeData = palette(256);
            doc.resources = QByteArray(12, 'r');
            doc.layers = QByteArray(10, 'l');
            doc.planes = samplePlanes(doc, 7);
            QTest::newRow(
                qPrintable(QStringLiteral("%1 %2").arg(version == 1 ? "psd" : "psb", compression ? "rle" : "raw")))
                << writePsd(doc);
        }
    }
}

void TestPsd::truncationAnywhereFails()
{
    QFETCH(QByteArray, file);
    QImage image;
    // The whole file must read on both kinds of device, so every failure below comes from the cut
    // alone.
    QVERIFY(readWithHandler(file, &image));
    QVERIFY(readWithHandler(file, &image, true));
    // Tries every prefix from 0 bytes up to one byte short of the whole file. cut starts null and
    // must stay null.
    for (qsizetype length = 0; length < file.size(); ++length) {
        QImage cut;
        QVERIFY2(!readWithHandler(file.left(length), &cut), qPrintable(QString::number(length)));
        QVERIFY2(!readWithHandler(file.left(length), &cut, true), qPrintable(QString::number(length)));
        QVERIFY(cut.isNull());
    }
}

void TestPsd::conversions_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<int>("format");

    struct Case {
        const char* name;
        quint16 mode;
        quint16 depth;
        quint16 channels;
        QImage::Format format;
        int paletteEntries = 0;
    };
    // Each case is built as PSD and PSB, raw and PackBits: 28 cases give 112 rows.
    const Case cases[] = {
        {"bitmap 1", Bitmap, 1, 1, QImage::Format_Mono},
        {"bitmap 1, two channels", Bitmap, 1, 2, QImage::Format_Mono},
        {"grey 8", Grayscale, 8, 1, QImage::Format_RGB32},
        {"grey 8 alpha", Grayscale, 8, 2, QImage::Format_ARGB32},
        {"grey 8, three channels", Grayscale, 8, 3, QImage::Format_ARGB32},
        {"grey 16", Grayscale, 16, 1, QImage::Format_RGB32},
        {"grey 16 alpha", Grayscale, 16, 2, QImage::Format_ARGB32},
        {"indexed", Indexed, 8, 1, QImage::Format_Indexed8, 256},
        {"indexed, short palette", Indexed, 8, 1, QImage::Format_Indexed8, 100},
        {"indexed, no palette", Indexed, 8, 1, QImage::Format_Indexed8, 0},
        {"rgb 8", Rgb, 8, 3, QImage::Format_RGB32},
        {"rgb 8 alpha", Rgb, 8, 4, QImage::Format_ARGB32},
        {"rgb 8, five channels", Rgb, 8, 5, QImage::Format_ARGB32},
        {"rgb 16", Rgb, 16, 3, QImage::Format_RGB32},
        {"rgb 16 alpha", Rgb, 16, 4, QImage::Format_ARGB32},
        {"cmy 8", Cmyk, 8, 3, QImage::Format_RGB32},
        {"cmyk 8", Cmyk, 8, 4, QImage::Format_RGB32},
        {"cmyk 8 alpha", Cmyk, 8, 5, QImage::Format_ARGB32},
        {"cmyk 8, six channels", Cmyk, 8, 6, QImage::Format_ARGB32},
        {"cmyk 16", Cmyk, 16, 4, QImage::Format_RGB32},
        {"cmyk 16 alpha", Cmyk, 16, 5, QImage::Format_ARGB32},
        {"multichannel 8", Multichannel, 8, 4, QImage::Format_RGB32},
        {"multichannel 16 alpha", Multichannel, 16, 5, QImage::Format_ARGB32},
        {"duotone 8", Duotone, 8, 1, QImage::Format_RGB32},
        {"lab 8", Lab, 8, 3, QImage::Format_RGB32},
        {"lab 8 alpha", Lab, 8, 4, QImage::Format_ARGB32},
        {"lab 16", Lab, 16, 3, QImage::Format_RGB32},
        {"lab 16 alpha", Lab, 16, 4, QImage::Format_ARGB32},
    };
    quint32 seed = 1;
    for (const Case& c : cases) {
        for (const quint16 version : {1, 2}) {
            for (const quint16 compression : {0, 1}) {
                // 13 pixels wide: 1-bit rows end in a part byte.
                PsdDocument doc = document(c.mode, c.depth, c.channels, 13, 5);
                doc.version = version;
                doc.compression = compression;
                // Non-empty resources and layers sit between the header and the planes, so the
                // reader has to pass over both sections to reach the image data.
                doc.colorModeData = palette(c.paletteEntries);
                doc.resources = QByteArray(6, 'r');
                doc.layers = QByteArray(9, 'l');
                // ++seed gives seeds 2 to 113, a different one for each row.
                doc.planes = samplePlanes(doc, ++seed);
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2, %3")
                        .arg(QLatin1String(c.name), version == 1 ? "psd" : "psb", compression ? "rle" : "raw")))
                    << writePsd(doc) << expectedImage(doc) << int(c.format);
            }
        }
    }
}

void TestPsd::conversions()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, expected);
    QFETCH(int, format);
    const QImage image = decode(file);
    QVERIFY(!image.isNull());
    QCOMPARE(int(image.format()), format);
    // Compared in ARGB32, the form expectedImage builds, so Mono and Indexed8 results are judged
    // by their colours.
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), expected);
    // Pipes decode the same.
    QImage fromPipe;
    QVERIFY(readWithHandler(file, &fromPipe, true));
    // The pipe result must equal the buffered one exactly, format included.
    QCOMPARE(fromPipe, image);
}

void TestPsd::workedExamples_data()
{
    QTest::addColumn<quint16>("mode");
    QTest::addColumn<quint16>("depth");
    QTest::addColumn<QList<int>>("samples"); // one per channel
    QTest::addColumn<QByteArray>("colorModeData");
    QTest::addColumn<QRgb>("expected");

    const QByteArray none;
    // Alpha 128 over the white matte: 255 unmattes to (255 + 128 - 255) * 255 / 128 = 255.
    QTest::newRow("white matte removed") << quint16(Rgb) << quint16(8) << QList<int>{255, 255, 255, 128} << none
                                         << qRgba(255, 255, 255, 128);
    // 127 unmattes to (127 + 128 - 255) * 255 / 128 = 0, so a mid grey over white becomes black.
    QTest::newRow("grey on white matte") << quint16(Rgb) << quint16(8) << QList<int>{127, 127, 127, 128} << none
                                         << qRgba(0, 0, 0, 128);
    // (0 + 128 - 255) * 255 / 128 = -253: clamped, not wrapped to 3.
    QTest::newRow("darker than the matte")
        << quint16(Rgb) << quint16(8) << QList<int>{0, 10, 200, 128} << none << qRgba(0, 0, 145, 128);
    // Alpha 0 skips unmatting, which would otherwise divide by zero, and keeps the stored colour.
    // In the row above, 10 gives -117 and so 0, and 200 gives 73 * 255 / 128 = 145.
    QTest::newRow("alpha 0 keeps colour")
        << quint16(Rgb) << quint16(8) << QList<int>{9, 8, 7, 0} << none << qRgba(9, 8, 7, 0);
    // 16-bit values are reduced by division by 257: 65535 to 255, 257 to 1, 256 to 0 and 32896 to
    // 128. At this depth the colour is not unmatted.
    QTest::newRow("16 bit not unmatted") << quint16(Rgb) << quint16(16) << QList<int>{65535, 257, 256, 32896} << none
                                         << qRgba(255, 1, 0, 128);
    // Stored CMYK is inverted, so all zeros is full ink on every plate, giving black, and all 255
    // is no ink, giving white.
    QTest::newRow("cmyk full ink") << quint16(Cmyk) << quint16(8) << QList<int>{0, 0, 0, 0} << none << qRgb(0, 0, 0);
    QTest::newRow("cmyk no ink") << quint16(Cmyk) << quint16(8) << QList<int>{255, 255, 255, 255} << none
                                 << qRgb(255, 255, 255);
    // 257 * 77 reduces to 77, and the fifth channel is used as alpha without inversion.
    QTest::newRow("cmyk 16 alpha as stored")
        << quint16(Cmyk) << quint16(16) << QList<int>{65535, 65535, 65535, 65535, 257 * 77} << none
        << qRgba(255, 255, 255, 77);
    QTest::newRow("cmyk 8 alpha as stored")
        << quint16(Cmyk) << quint16(8) << QList<int>{255, 255, 255, 255, 77} << none << qRgba(255, 255, 255, 77);
    // These Lab rows fix the numbers that QPsdHandler::labToRgb must give, since conversions
    // checks Lab only against that same function.
    QTest::newRow("lab white") << quint16(Lab) << quint16(8) << QList<int>{255, 128, 128} << none
                               << qRgb(255, 255, 255);
    QTest::newRow("lab mid grey") << quint16(Lab) << quint16(8) << QList<int>{128, 128, 128} << none
                                  << qRgb(110, 110, 110);
    QTest::newRow("lab black") << quint16(Lab) << quint16(8) << QList<int>{0, 128, 128} << none << qRgb(17, 0, 14);
    QTest::newRow("lab alpha 254 is transparent")
        << quint16(Lab) << quint16(8) << QList<int>{255, 128, 128, 254} << none << qRgba(255, 255, 255, 0);
    // 514 / 257 = 2.
    QTest::newRow("grey 16") << quint16(Grayscale) << quint16(16) << QList<int>{514} << none << qRgb(2, 2, 2);
    // n = 6 / 3 = 2, so index 1 reads pal[1], pal[3] and pal[5].
    QTest::newRow("indexed") << quint16(Indexed) << quint16(8) << QList<int>{1}
                             << QByteArray("\x01\x02\x03\x04\x05\x06", 6) << qRgb(2, 4, 6);
    // Index 2 is not below n = 2, so the pixel is black.
    QTest::newRow("indexed past a short palette") << quint16(Indexed) << quint16(8) << QList<int>{2}
                                                  << QByteArray("\x01\x02\x03\x04\x05\x06", 6) << qRgb(0, 0, 0);
}

void TestPsd::workedExamples()
{
    QFETCH(quint16, mode);
    QFETCH(quint16, depth);
    QFETCH(QList<int>, samples);
    QFETCH(QByteArray, colorModeData);
    QFETCH(QRgb, expected);
    // A 1 x 1 document with one channel per sample; 16-bit samples are appended big-endian, high
    // byte first.
    PsdDocument doc = document(mode, depth, quint16(samples.size()), 1, 1);
    doc.colorModeData = colorModeData;
    for (const int s : samples) {
        if (depth == 16)
            doc.planes.append(char(s >> 8));
        doc.planes.append(char(s & 0xff));
    }
    const QImage image = decode(writePsd(doc));
    QVERIFY(!image.isNull());
    // Compared as hex strings, so a failure prints readable ARGB values.
    QCOMPARE(QString::number(image.pixel(0, 0), 16), QString::number(expected, 16));
}

void TestPsd::rejects_data()
{
    QTest::addColumn<QByteArray>("file");
    // Builds a 4 x 3 document with planes of the right size and then applies the one change. The
    // planes are sized before the change, so only the changed field is wrong.
    auto file = [](quint16 mode, quint16 depth, quint16 channels, const std::function<void(PsdDocument&)>& change) {
        PsdDocument doc = document(mode, depth, channels, 4, 3);
        doc.planes = QByteArray(qsizetype(psdPlaneBytes(doc) * channels), '\x33');
        change(doc);
        return writePsd(doc);
    };
    const auto same = [](PsdDocument&) {};
    QByteArray badSignature = file(Rgb, 8, 3, same);
    // Replaces the last byte of the four-byte signature.
    badSignature[3] = 'X';
    QTest::newRow("signature") << badSignature;
    QTest::newRow("version 3") << file(Rgb, 8, 3, [](PsdDocument& d) { d.version = 3; });
    QTest::newRow("no channels") << file(Rgb, 8, 3, [](PsdDocument& d) { d.channels = 0; });
    QTest::newRow("width 0") << file(Rgb, 8, 3, [](PsdDocument& d) { d.width = 0; });
    QTest::newRow("depth 4") << file(Rgb, 8, 3, [](PsdDocument& d) { d.depth = 4; });
    QTest::newRow("grey 32") << file(Grayscale, 32, 1, same);
    QTest::newRow("rgb 32") << file(Rgb, 32, 3, same);
    QTest::newRow("mode 5") << file(5, 8, 3, same);
    QTest::newRow("mode 6") << file(6, 8, 3, same);
    QTest::newRow("mode 10") << file(10, 8, 3, same);
    QTest::newRow("compression 2") << file(Rgb, 8, 3, [](PsdDocument& d) { d.compression = 2; });
    QTest::newRow("rgb, two channels") << file(Rgb, 8, 2, same);
    QTest::newRow("indexed, two channels") << file(Indexed, 8, 2, same);
    QTest::newRow("indexed 16") << file(Indexed, 16, 1, same);
    QTest::newRow("cmyk 8, two channels") << file(Cmyk, 8, 2, same);
    QTest::newRow("cmyk 16, three channels") << file(Cmyk, 16, 3, same);
    QTest::newRow("duotone, two channels") << file(Duotone, 8, 2, same);
    QTest::newRow("duotone 16") << file(Duotone, 16, 1, same);
    QTest::newRow("lab, two channels") << file(Lab, 8, 2, same);
    QTest::newRow("raw data short") << file(Rgb, 8, 3, [](PsdDocument& d) { d.planes.chop(1); });
    // A valid PackBits file with two extra bytes after the data.
    QByteArray trailing = file(Rgb, 8, 3, [](PsdDocument& d) { d.compression = 1; });
    trailing.append("\x00\x00", 2);
    QTest::newRow("rle trailing data") << trailing;
    QByteArray shortRle = file(Rgb, 8, 3, [](PsdDocument& d) { d.compression = 1; });
    // Two bytes cut from the end of the PackBits data.
    shortRle.chop(2);
    QTest::newRow("rle data short") << shortRle;
}

void TestPsd::rejects()
{
    QFETCH(QByteArray, file);
    // A failed read must leave the pre-filled image exactly as it was.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::cyan);
    const QImage original = image;
    QVERIFY(!readWithHandler(file, &image));
    QCOMPARE(image, original);
    QVERIFY(decode(file).isNull());
}

void TestPsd::dimensionLimits()
{
    // A raw grey column one pixel wide and height rows tall.
    auto tall = [](quint16 version, quint32 height) {
        PsdDocument doc = document(Grayscale, 8, 1, 1, height);
        doc.version = version;
        doc.planes = QByteArray(qsizetype(height), '\x80');
        return writePsd(doc);
    };
    // 30000 rows is the tallest PSD accepted and 300000 the tallest PSB; one row more fails. The
    // PSB is read under the name psd and still decodes.
    QCOMPARE(decode(tall(1, 30000)).size(), QSize(1, 30000));
    QVERIFY(decode(tall(1, 30001)).isNull());
    QCOMPARE(decode(tall(2, 300000), "psd").size(), QSize(1, 300000));
    QVERIFY(decode(tall(2, 300001)).isNull());

    // One-pixel rows in PackBits take two bytes each: a pipe still holds them.
    PsdDocument narrow = document(Grayscale, 8, 1, 1, 5000);
    narrow.compression = 1;
    narrow.planes = samplePlanes(narrow, 3);
    QImage fromPipe;
    // The count table alone takes 10000 bytes, two per row, ahead of 10000 bytes of data, all read
    // strictly forward.
    QVERIFY(readWithHandler(writePsd(narrow), &fromPipe, true));
    QCOMPARE(fromPipe.convertToFormat(QImage::Format_ARGB32), expectedImage(narrow));
}

void TestPsd::formatAndSizeFromHeader()
{
    PsdDocument doc = document(Rgb, 8, 3, 7, 4);
    // 7 x 4 pixels x 3 channels = 84 bytes of raw planes.
    doc.planes = QByteArray(84, '\x01');
    for (const quint16 version : {1, 2}) {
        doc.version = version;
        QBuffer buffer;
        buffer.setData(writePsd(doc));
        buffer.open(QIODevice::ReadOnly);
        QPsdHandler handler;
        handler.setDevice(&buffer);
        // canRead and the Size option only peek: the device position stays at 0, so the read that
        // follows starts at the header.
        QVERIFY(handler.canRead());
        QCOMPARE(handler.format(), version == 1 ? QByteArray("psd") : QByteArray("psb"));
        QCOMPARE(buffer.pos(), 0);
        QVERIFY(handler.supportsOption(QImageIOHandler::Size));
        QVERIFY(!handler.supportsOption(QImageIOHandler::ScaledSize));
        QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(7, 4));
        QCOMPARE(buffer.pos(), 0);
        QImage image;
        QVERIFY(handler.read(&image));
        QCOMPARE(image.size(), QSize(7, 4));
    }
    // The size comes from the header as it stands, even where reading fails.
    doc.version = 1;
    doc.width = 0;
    QBuffer buffer;
    buffer.setData(writePsd(doc));
    buffer.open(QIODevice::ReadOnly);
    QPsdHandler handler;
    handler.setDevice(&buffer);
    QCOMPARE(handler.option(QImageIOHandler::Size).toSize(), QSize(0, 4));
    QImage image;
    QVERIFY(!handler.read(&image));
    // Not a document: no size, no read.
    buffer.close();
    buffer.setData(QByteArray("8BPX") + QByteArray(40, '\0'));
    buffer.open(QIODevice::ReadOnly);
    QVERIFY(!handler.canRead());
    QVERIFY(!handler.option(QImageIOHandler::Size).isValid());
}

void TestPsd::foundByContent()
{
    // Two pixels in three planes: red 0x10 and 0x20, green 0x30 and 0x40, blue 0x50 and 0x60.
    PsdDocument doc = document(Rgb, 8, 3, 2, 1);
    doc.planes = QByteArray("\x10\x20\x30\x40\x50\x60", 6);
    doc.version = 2;
    const QByteArray bytes = writePsd(doc);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // format() is asked before read(), so the reader has already probed the bytes and reports psb
    // for a version 2 file.
    const QByteArray seen = reader.format();
    const QImage image = reader.read();
    QCOMPARE(image.pixel(0, 0), qRgb(0x10, 0x30, 0x50));
    QCOMPARE(image.pixel(1, 0), qRgb(0x20, 0x40, 0x60));
    QCOMPARE(seen, QByteArray("psb"));
    // A file named as something else is still found by its signature.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.dat"));
    QVERIFY(writeFile(path, bytes));
    // The .dat suffix names no format, so the detection must come from the bytes.
    QCOMPARE(QImageReader::imageFormat(path), QByteArray("psb"));
    QCOMPARE(QImage(path).pixel(1, 0), qRgb(0x20, 0x40, 0x60));
}

void TestPsd::pluginCapabilities()
{
    QPsdPlugin plugin;
    QBuffer psd;
    // A PSD signature followed by 30 zero bytes, and a buffer holding only the PNG signature.
    psd.setData(QByteArray("8BPS") + QByteArray(30, '\0'));
    QBuffer png;
    png.setData(QByteArray("\x89PNG\r\n\x1a\n", 8));
    // With no device, the format name alone decides: psd and psb can be read, while any other
    // name, or no name, gets nothing.
    QCOMPARE(plugin.capabilities(nullptr, "psd"), QImageIOPlugin::CanRead);
    QCOMPARE(plugin.capabilities(nullptr, "psb"), QImageIOPlugin::CanRead);
    // A format name that is not the plugin's gets nothing, even over a PSD device.
    QCOMPARE(plugin.capabilities(&psd, "png"), QImageIOPlugin::Capabilities());
    QCOMPARE(plugin.capabilities(nullptr, QByteArray()), QImageIOPlugin::Capabilities());
    // Closed, then open: only an open device is probed.
    QCOMPARE(plugin.capabilities(&psd, QByteArray()), QImageIOPlugin::Capabilities());
    psd.open(QIODevice::ReadOnly);
    png.open(QIODevice::ReadOnly);
    QCOMPARE(plugin.capabilities(&psd, QByteArray()), QImageIOPlugin::CanRead);
    // Probing the device leaves its position at 0.
    QCOMPARE(psd.pos(), 0);
    QCOMPARE(plugin.capabilities(&png, QByteArray()), QImageIOPlugin::Capabilities());
    // create hands the device and format name to the new handler, which the caller then owns.
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&psd, "psd"));
    QVERIFY(handler);
    QCOMPARE(handler->device(), &psd);
    QCOMPARE(handler->format(), QByteArray("psd"));
}

void TestPsd::imageMagickFiles_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<int>("tolerance");
    // Whether see-through colour is compared: ImageMagick removes the white
    // matte from RGB and CMYK at every depth, the reader from 8-bit RGB only.
    QTest::addColumn<bool>("unmatted");
    // 16-bit samples: ImageMagick rounds when it reads back 8 bits, the
    // reader drops the remainder; un-matting rounds differently too.
    QTest::newRow("rgb 8") << "TrueColor" << 8 << false << 0 << true;
    QTest::newRow("rgb 16") << "TrueColor" << 16 << false << 1 << true;
    QTest::newRow("rgb 8 alpha") << "TrueColorAlpha" << 8 << true << 1 << true;
    QTest::newRow("rgb 16 alpha") << "TrueColorAlpha" << 16 << true << 1 << false;
    QTest::newRow("grey 8") << "Grayscale" << 8 << false << 0 << true;
    QTest::newRow("grey 16") << "Grayscale" << 16 << false << 1 << true;
    QTest::newRow("grey 8 alpha") << "GrayscaleAlpha" << 8 << true << 0 << true;
    QTest::newRow("grey 16 alpha") << "GrayscaleAlpha" << 16 << true << 1 << true;
    QTest::newRow("cmyk 8") << "ColorSeparation" << 8 << false << 1 << true;
    QTest::newRow("cmyk 16") << "ColorSeparation" << 16 << false << 1 << true;
    QTest::newRow("cmyk 8 alpha") << "ColorSeparationAlpha" << 8 << true << 1 << false;
}

void TestPsd::imageMagickFiles()
{
    QFETCH(QString, type);
    QFETCH(int, depth);
    QFETCH(bool, alpha);
    QFETCH(int, tolerance);
    QFETCH(bool, unmatted);
    const QString convert = findTool(QStringLiteral("convert"));
    if (convert.isEmpty())
        QSKIP("ImageMagick's convert is not installed (scripts/deps.sh)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A gradient with opaque and see-through parts; see-through colour is
    // stored matted against white, as the format keeps it.
    QImage source(40, 24, QImage::Format_ARGB32);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // When alpha is wanted, columns 20 and up are see-through, with alpha 40 + 8y: 40 at
            // row 0, rising to 224 at row 23.
            const int a = alpha && x >= 20 ? 40 + y * 8 : 255;
            // Matting against white is c * a / 255 + 255 - a, so with a = 40 a colour of 0 becomes
            // 215.
            auto matted = [a](int c) { return 255 - a + c * a / 255; };
            source.setPixel(x, y, qRgba(matted(x * 6), matted(y * 10), matted((x * y) % 256), a));
        }
    }
    const QString png = dir.filePath(QStringLiteral("source.png"));
    const QString psd = dir.filePath(QStringLiteral("made.psd"));
    QVERIFY(source.save(png));
    QStringList args{png};
    // Without alpha, convert is told to drop the channel, so the PSD holds colour channels only.
    if (!alpha)
        args << QStringLiteral("-alpha") << QStringLiteral("off");
    // -type picks the colour mode and its channels, and -depth the sample size, for the PSD
    // written to made.psd.
    args << QStringLiteral("-type") << type << QStringLiteral("-depth") << QString::number(depth) << psd;
    // QProcess::execute returns the tool's exit code; anything but 0 fails the test.
    QCOMPARE(QProcess::execute(convert, args), 0);
    // What ImageMagick reads back: the merged image, listed as 8-bit values
    // (its own PNG and RGBA writers change a grey image's alpha).
    QStringList listArgs{psd + QStringLiteral("[0]")};
    // CMYK files are listed after conversion to sRGB, so every line holds RGB or RGBA values.
    if (type.startsWith(QLatin1String("ColorSeparation")))
        listArgs << QStringLiteral("-colorspace") << QStringLiteral("sRGB");
    listArgs << QStringLiteral("-depth") << QStringLiteral("8") << QStringLiteral("txt:-");
    QProcess list;
    list.start(convert, listArgs);
    // The listing gets up to 30 seconds to finish.
    QVERIFY(list.waitForFinished(30000));
    QCOMPARE(list.exitCode(), 0);
    QImage expected(source.size(), QImage::Format_ARGB32);
    expected.fill(Qt::transparent);
    // A pixel line starts with x,y: followed by the values in parentheses; lines that do not
    // match, such as a header, are skipped.
    const QRegularExpression line(QStringLiteral("^(\\d+),(\\d+): \\(([^)]*)\\)"));
    int listed = 0;
    for (const QByteArray& text : list.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(text));
        if (!m.hasMatch())
            continue;
        const QStringList v = m.captured(3).split(QLatin1Char(','));
        // Three values mean an opaque pixel; a fourth is alpha.
        QVERIFY(v.size() == 3 || v.size() == 4);
        expected.setPixel(m.captured(1).toInt(), m.captured(2).toInt(),
                          qRgba(v[0].toInt(), v[1].toInt(), v[2].toInt(), v.size() == 4 ? v[3].toInt() : 255));
        ++listed;
    }
    // There must be one matched line per source pixel: 40 x 24 = 960.
    QCOMPARE(listed, source.width() * source.height());

    QFile file(psd);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QImage image = decode(file.readAll()).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), expected.size());
    int worst = 0;
    QString where;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            // Alpha always counts. Colour counts only where the expected pixel is opaque, or where
            // both sides unmatte, since matted and unmatted colour differ.
            int difference = std::abs(qAlpha(a) - qAlpha(b));
            if (qAlpha(b) == 255 || unmatted)
                difference = std::max({difference, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                       std::abs(qBlue(a) - qBlue(b))});
            if (difference > worst) {
                worst = difference;
                where = QStringLiteral("(%1, %2): %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(a, 8, 16, QLatin1Char('0'))
                            .arg(b, 8, 16, QLatin1Char('0'));
            }
        }
    }
    // On failure, reports the largest difference and the first pixel where it occurred.
    QVERIFY2(worst <= tolerance, qPrintable(QStringLiteral("largest difference %1 at %2").arg(worst).arg(where)));
}

TARVELO_TEST_MAIN(TestPsd)
#include "tst_psd.moc"
