#include "DecodePeak.h"
#include "IsoImage.h"

#include "DecodePeakProbe.h"
#include "HeifAvifFixtures.h"
#include "HostileImages.h"
#include "ImageFixtures.h"
#include "LargeImages.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <malloc.h>
#include <functional>
#include <thread>

namespace {

using Writer = std::function<bool(const QString&)>;

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Writer bytesOf(std::function<QByteArray()> make)
{
    return [make](const QString& path) { return writeBytes(path, make()); };
}

// ---- HEIF boxes written here, for what no encoder writes: overlays, and
// descriptions that lie.

void put16(QByteArray& out, quint32 value)
{
    out.append(char(value >> 8)).append(char(value));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

QByteArray box(const char* type, const QByteArray& payload)
{
    QByteArray out;
    put32(out, quint32(8 + payload.size()));
    return out.append(type, 4).append(payload);
}

QByteArray fullBox(const char* type, int version, const QByteArray& payload)
{
    QByteArray head;
    put32(head, quint32(version) << 24);
    return box(type, head + payload);
}

QByteArray ispe(int width, int height)
{
    QByteArray p;
    put32(p, quint32(width));
    put32(p, quint32(height));
    return fullBox("ispe", 0, p);
}

struct IsoItem {
    quint32 id;
    const char* type;
    QList<int> properties;  // 1-based, into the file's property list
    QList<quint32> inputs;  // "dimg"
    QList<quint32> masters; // "auxl"
    QByteArray data;        // in the item data box
};

// Boxes of no use added to a file's boxes: at its top level, among the
// item infos, among the properties, among the references.
struct IsoPadding {
    QByteArray top, iinf, ipco, iref;
};

// A HEIF file of metadata alone whose primary item is the first one.
QByteArray heifItems(const QList<QByteArray>& properties, const QList<IsoItem>& items,
                     const IsoPadding& padding = IsoPadding())
{
    QByteArray ftyp("heic");
    put32(ftyp, 0);
    ftyp.append("mif1heic");
    QByteArray pitm;
    put16(pitm, items.first().id);
    QByteArray infos, refs, associations, locations, idat;
    put16(infos, quint32(items.size()));
    quint32 entries = 0;
    QList<const IsoItem*> located;
    for (const IsoItem& item : items) {
        QByteArray infe;
        put16(infe, item.id);
        put16(infe, 0);
        infos.append(fullBox("infe", 2, infe.append(item.type, 4).append('\0')));
        // A reference box from this item to others, when it has any.
        const auto reference = [&](const char* type, const QList<quint32>& to) {
            if (to.isEmpty())
                return;
            QByteArray body;
            put16(body, item.id);
            put16(body, quint32(to.size()));
            for (quint32 id : to)
                put16(body, id);
            refs.append(box(type, body));
        };
        reference("dimg", item.inputs);
        reference("auxl", item.masters);
        // Entries of at most 255 associations each, all for this item.
        for (qsizetype at = 0; at < item.properties.size() || at == 0; at += 255) {
            const QList<int> part = item.properties.mid(at, 255);
            put16(associations, item.id);
            associations.append(char(part.size()));
            ++entries;
            for (int index : part)
                associations.append(char(index));
        }
        if (!item.data.isEmpty())
            located << &item;
    }
    // Version 1, 32-bit offsets and lengths, every item in the item data box.
    locations.append("\x44\x00", 2);
    put16(locations, quint32(located.size()));
    for (const IsoItem* item : located) {
        put16(locations, item->id);
        put16(locations, 1);
        put16(locations, 0);
        put16(locations, 1);
        put32(locations, quint32(idat.size()));
        put32(locations, quint32(item->data.size()));
        idat.append(item->data);
    }
    QByteArray ipma;
    put32(ipma, entries);
    ipma.append(associations);
    infos.append(padding.iinf);
    refs.append(padding.iref);
    const QByteArray ipco = box("ipco", properties.join() + padding.ipco);
    QByteArray hdlr(4, '\0');
    hdlr.append("pict").append(QByteArray(13, '\0'));
    return box("ftyp", ftyp)
           + fullBox("meta", 0,
                     fullBox("hdlr", 0, hdlr) + fullBox("pitm", 0, pitm) + fullBox("iloc", 1, locations)
                         + fullBox("iinf", 0, infos) + fullBox("iref", 0, refs)
                         + box("iprp", ipco + fullBox("ipma", 0, ipma)) + box("idat", idat))
           + padding.top;
}

// The process's peak resident set in KiB, and its reset to what it holds now.
qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool resetPeakResident()
{
    // What was freed goes back first, so that new blocks take new pages.
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// An overlay's description with 16-bit fields: no fill colour, the canvas,
// then each input's offset.
QByteArray overlay(QSize canvas, const QList<QPoint>& offsets)
{
    QByteArray d(2, '\0');
    d.append(QByteArray(8, '\0'));
    put16(d, quint32(canvas.width()));
    put16(d, quint32(canvas.height()));
    for (const QPoint& offset : offsets) {
        put16(d, quint32(offset.x()) & 0xffff);
        put16(d, quint32(offset.y()) & 0xffff);
    }
    return d;
}

QByteArray grid(int columns, int rows, QSize output)
{
    QByteArray d(2, '\0');
    d.append(char(rows - 1)).append(char(columns - 1));
    put16(d, quint32(output.width()));
    put16(d, quint32(output.height()));
    return d;
}

// The scaled size the import asks of a reader for its thumbnail.
constexpr int kThumbnailSide = 120;

} // namespace

Q_DECLARE_METATYPE(Writer)

// The estimate of a decode's peak from the file's header, and the budget
// that the decodes running at once share.
class TestDecodePeak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void estimateFollowsTheDecoder_data();
    void estimateFollowsTheDecoder();
    void hostileClaimsAreRefused_data();
    void hostileClaimsAreRefused();
    void derivedPicturesAsTheDecoderMakesThem_data();
    void derivedPicturesAsTheDecoderMakesThem();
    void manyTilesOfOneItemStayInProportion();
    void alphaImageCountsAtItsOwnSize_data();
    void alphaImageCountsAtItsOwnSize();
    void boxParserHoldsLittleWhateverTheFile_data();
    void boxParserHoldsLittleWhateverTheFile();
    void storedSizeIsWhatTheReaderDecodes_data();
    void storedSizeIsWhatTheReaderDecodes();
    void jpegScansAreCountedOverTheirData_data();
    void jpegScansAreCountedOverTheirData();
    void jpegOfTooManyScansIsRefused_data();
    void jpegOfTooManyScansIsRefused();
    void tiffIsACameraRawOnlyBySensorData_data();
    void tiffIsACameraRawOnlyBySensorData();
    void sequenceTablesCountWhereverTheyLie_data();
    void sequenceTablesCountWhereverTheyLie();
    void isoFileOfTooManyBoxesIsRefused_data();
    void isoFileOfTooManyBoxesIsRefused();
    void admissionOfAnUnknownHeaderTakesTheWholeBudget();
    void admissionTakesTheBaselineWayOnlyWhereNeeded_data();
    void admissionTakesTheBaselineWayOnlyWhereNeeded();
    void budgetSharesItsBytes();
    void budgetServesInTheOrderAsked();
    void decodeLargerThanTheBudgetRunsAlone();

private:
    QTemporaryDir m_dir;
    QHash<QString, QString> m_made; // a fixture's name: its file
};

void TestDecodePeak::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QImageReader::setAllocationLimit(1024);
}

