#include "JpegTranscode.h"

#include "DecodePeak.h"
#include "HostileImages.h"
#include "ImageFixtures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>

#include <jpeglib.h>

namespace {

// Something like a photo: four colours with fine lines over them, so that
// every block has coefficients of its own.
QImage photo(QSize size)
{
    QImage image = ImageFixtures::quadrants(size);
    QPainter painter(&image);
    for (int x = 0; x < size.width(); x += 7) {
        painter.setPen(QColor::fromHsv((x * 5) % 360, 180, 200));
        painter.drawLine(x, 0, size.width() - x, size.height());
    }
    painter.end();
    return image;
}

// A progressive JPEG of `image` in Display P3, turned a quarter by its
// orientation tag.
QByteArray progressiveJpeg(QImage image)
{
    image.setColorSpace(QColorSpace::DisplayP3);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return QByteArray();
    return ImageFixtures::withExifOrientation(bytes, 6);
}

struct Decoded {
    QImage image;
    QImageIOHandler::Transformations transformation;
};

Decoded decode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoTransform(false);
    Decoded decoded;
    decoded.image = reader.read();
    decoded.transformation = reader.transformation();
    return decoded;
}

// Where the segment of `marker` starts (its 0xff), walking the segments
// before the first scan; -1 when it has none.
qsizetype segmentAt(const QByteArray& jpeg, quint8 marker)
{
    for (qsizetype at = 2; at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xff;) {
        const quint8 type = quint8(jpeg[at + 1]);
        if (type == marker)
            return at;
        if (type == 0xda)
            break;
        at += 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
    }
    return -1;
}

// The same file with the length field of its first `marker` segment set.
QByteArray withLength(QByteArray jpeg, quint8 marker, quint16 length)
{
    const qsizetype at = segmentAt(jpeg, marker);
    if (at < 0)
        return QByteArray();
    qToBigEndian(length, jpeg.data() + at + 2);
    return jpeg;
}

// A progressive grey JPEG of `blocks` written from the coefficients `fill`
// sets in each row of blocks (all zero before), quantised by ones so that
// the values stand as they are, in tables made for them.
QByteArray progressiveFromCoefficients(QSize blocks, const std::function<void(JBLOCKROW row, int columns)>& fill)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(blocks.width() * DCTSIZE);
    info.image_height = JDIMENSION(blocks.height() * DCTSIZE);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    unsigned int ones[DCTSIZE2];
    std::fill(std::begin(ones), std::end(ones), 1u);
    jpeg_add_quant_table(&info, 0, ones, 100, TRUE);
    jpeg_simple_progression(&info);
    jvirt_barray_ptr arrays[1] = {(*info.mem->request_virt_barray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                                   TRUE, JDIMENSION(blocks.width()),
                                                                   JDIMENSION(blocks.height()), 1)};
    jpeg_write_coefficients(&info, arrays);
    for (int y = 0; y < blocks.height(); ++y) {
        JBLOCKARRAY row =
            (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info), arrays[0], JDIMENSION(y), 1, TRUE);
        for (int x = 0; x < blocks.width(); ++x)
            std::fill(std::begin(row[0][x]), std::end(row[0][x]), JCOEF(0));
        fill(row[0], blocks.width());
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// Two blocks by one: `dc` and `ac` (its first AC coefficient) in the first
// block, the second block's DC `dc2`. The successive approximation carries
// values the baseline cannot.
QByteArray progressiveFromCoefficients(int dc, int ac, int dc2)
{
    return progressiveFromCoefficients(QSize(2, 1), [=](JBLOCKROW row, int) {
        row[0][0] = JCOEF(dc);
        row[0][1] = JCOEF(ac);
        row[1][0] = JCOEF(dc2);
    });
}

} // namespace

// A multi-scan JPEG written again as one baseline scan of its coefficients.
class TestJpegTranscode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsPixelsOrientationAndProfile();
    void damagedFilesFail_data();
    void damagedFilesFail();
    void whatItHoldsPastTheCapIsRefused();
    void streamPastWhatAnyPictureTakesIsRefused();
    void coefficientsOnlyTheBaselineCanCode_data();
    void coefficientsOnlyTheBaselineCanCode();

private:
    QByteArray m_progressive;
};

void TestJpegTranscode::initTestCase()
{
    m_progressive = progressiveJpeg(photo(QSize(320, 200)));
    QVERIFY(!m_progressive.isEmpty());
    // Multi-scan: what its own decoder would keep every coefficient of.
    QVERIFY(DecodePeak::estimateBaseline(m_progressive) > 0);
}

