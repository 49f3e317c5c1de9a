/*
 * Checks that Qt's image reader reads WebP stills and that QMovie plays WebP animations, both made
 * by the encoder helpers in HeifAvifFixtures. Each data row pairs an encoded file with the picture
 * it came from and the mean error allowed when comparing them. The still test decodes each file
 * twice, first naming the format and then with none named. The animation test encodes three
 * solid-colour frames and hands the movie, the colours and the 200 figure to the shared pacing
 * check.
 */
#include "HeifAvifFixtures.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>

using namespace HeifAvifFixtures;

// WebP is read by Qt's own plugin as Debian ships it; these tests hold the
// program to what it relies on: stills and animations written by Debian's
// encoders decode and play.
class TestWebp : public QObject
{
    Q_OBJECT

private slots:
    void listedAmongTheFormats();
    void stillsDecode_data();
    void stillsDecode();
    void animationPlaysInQMovie();
};

void TestWebp::listedAmongTheFormats()
{
    QVERIFY(QImageReader::supportedImageFormats().contains("webp"));
    QVERIFY(QMovie::supportedFormats().contains("webp"));
}

void TestWebp::stillsDecode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("source");
    QTest::addColumn<double>("meanError");
    const QImage opaque = picture(QSize(64, 48));
    const QImage translucent = picture(QSize(64, 48), true);
    // The lossy row may differ by a mean of 4.0; the lossless rows must match exactly, and
    // "-exact" keeps the colour under transparent pixels so the alpha row can match too.
    QTest::newRow("lossy") << cwebp(opaque, {"-q", "90"}) << opaque << 4.0;
    QTest::newRow("lossless") << cwebp(opaque, {"-lossless"}) << opaque << 0.0;
    QTest::newRow("lossless with alpha") << cwebp(translucent, {"-lossless", "-exact"}) << translucent << 0.0;
}

void TestWebp::stillsDecode()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, source);
    QFETCH(double, meanError);
    QVERIFY(!file.isEmpty());
    // With an empty format the reader has to detect WebP from the bytes, which is why both passes
    // check that the reader reports "webp".
    for (const QByteArray& format : {QByteArray("webp"), QByteArray()}) {
        // A new buffer on each pass, so the second read starts from the first byte.
        QBuffer buffer;
        buffer.setData(file);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(reader.format(), QByteArray("webp"));
        QCOMPARE(image.size(), source.size());
        const Difference d = difference(image, source);
        // The 0.01 added lets a lossless row, bound 0.0, pass a mean such as 0.005.
        QVERIFY2(d.mean <= meanError + 0.01, qPrintable(QString::number(d.mean)));
    }
}

void TestWebp::animationPlaysInQMovie()
{
    const QList<QColor> colours{QColor(220, 40, 40), QColor(40, 200, 60), QColor(40, 60, 220)};
    QList<QImage> frames;
    for (const QColor& colour : colours) {
        QImage frame(QSize(32, 24), QImage::Format_RGB32);
        frame.fill(colour);
        frames << frame;
    }
    QBuffer buffer;
    buffer.setData(img2webp(frames, 200));
    QVERIFY(buffer.size() > 0);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer, "webp");
    // The lossless frames come back exact.
    checkMoviePacing(&movie, colours, 200, 4, 0);
}

TARVELO_TEST_MAIN(TestWebp)
#include "tst_webp.moc"