void TestDecodePeak::estimateFollowsTheDecoder_data()
{
    // Each file is decoded by the program's readers in a process of its
    // own (full size, or scaled as the import scales thumbnails), and its
    // real peak is measured there.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<bool>("thumbnail");
    QTest::addColumn<bool>("baseline");
    using namespace LargeImages;
    const QSize photo(6000, 5000);
    const QSize smaller(4000, 3000);
    struct Row {
        const char* fixture;
        const char* suffix;
        Writer write;
    };
    const QList<Row> rows{
        {"jpeg baseline 4:2:0", "jpg", [=](const QString& p) { return writeJpeg(p, photo, false, 3, false); }},
        {"jpeg progressive 4:4:4", "jpg", [=](const QString& p) { return writeJpeg(p, smaller, true, 3, true); }},
        {"jpeg progressive 4:2:0", "jpg", [=](const QString& p) { return writeJpeg(p, photo, true, 3, false); }},
        {"jpeg progressive grey", "jpg", [=](const QString& p) { return writeJpeg(p, photo, true, 1); }},
        {"png 8-bit rgb", "png", [=](const QString& p) { return writePng(p, photo, 8, 2); }},
        {"png 8-bit rgba", "png", [=](const QString& p) { return writePng(p, photo, 8, 6); }},
        {"png 8-bit grey", "png", [=](const QString& p) { return writePng(p, photo, 8, 0); }},
        {"png palette", "png", [=](const QString& p) { return writePng(p, photo, 8, 3); }},
        {"png 16-bit rgb", "png", [=](const QString& p) { return writePng(p, smaller, 16, 2); }},
        {"png 16-bit rgba", "png", [=](const QString& p) { return writePng(p, smaller, 16, 6); }},
        {"png 16-bit grey", "png", [=](const QString& p) { return writePng(p, smaller, 16, 0); }},
        {"psd 8-bit rgb", "psd", [=](const QString& p) { return writePsd(p, photo, 3, 8); }},
        {"psd 8-bit rgba", "psd", [=](const QString& p) { return writePsd(p, smaller, 4, 8); }},
        {"psd 16-bit rgb", "psd", [=](const QString& p) { return writePsd(p, smaller, 3, 16); }},
        {"tiff 8-bit rgb", "tif", [=](const QString& p) { return writeTiff(p, photo, 8, 3); }},
        {"tiff 16-bit rgb", "tif", [=](const QString& p) { return writeTiff(p, smaller, 16, 3); }},
        {"tiff 16-bit rgba, big-endian", "tiff",
         [=](const QString& p) { return writeTiff(p, smaller, 16, 4, 1, true); }},
        {"tiff 16-bit grey", "tif", [=](const QString& p) { return writeTiff(p, photo, 16, 1); }},
        // Its reader reads the first image, whatever SubIFDs hold.
        {"tiff 16-bit rgb with a reduced copy in a SubIFD", "tif",
         [=](const QString& p) { return writeTiff(p, smaller, 16, 3, 1, false, 1); }},
        // Read as 32-bit colour, whatever their depth.
        {"tiff 4-bit grey", "tif", [=](const QString& p) { return writeTiff(p, photo, 4, 1); }},
        {"tiff 1-bit palette", "tif", [=](const QString& p) { return writeTiff(p, photo, 1, 1, 1, false, 0, 3); }},
        {"tiff 16-bit grey, white is zero", "tif",
         [=](const QString& p) { return writeTiff(p, photo, 16, 1, 1, false, 0, 0); }},
        {"tiff float rgb, big-endian", "tif", [=](const QString& p) { return writeTiff(p, smaller, 32, 3, 3, true); }},
        {"tiff float rgba", "tif", [=](const QString& p) { return writeTiff(p, QSize(3000, 2000), 32, 4, 3); }},
        {"bmp 24-bit", "bmp", [=](const QString& p) { return writeBmp(p, photo, 24); }},
        {"bmp 8-bit", "bmp", [=](const QString& p) { return writeBmp(p, photo, 8); }},
        {"gif", "gif", bytesOf([=] {
             return ImageFixtures::animatedGif(ImageFixtures::solidFrames(2, smaller), {5, 5});
         })},
        // Its reader takes the canvas from the frame.
        {"gif, logical screen 0 x 0", "gif", bytesOf([=] { return HostileImages::gifFrameOnScreen(photo); })},
        {"webp lossy", "webp", bytesOf([=] { return HeifAvifFixtures::cwebp(HeifAvifFixtures::picture(smaller)); })},
        {"webp lossless", "webp", bytesOf([=] {
             return HeifAvifFixtures::cwebp(HeifAvifFixtures::picture(smaller), {QStringLiteral("-lossless")});
         })},
        // Its reader takes the whole file in, whatever the picture takes.
        {"webp with 24 MiB of metadata", "webp",
         bytesOf([] { return ImageFixtures::webpWithMetadata(HeifAvifFixtures::picture(QSize(400, 300)), 24 << 20); })},
        {"heic 8-bit", "heic",
         bytesOf([] { return HeifAvifFixtures::heifEncode(HeifAvifFixtures::picture(QSize(2400, 1600))); })},
        {"avif 8-bit", "avif",
         bytesOf([] { return HeifAvifFixtures::avifEncode({HeifAvifFixtures::picture(QSize(2400, 1600))}); })},
    };
    for (const Row& row : rows) {
        for (const bool thumbnail : {false, true}) {
            // A GIF is never read as a still in full: the full view plays it.
            if (!thumbnail && QByteArray(row.suffix) == "gif")
                continue;
            QTest::addRow("%s, %s", row.fixture, thumbnail ? "thumbnail" : "full")
                << QString::fromLatin1(row.fixture) << QString::fromLatin1(row.suffix) << row.write << thumbnail
                << false;
        }
    }
    // The full view's other way for a multi-scan JPEG: written again as one
    // baseline scan, then decoded. Detailed files, whose new stream counts.
    const QList<Row> baselineRows{
        {"jpeg progressive 4:4:4", "jpg", [=](const QString& p) { return writeJpeg(p, smaller, true, 3, true); }},
        {"jpeg progressive 4:4:4, detailed", "jpg",
         [=](const QString& p) { return writeJpeg(p, smaller, true, 3, true, true); }},
        {"jpeg progressive 4:2:0, detailed", "jpg",
         [=](const QString& p) { return writeJpeg(p, smaller, true, 3, false, true); }},
        {"jpeg progressive grey, detailed", "jpg", [=](const QString& p) { return writeJpeg(p, smaller, true, 1, true, true); }},
    };
    for (const Row& row : baselineRows) {
        QTest::addRow("%s, baseline", row.fixture)
            << QString::fromLatin1(row.fixture) << QString::fromLatin1(row.suffix) << row.write << false << true;
    }
}

