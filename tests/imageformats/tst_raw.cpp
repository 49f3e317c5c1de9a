#include "TestSupport.h"

#include "DebugLines.h"
#include "DngFixture.h"
#include "ImageFixtures.h"
#include "LibRawGuard.h"
#include "QRawPlugin.h"
#include "RawBitmap.h"
#include "RawPeak.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>
#include <memory>

using namespace DngFixture;
using namespace TestSupport;

namespace {

// Sets the process's image allocation limit for a scope.
class AllocationLimit
{
public:
    explicit AllocationLimit(int mb)
        : m_saved(QImageReader::allocationLimit())
    {
        QImageReader::setAllocationLimit(mb);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(m_saved); }

private:
    int m_saved;
};

// A device that cannot seek, like a pipe or a socket.
class SequentialBuffer : public QBuffer
{
public:
    bool isSequential() const override { return true; }
};

struct Outcome {
    bool ok = false;
    QImage image;
    QStringList log;
};

// One read through a fresh handler, as Qt's reader makes it: the device,
// the format name, then the scaled size when one is given.
Outcome readRaw(const QByteArray& bytes, QSize scaled = QSize(), const QByteArray& format = "dng")
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QRawPlugin plugin;
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, format));
    if (scaled != QSize())
        handler->setOption(QImageIOHandler::ScaledSize, scaled);
    Outcome outcome;
    DebugLines log;
    outcome.ok = handler->read(&outcome.image);
    outcome.log = log.lines();
    return outcome;
}

QSize sizeOption(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QRawPlugin plugin;
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, "dng"));
    return handler->option(QImageIOHandler::Size).toSize();
}

// The largest difference of one channel between two images of one size.
int maxDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            worst = std::max({worst, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

// LibRaw's flip as a turn of the stored picture.
QImage turned(const QImage& image, int flip)
{
    const int degrees = flip == 3 ? 180 : flip == 5 ? -90 : flip == 6 ? 90 : 0;
    return degrees ? image.transformed(QTransform().rotate(degrees), Qt::FastTransformation) : image;
}

QString runTool(const QString& dir, const QString& tool, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()) + QLatin1Char('\n');
}

// The picture as a CMYK JPEG written by ImageMagick's convert; empty
// without it.
QByteArray imageMagickCmyk(const QImage& picture)
{
    QTemporaryDir dir;
    if (!dir.isValid() || !picture.save(dir.filePath(QStringLiteral("scene.png"))))
        return QByteArray();
    if (runTool(dir.path(), QStringLiteral("convert"),
                {"scene.png", "-colorspace", "CMYK", "-quality", "95", "preview.jpg"})
            .isNull())
        return QByteArray();
    return readFile(dir.filePath(QStringLiteral("preview.jpg")));
}

QSize sizeField(const QString& report, const QString& label)
{
    const auto match = QRegularExpression(label + QStringLiteral(":\\s*(\\d+) x (\\d+)")).match(report);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace

// The camera raw reader over LibRaw, driven through its plugin as Qt's
// readers drive it, on DNG files written by the fixture.
class TestRaw : public QObject
{
    Q_OBJECT

private slots:
    void nonRawContentIsRefused_data();
    void nonRawContentIsRefused();
    void sequentialDeviceFails();
    void capabilitiesFollowTheKeys_data();
    void capabilitiesFollowTheKeys();
    void canReadNamesTheFormatRaw();
    void qtReadersFindThePlugin_data();
    void qtReadersFindThePlugin();
    void previewAndDevelopmentAgree_data();
    void previewAndDevelopmentAgree();
    void wantedSizeChoosesThePath_data();
    void wantedSizeChoosesThePath();
    void allocationLimitHolds();
    void cmykPreviewsAsQtReadsThem_data();
    void cmykPreviewsAsQtReadsThem();
    void bitmapsFromLibRaw_data();
    void bitmapsFromLibRaw();
    void boxAverage_data();
    void boxAverage();
    void previewPlansKeepTheWantedSize();
    void sixBySixPatterns_data();
    void sixBySixPatterns();
    void unsafePatternEntries_data();
    void unsafePatternEntries();
    void agreesWithLibRawTools_data();
    void agreesWithLibRawTools();
};

void TestRaw::nonRawContentIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("capable");

    const QImage picture = ImageFixtures::quadrants(QSize(64, 48));
    const QByteArray tiff = ImageFixtures::encode(picture, "tiff");
    QVERIFY(!tiff.isEmpty());
    QTest::newRow("empty") << QByteArray() << QByteArray() << false;
    QTest::newRow("random bytes") << randomBytes(4096, 7) << QByteArray() << false;
    QTest::newRow("png") << ImageFixtures::encode(picture, "png") << QByteArray() << false;
    QTest::newRow("jpeg") << ImageFixtures::encode(picture, "jpg") << QByteArray() << false;
    QTest::newRow("plain tiff") << tiff << QByteArray() << false;
    // A TIFF name is taken on trust; the read then fails.
    QTest::newRow("plain tiff named tiff") << tiff << QByteArray("tiff") << true;
    QTest::newRow("tiff header only") << dng({}).left(8) << QByteArray() << false;
    QTest::newRow("dng cut in its directory") << dng({}).left(40) << QByteArray() << false;
}

void TestRaw::nonRawContentIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(bool, capable);

    QBuffer buffer;
    buffer.setData(bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const qint64 start = qMin<qint64>(3, bytes.size());
    QVERIFY(buffer.seek(start));
    QRawPlugin plugin;
    QCOMPARE(bool(plugin.capabilities(&buffer, format) & QImageIOPlugin::CanRead), capable);
    QCOMPARE(buffer.pos(), start);

    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, "dng"));
    QVERIFY(!handler->canRead());
    QCOMPARE(handler->option(QImageIOHandler::Size).toSize(), QSize(-1, -1));
    // A failed open puts the device back where it was.
    QCOMPARE(buffer.pos(), start);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    const QImage before = image;
    QVERIFY(!handler->read(&image));
    QCOMPARE(image, before);
    QCOMPARE(buffer.pos(), start);
}

