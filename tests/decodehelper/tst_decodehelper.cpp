#include "TestSupport.h"

#include "DecodeHelperClient.h"
#include "DecodePeak.h"
#include "HelperDecode.h"
#include "HostileImages.h"
#include "ImageFixtures.h"
#include "UntrustedDecode.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace TestSupport;

namespace {

// This process's children, the fork servers aside (the helpers alive now).
QList<int> childPids()
{
    QList<int> pids;
    const QList<qint64> servers = DecodeHelperClient::serverPids();
    for (const qint64 pid : childrenOf(getpid())) {
        if (!servers.contains(pid))
            pids << int(pid);
    }
    return pids;
}

void verifyBare(int pid)
{
    QCOMPARE(readProc(pid, "environ"), QByteArray());
    QStringList descriptors =
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    descriptors.sort();
    QCOMPARE(descriptors, (QStringList{"1", "2", "3"}));
    QVERIFY(QFileInfo(QStringLiteral("/proc/%1/fd/3").arg(pid)).symLinkTarget().contains(QLatin1String("socket:")));
}

QString writeTemp(const QString& name, const QByteArray& bytes)
{
    const QString path = isolatedRoot() + QStringLiteral("/") + name;
    return writeFile(path, bytes) ? path : QString();
}

} // namespace

// The decode helper as the store drives it: what its processes start with
// and run under, the faults a file can set off in one (each a failed read
// of that file, told once, the program reading on), its share of the decode
// budget, the formats it reads and those it refuses, and its pictures
// against the same decodes in this process.
class TestDecodeHelper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void childStartsBare();
    void onlyListedFormatsAreRead_data();
    void onlyListedFormatsAreRead();
    void faultsAreFailedReads_data();
    void faultsAreFailedReads();
    void reservationLastsWhileTheChildLives();
    void concurrentDecodes();
    void lostServerIsReplaced();
    void agreesWithInProcess_data();
    void agreesWithInProcess();
};

void TestDecodeHelper::init()
{
    QImageReader::setAllocationLimit(1024);
}