void TestDecodePeak::estimateFollowsTheDecoder()
{
    QFETCH(QString, fixture);
    QFETCH(QString, suffix);
    QFETCH(Writer, write);
    QFETCH(bool, thumbnail);
    QFETCH(bool, baseline);
    if (!DecodePeakProbe::kMeasures)
        QSKIP("the sanitizer's shadow and quarantine make the resident set no measure of a decode");
    // Each file made once for both of its rows.
    QString path = m_made.value(fixture);
    if (path.isEmpty()) {
        path = m_dir.filePath(QStringLiteral("%1.%2").arg(m_made.size()).arg(suffix));
        QVERIFY2(write(path), qPrintable(fixture));
        m_made.insert(fixture, path);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The baseline way's estimate counts the new stream by the whole file.
    const QByteArray head = baseline ? file.readAll() : DecodePeak::readHead(file);
    QSize scaled;
    if (thumbnail) {
        QImageReader reader(path);
        scaled = reader.size().scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio);
    }
    const qint64 estimate = baseline ? DecodePeak::estimateBaseline(head) : DecodePeak::estimate(head, scaled);
    const DecodePeakProbe::Result measured = baseline    ? DecodePeakProbe::measureBaseline(path)
                                             : thumbnail ? DecodePeakProbe::measureThumbnail(path, kThumbnailSide)
                                                         : DecodePeakProbe::measure(path);
    QVERIFY2(measured.decoded, qPrintable(measured.output));
    const QString figures = QStringLiteral("estimate %1 MiB, measured %2 MiB, ratio %3")
                                .arg(double(estimate) / (1 << 20), 0, 'f', 1)
                                .arg(double(measured.peakBytes) / (1 << 20), 0, 'f', 1)
                                .arg(double(estimate) / qMax<qint64>(1, measured.peakBytes), 0, 'f', 2);
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(figures));
    // Within 15 % of the real peak; a few MiB more of slack for what the
    // process's allocator and threads add to small decodes.
    const double slack = 0.15 * double(measured.peakBytes) + 6.0 * (1 << 20);
    QVERIFY2(std::abs(double(estimate - measured.peakBytes)) <= slack, qPrintable(figures));
}