void TestRaw::sequentialDeviceFails()
{
    SequentialBuffer device;
    device.setData(dng({}));
    QVERIFY(device.open(QIODevice::ReadOnly));
    QRawPlugin plugin;
    QVERIFY(!(plugin.capabilities(&device, QByteArray()) & QImageIOPlugin::CanRead));
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&device, "dng"));
    QVERIFY(!handler->canRead());
    QCOMPARE(handler->option(QImageIOHandler::Size).toSize(), QSize(-1, -1));
    QImage image;
    QVERIFY(!handler->read(&image));
    QVERIFY(image.isNull());
    QCOMPARE(device.pos(), 0);
}

void TestRaw::capabilitiesFollowTheKeys_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("capable");

    for (const char* key : {"crw", "cr2", "cr3", "arw", "sr2", "srf", "orf", "nef", "nrw", "dng", "rw2", "raw", "pef",
                            "mrw", "raf", "x3f", "tif", "tiff"})
        QTest::newRow(key) << QByteArray(key) << true;
    // Names compare case-sensitively.
    QTest::newRow("CR2") << QByteArray("CR2") << false;
    QTest::newRow("Dng") << QByteArray("Dng") << false;
    QTest::newRow("TIFF") << QByteArray("TIFF") << false;
    QTest::newRow("jpg") << QByteArray("jpg") << false;
    QTest::newRow("psd") << QByteArray("psd") << false;
    // No name: LibRaw opens the content.
    QTest::newRow("no format") << QByteArray() << true;
}

// The names decide without the content (a DNG stands in for every raw
// kind here); only an empty name makes LibRaw look at it.
void TestRaw::capabilitiesFollowTheKeys()
{
    QFETCH(QByteArray, format);
    QFETCH(bool, capable);

    QBuffer buffer;
    buffer.setData(dng({}));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QRawPlugin plugin;
    QCOMPARE(bool(plugin.capabilities(&buffer, format) & QImageIOPlugin::CanRead), capable);
    QCOMPARE(buffer.pos(), 0);
    QVERIFY(!(plugin.capabilities(&buffer, format) & QImageIOPlugin::CanWrite));
    // No device, no content to look at.
    QCOMPARE(bool(plugin.capabilities(nullptr, format) & QImageIOPlugin::CanRead), capable && !format.isEmpty());
}

