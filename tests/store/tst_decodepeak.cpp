#include "DecodePeak.h"

#include "HostileImages.h"
#include "ImageFixtures.h"

#include <QImageReader>
#include <QTest>

#include <atomic>
#include <thread>

// The estimate of a decode's peak from the file's header, and the budget
// that the decodes running at once share.
class TestDecodePeak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void estimates_data();
    void estimates();
    void budgetSharesItsBytes();
    void decodeLargerThanTheBudgetRunsAlone();
};

void TestDecodePeak::initTestCase()
{
    QImageReader::setAllocationLimit(1024);
}

void TestDecodePeak::estimates_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QSize>("scaledTo");
    QTest::addColumn<qint64>("least");
    QTest::addColumn<qint64>("most");
    QTest::addColumn<bool>("admitted");
    const QSize thumb(120, 120);
    const qint64 MiB = 1024 * 1024;
    // Coefficients of a 65500² progressive JPEG: 8188² blocks of 128 bytes,
    // however small the image asked for.
    QTest::newRow("progressive jpeg 65500, thumbnail")
        << HostileImages::progressiveJpegHeaders(65500, 65500) << thumb << 8188LL * 8188 * 128 << 9000 * MiB
        << false;
    QTest::newRow("progressive jpeg 30000, thumbnail")
        << HostileImages::progressiveJpegHeaders(30000, 30000) << thumb << 3750LL * 3750 * 128 << 2000 * MiB
        << false;
    const QByteArray photo = ImageFixtures::encode(ImageFixtures::quadrants(QSize(2000, 1600)), "jpg", 80);
    QTest::newRow("baseline jpeg, shrunk by the decoder") << photo << QSize(120, 96) << 250LL * 200 * 4 << 2 * MiB
                                                          << true;
    QTest::newRow("baseline jpeg, full size") << photo << QSize() << 2000LL * 1600 * 4 << 2000LL * 1600 * 5 << true;
    // A 16-bit PNG is decoded in full at 8 bytes a pixel, and scaling copies it.
    const QByteArray png = HostileImages::png16Zeros(1000).left(64);
    QTest::newRow("png 16-bit, thumbnail") << png << thumb << 2 * 8000000LL << 17 * MiB << true;
    QTest::newRow("png 16-bit, full size") << png << QSize() << 8000000LL << 8000000LL << true;
    // Planes and image together past the limit, each alone within it.
    const QByteArray psd = HostileImages::psdZeros(16000, 4).left(64);
    QTest::newRow("psd 16000 x 4 channels") << psd << QSize() << 2 * 1024000000LL << 2 * 1024000000LL << false;
    // Animations: the canvas, the frame composed on it and the image out.
    const QByteArray gif = QByteArray("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13);
    QTest::newRow("gif canvas 65535 x 65535") << gif << thumb << 3 * 65535LL * 65535 * 4 << 5 * 65535LL * 65535 * 4
                                              << false;
    const QByteArray smallGif = ImageFixtures::animatedGif(ImageFixtures::solidFrames(2, QSize(300, 200)), {5, 5});
    QTest::newRow("gif canvas 300 x 200") << smallGif << QSize() << 3 * 300LL * 200 * 4 << 3 * 300LL * 200 * 4 << true;
    QByteArray webp("RIFF\0\0\0\0WEBPVP8X\x0a\0\0\0\x02\0\0\0\x3f\x9c\0\x3f\x9c\0", 30);
    QTest::newRow("webp canvas 40000 x 40000") << webp << QSize() << 3 * 40000LL * 40000 * 4
                                               << 3 * 40000LL * 40000 * 4 << false;
    QTest::newRow("not a header known") << QByteArray("BM not known here") << QSize() << -1LL << -1LL << true;
}

void TestDecodePeak::estimates()
{
    QFETCH(QByteArray, head);
    QFETCH(QSize, scaledTo);
    QFETCH(qint64, least);
    QFETCH(qint64, most);
    QFETCH(bool, admitted);
    const qint64 peak = DecodePeak::estimate(head, scaledTo);
    QVERIFY2(peak >= least && peak <= most, qPrintable(QString::number(peak)));
    QCOMPARE(DecodePeak::admits(peak), admitted);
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
    QTest::qWait(100);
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

void TestDecodePeak::decodeLargerThanTheBudgetRunsAlone()
{
    DecodeBudget budget(100);
    budget.acquire(10);
    std::atomic<bool> started{false};
    std::thread huge([&] {
        const DecodeBudget::Hold hold(250, budget);
        started = true;
    });
    QTest::qWait(100);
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