void TestDecodePeak::hostileClaimsAreRefused_data()
{
    // Small files whose headers claim what would take gigabytes: refused
    // from the header, before any decoder runs.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QSize>("scaledTo");
    const QSize thumb(120, 120);
    QTest::newRow("progressive jpeg 65500, thumbnail") << HostileImages::progressiveJpegHeaders(65500, 65500) << thumb;
    QTest::newRow("progressive jpeg 30000, thumbnail") << HostileImages::progressiveJpegHeaders(30000, 30000) << thumb;
    QTest::newRow("psd 16000 x 4 channels") << HostileImages::psdZeros(16000, 4).left(64) << QSize();
    QTest::newRow("png 16-bit 11600, thumbnail") << HostileImages::png16Zeros(11600).left(64) << thumb;
    QTest::newRow("gif canvas 65535 x 65535") << QByteArray("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13) << thumb;
    QTest::newRow("gif logical screen 0 x 0, one frame 20000 x 20000")
        << HostileImages::gifFrameOnScreen(QSize(20000, 20000)) << thumb;
    QTest::newRow("webp canvas 40000 x 40000")
        << QByteArray("RIFF\0\0\0\0WEBPVP8X\x0a\0\0\0\x02\0\0\0\x3f\x9c\0\x3f\x9c\0", 30) << QSize();
    // A TIFF of 16-bit RGBA samples 12000 square, in either byte order: 8
    // bytes a pixel, past the limit where 4 would not be.
    QTemporaryDir dir;
    for (const bool big : {false, true}) {
        const QString path = dir.filePath(QStringLiteral("t.tif"));
        QVERIFY(LargeImages::writeTiff(path, QSize(12000, 12000), 16, 4, 1, big));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::addRow("tiff 16-bit rgba 12000, %s", big ? "big-endian" : "little-endian")
            << DecodePeak::readHead(file) << QSize();
    }
    // An overlay's canvas follows its fill colour of four 16-bit values;
    // read from anywhere else, this one (with two bytes to spare) would pass
    // for 60000 x 1.
    const QByteArray spare(2, '\0');
    QTest::newRow("heif overlay understating its canvas")
        << heifItems({ispe(64, 64), ispe(60000, 1)},
                     {{1, "iovl", {2}, {2}, {}, overlay(QSize(60000, 60000), {QPoint(1, 0)}) + spare},
                      {2, "hvc1", {1}, {}, {}, {}}})
        << QSize();
    // The decoder decodes each tile whole, whatever part of it is shown.
    QTest::newRow("heif grid of one tile far larger than its output")
        << heifItems({ispe(16000, 16000), ispe(1, 1)},
                     {{1, "grid", {2}, {2}, {}, grid(1, 1, QSize(1, 1))}, {2, "hvc1", {1}, {}, {}, {}}})
        << QSize();
    QTest::newRow("heif overlay of a small canvas over a large tile")
        << heifItems({ispe(16000, 16000), ispe(10, 10)},
                     {{1, "iovl", {2}, {2}, {}, overlay(QSize(10, 10), {QPoint(10, 0)}) + spare},
                      {2, "hvc1", {1}, {}, {}, {}}})
        << QSize();
}

void TestDecodePeak::hostileClaimsAreRefused()
{
    QFETCH(QByteArray, head);
    QFETCH(QSize, scaledTo);
    const qint64 peak = DecodePeak::estimate(head, scaledTo);
    QVERIFY2(peak > DecodePeak::limitBytes(), qPrintable(QString::number(peak)));
    QVERIFY(!DecodePeak::admits(peak));
}

void TestDecodePeak::derivedPicturesAsTheDecoderMakesThem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("overlay of two tiles")
        << heifItems({ispe(64, 64), ispe(100, 60)}, {{1, "iovl", {2}, {2, 3}, {}, overlay(QSize(100, 60), {{0, 0}, {36, -4}})},
                                                     {2, "hvc1", {1}, {}, {}, {}},
                                                     {3, "hvc1", {1}, {}, {}, {}}})
        << QSize(100, 60) << false;
    // An alpha item's type is read from its own property alone: here the
    // property is empty and the next one spells an alpha type.
    QTest::newRow("auxiliary type cut short")
        << heifItems({ispe(64, 64), box("auxC", {}), box("urn:", "mpeg:hevc:2015:auxid:1")},
                     {{1, "hvc1", {1}, {}, {}, {}}, {2, "hvc1", {1, 2}, {}, {1}, {}}})
        << QSize(64, 64) << false;
}

void TestDecodePeak::derivedPicturesAsTheDecoderMakesThem()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);
    const IsoImage::Layout layout = IsoImage::read(file, true);
    QCOMPARE(int(layout.state), int(IsoImage::Layout::State::Ok));
    QCOMPARE(layout.primary.size, size);
    QCOMPARE(layout.primary.alpha, alpha);
}

void TestDecodePeak::manyTilesOfOneItemStayInProportion()
{
    // A grid of 256 x 255 references to one tile that carries 50000
    // associations: looked up by scanning them for every tile, it took
    // minutes; the bound is far from both that and the milliseconds it takes.
    QList<int> associations{1};
    associations.append(QList<int>(50000, 3));
    const QByteArray file = heifItems({ispe(1, 1), ispe(256, 255), box("free", {})},
                                      {{1, "grid", {2}, QList<quint32>(256 * 255, 2), {}, grid(256, 255, QSize(256, 255))},
                                       {2, "hvc1", associations, {}, {}, {}}});
    QElapsedTimer timer;
    timer.start();
    const IsoImage::Layout layout = IsoImage::read(file, true);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(int(layout.state), int(IsoImage::Layout::State::Ok));
    QCOMPARE(layout.primary.size, QSize(256, 255));
    QCOMPARE(layout.primary.tiles, 256 * 255);
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
}

void TestDecodePeak::alphaImageCountsAtItsOwnSize_data()
{
    // A picture of 64 x 64 whose alpha image is 4000 x 4000: libavif
    // decodes that alpha whole before it finds the sizes differ, while
    // libheif leaves an alpha image of another size out.
    QTest::addColumn<bool>("avif");
    QTest::newRow("avif") << true;
    QTest::newRow("heic") << false;
}

void TestDecodePeak::alphaImageCountsAtItsOwnSize()
{
    QFETCH(bool, avif);
    const QSize alphaSize(4000, 4000);
    const auto encode = [avif](QSize size) {
        const QImage picture = HeifAvifFixtures::picture(size, true);
        return avif ? HeifAvifFixtures::avifEncode({picture}) : HeifAvifFixtures::heifEncode(picture);
    };
    const QByteArray file = HostileImages::isoAlphaOf(encode(QSize(64, 64)), encode(alphaSize), avif);
    QVERIFY(!file.isEmpty());
    const qint64 estimate = DecodePeak::estimate(file);
    const double alphaPlane = double(alphaSize.width()) * alphaSize.height();
    QVERIFY2(avif ? estimate > alphaPlane : estimate < alphaPlane / 4, qPrintable(QString::number(estimate)));
    if (!DecodePeakProbe::kMeasures)
        return;
    const QString path = m_dir.filePath(avif ? QStringLiteral("alpha.avif") : QStringLiteral("alpha.heic"));
    QVERIFY(writeBytes(path, file));
    // libavif's decode fails once the alpha is made: its peak still counts.
    const DecodePeakProbe::Result measured = DecodePeakProbe::measure(path);
    QVERIFY2(measured.ran && measured.peakBytes >= 0, qPrintable(measured.output));
    QVERIFY(measured.decoded != avif);
    const double slack = 0.15 * double(measured.peakBytes) + 6.0 * (1 << 20);
    QVERIFY2(std::abs(double(estimate - measured.peakBytes)) <= slack,
             qPrintable(QStringLiteral("estimate %1, measured %2").arg(estimate).arg(measured.peakBytes)));
}