void TestDecodeHelper::cleanup()
{
    // Every child ends with its read, and its share of the budget with it.
    QTRY_VERIFY_WITH_TIMEOUT(childPids().isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(DecodeBudget::instance().inUse(), qint64(0), 10000);
}

// While a child waits before answering, its environment, descriptors and
// limits are read from /proc, and the fork server's beside them.
void TestDecodeHelper::childStartsBare()
{
    // A descriptor this process leaves open across exec on purpose.
    const int leaked = ::open(QFile::encodeName(isolatedRoot() + QStringLiteral("/leaked")).constData(),
                              O_CREAT | O_RDWR, 0600);
    QVERIFY(leaked >= 0);
    auto closeLeaked = qScopeGuard([leaked] { ::close(leaked); });
    const QByteArray png = ImageFixtures::encode(ImageFixtures::quadrants(QSize(40, 30)), "png");

    ScopedEnv fault("TARVELO_DECODEHELPER_FAULT", "sleep");
    ScopedEnv wait("TARVELO_DECODEHELPER_WAIT_SECONDS", "30");
    DecodeHelperClient client;
    DecodeHelperClient::Request request;
    request.mode = DecodeHelperProtocol::Still;
    request.format = "png";
    request.fileSize = png.size();
    request.reservation = 10 << 20;
    request.name = QStringLiteral("bare.png");
    QVERIFY(client.start(request));
    QVERIFY(client.send(png.constData(), png.size()));
    const QList<int> children = childPids();
    QCOMPARE(children.size(), 1);
    const int pid = children.first();
    verifyBare(pid);
    const qint64 server = DecodeHelperClient::serverPid();
    QVERIFY(server > 0 && server != pid);
    verifyBare(int(server));
    if (QTest::currentTestFailed())
        return;

    const QByteArray limits = readProc(pid, "limits");
    QCOMPARE(procLimit(limits, "Max cpu time"), QByteArray::number(DecodeHelperClient::kCpuSeconds));
    QCOMPARE(procLimit(limits, "Max core file size"), QByteArray("0"));
    // The server reads no file: the limits are the child's own.
    QCOMPARE(procLimit(readProc(int(server), "limits"), "Max cpu time"), QByteArray("unlimited"));
#if !defined(__SANITIZE_ADDRESS__)
    // Its reservation, its copy of the file and room for the code.
    QCOMPARE(procLimit(limits, "Max address space").toLongLong(),
             request.reservation + request.fileSize + DecodeHelperClient::kCodeMargin);
    // What the code takes before any decode, within the room left for it.
    const qint64 size = procStatusBytes(pid, "VmSize");
    qInfo("an idle child's address space: %lld MiB", size >> 20);
    QVERIFY2(size >= 0 && size < DecodeHelperClient::kCodeMargin / 2, readProc(pid, "status").constData());
#endif
    client.stop();

    // The child gives up its core file and its dumpable mark before any
    // byte of the file reaches it.
    ScopedEnv report("TARVELO_DECODEHELPER_FAULT", "report");
    int orientation = -1;
    const QImage answer = UntrustedDecode::still(png, QStringLiteral("report.png"), "png", &orientation);
    QCOMPARE(answer.size(), QSize(1, 1));
}

void TestDecodeHelper::onlyListedFormatsAreRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    const QImage picture = ImageFixtures::quadrants(QSize(32, 24));
    // A misnamed photo is read as the format it is.
    QTest::newRow("jpeg named .png") << "photo.png" << ImageFixtures::encode(picture, "jpeg", 95) << true;
    QTest::newRow("png named .gif") << "photo.gif" << ImageFixtures::encode(picture, "png") << true;
    // Formats that Qt's plugins read by content, under a photo's name.
    QTest::newRow("mng named .gif") << "loop.gif" << HostileImages::loopingMng() << false;
    QTest::newRow("icon named .png") << "icon.png" << ImageFixtures::encode(picture, "ico") << false;
    QTest::newRow("ppm named .jpg") << "pixmap.jpg" << ImageFixtures::encode(picture, "ppm") << false;
    QTest::newRow("xpm named .bmp") << "pixmap.bmp" << ImageFixtures::encode(picture, "xpm") << false;
}

void TestDecodeHelper::onlyListedFormatsAreRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QVERIFY(!bytes.isEmpty());
    const QString path = writeTemp(name, bytes);
    if (!read) {
        // Qt itself would read it, by its content.
        QBuffer buffer(&bytes);
        QImageReader probe(&buffer);
        QVERIFY2(!probe.format().isEmpty(), "the fixture is no file Qt reads");
    }
    const int started = DecodeHelperClient::startCount();
    const QImage thumbnail = UntrustedDecode::thumbnail(path, 120);
    QCOMPARE(!thumbnail.isNull(), read);
    // A refused file never reaches a decoder.
    QCOMPARE(DecodeHelperClient::startCount() - started, read ? 1 : 0);
    if (read) {
        QCOMPARE(thumbnail.size(), QSize(120, 90));
        QCOMPARE(QColor(thumbnail.pixel(10, 10)).red() > 200, true);
    }
}

void TestDecodeHelper::faultsAreFailedReads_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QByteArray>("waitSeconds");
    QTest::addColumn<QString>("cause");
    QTest::newRow("crash mid-picture") << QByteArray("abort") << QByteArray() << "was ended by signal 6 (Aborted)";
    QTest::newRow("spins") << QByteArray("spin") << QByteArray()
                           << "ran into its CPU-time limit of 1 s (signal 24)";
    QTest::newRow("sleeps") << QByteArray("sleep") << QByteArray("2") << "gave no answer within 2 s and was killed";
    QTest::newRow("claims a huge picture") << QByteArray("huge") << QByteArray()
                                           << "announced a picture of 65535 x 65535 pixels, refused as over the "
                                              "allocation limit";
    // The rows' memory file is the child's to give: none, one that could
    // be cut short under the program's mapping, or one short of the rows.
    QTest::newRow("picture without its rows") << QByteArray("norows") << QByteArray()
                                              << "answered out of turn and was killed";
    QTest::newRow("rows not sealed") << QByteArray("unsealed") << QByteArray() << "answered out of turn and was killed";
    QTest::newRow("rows a row short") << QByteArray("shortrows") << QByteArray()
                                      << "answered out of turn and was killed";
