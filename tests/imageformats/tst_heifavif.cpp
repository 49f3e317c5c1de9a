/*
 * Checks the HEIF and AVIF image plugins through Qt's QImageReader, QImageIOPlugin and QMovie. It
 * covers format detection by name and by content, stills with crop, turn and mirror properties,
 * animated sequences, and files whose claimed or gridded size is huge or inconsistent. It also
 * covers Qt's allocation limit and the DecodePeak estimate, which is compared with what the
 * readers refuse and with a measured peak. initTestCase encodes one reference HEIC and one AVIF
 * into m_heic and m_avif, which later tests and data functions reuse. init resets the allocation
 * limit before each test, because several tests lower it or switch it off.
 */
#include "DecodePeak.h"
#include "DecodePeakProbe.h"
#include "HeifAvifFixtures.h"
#include "HostileImages.h"
#include "QAVIFPlugin.h"
#include "QHeifPlugin.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>

#include <memory>
#include <tuple>
#include <vector>

using namespace HeifAvifFixtures;

namespace {

// Size of the shared reference pictures; the damaged-file test accepts a garbled decode only at
// this size.
const QSize kSize(64, 48);

// Wraps the bytes in a read-only QBuffer and reads them. An empty format makes QImageReader detect
// the type from content. size() and format() are queried before read(), so announced reports the
// size from the header, and foundFormat the detected type, before any pixels are decoded.
QImage readWith(const QByteArray& bytes, const QByteArray& format, QByteArray* foundFormat = nullptr,
                QSize* announced = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    if (announced)
        *announced = reader.size();
    if (foundFormat)
        *foundFormat = reader.format();
    return reader.read();
}

// Content-only detection with no name hint; an empty result means that no plugin recognised the
// bytes.
QByteArray probed(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer);
}

// Crop, then a turn anticlockwise, then a mirror: the order of the boxes.
QImage oriented(const QImage& source, const QRect& crop, int quarterTurns, int mirror)
{
    // A default QRect is invalid, so the "none" cases skip the crop and keep the whole source.
    QImage image = crop.isValid() ? source.copy(crop) : source;
    // With Qt's downward y axis a negative angle turns anticlockwise. For example, one quarter
    // turn makes the 64 x 48 picture 48 x 64.
    if (quarterTurns)
        image = image.transformed(QTransform().rotate(-90.0 * quarterTurns));
    // Mirror 0 flips top to bottom and 1 flips left to right. Any other value, such as the -1 used
    // for "none", leaves the image as it is.
    if (mirror == 0)
        image = image.mirrored(false, true);
    else if (mirror == 1)
        image = image.mirrored(true, false);
    return image;
}

QColor tint(int index)
{
    static const QColor colours[] = {QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 60, 220)};
    // The index wraps modulo 3, so frame 3 would repeat the colour of frame 0.
    return colours[index % 3];
}

QImage solid(QSize size, const QColor& colour)
{
    // RGB32 has no alpha, so these frames test colour only.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    // Compares the red, green and blue channels separately and ignores alpha. The default
    // tolerance of 24 absorbs the colour drift of lossy AVIF frames.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestHeifAvif : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstUseFromTenThreads();
    void pluginsAnswerOnlyTheirOwnFormats_data();
    void pluginsAnswerOnlyTheirOwnFormats();
    void stillsDecodeByNameAndByContent_data();
    void stillsDecodeByNameAndByContent();
    void transformationsAreApplied_data();
    void transformationsAreApplied();
    void animatedAvifPlaysInQMovie();
    void readerStepsThroughASequence();
    void hugeClaimsFailWithoutAllocating_data();
    void hugeClaimsFailWithoutAllocating();
    void theAllocationLimitCapsTheLibraries_data();
    void theAllocationLimitCapsTheLibraries();
    void gridsAreReadAtTheirOutputSize_data();
    void gridsAreReadAtTheirOutputSize();
    void deepHeicOfSixtyMegapixelsIsRead();
    void estimatesMatchTheDecodersPeak_data();
    void estimatesMatchTheDecodersPeak();
    void damagedFilesFailCleanly_data();
    void damagedFilesFailCleanly();

private:
    // Encoded once in initTestCase. Qt runs that before any _data function, so the data rows built
    // from these bytes (transformations, huge claims, damaged files) can rely on them.
    QByteArray m_heic;
    QByteArray m_avif;
};