void TestDecodePeak::boxParserHoldsLittleWhateverTheFile_data()
{
    // A small grid of two tiles, then 32 MB of boxes the parse has no use
    // for (8-byte free boxes, items, properties, references): it read
    // them into lists of about 20 times the file before any limit.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("resolves"); // to the grid as the boxes describe it
    constexpr qsizetype kPadding = qsizetype(32) << 20;
    QByteArray free8;
    put32(free8, 8);
    free8.append("free");
    QByteArray frees;
    frees.reserve(kPadding);
    while (frees.size() < kPadding)
        frees.append(free8);
    const QList<QByteArray> properties{ispe(64, 64), ispe(128, 64)};
    const QList<IsoItem> items{{1, "grid", {2}, {2, 3}, {}, grid(2, 1, QSize(128, 64))},
                               {2, "hvc1", {1}, {}, {}, {}},
                               {3, "hvc1", {1}, {}, {}, {}}};
    IsoPadding padding;
    padding.top = frees;
    // libheif holds each top-level box it parses: refused.
    QTest::newRow("free boxes at the top level") << heifItems(properties, items, padding) << false;
    padding = IsoPadding();
    padding.ipco = frees;
    QTest::newRow("free boxes among the properties") << heifItems(properties, items, padding) << true;
    // Items of their own ids, then references from the grid to its first
    // tile in boxes of 65535.
    padding = IsoPadding();
    for (quint32 id = 4; padding.iinf.size() < kPadding; ++id) {
        QByteArray infe;
        put32(infe, id);
        put16(infe, 0);
        padding.iinf.append(fullBox("infe", 3, infe.append("hvc1").append('\0')));
    }
    QTest::newRow("items by the million") << heifItems(properties, items, padding) << true;
    padding = IsoPadding();
    QByteArray references;
    put16(references, 1);
    put16(references, 65535);
    for (int i = 0; i < 65535; ++i)
        put16(references, 2);
    const QByteArray dimg = box("dimg", references);
    while (padding.iref.size() < kPadding)
        padding.iref.append(dimg);
    QTest::newRow("references by the million") << heifItems(properties, items, padding) << false;
}

void TestDecodePeak::boxParserHoldsLittleWhateverTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, resolves);
    QVERIFY(resetPeakResident());
    const qint64 before = peakResidentKiB();
    const IsoImage::Layout layout = IsoImage::read(file, true);
    const qint64 peak = DecodePeak::estimate(file);
    const qint64 grownKiB = peakResidentKiB() - before;
    // What the parse keeps is capped far below this, whatever the file.
    QVERIFY2(before > 0 && grownKiB < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grownKiB)));
    if (resolves) {
        QCOMPARE(int(layout.state), int(IsoImage::Layout::State::Ok));
        QCOMPARE(layout.primary.size, QSize(128, 64));
        QCOMPARE(layout.primary.tiles, 2);
        QVERIFY(peak > 0 && DecodePeak::admits(peak));
    } else {
        QVERIFY(!DecodePeak::admits(peak));
    }
}

void TestDecodePeak::storedSizeIsWhatTheReaderDecodes_data()
{
    // Each file is decoded by the program's readers (in the probe's
    // process, which has them all), and the size its header gives must be
    // the size decoded, turned by the file's orientation where it has one.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("turned");
    const QSize size(300, 200);
    const auto encoded = [](QSize size, const char* format) {
        return bytesOf([=] { return ImageFixtures::encode(ImageFixtures::quadrants(size), format); });
    };
    QTest::newRow("jpeg") << "jpg" << encoded(size, "jpg") << size << false;
    QTest::newRow("jpeg turned a quarter by its orientation") << "jpg" << bytesOf([=] {
        return ImageFixtures::withExifOrientation(ImageFixtures::encode(ImageFixtures::quadrants(size), "jpg"), 6);
    }) << size << true;
    QTest::newRow("png") << "png" << encoded(size, "png") << size << false;
    QTest::newRow("bmp") << "bmp" << encoded(size, "bmp") << size << false;
    QTest::newRow("tiff") << "tif" << encoded(size, "tiff") << size << false;
    QTest::newRow("tiff, its width given again") << "tif" << bytesOf([=] {
        return HostileImages::tiffTagAgain(ImageFixtures::encode(ImageFixtures::quadrants(size), "tiff"), 256, 3);
    }) << size << false;
    QTest::newRow("psd") << "psd" << Writer([=](const QString& p) { return LargeImages::writePsd(p, size, 3, 8); })
                         << size << false;
    QTest::newRow("webp lossy") << "webp"
                                << bytesOf([=] { return ImageFixtures::webp(ImageFixtures::quadrants(size), false); })
                                << size << false;
    QTest::newRow("webp lossless") << "webp"
                                   << bytesOf([=] { return ImageFixtures::webp(ImageFixtures::quadrants(size), true); })
                                   << size << false;
    QTest::newRow("webp animated") << "webp" << bytesOf([=] {
        return ImageFixtures::animatedWebp(ImageFixtures::solidFrames(2, size), 100);
    }) << size << false;
    QTest::newRow("gif") << "gif" << bytesOf([=] {
        return ImageFixtures::animatedGif(ImageFixtures::solidFrames(2, size), {5, 5});
    }) << size << false;
    // The canvas its reader composes on: a side the logical screen leaves
    // at 0 is the first frame's, and a frame is cut to a screen it passes.
    QTest::newRow("gif, logical screen 0 x 0")
        << "gif" << bytesOf([] { return HostileImages::gifFrameOnScreen(QSize(70, 40)); }) << QSize(70, 40) << false;
    QTest::newRow("gif, logical screen 0 wide")
        << "gif" << bytesOf([] { return HostileImages::gifFrameOnScreen(QSize(70, 40), QSize(0, 30)); })
        << QSize(70, 30) << false;
    QTest::newRow("gif, frame past its logical screen")
        << "gif" << bytesOf([] { return HostileImages::gifFrameOnScreen(QSize(200, 200), QSize(50, 60)); })
        << QSize(50, 60) << false;
    QTest::newRow("heic") << "heic"
                          << bytesOf([=] { return HeifAvifFixtures::heifEncode(HeifAvifFixtures::picture(size)); })
                          << size << false;
    QTest::newRow("avif") << "avif"
                          << bytesOf([=] { return HeifAvifFixtures::avifEncode({HeifAvifFixtures::picture(size)}); })
                          << size << false;
    // A grid's output, 2 x 2 tiles of 64 cut to 100 x 90.
    QTest::newRow("heic grid") << "heic" << bytesOf([] {
        const QByteArray tile = HeifAvifFixtures::heifEncode(HeifAvifFixtures::picture(QSize(64, 64)));
        return HostileImages::isoGrid(tile, false, 2, 2, 64, QSize(100, 90), QSize(100, 90));
    }) << QSize(100, 90) << false;
}