void TestRaw::canReadNamesTheFormatRaw()
{
    QBuffer buffer;
    buffer.setData(dng({}));
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QRawPlugin plugin;
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, "cr2"));
    QCOMPARE(handler->format(), QByteArray("cr2"));
    QVERIFY(handler->canRead());
    QCOMPARE(handler->format(), QByteArray("raw"));
    QCOMPARE(buffer.pos(), 0);
    QVERIFY(handler->supportsOption(QImageIOHandler::Size));
    QVERIFY(handler->supportsOption(QImageIOHandler::ScaledSize));
    QVERIFY(handler->supportsOption(QImageIOHandler::ImageFormat));
    QVERIFY(!handler->supportsOption(QImageIOHandler::ImageTransformation));
    QCOMPARE(handler->option(QImageIOHandler::ImageFormat).toInt(), int(QImage::Format_RGB32));
    QImage image;
    QVERIFY(handler->read(&image));
    QCOMPARE(image.size(), QSize(64, 48));
}

void TestRaw::qtReadersFindThePlugin_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("cr2") << QByteArray("cr2");
    QTest::newRow("dng") << QByteArray("dng");
    // Qt's reader lower-cases a format name before it looks for a plugin.
    QTest::newRow("CR2") << QByteArray("CR2");
    // With no name at all, Qt asks its dynamic plugins first, and its TIFF
    // plugin takes a DNG (it reads the preview in IFD0): the program
    // always names raw files by their suffix.
}

// Through the registration, as the program reads: QImageReader on a
// device with a format name.
void TestRaw::qtReadersFindThePlugin()
{
    QFETCH(QByteArray, format);

    QByteArray bytes = dng({});
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QImageReader reader(&buffer, format);
    QCOMPARE(reader.size(), QSize(64, 48));
    reader.setScaledSize(QSize(16, 12));
    DebugLines log;
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), QSize(16, 12));
    QCOMPARE(log.lines(), QStringList{"Using thumbnail"});
    QCOMPARE(corners(image), QStringLiteral("rgbw"));
}

void TestRaw::previewAndDevelopmentAgree_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("quarterTurn");
    QTest::addColumn<QString>("expected");

    // The scene's corners are r g / b w; each turn moves them.
    struct Turn {
        const char* name;
        int orientation;
        bool quarter;
        const char* corners;
    };
    const Turn turns[] = {{"flip 0", 1, false, "rgbw"},
                          {"flip 3", 3, false, "wbgr"},
                          {"flip 5", 8, true, "gwrb"},
                          {"flip 6", 6, true, "brwg"}};
    for (const Turn& turn : turns) {
        QTest::addRow("jpeg preview, %s", turn.name)
            << int(Preview::Jpeg) << turn.orientation << turn.quarter << QString::fromLatin1(turn.corners);
        QTest::addRow("bitmap preview, %s", turn.name)
            << int(Preview::Bitmap) << turn.orientation << turn.quarter << QString::fromLatin1(turn.corners);
    }
}

void TestRaw::previewAndDevelopmentAgree()
{
    QFETCH(int, kind);
    QFETCH(int, orientation);
    QFETCH(bool, quarterTurn);
    QFETCH(QString, expected);

    const QByteArray file = dng({QSize(64, 48), QSize(32, 24), Preview(kind), orientation});
    const QSize upright = quarterTurn ? QSize(48, 64) : QSize(64, 48);
    QCOMPARE(sizeOption(file), upright);

    const QSize small = quarterTurn ? QSize(12, 16) : QSize(16, 12);
    const Outcome preview = readRaw(file, small);
    QVERIFY(preview.ok);
    QCOMPARE(preview.log, QStringList{"Using thumbnail"});
    QCOMPARE(preview.image.size(), small);
    QCOMPARE(preview.image.format(), QImage::Format_RGB32);

    const Outcome developed = readRaw(file);
    QVERIFY(developed.ok);
    QCOMPARE(developed.log, QStringList{"Decoding raw data"});
    QCOMPARE(developed.image.size(), upright);
    QCOMPARE(developed.image.format(), QImage::Format_RGB32);

    QCOMPARE(corners(preview.image), expected);
    QCOMPARE(corners(developed.image), expected);
}