void TestHeifAvif::initTestCase()
{
    // Quality 90 keeps the lossy error small enough for the mean-error bound of 4 used below.
    m_heic = heifEncode(picture(kSize), {QStringLiteral("-q"), QStringLiteral("90")});
    m_avif = avifEncode({picture(kSize)});
    QVERIFY(!m_heic.isEmpty());
    QVERIFY(!m_avif.isEmpty());
}

void TestHeifAvif::init()
{
    // The limit is in megabytes. Resetting it to 1024 here stops a test that sets 0 or a few
    // megabytes from leaking into the next one.
    QImageReader::setAllocationLimit(1024);
}

// First in the run: the plugins and both libraries are first used here,
// from pool-like threads at once.
void TestHeifAvif::firstUseFromTenThreads()
{
    constexpr int kThreads = 10;
    QImage images[kThreads][2];
    QSemaphore ready;
    QSemaphore go;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value so that each thread writes its own slot; the images, semaphores
        // and byte arrays are shared by reference.
        threads.emplace_back(QThread::create([&, i] {
            // Each thread signals that it is running and then blocks on go, so no decode starts
            // until all ten threads exist.
            ready.release();
            go.acquire();
            images[i][0] = readWith(m_heic, QByteArray());
            images[i][1] = readWith(m_avif, QByteArray());
        }));
        threads.back()->start();
    }
    // Waits for all ten ready signals, then frees all ten threads at once, which forces the
    // plugins' first use to be concurrent.
    ready.acquire(kThreads);
    go.release(kThreads);
    for (auto& thread : threads)
        QVERIFY(thread->wait(60000));
    for (int i = 0; i < kThreads; ++i) {
        for (int f = 0; f < 2; ++f) {
            QCOMPARE(images[i][f].size(), kSize);
            // QImage equality compares pixels, so every thread must have produced exactly the same
            // decode as thread 0.
            QCOMPARE(images[i][f], images[0][f]);
        }
    }
    QVERIFY(difference(images[0][0], picture(kSize)).mean < 4.0);
}

void TestHeifAvif::pluginsAnswerOnlyTheirOwnFormats_data()
{
    QTest::addColumn<bool>("heifPlugin");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("content"); // "heic", "avif", "png" or none
    QTest::addColumn<bool>("canRead");

    // Each of the four HEIF names, given alone with no device, must be enough for CanRead.
    for (const char* key : {"heic", "heif", "heics", "heifs"})
        QTest::newRow(qPrintable(QStringLiteral("heif by name %1").arg(key)))
            << true << QByteArray(key) << QByteArray() << true;
    for (const char* key : {"avif", "avifs"})
        QTest::newRow(qPrintable(QStringLiteral("avif by name %1").arg(key)))
            << false << QByteArray(key) << QByteArray() << true;
    // Names are matched case-sensitively, so the upper-case name is refused.
    QTest::newRow("heif: upper-case name") << true << QByteArray("HEIC") << QByteArray() << false;
    QTest::newRow("heif: avif name") << true << QByteArray("avif") << QByteArray() << false;
    QTest::newRow("avif: heic name") << false << QByteArray("heic") << QByteArray() << false;
    QTest::newRow("heif: heic content") << true << QByteArray() << QByteArray("heic") << true;
    // As the row name notes, AVIF content also carries the mif1 brand. The HEIF plugin is still
    // expected to refuse it.
    QTest::newRow("heif: avif content (also mif1)") << true << QByteArray() << QByteArray("avif") << false;
    QTest::newRow("avif: avif content") << false << QByteArray() << QByteArray("avif") << true;
    QTest::newRow("avif: heic content") << false << QByteArray() << QByteArray("heic") << false;
    QTest::newRow("heif: png content") << true << QByteArray() << QByteArray("png") << false;
    // With neither a name nor a device there is nothing to go on, so CanRead must be off.
    QTest::newRow("avif: no device") << false << QByteArray() << QByteArray() << false;
}