void TestDecodePeak::storedSizeIsWhatTheReaderDecodes()
{
    QFETCH(QString, suffix);
    QFETCH(Writer, write);
    QFETCH(QSize, stored);
    QFETCH(bool, turned);
    const QString path = m_dir.filePath(QStringLiteral("stored.%1").arg(suffix));
    QVERIFY(write(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(DecodePeak::storedSize(DecodePeak::readHead(file)), stored);
    const DecodePeakProbe::Result decoded = DecodePeakProbe::measure(path);
    QVERIFY2(decoded.decoded, qPrintable(decoded.output));
    QCOMPARE(decoded.size, turned ? stored.transposed() : stored);
}

void TestDecodePeak::jpegScansAreCountedOverTheirData_data()
{
    // Streams of markers alone, every scan's data made of what ends it or
    // does not: a stuffed 0xff, a restart, fill bytes before a marker.
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("scans");
    const QByteArray start("\xff\xd8", 2);
    const QByteArray scan("\xff\xda\x00\x02", 4);
    const QByteArray end("\xff\xd9", 2);
    QTest::newRow("two scans") << start + scan + "ab" + scan + "cd" + end << 2;
    QTest::newRow("stuffed bytes and restarts inside a scan") << start + scan
                                                                     + QByteArray("a\xff\x00"
                                                                                  "b\xff\xd0"
                                                                                  "c\xff\xd7",
                                                                                  10)
                                                                     + scan + end
                                                              << 2;
    QTest::newRow("fill bytes before a marker")
        << start + scan + QByteArray("a\xff\xff\xff", 4) + scan.mid(1) + end << 2;
    QTest::newRow("segments between scans, not counted")
        << start + scan + "a" + QByteArray("\xff\xc4\x00\x04\xff\xda", 6) + scan + end << 2;
    QTest::newRow("nothing past the end of image") << start + scan + end + scan + scan << 1;
    QTest::newRow("cut short in a scan's header") << start + scan + scan.left(3) << 1;
    QTest::newRow("no start of image") << scan + scan << 0;
}

void TestDecodePeak::jpegScansAreCountedOverTheirData()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, scans);
    QCOMPARE(DecodePeak::jpegScanCount(stream), scans);
    // The count stops where it is told to.
    QCOMPARE(DecodePeak::jpegScanCount(stream, 1), qMin(scans, 1));
}

void TestDecodePeak::jpegOfTooManyScansIsRefused_data()
{
    // libjpeg's own progression of a detailed colour picture (10 scans, its
    // data full of stuffed bytes), its first AC scan repeated.
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("refused");
    constexpr int kScans = 10;
    QTest::newRow("as the encoder wrote it") << 0 << false;
    QTest::newRow("at the limit") << DecodePeak::kMaxJpegScans - kScans << false;
    QTest::newRow("one scan past the limit") << DecodePeak::kMaxJpegScans - kScans + 1 << true;
    QTest::newRow("three thousand repeats") << 3000 << true;
}

void TestDecodePeak::jpegOfTooManyScansIsRefused()
{
    QFETCH(int, repeats);
    QFETCH(bool, refused);
    const QString path = m_dir.filePath(QStringLiteral("scans.jpg"));
    QVERIFY(QFile::exists(path) || LargeImages::writeJpeg(path, QSize(640, 480), true, 3, true, true));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray progressive = file.readAll();
    QCOMPARE(DecodePeak::jpegScanCount(progressive), 10);
    const QByteArray jpeg = repeats > 0 ? HostileImages::jpegRepeatedScans(progressive, repeats) : progressive;
    QVERIFY(!jpeg.isEmpty());
    QCOMPARE(DecodePeak::jpegScanCount(jpeg, INT_MAX), 10 + repeats);
    for (const QSize scaledTo : {QSize(), QSize(120, 90)}) {
        const qint64 peak = DecodePeak::estimate(jpeg, scaledTo);
        QVERIFY2(refused ? peak == DecodePeak::kRefused : (peak > 0 && DecodePeak::admits(peak)),
                 qPrintable(QString::number(peak)));
    }
    QCOMPARE(DecodePeak::estimateBaseline(jpeg) == DecodePeak::kRefused, refused);
    // The size is told whatever the estimate says.
    QCOMPARE(DecodePeak::storedSize(jpeg), QSize(640, 480));
}

void TestDecodePeak::tiffIsACameraRawOnlyBySensorData_data()
{
    // A SubIFD of a camera's sensor data makes a raw file, which its own
    // reader measures (no estimate); any other is read past, as the TIFF
    // reader reads past it.
    QTest::addColumn<int>("subIfdPhotometric");
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<bool>("raw");
    QTest::newRow("a reduced grey copy") << 1 << false << false;
    QTest::newRow("a reduced grey copy, big-endian") << 1 << true << false;
    QTest::newRow("a colour filter array") << 32803 << false << true;
    QTest::newRow("linear raw samples, big-endian") << 34892 << true << true;
}