void TestRaw::wantedSizeChoosesThePath_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("delivered");

    const QString preview = QStringLiteral("Using thumbnail");
    const QString develop = QStringLiteral("Decoding raw data");
    const int jpeg = int(Preview::Jpeg);
    // The file: a 64 x 48 sensor with a 32 x 24 preview.
    QTest::newRow("no scaled size") << jpeg << QSize() << develop << QSize(64, 48);
    QTest::newRow("smaller than the preview") << jpeg << QSize(16, 12) << preview << QSize(16, 12);
    QTest::newRow("narrower only, stretched") << jpeg << QSize(31, 40) << preview << QSize(31, 40);
    QTest::newRow("lower only, stretched") << jpeg << QSize(60, 10) << preview << QSize(60, 10);
    QTest::newRow("the preview's size") << jpeg << QSize(32, 24) << develop << QSize(32, 24);
    QTest::newRow("larger than the sensor") << jpeg << QSize(100, 90) << develop << QSize(100, 90);
    QTest::newRow("zero width") << jpeg << QSize(0, 10) << develop << QSize(64, 48);
    QTest::newRow("zero height") << jpeg << QSize(10, 0) << develop << QSize(64, 48);
    QTest::newRow("zero by zero") << jpeg << QSize(0, 0) << develop << QSize(64, 48);
    QTest::newRow("negative width") << jpeg << QSize(-1, 100) << develop << QSize(64, 48);
    QTest::newRow("no preview, small size") << int(Preview::None) << QSize(16, 12) << develop << QSize(16, 12);
}

void TestRaw::wantedSizeChoosesThePath()
{
    QFETCH(int, kind);
    QFETCH(QSize, scaled);
    QFETCH(QString, path);
    QFETCH(QSize, delivered);

    const Outcome outcome = readRaw(dng({QSize(64, 48), QSize(32, 24), Preview(kind), 1}), scaled);
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.log, QStringList{path});
    QCOMPARE(outcome.image.size(), delivered);
    QCOMPARE(corners(outcome.image), QStringLiteral("rgbw"));
}

// A size over the limit is refused before LibRaw or Qt allocates for it.
void TestRaw::allocationLimitHolds()
{
    AllocationLimit limit(1);
    // About 400 KB of sensor data; developing it needs 8 bytes a pixel.
    const QByteArray file = dng({QSize(512, 384), QSize(128, 96), Preview::Jpeg, 1});
    QVERIFY(file.size() < 1024 * 1024);
    QCOMPARE(sizeOption(file), QSize(512, 384));

    const Outcome preview = readRaw(file, QSize(32, 24));
    QVERIFY(preview.ok);
    QCOMPARE(preview.image.size(), QSize(32, 24));
    // Each refusal is one warning that says which.
    {
        WarningRecorder warnings;
        QVERIFY(!readRaw(file).ok);
        // Refused from its plan, before the helper is asked.
        QCOMPARE(warnings.messages().size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^A camera raw file cannot be read: making its development at 512 "
                                                   "x 384 pixels would hold \\d+ MB, over the allocation limit of "
                                                   "1 MB\\.$"))
                     .match(warnings.messages().first())
                     .hasMatch(),
                 qPrintable(warnings.messages().first()));
    }
    {
        // An output image of 4 MB.
        WarningRecorder warnings;
        QVERIFY(!readRaw(file, QSize(1000, 1000)).ok);
        QCOMPARE(warnings.messages(), QStringList{"A camera raw file cannot be read: a picture of 1000 x 1000 pixels "
                                                  "is over the allocation limit."});
    }

    // A file larger than the limit is not read into memory.
    const QByteArray large = dng({QSize(800, 700), QSize(), Preview::None, 1});
    QVERIFY(large.size() > 1024 * 1024);
    QCOMPARE(sizeOption(large), QSize(-1, -1));
    QVERIFY(!readRaw(large, QSize(16, 16)).ok);
}

void TestRaw::cmykPreviewsAsQtReadsThem_data()
{
    QTest::addColumn<QByteArray>("preview");
    // Dimmed where the picture has no white, so that black's sample counts.
    QImage picture = scene(QSize(32, 24));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, qRgb(200, 0, 0));
    }
    QTest::newRow("CMYK by ImageMagick") << imageMagickCmyk(picture);
    QTest::newRow("YCCK, Adobe's inverted samples") << adobeCmykJpeg(picture, true);
}