#if !defined(__SANITIZE_ADDRESS__)
    // Only the address-space limit stops it: a sanitizer's build has none.
    QTest::newRow("allocates without end") << QByteArray("grow") << QByteArray() << "was ended by signal 6 (Aborted)";
#endif
}

// Each fault is a failed read of its file, told once with its cause; the
// next file reads as if nothing had happened.
void TestDecodeHelper::faultsAreFailedReads()
{
    QFETCH(QByteArray, fault);
    QFETCH(QByteArray, waitSeconds);
    QFETCH(QString, cause);
    const QByteArray jpeg = ImageFixtures::encode(ImageFixtures::quadrants(QSize(64, 48)), "jpeg", 90);
    {
        ScopedEnv faultSwitch("TARVELO_DECODEHELPER_FAULT", fault);
        ScopedEnv seconds("TARVELO_DECODEHELPER_SECONDS", "1");
        ScopedEnv wait("TARVELO_DECODEHELPER_WAIT_SECONDS", waitSeconds.isEmpty() ? QByteArray("60") : waitSeconds);
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("\"hostile.jpg\" cannot be read: the decode helper %1.").arg(cause)));
        int orientation = 0;
        QVERIFY(UntrustedDecode::still(jpeg, QStringLiteral("hostile.jpg"), "jpg", &orientation).isNull());
    }
    int orientation = 0;
    const QImage image = UntrustedDecode::still(jpeg, QStringLiteral("fine.jpg"), "jpg", &orientation);
    QCOMPARE(image.size(), QSize(64, 48));
}

// The budget holds a child's share (its decode, what the program keeps and
// its copy of the file) from before it starts until it has been reaped.
void TestDecodeHelper::reservationLastsWhileTheChildLives()
{
    const QByteArray png = ImageFixtures::encode(ImageFixtures::quadrants(QSize(40, 30)), "png");
    ScopedEnv fault("TARVELO_DECODEHELPER_FAULT", "sleep");
    ScopedEnv wait("TARVELO_DECODEHELPER_WAIT_SECONDS", "1");
    DecodeHelperClient client;
    DecodeHelperClient::Request request;
    request.mode = DecodeHelperProtocol::Still;
    request.format = "png";
    request.fileSize = png.size();
    request.reservation = 7 << 20;
    request.name = QStringLiteral("held.png");
    QCOMPARE(DecodeBudget::instance().inUse(), qint64(0));
    QVERIFY(client.start(request));
    QCOMPARE(DecodeBudget::instance().inUse(), request.reservation + request.fileSize);
    QVERIFY(client.send(png.constData(), png.size()));
    QTest::ignoreMessage(QtWarningMsg, "\"held.png\" cannot be read: the decode helper gave no answer within 1 s and "
                                       "was killed.");
    QImage image;
    QCOMPARE(client.receivePicture(&image, nullptr, nullptr), DecodeHelperClient::Answer::Failed);
    // A failed child is reaped at once: its share is back.
    QCOMPARE(DecodeBudget::instance().inUse(), qint64(0));
}