void TestHeifAvif::pluginsAnswerOnlyTheirOwnFormats()
{
    QFETCH(bool, heifPlugin);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, content);
    QFETCH(bool, canRead);
    QHeifPlugin heif;
    QAVIFPlugin avif;
    // The cast gives the conditional operator one common type; the two plugin objects have
    // different concrete types.
    QImageIOPlugin& plugin = heifPlugin ? static_cast<QImageIOPlugin&>(heif) : avif;

    QBuffer buffer;
    if (content == "heic")
        buffer.setData(m_heic);
    else if (content == "avif")
        buffer.setData(m_avif);
    else if (content == "png")
        buffer.setData(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, '\0'));
    buffer.open(QIODevice::ReadOnly);
    // The buffer is opened even when it stays empty, so the final position check also holds in the
    // no-device rows.
    QIODevice* device = content.isEmpty() ? nullptr : &buffer;
    const auto capabilities = plugin.capabilities(device, format);
    QCOMPARE(bool(capabilities & QImageIOPlugin::CanRead), canRead);
    // Read-only, whatever is asked.
    QVERIFY(!(capabilities & QImageIOPlugin::CanWrite));
    QVERIFY(!(capabilities & QImageIOPlugin::CanReadIncremental));
    // Probing does not consume the device.
    QCOMPARE(buffer.pos(), 0);
}

void TestHeifAvif::stillsDecodeByNameAndByContent_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QImage>("source");
    QTest::addColumn<double>("meanError");

    const QImage opaque = picture(kSize);
    const QImage translucent = picture(kSize, true);
    // Content detection names a HEIC file "heif", so the heic rows expect that name from probed().
    QTest::newRow("heic") << heifEncode(opaque, {"-q", "90"}) << QByteArray("heif") << opaque << 4.0;
    QTest::newRow("heic with alpha") << heifEncode(translucent, {"-q", "90"}) << QByteArray("heif") << translucent
                                     << 4.0;
    QTest::newRow("heic odd size") << heifEncode(picture(QSize(33, 17)), {"-q", "90"}) << QByteArray("heif")
                                   << picture(QSize(33, 17)) << 6.0;
    QTest::newRow("avif") << avifEncode({opaque}) << QByteArray("avif") << opaque << 4.0;
    QTest::newRow("avif with alpha") << avifEncode({translucent}) << QByteArray("avif") << translucent << 4.0;
    // The lossless row expects a mean error of 0, which below also tightens the allowed maximum
    // error to 0.
    QTest::newRow("avif lossless") << avifEncode({opaque}, 30, {"-l"}) << QByteArray("avif") << opaque << 0.0;
    QTest::newRow("avif 10 bit") << avifEncode({opaque}, 30, {"-d", "10"}) << QByteArray("avif") << opaque << 4.0;
}

void TestHeifAvif::stillsDecodeByNameAndByContent()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QFETCH(QImage, source);
    QFETCH(double, meanError);
    QVERIFY(!file.isEmpty());

    QCOMPARE(probed(file), format);
    // Each file is read twice: once with the detected name as a hint and once with no hint, which
    // leaves detection to the plugins.
    for (const QByteArray& name : {format, QByteArray()}) {
        QSize announced;
        const QImage image = readWith(file, name, nullptr, &announced);
        QVERIFY2(!image.isNull(), name.constData());
        QCOMPARE(announced, source.size());
        QCOMPARE(image.size(), source.size());
        QCOMPARE(image.hasAlphaChannel(), source.hasAlphaChannel());
        const Difference d = difference(image, source);
        // The 0.01 absorbs floating-point rounding in the mean. Lossy rows allow a worst pixel off
        // by 64; the lossless row allows none.
        QVERIFY2(d.mean <= meanError + 0.01 && d.max <= (meanError == 0.0 ? 0 : 64),
                 qPrintable(QStringLiteral("mean %1, max %2").arg(d.mean).arg(d.max)));
    }
}