// A camera (or a converter) that embedded a CMYK or YCCK preview: the
// thumbnail is what Qt's own JPEG reader makes of that preview.
void TestRaw::cmykPreviewsAsQtReadsThem()
{
    QFETCH(QByteArray, preview);
    QVERIFY2(!preview.isEmpty(), "ImageMagick's convert is missing: run scripts/deps.sh (package imagemagick)");
    const QImage byQt = QImage::fromData(preview, "JPEG");
    QVERIFY(!byQt.isNull());
    QCOMPARE(byQt.size(), QSize(32, 24));
    QCOMPARE(corners(byQt), QStringLiteral("rgbw"));
    QVERIFY(qAbs(qRed(byQt.pixel(4, 4)) - 200) <= 3);

    // Just under the preview's size, so that the helper decodes it whole and
    // only Qt's scaling stands between the two.
    Options options;
    options.preview = QSize(32, 24);
    options.previewJpeg = preview;
    const Outcome outcome = readRaw(dng(options), QSize(31, 24));
    QVERIFY(outcome.ok);
    QCOMPARE(outcome.log, QStringList{"Using thumbnail"});
    QCOMPARE(outcome.image.size(), QSize(31, 24));
    QVERIFY(maxDifference(outcome.image, byQt.scaled(QSize(31, 24), Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            <= 1);
}

void TestRaw::bitmapsFromLibRaw_data()
{
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("missing"); // bytes short of the whole bitmap
    QTest::addColumn<bool>("taken");

    for (int colors : {1, 3}) {
        for (int bits : {8, 16}) {
            QTest::addRow("%d x %d bits", colors, bits) << colors << bits << 0 << true;
            QTest::addRow("%d x %d bits, one byte short", colors, bits) << colors << bits << 1 << false;
        }
    }
    QTest::newRow("2 colours") << 2 << 8 << 0 << false;
    QTest::newRow("4 colours") << 4 << 8 << 0 << false;
    QTest::newRow("12 bits") << 3 << 12 << 0 << false;
}

// LibRaw's bitmaps as the reader converts them: 3 x 2 pixels, each sample
// a distinct value; 16-bit samples in the machine's order give their high
// byte (the low byte differs, so taking it would show).
void TestRaw::bitmapsFromLibRaw()
{
    QFETCH(int, colors);
    QFETCH(int, bits);
    QFETCH(int, missing);
    QFETCH(bool, taken);

    const int width = 3, height = 2;
    QByteArray data;
    QList<int> values;
    for (int i = 0; i < width * height * colors; ++i) {
        const int value = 40 + 30 * i % 200;
        values << value;
        if (bits == 16) {
            const quint16 sample = quint16(value << 8 | (255 - value));
            data.append(reinterpret_cast<const char*>(&sample), 2);
        } else {
            data.append(char(value));
        }
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    QCOMPARE(isRawBitmapUsable(width, height, colors, bits, bytes, data.size() - missing), taken);
    if (!taken)
        return;
    QImage image(width, height, QImage::Format_RGB32);
    convertRawBitmap(width, height, colors, bits, bytes, reinterpret_cast<uint32_t*>(image.bits()));
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(image.format(), QImage::Format_RGB32);
    for (int i = 0; i < width * height; ++i) {
        const QRgb p = image.pixel(i % width, i / width);
        const int r = values.at(i * colors);
        const int g = colors == 3 ? values.at(i * colors + 1) : r;
        const int b = colors == 3 ? values.at(i * colors + 2) : r;
        QCOMPARE(p, qRgb(r, g, b));
    }
}

void TestRaw::boxAverage_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("box");
    QTest::newRow("whole boxes") << QSize(6, 4) << 2;
    QTest::newRow("a narrower last column and row") << QSize(7, 5) << 3;
    QTest::newRow("one box over all") << QSize(5, 4) << 5;
    QTest::newRow("no box") << QSize(4, 3) << 1;
}

// Each output pixel is the rounded mean of the pixels its box covers, the
// boxes of the last column and row over what is left of the picture.
void TestRaw::boxAverage()
{
    QFETCH(QSize, size);
    QFETCH(int, box);

    auto pixel = [](int x, int y) {
        return 0xff000000u | uint32_t(x * 40) << 16 | uint32_t(y * 50) << 8 | uint32_t(x * y);
    };
    const int outWidth = RawPeak::boxed(size.width(), box), outHeight = RawPeak::boxed(size.height(), box);
    QCOMPARE(outWidth, (size.width() + box - 1) / box);
    std::vector<uint32_t> out(size_t(outWidth * outHeight), 0);
    std::vector<uint64_t> sums(BoxAverage::sumsFor(size.width(), box), 0);
    BoxAverage average(size.width(), size.height(), box, out.data(), sums.data());
    std::vector<uint32_t> row(size_t(size.width()));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            row[size_t(x)] = pixel(x, y);
        average.addRow(row.data());
    }
    for (int oy = 0; oy < outHeight; ++oy) {
        for (int ox = 0; ox < outWidth; ++ox) {
            int sums[3] = {0, 0, 0}, count = 0;
            for (int y = oy * box; y < qMin(size.height(), (oy + 1) * box); ++y) {
                for (int x = ox * box; x < qMin(size.width(), (ox + 1) * box); ++x) {
                    const uint32_t p = pixel(x, y);
                    sums[0] += int(p >> 16 & 0xff);
                    sums[1] += int(p >> 8 & 0xff);
                    sums[2] += int(p & 0xff);
                    ++count;
                }
            }
            const uint32_t expected = 0xff000000u | uint32_t((sums[0] + count / 2) / count) << 16
                                      | uint32_t((sums[1] + count / 2) / count) << 8
                                      | uint32_t((sums[2] + count / 2) / count);
            QCOMPARE(out[size_t(oy * outWidth + ox)], expected);
        }
    }
}

// Whatever the preview's size and the wanted size, the JPEG is decoded at
// the smallest eighth not below the wanted size (or whole), and the boxes
// leave the picture at least the wanted size, and under twice it one way;
// a quarter turn is planned across.
void TestRaw::previewPlansKeepTheWantedSize()
{
    const QSize previews[] = {{15000, 15000}, {1616, 1080}, {320, 240}, {33, 7}, {1, 1}};
    const QSize wanted[] = {{120, 120}, {120, 90}, {32, 32}, {1, 1}, {31, 40}, {1000, 10}, {20000, 20000}};
    for (const int flip : {0, 6}) {
        for (const QSize preview : previews) {
            for (const QSize want : wanted) {
                RawInfo info;
                info.flip = flip;
                info.previewKind = FilePreviewJpeg;
                info.jpegWidth = preview.width();
                info.jpegHeight = preview.height();
                info.jpegComponents = 3;
                const RawPeak::Plan plan = RawPeak::plan(info, RawRequest{true, want.width(), want.height()});
                const QSize stored = flip == 6 ? want.transposed() : want;
                const QString what = QStringLiteral("%1 x %2 for %3 x %4, flip %5")
                                         .arg(preview.width())
                                         .arg(preview.height())
                                         .arg(want.width())
                                         .arg(want.height())
                                         .arg(flip);
                QVERIFY2(plan.ok, qPrintable(what));
                const auto eighth = [](int side, int eighths) { return (side * qint64(eighths) + 7) / 8; };
                QCOMPARE(plan.decodedWidth, int(eighth(preview.width(), plan.scaleEighths)));
                QCOMPARE(plan.decodedHeight, int(eighth(preview.height(), plan.scaleEighths)));
                const bool fits = plan.decodedWidth >= stored.width() && plan.decodedHeight >= stored.height();
                QVERIFY2(fits || plan.scaleEighths == 8, qPrintable(what));
                if (plan.scaleEighths > 1)
                    QVERIFY2(eighth(preview.width(), plan.scaleEighths - 1) < stored.width()
                                 || eighth(preview.height(), plan.scaleEighths - 1) < stored.height(),
                             qPrintable(what));
                QCOMPARE(plan.width, RawPeak::boxed(plan.decodedWidth, plan.box));
                QCOMPARE(plan.height, RawPeak::boxed(plan.decodedHeight, plan.box));
                if (plan.box > 1) {
                    QVERIFY2(plan.width >= stored.width() && plan.height >= stored.height(), qPrintable(what));
                    QVERIFY2(plan.width < 2 * stored.width() || plan.height < 2 * stored.height(), qPrintable(what));
                }
            }
        }
    }
}

void TestRaw::sixBySixPatterns_data()
{
    QTest::addColumn<int>("cfa");
    QTest::addColumn<bool>("readable");
    // Opened, not developed: dcraw_emu cannot develop this fixture either.
    QTest::newRow("declared 6 x 6") << int(Cfa::SixBySix) << true;
    // LibRaw 0.20 as built runs over its own memory on this one.
    QTest::newRow("6 x 6 pattern under 2 x 2 dimensions") << int(Cfa::SixBySixUndeclared) << false;
}

void TestRaw::sixBySixPatterns()
{
    QFETCH(int, cfa);
    QFETCH(bool, readable);

    Options options;
    options.sensor = QSize(48, 36);
    options.kind = Preview::None;
    options.cfa = Cfa(cfa);
    const QByteArray file = dng(options);
    QBuffer buffer;
    buffer.setData(file);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QRawPlugin plugin;
    QCOMPARE(bool(plugin.capabilities(&buffer, QByteArray()) & QImageIOPlugin::CanRead), readable);
    QCOMPARE(sizeOption(file), readable ? QSize(48, 36) : QSize(-1, -1));
    if (!readable)
        QVERIFY(!readRaw(file).ok);
}

void TestRaw::unsafePatternEntries_data()
{
    QTest::addColumn<bool>("little");
    QTest::addColumn<int>("previousTag");
    QTest::addColumn<int>("previousValue");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("unsafe");

    for (bool little : {true, false}) {
        const char* order = little ? "II" : "MM";
        QTest::addRow("%s, pattern of 36 alone", order) << little << 0x0106 << 2 << 33422 << 36 << true;
        QTest::addRow("%s, pattern of 36 behind 6 x 6", order) << little << 33421 << 6 << 33422 << 36 << false;
        QTest::addRow("%s, pattern of 36 behind 2 x 2", order) << little << 33421 << 2 << 33422 << 36 << true;
        QTest::addRow("%s, pattern of 4", order) << little << 33421 << 2 << 33422 << 4 << false;
        QTest::addRow("%s, pattern of 35", order) << little << 0x0106 << 2 << 33422 << 35 << false;
        QTest::addRow("%s, Kodak pattern of 36", order) << little << 33421 << 6 << 64777 << 36 << true;
        QTest::addRow("%s, other tag of 36", order) << little << 0x0106 << 2 << 33423 << 36 << false;
    }
}

// Two directory entries in a TIFF header of either byte order: the one
// before the pattern (type SHORT, count 2, both values the same) and the
// pattern (type BYTE) itself.
void TestRaw::unsafePatternEntries()
{
    QFETCH(bool, little);
    QFETCH(int, previousTag);
    QFETCH(int, previousValue);
    QFETCH(int, tag);
    QFETCH(int, count);
    QFETCH(bool, unsafe);

    QByteArray bytes;
    auto put = [&](quint32 value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = little ? 8 * i : 8 * (size - 1 - i);
            bytes.append(char((value >> shift) & 0xff));
        }
    };
    bytes.append(little ? "II" : "MM");
    put(42, 2);
    put(8, 4);
    put(2, 2);
    put(quint32(previousTag), 2);
    put(3, 2);
    put(2, 4);
    put(quint32(previousValue), 2);
    put(quint32(previousValue), 2);
    put(quint32(tag), 2);
    put(1, 2);
    put(quint32(count), 4);
    put(64, 4);
    put(0, 4);
    bytes.append(QByteArray(64, '\1'));
    QCOMPARE(hasUnsafeCfaPattern(bytes), unsafe);
    // Wherever the entries lie in the file.
    const QByteArray padded = randomBytes(1001, 3) + bytes + randomBytes(999, 4);
    QCOMPARE(hasUnsafeCfaPattern(padded), unsafe);

    // Part by part, as the helper asks for the file: whatever the parts,
    // and wherever their edges fall among the entries, the same answer.
    for (const QByteArray& content : {bytes, padded}) {
        for (const int partSize : {1, 5, 12, 13, 23, 24, 49, 50, 97, 1000}) {
            // Every place of the edges against the entries.
            for (int shift = 0; shift < partSize; ++shift) {
                bool found = false;
                qsizetype at = 0;
                qsizetype length = shift > 0 ? shift : partSize;
                while (at < content.size()) {
                    length = qMin<qsizetype>(length, content.size() - at);
                    const qsizetype from = qMax<qsizetype>(0, at - kCfaContext);
                    const QByteArray before = content.mid(from, at - from);
                    const QByteArray after = content.mid(at + length, kCfaContext - 1);
                    found = hasUnsafeCfaPatternInPart(content.constData() + at, length, before, after) || found;
                    at += length;
                    length = partSize;
                }
                QVERIFY2(found == unsafe, qPrintable(QStringLiteral("parts of %1 from %2 in %3 bytes")
                                                         .arg(partSize)
                                                         .arg(shift)
                                                         .arg(content.size())));
            }
        }
    }
}