void TestJpegTranscode::keepsPixelsOrientationAndProfile()
{
    const QByteArray baseline = JpegTranscode::toBaseline(m_progressive, 0);
    QVERIFY(!baseline.isEmpty());
    // One scan now.
    QCOMPARE(DecodePeak::estimateBaseline(baseline), -1);
    QVERIFY(segmentAt(baseline, 0xc0) > 0);
    const Decoded original = decode(m_progressive);
    const Decoded written = decode(baseline);
    QVERIFY(!original.image.isNull());
    // The same coefficients through the same inverse transform: the same
    // pixels, not merely close ones.
    QCOMPARE(written.image.size(), original.image.size());
    QCOMPARE(written.image.format(), original.image.format());
    QVERIFY(written.image == original.image);
    QCOMPARE(written.transformation, QImageIOHandler::TransformationRotate90);
    QCOMPARE(written.transformation, original.transformation);
    QCOMPARE(written.image.colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

void TestJpegTranscode::damagedFilesFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray& p = m_progressive;
    const qsizetype scan = segmentAt(p, 0xda);
    QVERIFY(scan > 0);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a jpeg") << ImageFixtures::encode(photo(QSize(16, 16)), "png");
    QTest::newRow("cut in its header") << p.left(scan / 2);
    QTest::newRow("cut in its first scan") << p.left(scan + 40);
    QTest::newRow("cut half-way through its scans") << p.left(p.size() / 2);
    QTest::newRow("cut in its last scan") << p.left(p.size() - 40);
    QTest::newRow("EXIF segment longer than the file") << withLength(p, 0xe1, 0xfff0);
    QTest::newRow("EXIF segment of no length") << withLength(p, 0xe1, 0);
    QTest::newRow("frame header of the wrong length") << withLength(p, 0xc2, 9);
    QTest::newRow("Huffman table of the wrong length") << withLength(p, 0xc4, 1);
    QTest::newRow("quantisation table longer than its segment") << withLength(p, 0xdb, 40);
    // A scan header whose length leaves out its components.
    QByteArray shortScan = p;
    shortScan[scan + 3] = '\x04';
    QTest::newRow("scan header of the wrong length") << shortScan;
}

void TestJpegTranscode::damagedFilesFail()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(bytes != m_progressive);
    // Never half a picture: nothing, where a decoder would show what it got.
    QCOMPARE(JpegTranscode::toBaseline(bytes, 0), QByteArray());
}

void TestJpegTranscode::whatItHoldsPastTheCapIsRefused()
{
    // 320 x 200 at 4:2:0: 40 x 25 blocks of luminance and 20 x 13 (rounded
    // to whole MCUs) of each chroma, 128 bytes each, and beside them the
    // stream written.
    const qint64 coefficients = (40 * 26 + 2 * 20 * 13) * 128;
    const qint64 stream = JpegTranscode::toBaseline(m_progressive, 0).size();
    QVERIFY(stream > 0);
    QVERIFY(!JpegTranscode::toBaseline(m_progressive, coefficients + 2 * stream).isEmpty());
    QCOMPARE(JpegTranscode::toBaseline(m_progressive, coefficients + stream / 2), QByteArray());
    QCOMPARE(JpegTranscode::toBaseline(m_progressive, coefficients), QByteArray());
    // A header that claims 65500 square: refused before a block is allocated.
    QCOMPARE(JpegTranscode::toBaseline(HostileImages::progressiveJpegHeaders(65500, 65500), 1LL << 30),
             QByteArray());
}

void TestJpegTranscode::streamPastWhatAnyPictureTakesIsRefused()
{
    // Every coefficient of every block at the most a baseline can code, in
    // signs that alternate: the file's own tables code each in a bit and
    // its value, the standard ones in 16 bits and its value, so that the
    // stream would take more than twice the file. No picture is made so.
    const QByteArray progressive = progressiveFromCoefficients(QSize(32, 32), [](JBLOCKROW row, int columns) {
        for (int x = 0; x < columns; ++x) {
            for (int k = 1; k < DCTSIZE2; ++k)
                row[x][k] = JCOEF(k % 2 ? 1023 : -1023);
        }
    });
    QVERIFY(!progressive.isEmpty());
    QCOMPARE(JpegTranscode::toBaseline(progressive, 0), QByteArray());
    // Its estimate still counts what the stream may take at most.
    QVERIFY(DecodePeak::estimateBaseline(progressive) > 2 * progressive.size());
}

void TestJpegTranscode::coefficientsOnlyTheBaselineCanCode_data()
{
    // The baseline's standard tables code AC values of 10 bits and DC
    // differences of 11, which is all a real 8-bit picture has; a hostile
    // file's progressive scans carry more, which its encoder would write
    // without a code that reads back.
    QTest::addColumn<int>("dc");
    QTest::addColumn<int>("ac");
    QTest::addColumn<int>("dc2");
    QTest::addColumn<bool>("written");
    QTest::newRow("AC 1023") << 0 << 1023 << 0 << true;
    QTest::newRow("AC -1023") << 0 << -1023 << 0 << true;
    QTest::newRow("AC 1024") << 0 << 1024 << 0 << false;
    QTest::newRow("AC -1500") << 0 << -1500 << 0 << false;
    QTest::newRow("DC -1024 beside 1023") << -1024 << 0 << 1023 << true;
    QTest::newRow("DC 2000 beside -2000") << 2000 << 0 << -2000 << false;
}

void TestJpegTranscode::coefficientsOnlyTheBaselineCanCode()
{
    QFETCH(int, dc);
    QFETCH(int, ac);
    QFETCH(int, dc2);
    QFETCH(bool, written);
    const QByteArray progressive = progressiveFromCoefficients(dc, ac, dc2);
    QVERIFY(DecodePeak::estimateBaseline(progressive) > 0);
    const QByteArray baseline = JpegTranscode::toBaseline(progressive, 0);
    QCOMPARE(!baseline.isEmpty(), written);
    // What is written reads back in full: once more, it comes out the same.
    if (written)
        QCOMPARE(JpegTranscode::toBaseline(baseline, 0), baseline);
}

QTEST_MAIN(TestJpegTranscode)
#include "tst_jpegtranscode.moc"