void TestHeifAvif::transformationsAreApplied_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("mirror"); // -1 none

    const QImage source = picture(kSize);
    const QRect none;
    const QRect crop(16, 8, 32, 24);
    struct Case {
        const char* name;
        QRect crop;
        int turns;
        int mirror;
    };
    // Each case becomes two rows. The HEIC row adds property boxes to the shared m_heic, and the
    // AVIF row re-encodes losslessly (-l) with the matching options.
    const Case cases[] = {
        {"turned a quarter", none, 1, -1},
        {"turned half", none, 2, -1},
        {"turned three quarters", none, 3, -1},
        {"mirrored top to bottom", none, 0, 0},
        {"mirrored left to right", none, 0, 1},
        {"cropped", crop, 0, -1},
        {"cropped, turned and mirrored", crop, 1, 1},
    };
    for (const Case& c : cases) {
        QList<QByteArray> boxes;
        QStringList avifArgs{QStringLiteral("-l")};
        // Boxes are added in the order crop, turn, mirror, which is the same order in which
        // oriented() builds the expected image.
        if (c.crop.isValid()) {
            // clap, irot and imir are the HEIF clean-aperture, rotation and mirror properties.
            boxes << clapBox(c.crop, kSize);
            avifArgs << QStringLiteral("--crop")
                     << QStringLiteral("%1,%2,%3,%4")
                            .arg(c.crop.x())
                            .arg(c.crop.y())
                            .arg(c.crop.width())
                            .arg(c.crop.height());
        }
        if (c.turns) {
            boxes << irotBox(c.turns);
            avifArgs << QStringLiteral("--irot") << QString::number(c.turns);
        }
        if (c.mirror >= 0) {
            boxes << imirBox(c.mirror);
            avifArgs << QStringLiteral("--imir") << QString::number(c.mirror);
        }
        QTest::newRow(qPrintable(QStringLiteral("heic %1").arg(c.name)))
            << withPrimaryProperties(m_heic, boxes) << c.crop << c.turns << c.mirror;
        QTest::newRow(qPrintable(QStringLiteral("avif %1").arg(c.name)))
            << avifEncode({source}, 30, avifArgs) << c.crop << c.turns << c.mirror;
    }
}

void TestHeifAvif::transformationsAreApplied()
{
    QFETCH(QByteArray, file);
    QFETCH(QRect, crop);
    QFETCH(int, turns);
    QFETCH(int, mirror);
    QVERIFY(!file.isEmpty());

    const QImage expected = oriented(picture(kSize), crop, turns, mirror);
    QSize announced;
    const QImage image = readWith(file, QByteArray(), nullptr, &announced);
    QVERIFY(!image.isNull());
    // The size announced before decoding must already reflect the crop and turn. For example,
    // "turned a quarter" must announce 48 x 64, not 64 x 48.
    QCOMPARE(announced, expected.size());
    QCOMPARE(image.size(), expected.size());
    // A wrong orientation moves the white block and the ramps far apart.
    const Difference d = difference(image, expected);
    QVERIFY2(d.mean < 4.0, qPrintable(QStringLiteral("mean %1").arg(d.mean)));
}

void TestHeifAvif::animatedAvifPlaysInQMovie()
{
    QList<QImage> frames;
    for (int i = 0; i < 3; ++i)
        frames << solid(QSize(32, 24), tint(i));
    // Encoded the same way as in the next test, which expects a 200 ms delay per frame, matching
    // the 200 passed to checkMoviePacing.
    const QByteArray file = avifEncode(frames, 5);
    QVERIFY(!file.isEmpty());

    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer, "avif");
    // Three frames, then round again; lossy, so the colours come back near.
    checkMoviePacing(&movie, {tint(0), tint(1), tint(2)}, 200, 5, 24);
}