void TestRaw::agreesWithLibRawTools_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("flip");

    QTest::newRow("jpeg, upright") << int(Preview::Jpeg) << 1 << 0;
    QTest::newRow("jpeg, half turn") << int(Preview::Jpeg) << 3 << 3;
    QTest::newRow("jpeg, quarter anticlockwise") << int(Preview::Jpeg) << 8 << 5;
    QTest::newRow("jpeg, quarter clockwise") << int(Preview::Jpeg) << 6 << 6;
    QTest::newRow("bitmap, quarter clockwise") << int(Preview::Bitmap) << 6 << 6;
}

// Debian's LibRaw tools on the same file: raw-identify for the sizes and
// the flip, simple_dcraw -e for the preview, dcraw_emu for a development
// with the reader's settings.
void TestRaw::agreesWithLibRawTools()
{
    QFETCH(int, kind);
    QFETCH(int, orientation);
    QFETCH(int, flip);

    for (const char* tool : {"raw-identify", "simple_dcraw", "dcraw_emu"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "LibRaw's tools are missing: run scripts/deps.sh (package libraw-bin)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray file = dng({QSize(96, 64), QSize(48, 32), Preview(kind), orientation});
    QVERIFY(writeFile(dir.filePath(QStringLiteral("shot.dng")), file));

    const QString report = runTool(dir.path(), QStringLiteral("raw-identify"), {"-v", "shot.dng"});
    QVERIFY2(!report.isEmpty(), "raw-identify failed");
    const auto flipMatch = QRegularExpression(QStringLiteral("Image flip:\\s*(\\d+)")).match(report);
    QVERIFY(flipMatch.hasMatch());
    QCOMPARE(flipMatch.captured(1).toInt(), flip);
    QCOMPARE(sizeField(report, QStringLiteral("Thumb size")), QSize(48, 32));
    QCOMPARE(sizeField(report, QStringLiteral("Image size")), QSize(96, 64));
    const QSize output = sizeField(report, QStringLiteral("Output size"));
    QCOMPARE(sizeOption(file), output);

    // The preview the tool extracts, turned by the tool's flip and scaled
    // as the reader scales (just under its size: the helper decodes it
    // whole).
    QVERIFY2(!runTool(dir.path(), QStringLiteral("simple_dcraw"), {"-e", "shot.dng"}).isEmpty(), "simple_dcraw failed");
    const QString thumbName =
        kind == int(Preview::Jpeg) ? QStringLiteral("shot.dng.thumb.jpg") : QStringLiteral("shot.dng.thumb.ppm");
    const QImage thumb(dir.filePath(thumbName));
    QVERIFY2(!thumb.isNull(), qPrintable(thumbName));
    const QImage upright = turned(thumb, flip);
    const QSize small = upright.size() - QSize(1, 1);
    const Outcome preview = readRaw(file, small);
    QVERIFY(preview.ok);
    QCOMPARE(preview.log, QStringList{"Using thumbnail"});
    QVERIFY(maxDifference(preview.image, upright.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)) <= 1);

    // A development with the reader's settings: camera white balance and
    // matrix, sRGB, four-colour interpolation, green matching.
    QVERIFY2(
        !runTool(dir.path(), QStringLiteral("dcraw_emu"), {"-w", "+M", "-o", "1", "-f", "-G", "shot.dng"}).isEmpty(),
        "dcraw_emu failed");
    const QImage developedByTool(dir.filePath(QStringLiteral("shot.dng.ppm")));
    QVERIFY(!developedByTool.isNull());
    QCOMPARE(developedByTool.size(), output);
    const Outcome developed = readRaw(file);
    QVERIFY(developed.ok);
    QCOMPARE(developed.image.size(), output);
    QVERIFY(maxDifference(developed.image, developedByTool) <= 1);
}

TARVELO_TEST_MAIN(TestRaw)
#include "tst_raw.moc"