void TestDecodePeak::tiffIsACameraRawOnlyBySensorData()
{
    QFETCH(int, subIfdPhotometric);
    QFETCH(bool, bigEndian);
    QFETCH(bool, raw);
    const QSize size(2000, 1000);
    const auto headOf = [&](int photometric) {
        const QString path = m_dir.filePath(QStringLiteral("sub.tif"));
        QFile file(path);
        if (!LargeImages::writeTiff(path, size, 16, 3, 1, bigEndian, photometric) || !file.open(QIODevice::ReadOnly))
            return QByteArray();
        return DecodePeak::readHead(file);
    };
    const QByteArray plain = headOf(0);
    const QByteArray withSubIfd = headOf(subIfdPhotometric);
    QVERIFY(!plain.isEmpty() && !withSubIfd.isEmpty());
    for (const QSize scaledTo : {QSize(), QSize(120, 60)})
        QCOMPARE(DecodePeak::estimate(withSubIfd, scaledTo), raw ? -1 : DecodePeak::estimate(plain, scaledTo));
    QCOMPARE(DecodePeak::storedSize(withSubIfd), raw ? QSize() : size);
}

void TestDecodePeak::sequenceTablesCountWhereverTheyLie_data()
{
    // libavif parses a sequence's tables, and makes its own entry for each
    // sample, before the first frame. The movie box goes at the end, past
    // the head of the larger files.
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("everyFrameKey");
    QTest::newRow("65537 key frames") << 65537 << true;
    QTest::newRow("524289 frames, one key") << 524289 << false;
    // Just past a doubling of the arrays.
    QTest::newRow("1048577 key frames") << 1048577 << true;
}

void TestDecodePeak::sequenceTablesCountWhereverTheyLie()
{
    QFETCH(int, frames);
    QFETCH(bool, everyFrameKey);
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const QByteArray bytes =
        HostileImages::avifFrameCount(HeifAvifFixtures::avifEncode({small, small}, 25), frames, everyFrameKey);
    const QString path = m_dir.filePath(QStringLiteral("sequence.avif"));
    QVERIFY(writeBytes(path, bytes));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 estimate = DecodePeak::estimate(bytes);
    QCOMPARE(DecodePeak::estimate(DecodePeak::readHead(file)), estimate);
    QCOMPARE(file.pos(), DecodePeak::kHeadBytes < file.size() ? DecodePeak::kHeadBytes : file.size());
    if (!DecodePeakProbe::kMeasures)
        QSKIP("the sanitizer's shadow and quarantine make the resident set no measure of a decode");
    const DecodePeakProbe::Result measured = DecodePeakProbe::measureWithOpening(path);
    QVERIFY2(measured.decoded, qPrintable(measured.output));
    const QString figures = QStringLiteral("estimate %1 MiB, measured %2 MiB")
                                .arg(double(estimate) / (1 << 20), 0, 'f', 1)
                                .arg(double(measured.peakBytes) / (1 << 20), 0, 'f', 1);
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(figures));
    // Never below the real peak, and not so far above that a real sequence
    // is turned away.
    QVERIFY2(estimate >= measured.peakBytes, qPrintable(figures));
    QVERIFY2(double(estimate) <= 1.3 * double(measured.peakBytes) + 6.0 * (1 << 20), qPrintable(figures));
}

void TestDecodePeak::isoFileOfTooManyBoxesIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const QByteArray sequence = HeifAvifFixtures::avifEncode({small, small}, 25);
    QVERIFY(!sequence.isEmpty());
    const int moov = sequence.indexOf("moov") - 4;
    QVERIFY(moov > 0);
    // Empty boxes before the movie box, past the head.
    QByteArray padded = sequence.left(moov);
    padded.append(box("free", QByteArray(int(DecodePeak::kHeadBytes), '\0')));
    for (qint64 i = 0; i < IsoImage::kMaxTopLevelBoxes; ++i)
        padded.append(box("free", QByteArray()));
    QTest::newRow("4096 boxes before the movie box") << padded.append(sequence.mid(moov));
    // libheif holds each box it parses: 8-byte ones after the picture.
    QByteArray heic = HeifAvifFixtures::heifEncode(small);
    QVERIFY(!heic.isEmpty());
    heic.append(box("free", QByteArray(int(DecodePeak::kHeadBytes), '\0')));
    for (qint64 i = 0; i < IsoImage::kMaxTopLevelBoxes; ++i)
        heic.append(box("free", QByteArray()));
    QTest::newRow("heic, 4096 boxes after its picture") << heic;
    // A movie box past the cap: its tables are one "free" box inside it.
    const qint64 movieSize = qFromBigEndian<quint32>(sequence.constData() + moov);
    QByteArray large = sequence.left(moov);
    QByteArray movie = sequence.mid(moov + 8, int(movieSize) - 8);
    movie.append(box("free", QByteArray(int(IsoImage::kMaxMovieBytes), '\0')));
    large.append(box("moov", movie)).append(sequence.mid(moov + int(movieSize)));
    QTest::newRow("a movie box of more than 128 MiB") << large;
}

void TestDecodePeak::isoFileOfTooManyBoxesIsRefused()
{
    QFETCH(QByteArray, bytes);
    // Refused alike from the head, which leaves those boxes out, and from
    // the whole file.
    QCOMPARE(DecodePeak::estimate(bytes), DecodePeak::kRefused);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(DecodePeak::estimate(DecodePeak::readHead(buffer)), DecodePeak::kRefused);
}