void TestHeifAvif::readerStepsThroughASequence()
{
    QList<QImage> frames;
    for (int i = 0; i < 3; ++i)
        frames << solid(QSize(32, 24), tint(i));
    QBuffer buffer;
    buffer.setData(avifEncode(frames, 5));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("avif"));
    QVERIFY(reader.supportsAnimation());
    QCOMPARE(reader.imageCount(), 3);
    // -1 is QImageReader's value for an animation that loops forever.
    QCOMPARE(reader.loopCount(), -1);
    QVERIFY(near(reader.read().pixelColor(4, 4), tint(0)));
    QCOMPARE(reader.nextImageDelay(), 200);
    // Skip the second frame; then past the end nothing more is read.
    QVERIFY(reader.jumpToNextImage());
    QVERIFY(near(reader.read().pixelColor(4, 4), tint(2)));
    QCOMPARE(reader.currentImageNumber(), 2);
    QVERIFY(!reader.canRead());
    QVERIFY(reader.read().isNull());
    // Jumping back to index 1 has to work after the end was reached. Index 3 is out of range for
    // frames 0 to 2.
    QVERIFY(reader.jumpToImage(1));
    QVERIFY(near(reader.read().pixelColor(4, 4), tint(1)));
    QCOMPARE(reader.nextImageDelay(), 200);
    QVERIFY(!reader.jumpToImage(3));
}

void TestHeifAvif::hugeClaimsFailWithoutAllocating_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    // 60000 is past the side limit; 30000 × 30000 within it, past the pixels.
    for (int side : {60000, 30000}) {
        const QSize claim(side, side);
        QTest::newRow(qPrintable(QStringLiteral("heic %1").arg(side)))
            << withClaimedSize(m_heic, claim) << QByteArray("heic");
        QTest::newRow(qPrintable(QStringLiteral("avif %1").arg(side)))
            << withClaimedSize(m_avif, claim) << QByteArray("avif");
        QTest::newRow(qPrintable(QStringLiteral("heic %1 by content").arg(side)))
            << withClaimedSize(m_heic, claim) << QByteArray();
    }
    // A grid sized by its own description, its spatial extent left small.
    QTest::newRow("heic grid alone claims 29095 x 25600")
        << withClaimedSize(m_heic, QSize(29095, 25600), true) << QByteArray("heic");
}

void TestHeifAvif::hugeClaimsFailWithoutAllocating()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QVERIFY(!file.isEmpty());
    // The limit off: the libraries' cap alone must hold.
    for (int limit : {1024, 0}) {
        QImageReader::setAllocationLimit(limit);
        // Peak RSS is a high-water mark, so a rise under 16 MiB shows that no buffer for the
        // claimed size was ever allocated.
        const qint64 before = peakRssKiB();
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // The reader may announce no size at all, or a smaller one, but it must never pass on the
        // 60000 claim.
        QVERIFY(!reader.size().isValid() || reader.size().width() < 60000);
        QVERIFY(reader.read().isNull());
        QVERIFY2(peakRssKiB() - before < 16 * 1024, qPrintable(QString::number(peakRssKiB() - before)));
    }
}

void TestHeifAvif::theAllocationLimitCapsTheLibraries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("refusedAtMB");
    QTest::addColumn<int>("readAtMB");
    // 300000 pixels. libheif holds 6 bytes a pixel at 8 bits and 12 at 10
    // (planes of two bytes a sample before they are brought to 8 bits);
    // libavif at 4:4:4 about 8, beside its decoder.
    const QImage large = picture(QSize(600, 500));
    // 300000 pixels at 6 bytes are about 1.8 MB, so a 1 MB limit refuses them and 2 MB reads them.
    // At 12 bytes a pixel, 3.6 MB is refused at 3 MB and read at 4 MB. At about 8 bytes a pixel,
    // 2.4 MB is refused at 2 MB and read at 3 MB.
    QTest::newRow("heic") << heifEncode(large, {"-q", "50"}) << 1 << 2;
    QTest::newRow("heic 10 bit") << heifEncode(large.convertToFormat(QImage::Format_RGBX64), {"-q", "50", "-b", "10"})
                                 << 3 << 4;
    QTest::newRow("avif") << avifEncode({large}) << 2 << 3;
}