// Decodes on many threads at once each get their own child and their own
// picture.
void TestDecodeHelper::concurrentDecodes()
{
    constexpr int kThreads = 12;
    std::vector<QImage> results(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([i, &results] {
            const QByteArray png = ImageFixtures::encode(ImageFixtures::quadrants(QSize(20 + i, 10 + i)), "png");
            int orientation = 0;
            results[size_t(i)] = UntrustedDecode::still(png, QStringLiteral("c.png"), "png", &orientation);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
        QCOMPARE(results[size_t(i)].size(), QSize(20 + i, 10 + i));
}

void TestDecodeHelper::lostServerIsReplaced()
{
    const QByteArray jpeg = ImageFixtures::encode(ImageFixtures::quadrants(QSize(16, 16)), "jpeg", 90);
    int orientation = 0;
    QVERIFY(!UntrustedDecode::still(jpeg, QStringLiteral("a.jpg"), "jpg", &orientation).isNull());
    const qint64 server = DecodeHelperClient::serverPid();
    QVERIFY(server > 0);
    ::kill(pid_t(server), SIGKILL);
    // The next read finds the server gone and starts another, quietly.
    const WarningRecorder warnings;
    QVERIFY(!UntrustedDecode::still(jpeg, QStringLiteral("b.jpg"), "jpg", &orientation).isNull());
    QVERIFY(DecodeHelperClient::serverPid() > 0);
    QVERIFY(DecodeHelperClient::serverPid() != server);
    QVERIFY2(warnings.messages().isEmpty(), qPrintable(warnings.messages().join(QLatin1Char('\n'))));
}

void TestDecodeHelper::agreesWithInProcess_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    const QImage picture = ImageFixtures::quadrants(QSize(300, 200));
    QImage translucent = picture.convertToFormat(QImage::Format_ARGB32);
    translucent.setPixelColor(5, 5, QColor(10, 20, 30, 40));
    QTest::newRow("jpeg") << ImageFixtures::encode(picture, "jpeg", 90) << QByteArray("jpeg");
    QTest::newRow("jpeg turned") << ImageFixtures::withExifOrientation(ImageFixtures::encode(picture, "jpeg", 90), 6)
                                 << QByteArray("jpeg");
    QTest::newRow("png with alpha") << ImageFixtures::encode(translucent, "png") << QByteArray("png");
    QTest::newRow("png 16-bit") << ImageFixtures::encode(picture.convertToFormat(QImage::Format_RGBA64), "png")
                                << QByteArray("png");
    QTest::newRow("gif") << ImageFixtures::animatedGif({picture}, {10}) << QByteArray("gif");
    QTest::newRow("bmp") << ImageFixtures::encode(picture, "bmp") << QByteArray("bmp");
    QTest::newRow("tiff") << ImageFixtures::encode(picture, "tiff") << QByteArray("tiff");
    QTest::newRow("webp lossless") << ImageFixtures::webp(picture, true) << QByteArray("webp");
    QTest::newRow("grey") << ImageFixtures::encode(picture.convertToFormat(QImage::Format_Grayscale8), "png")
                          << QByteArray("png");
}

// A thumbnail and a full view's picture through the helper are the
// decodes this process would make of the same bytes.
void TestDecodeHelper::agreesWithInProcess()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QVERIFY(!bytes.isEmpty());

    QByteArray copy = bytes;
    int expectedTurn = -1;
    const QImage expected = HelperDecode::still(copy, format, false, DecodePeak::limitBytes(), &expectedTurn);
    QVERIFY(!expected.isNull());
    int turn = -1;
    const QImage still = UntrustedDecode::still(bytes, QStringLiteral("file"), format, &turn);
    QCOMPARE(still, expected);
    QCOMPARE(turn, expectedTurn);

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImage expectedThumbnail = HelperDecode::thumbnail(&buffer, format, 120);
    QVERIFY(!expectedThumbnail.isNull());
    const QImage thumbnail = UntrustedDecode::thumbnail(writeTemp(QStringLiteral("file.") + format, bytes), 120);
    QCOMPARE(thumbnail, expectedThumbnail);
}

TARVELO_TEST_MAIN(TestDecodeHelper)
#include "tst_decodehelper.moc"