void TestDecodePeak::admissionOfAnUnknownHeaderTakesTheWholeBudget()
{
    // Headers this does not know (no reader of the program's is asked):
    // the decode runs alone with the whole budget rather than holding
    // nothing.
    QImage picture(QSize(300, 200), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QByteArray ppm = ImageFixtures::encode(picture, "ppm");
    QVERIFY(!ppm.isEmpty());
    QCOMPARE(DecodePeak::estimate(ppm), -1);
    QCOMPARE(DecodePeak::admit(ppm).bytes, DecodeBudget::instance().capacity());
    QCOMPARE(DecodePeak::admit(QByteArray("not a picture of any kind")).bytes, DecodeBudget::instance().capacity());
    // What the caller keeps of the image counts where it is more than the
    // decode: as much as the limit still fits, a byte more does not.
    const QByteArray png = HostileImages::png16Zeros(1000);
    QCOMPARE(DecodePeak::admit(png).bytes, DecodePeak::estimate(png));
    QCOMPARE(DecodePeak::admit(png, QSize(), DecodePeak::limitBytes()).bytes, DecodePeak::limitBytes());
    QVERIFY(!DecodePeak::admit(png, QSize(), DecodePeak::limitBytes() + 1));
    // Admitting holds nothing: the decode's helper does.
    QCOMPARE(DecodeBudget::instance().inUse(), 0);
}

void TestDecodePeak::admissionTakesTheBaselineWayOnlyWhereNeeded_data()
{
    // A progressive 4:4:4 picture of 2000 x 1000: its own decode holds 12 MB
    // of coefficients beside the 8 MB image (19.1 MiB); the full view keeps
    // 16 MB (15.3 MiB); written again as one baseline scan it holds the
    // coefficients beside a small stream. Limits in MiB.
    QTest::addColumn<int>("limitMB");
    QTest::addColumn<bool>("canTakeIt"); // the caller can go the baseline way
    QTest::addColumn<bool>("admitted");
    QTest::addColumn<bool>("baseline");
    QTest::newRow("fits its own decode") << 20 << true << true << false;
    QTest::newRow("fits only the baseline way") << 17 << true << true << true;
    QTest::newRow("a caller that cannot take it") << 17 << false << false << false;
    QTest::newRow("what the view keeps is too much") << 15 << true << false << false;
}

void TestDecodePeak::admissionTakesTheBaselineWayOnlyWhereNeeded()
{
    QFETCH(int, limitMB);
    QFETCH(bool, canTakeIt);
    QFETCH(bool, admitted);
    QFETCH(bool, baseline);
    const QSize size(2000, 1000);
    const QString path = m_dir.filePath(QStringLiteral("route.jpg"));
    QVERIFY(QFile::exists(path) || LargeImages::writeJpeg(path, size, true, 3, true));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const qint64 kept = DecodePeak::fullViewPeak(size);
    QImageReader::setAllocationLimit(limitMB);
    const DecodePeak::Admission admission = DecodePeak::admit(bytes, QSize(), kept, canTakeIt);
    QImageReader::setAllocationLimit(1024);
    QCOMPARE(bool(admission), admitted);
    if (!admitted)
        return;
    QCOMPARE(admission.route, baseline ? DecodePeak::Route::Baseline : DecodePeak::Route::Direct);
    // The share counts the way taken, and what the view keeps.
    const qint64 held = baseline ? qMax(DecodePeak::estimateBaseline(bytes), kept) : DecodePeak::estimate(bytes);
    QCOMPARE(admission.bytes, held);
}

void TestDecodePeak::budgetSharesItsBytes()
{
    DecodeBudget budget(100);
    budget.acquire(60);
    std::atomic<int> stage{0};
    // 30 fits beside 60; 50 more does not, and waits for the 60 to go.
    std::thread small([&] {
        budget.acquire(30);
        stage = 1;
    });
    QTRY_COMPARE(stage.load(), 1);
    std::thread large([&] {
        budget.acquire(50);
        stage = 2;
    });
    QTRY_COMPARE(budget.waiting(), 1);
    QCOMPARE(stage.load(), 1);
    budget.release(60);
    QTRY_COMPARE(stage.load(), 2);
    QCOMPARE(budget.inUse(), 80);
    small.join();
    large.join();
    budget.release(30);
    budget.release(50);
    QCOMPARE(budget.inUse(), 0);
}

void TestDecodePeak::budgetServesInTheOrderAsked()
{
    // A large decode waiting for room is not passed by a small one that
    // came after it, though the small one would fit at once.
    DecodeBudget budget(100);
    budget.acquire(60);
    std::atomic<int> served{0};
    // What the small one finds in use once it is let in: the large one's
    // bytes too when the large one went first. (Which thread then returns
    // first is the scheduler's business, not the budget's.)
    std::atomic<qint64> seenBySmall{-1};
    std::thread large([&] {
        budget.acquire(50);
        ++served;
    });
    QTRY_COMPARE(budget.waiting(), 1);
    std::thread small([&] {
        budget.acquire(30);
        seenBySmall = budget.inUse();
        ++served;
    });
    // The small one fits beside what runs, yet waits its turn.
    QTRY_COMPARE(budget.waiting(), 2);
    QCOMPARE(served.load(), 0);
    budget.release(60);
    large.join();
    small.join();
    QCOMPARE(seenBySmall.load(), 80);
    QCOMPARE(budget.inUse(), 80);
    budget.release(50);
    budget.release(30);
}

void TestDecodePeak::decodeLargerThanTheBudgetRunsAlone()
{
    DecodeBudget budget(100);
    budget.acquire(10);
    std::atomic<bool> started{false};
    std::thread huge([&] {
        const DecodeBudget::Hold hold(250, budget);
        started = true;
    });
    QTRY_COMPARE(budget.waiting(), 1);
    QVERIFY(!started);
    budget.release(10);
    QTRY_VERIFY(started.load());
    huge.join();
    QCOMPARE(budget.inUse(), 0);
    // With nothing else running it does not wait at all.
    {
        const DecodeBudget::Hold hold(250, budget);
        QCOMPARE(budget.inUse(), 250);
    }
}

QTEST_GUILESS_MAIN(TestDecodePeak)
#include "tst_decodepeak.moc"