void TestHeifAvif::theAllocationLimitCapsTheLibraries()
{
    QFETCH(QByteArray, file);
    QFETCH(int, refusedAtMB);
    QFETCH(int, readAtMB);
    QVERIFY(!file.isEmpty());
    // Every limit from 1 MB up to refusedAtMB must be refused. admits() is checked right after
    // each setAllocationLimit, so the estimate must follow the reader's current limit and refuse
    // exactly where the decoder does.
    for (int limit = 1; limit <= refusedAtMB; ++limit) {
        QImageReader::setAllocationLimit(limit);
        QVERIFY2(readWith(file, QByteArray()).isNull(), qPrintable(QString::number(limit)));
        QVERIFY(!DecodePeak::admits(DecodePeak::estimate(file)));
    }
    QImageReader::setAllocationLimit(readAtMB);
    QCOMPARE(readWith(file, QByteArray()).size(), QSize(600, 500));
    QVERIFY(DecodePeak::admits(DecodePeak::estimate(file)));
}

void TestHeifAvif::gridsAreReadAtTheirOutputSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("decoded"); // invalid: refused

    const QImage tilePicture = picture(QSize(256, 256));
    const QByteArray heicTile = heifEncode(tilePicture);
    const QByteArray avifTile = avifEncode({tilePicture});
    // The bool selects the AVIF form of the ISO grid; the heic and avif rows are otherwise built
    // the same way.
    for (const auto& [name, tile, avif] : {std::tuple{"heic", heicTile, false}, std::tuple{"avif", avifTile, true}}) {
        // The init-capture copies name, because a structured binding cannot be captured directly
        // before C++20.
        const auto row = [name = name](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(name, what)));
        };
        // 4 x 3 tiles of 256 give 1024 x 768, the expected decoded size.
        row("grid of 4 x 3 tiles") << HostileImages::isoGrid(tile, avif, 4, 3, 256) << QSize(1024, 768);
        // 63 x 63 tiles make 16128 x 16128 pixels whatever the item claims.
        row("grid of 63 x 63 tiles claiming 256 x 256")
            << HostileImages::isoGrid(tile, avif, 63, 63, 256, QSize(256, 256)) << QSize();
        // Four tiles of 256 make 512 x 512. That disagrees with the 256 x 256 claim, so the row
        // expects a refusal.
        row("grid of 2 x 2 tiles claiming 256 x 256")
            << HostileImages::isoGrid(tile, avif, 2, 2, 256, QSize(256, 256)) << QSize();
        // Claim and description agree, but four tiles cannot cover them.
        row("grid of 2 x 2 tiles making 16000 x 16000")
            << HostileImages::isoGrid(tile, avif, 2, 2, 256, QSize(16000, 16000), QSize(16000, 16000)) << QSize();
        // The description names 5 rows of 4 for 12 tiles.
        QByteArray rows = HostileImages::isoGrid(tile, avif, 4, 3, 256);
        // In the grid payload after the "idat" tag, the third byte (offset 6 from the tag) holds
        // the row count minus one. Writing 4 there asks for 5 rows.
        const qsizetype idat = rows.indexOf("idat");
        // indexOf returns -1 when the tag is absent; the patch is then skipped.
        if (idat > 0)
            rows[idat + 6] = char(4);
        row("grid naming more tiles than it has") << rows << QSize();
    }
}

void TestHeifAvif::gridsAreReadAtTheirOutputSize()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, decoded);
    QVERIFY(!file.isEmpty());
    // The limit off as well: a grid that lies is refused whatever the limit.
    for (int limit : {1024, 0}) {
        QImageReader::setAllocationLimit(limit);
        const qint64 before = peakRssKiB();
        QSize announced;
        const QImage image = readWith(file, QByteArray(), nullptr, &announced);
        // Both the decoded size and the size announced beforehand must equal the expected size, or
        // both must be invalid for a refusal.
        QCOMPARE(image.isNull() ? QSize() : image.size(), decoded);
        QCOMPARE(announced, decoded);
        if (decoded.isValid()) {
            // Every tile is the one picture.
            const QImage tile = picture(QSize(256, 256));
            // The point (768, 512) is the origin of the bottom-right tile (column 3 and row 2 at
            // 256 each), so this checks the last tile placed.
            QVERIFY(difference(image.copy(QRect(QPoint(768, 512), tile.size())), tile).mean < 8.0);
        } else {
            QVERIFY2(peakRssKiB() - before < 16 * 1024, qPrintable(QString::number(peakRssKiB() - before)));
        }
    }
    // The estimate counts the output, and refuses what the readers refuse.
    QImageReader::setAllocationLimit(1024);
    const qint64 estimate = DecodePeak::estimate(file);
    QCOMPARE(DecodePeak::admits(estimate), decoded.isValid());
    if (decoded.isValid())
        QVERIFY2(estimate >= 1024LL * 768 * 6, qPrintable(QString::number(estimate)));
}

// A 10-bit HEIC of 9504 x 6336, as full-frame and medium-format cameras
// write them (in tiles), is decoded at the default limit; so is a single
// image claiming that size. libheif holds 12 bytes a pixel of it (720 MB).
void TestHeifAvif::deepHeicOfSixtyMegapixelsIsRead()
{
    // 9504 is 9 x 1056 and 6336 is 6 x 1056, matching the 9 x 6 grid built below.
    const QSize full(9504, 6336);
    const QImage tilePicture = picture(QSize(1056, 1056)).convertToFormat(QImage::Format_RGBX64);
    const QByteArray tile = heifEncode(tilePicture, {"-q", "50", "-b", "10"});
    const QByteArray grid = HostileImages::isoGrid(tile, false, 9, 6, 1056);
    QVERIFY(!grid.isEmpty());
    const qint64 estimate = DecodePeak::estimate(grid);
    // 700 << 20 bytes is 700 MiB. The estimate must reach it and still be admitted under the 1024
    // MB limit set by init.
    QVERIFY2(estimate >= 700LL << 20 && DecodePeak::admits(estimate), qPrintable(QString::number(estimate)));
    QSize announced;
    const QImage image = readWith(grid, QByteArray(), nullptr, &announced);
    QCOMPARE(announced, full);
    QCOMPARE(image.size(), full);
    // The origin (8448, 5280) is the bottom-right tile. The 64-bit tile is converted to RGB32 so
    // that the comparison uses the same pixel format.
    QVERIFY(difference(image.copy(QRect(QPoint(1056 * 8, 1056 * 5), QSize(1056, 1056))),
                       tilePicture.convertToFormat(QImage::Format_RGB32))
                .mean
            < 8.0);

    // A 64 x 48 image that claims the full size is only probed, never decoded. Both the announced
    // size and the estimate must accept it.
    const QByteArray single =
        withClaimedSize(heifEncode(picture(kSize).convertToFormat(QImage::Format_RGBX64), {"-b", "10"}), full);
    QBuffer buffer;
    buffer.setData(single);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(QImageReader(&buffer, "heic").size(), full);
    QVERIFY(DecodePeak::admits(DecodePeak::estimate(single)));
}

void TestHeifAvif::estimatesMatchTheDecodersPeak_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("thumbnail");
    // Skipping in the data function skips every row of the test.
    if (!DecodePeakProbe::kMeasures)
        QSKIP("the resident set measures nothing under the address sanitizer");
    // Large enough that the decode, not the libraries' set-up, makes the peak.
    const QSize size(4000, 3000);
    const QImage opaque = picture(size);
    const QImage translucent = picture(size, true);
    const QImage deep = opaque.convertToFormat(QImage::Format_RGBX64);
    const QStringList fast{"-q", "50", "-p", "preset=ultrafast"};
    const QByteArray heic = heifEncode(opaque, fast);
    const QByteArray avif = avifEncode({opaque});
    const QImage tile = picture(QSize(500, 500));
    struct Row {
        const char* name;
        QByteArray file;
        QByteArray format;
        bool thumbnail; // where scaling the image holds more than decoding it
    };
    const Row rows[] = {
        {"heic", heic, "heic", true},
        {"heic with alpha", heifEncode(translucent, fast), "heic", false},
        {"heic 10 bit", heifEncode(deep, fast + QStringList{"-b", "10"}), "heic", true},
        {"heic grid of 8 x 6", HostileImages::isoGrid(heifEncode(tile, fast), false, 8, 6, 500), "heic", true},
        {"avif", avif, "avif", false},
        {"avif with alpha", avifEncode({translucent}), "avif", true},
        {"avif 10 bit", avifEncode({opaque}, 30, {"-d", "10"}), "avif", false},
        {"avif grid of 8 x 6", avifEncode({opaque}, 30, {"-g", "8x6"}), "avif", false},
        {"avif grid of 20 x 15", avifEncode({opaque}, 30, {"-g", "20x15"}), "avif", false},
    };
    for (const Row& row : rows) {
        // Every row is measured as a full decode; rows marked thumbnail are measured again as a
        // 256-pixel scaled read.
        QTest::newRow(row.name) << row.file << row.format << false;
        if (row.thumbnail)
            QTest::newRow(qPrintable(QStringLiteral("%1, thumbnail").arg(row.name))) << row.file << row.format << true;
    }
}

// The estimate against the real decode's peak, measured by the kernel: a
// wrong count of what libheif or libavif hold, or of the copies Qt's reader
// makes to scale a thumbnail, is off by far more than the margin.
void TestHeifAvif::estimatesMatchTheDecodersPeak()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QFETCH(bool, thumbnail);
    QVERIFY(!file.isEmpty());
    QTemporaryDir dir;
    // The probe takes a path, so the bytes go to a temporary file whose suffix carries the format.
    const QString path = dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    out.close();
    constexpr int kSide = 256;
    const DecodePeakProbe::Result measured =
        thumbnail ? DecodePeakProbe::measureThumbnail(path, kSide) : DecodePeakProbe::measure(path);
    QVERIFY2(measured.decoded, qPrintable(measured.output));
    const qint64 estimate = DecodePeak::estimate(file, thumbnail ? QSize(kSide, kSide) : QSize());
    // Over-estimates are tolerated more than under-estimates. For example, a measured peak of 100
    // MB accepts an estimate from 95 MB to 115 MB.
    const double ratio = double(estimate) / double(measured.peakBytes);
    qInfo("%s", qPrintable(QStringLiteral("estimate %1 MB, measured %2 MB")
                               .arg(estimate / 1e6, 0, 'f', 1)
                               .arg(measured.peakBytes / 1e6, 0, 'f', 1)));
    QVERIFY2(ratio >= 0.95 && ratio <= 1.15, qPrintable(QString::number(ratio)));
}

void TestHeifAvif::damagedFilesFailCleanly_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("mustFail");
    for (const auto& [name, bytes] : {std::pair{"heic", m_heic}, std::pair{"avif", m_avif}}) {
        // Cuts at 12 and 40 bytes end inside the header boxes; cuts at half and at 10 bytes short
        // end inside the data. Every cut must fail.
        for (int keep : {12, 40, int(bytes.size() / 2), int(bytes.size() - 10)})
            QTest::newRow(qPrintable(QStringLiteral("%1 cut at %2").arg(name).arg(keep)))
                << bytes.left(keep) << QByteArray(name) << true;
        QByteArray garbled = bytes;
        // Every seventh byte from the middle to the end is inverted, which leaves the header
        // intact.
        for (qint64 i = bytes.size() / 2; i < bytes.size(); i += 7)
            garbled[i] = char(~garbled.at(i));
        QTest::newRow(qPrintable(QStringLiteral("%1 garbled data").arg(name))) << garbled << QByteArray(name) << false;
    }
    // Only the eight-byte PNG signature, read under the heic name.
    QTest::newRow("png named heic") << QByteArray("\x89PNG\r\n\x1a\n", 8) << QByteArray("heic") << true;
    QTest::newRow("empty named avif") << QByteArray() << QByteArray("avif") << true;
}

void TestHeifAvif::damagedFilesFailCleanly()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, format);
    QFETCH(bool, mustFail);
    // Garbled pixel data may still decode, but only to the header's size.
    const QImage image = readWith(file, format);
    // Garbled rows may decode or fail; only a successful decode is checked, and only for its size.
    if (mustFail)
        QVERIFY(image.isNull());
    else if (!image.isNull())
        QCOMPARE(image.size(), kSize);
}

TARVELO_TEST_MAIN(TestHeifAvif)
#include "tst_heifavif.moc"
