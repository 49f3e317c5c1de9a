#include "TestSupport.h"

#include "DecodePeak.h"
#include "DngFixture.h"
#include "QRawPlugin.h"
#include "RawDecoder.h"
#include "RawHelperClient.h"
#include "RawHelperProtocol.h"
#include "RawIOHandler.h"
#include "RawPeak.h"
#include "VaultFolders.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QSet>

#include <atomic>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The in-process decodes start from zeroed blocks, as the helper's do;
// the sanitizer's allocator takes that from its options.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=4294967295:malloc_fill_byte=0";
}
#endif

using namespace DngFixture;
using namespace TestSupport;

namespace {

std::unique_ptr<RawSource> inProcess(qint64 capBytes)
{
    return std::make_unique<InProcessRawSource>(capBytes);
}

struct Outcome {
    bool ok = false;
    QImage image;
};

std::unique_ptr<QImageIOHandler> handlerOver(QBuffer* buffer, const QByteArray& bytes)
{
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    QRawPlugin plugin;
    return std::unique_ptr<QImageIOHandler>(plugin.create(buffer, "dng"));
}

// One read through a fresh handler; the image starts magenta, so that a
// failed read that touched it shows.
Outcome readRaw(const QByteArray& bytes, QSize scaled = QSize())
{
    QBuffer buffer;
    std::unique_ptr<QImageIOHandler> handler = handlerOver(&buffer, bytes);
    if (scaled.isValid())
        handler->setOption(QImageIOHandler::ScaledSize, scaled);
    Outcome outcome;
    outcome.image = QImage(3, 3, QImage::Format_RGB32);
    outcome.image.fill(Qt::magenta);
    outcome.ok = handler->read(&outcome.image);
    return outcome;
}

// This process's children, the fork server aside (the helpers alive now).
QList<int> helperPids()
{
    QList<int> pids;
    const qint64 server = RawHelperClient::serverPid();
    for (const qint64 pid : TestSupport::childrenOf(getpid())) {
        if (pid != server)
            pids << int(pid);
    }
    return pids;
}

// A helper's address-space limits, soft and hard; a sanitizer's build
// runs its helpers with none (its shadow memory needs terabytes).
void verifyAddressSpace(int pid, uint64_t soft, uint64_t hard)
{
#if !defined(__SANITIZE_ADDRESS__)
    const QByteArray limits = readProc(pid, "limits");
    QCOMPARE(procLimit(limits, "Max address space"), QByteArray::number(soft));
    QCOMPARE(procLimit(limits, "Max address space", 1), QByteArray::number(hard));
#else
    Q_UNUSED(pid);
    Q_UNUSED(soft);
    Q_UNUSED(hard);
#endif
}

// What the helper reports of a file on opening it: the same decoding run
// here.
RawInfo factsOf(const QByteArray& bytes)
{
    InProcessRawSource source(qint64(QImageReader::allocationLimit()) << 20);
    RawInfo info;
    const bool opened = source.open(
        size_t(bytes.size()),
        [&bytes](size_t offset, size_t length, char* into) {
            std::memcpy(into, bytes.constData() + offset, length);
            return true;
        },
        &info);
    return opened ? info : RawInfo();
}

// A DNG whose sensor is 32 x 32 and whose embedded JPEG preview is
// 15000 x 15000, turned a quarter clockwise; made once (it takes a
// second).
const QByteArray& hugePreviewDng(bool progressive)
{
    static QByteArray files[2];
    QByteArray& file = files[progressive ? 1 : 0];
    if (file.isEmpty()) {
        Options options;
        options.sensor = QSize(32, 32);
        options.preview = QSize(15000, 15000);
        options.orientation = 6;
        options.progressivePreview = progressive;
        file = dng(options);
    }
    return file;
}

// This process's resident peak starts again from what it holds now.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    QVERIFY(refs.open(QIODevice::WriteOnly));
    QCOMPARE(refs.write("5"), qint64(1));
}

// A device that counts the bytes read from it, and the largest read.
class CountingBuffer : public QBuffer
{
public:
    qint64 bytesRead = 0;
    qint64 largestRead = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 got = QBuffer::readData(data, maxSize);
        bytesRead += qMax<qint64>(got, 0);
        largestRead = qMax(largestRead, got);
        return got;
    }
};

// One read through Qt's reader over a device that counts what is read.
QImage readCounting(const QByteArray& file, QSize scaled, CountingBuffer* buffer)
{
    buffer->setData(file);
    if (!buffer->open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(buffer, "dng");
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    return reader.read();
}

QByteArray smallDng()
{
    return dng({QSize(64, 48), QSize(32, 24), Preview::Jpeg, 1});
}

} // namespace

// The camera raw helper as the reader drives it: what the helper process
// starts with, the faults a hostile file can set off in it (each a failed
// read, the test process alive and reading on), and the seed corpus read
// through it and in process alike.
class TestRawHelper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void helperStartsBare();
    void oneHelperForAThumbnail_data();
    void oneHelperForAThumbnail();
    void thumbnailReadsTheFileInPart();
    void partsAreBounded();
    void reservationFollowsTheChild_data();
    void reservationFollowsTheChild();
    void hugePreviewMakesASmallPicture_data();
    void hugePreviewMakesASmallPicture();
    void hugePreviewsAtOnceStayWithinTheBudget();
    void faultsAreFailedReads_data();
    void faultsAreFailedReads();
    void concurrentReads();
    void lostServerIsReplaced();
    void missingHelperFailsTheRead();
    void corpusAgreesWithInProcess();
};

void TestRawHelper::initTestCase()
{
    zeroFillAllocations();
}

void TestRawHelper::init()
{
    QImageReader::setAllocationLimit(1024);
}

void TestRawHelper::cleanup()
{
    RawIOHandler::setSourceFactory(nullptr);
    // Every helper ends with its reader.
    QTRY_VERIFY_WITH_TIMEOUT(helperPids().isEmpty(), 10000);
}

// The environment and descriptors of a helper process, from /proc.
static void verifyBare(int pid)
{
    QCOMPARE(readProc(pid, "environ"), QByteArray());
    QStringList descriptors = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    descriptors.sort();
    QCOMPARE(descriptors, (QStringList{"1", "2", "3"}));
    QVERIFY(QFileInfo(QStringLiteral("/proc/%1/fd/3").arg(pid)).symLinkTarget().contains(QLatin1String("socket:")));
}

// While a handler holds its file open the helper waits for a command:
// its environment, descriptors and limits are read from /proc, and the
// fork server's beside them.
void TestRawHelper::helperStartsBare()
{
    // A descriptor this process leaves open across exec on purpose.
    const QString leakedPath = isolatedRoot() + QStringLiteral("/leaked");
    const int leaked = ::open(QFile::encodeName(leakedPath).constData(), O_CREAT | O_RDWR, 0600);
    QVERIFY(leaked >= 0);
    QVERIFY(helperPids().isEmpty());

    QBuffer buffer;
    std::unique_ptr<QImageIOHandler> handler = handlerOver(&buffer, smallDng());
    QCOMPARE(handler->option(QImageIOHandler::Size).toSize(), QSize(64, 48));
    const QList<int> helpers = helperPids();
    QCOMPARE(helpers.size(), 1);
    const int pid = helpers.first();
    verifyBare(pid);
    if (QTest::currentTestFailed())
        return;
    const qint64 server = RawHelperClient::serverPid();
    QVERIFY(server > 0 && server != pid);
    verifyBare(int(server));
    if (QTest::currentTestFailed())
        return;
    // Each its own socket: the file's is not the server's.
    QVERIFY(QFileInfo(QStringLiteral("/proc/%1/fd/3").arg(pid)).symLinkTarget()
            != QFileInfo(QStringLiteral("/proc/%1/fd/3").arg(server)).symLinkTarget());

    const QByteArray limits = readProc(pid, "limits");
    QCOMPARE(procLimit(limits, "Max cpu time"), QByteArray::number(RawHelperClient::kCpuSeconds));
    // It holds a picture of the user's: no core file of it.
    QCOMPARE(procLimit(limits, "Max core file size"), QByteArray("0"));
    // The server reads no file: the limits are the child's own.
    QCOMPARE(procLimit(readProc(int(server), "limits"), "Max cpu time"), QByteArray("unlimited"));
    QCOMPARE(procLimit(readProc(int(server), "limits"), "Max address space"), QByteArray("unlimited"));

    // It still answers, and is gone with its handler.
    QImage image;
    QVERIFY(handler->read(&image));
    QCOMPARE(image.size(), QSize(64, 48));
    handler.reset();
    ::close(leaked);
}

void TestRawHelper::oneHelperForAThumbnail_data()
{
    QTest::addColumn<bool>("byName");
    // The import: a file named by its suffix, which Qt's reader first asks
    // the handler whether it can read.
    QTest::newRow("import's thumbnail of a file") << true;
    // The full view: decrypted bytes with the format name recorded.
    QTest::newRow("bytes with a format name") << false;
}

// Qt's reader asks for the size and then reads: one helper, one send.
void TestRawHelper::oneHelperForAThumbnail()
{
    QFETCH(bool, byName);

    const QByteArray file = dng({QSize(640, 480), QSize(320, 240), Preview::Jpeg, 1});
    const int before = RawHelperClient::startCount();
    QImage image;
    if (byName) {
        const QString path = isolatedRoot() + QStringLiteral("/IMG_0001.dng");
        QVERIFY(writeFile(path, file));
        image = readThumbnailImage(path, 120);
        QCOMPARE(image.size(), QSize(120, 90));
    } else {
        QByteArray bytes = file;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QImageReader reader(&buffer, "dng");
        QCOMPARE(reader.size(), QSize(640, 480));
        image = reader.read();
        QCOMPARE(image.size(), QSize(640, 480));
    }
    QCOMPARE(RawHelperClient::startCount() - before, 1);
}

// The helper asks for the blocks LibRaw reads: a thumbnail takes the
// directories and the preview, not the sensor data (12 MB here), and
// nothing holds the whole file.
void TestRawHelper::thumbnailReadsTheFileInPart()
{
    const QByteArray file = dng({QSize(3000, 2000), QSize(320, 240), Preview::Jpeg, 1});
    CountingBuffer buffer;
    QCOMPARE(readCounting(file, QSize(160, 120), &buffer).size(), QSize(160, 120));
    QVERIFY2(buffer.bytesRead < file.size() / 4,
             qPrintable(QStringLiteral("%1 of %2 bytes read").arg(buffer.bytesRead).arg(file.size())));
}

// LibRaw reads an uncompressed preview in one call (6 MB here): the
// helper asks for it in parts of at most the bound. A helper that asks for
// a larger part is killed.
void TestRawHelper::partsAreBounded()
{
    const QByteArray file = dng({QSize(64, 48), QSize(1600, 1200), Preview::Bitmap, 1});
    QVERIFY(file.size() > qint64(RawPeak::kPartBytes));
    {
        CountingBuffer buffer;
        QCOMPARE(readCounting(file, QSize(160, 120), &buffer).size(), QSize(160, 120));
        QVERIFY2(buffer.bytesRead >= qint64(1600) * 1200 * 3, qPrintable(QString::number(buffer.bytesRead)));
        QVERIFY2(buffer.largestRead <= qint64(RawPeak::kPartBytes), qPrintable(QString::number(buffer.largestRead)));
    }
    ScopedEnv fault("TARVELO_RAWHELPER_FAULT", RawHelperProtocol::kFaultLargePart);
    WarningRecorder warnings;
    QVERIFY(!readRaw(file, QSize(160, 120)).ok);
    QCOMPARE(
        warnings.messages(),
        QStringList{"A camera raw file cannot be read: the camera raw helper answered out of turn and was killed."});
}

void TestRawHelper::reservationFollowsTheChild_data()
{
    QTest::addColumn<QSize>("scaled");
    QTest::newRow("thumbnail from the preview") << QSize(60, 80);
    QTest::newRow("development") << QSize();
}

// While a handler holds its file open, its helper's share of the decode
// budget is held and the child's address space is limited to it; the
// picture's plan replaces both; both go with the handler.
void TestRawHelper::reservationFollowsTheChild()
{
    QFETCH(QSize, scaled);

    const QByteArray file = dng({QSize(640, 480), QSize(320, 240), Preview::Jpeg, 6});
    const uint64_t size = uint64_t(file.size());
    DecodeBudget& budget = DecodeBudget::instance();
    QCOMPARE(budget.inUse(), 0);
    QBuffer buffer;
    std::unique_ptr<QImageIOHandler> handler = handlerOver(&buffer, file);
    QCOMPARE(handler->option(QImageIOHandler::Size).toSize(), QSize(480, 640));
    const QList<int> helpers = helperPids();
    QCOMPARE(helpers.size(), 1);
    const int pid = helpers.first();
    QCOMPARE(budget.inUse(), RawPeak::openReservation(size));
    // Opening takes little; the hard limit leaves room for any picture
    // within the allocation limit, and no more.
    const qint64 cap = qint64(QImageReader::allocationLimit()) << 20;
    verifyAddressSpace(pid, RawPeak::addressSpace(size), RawPeak::addressSpace(size, cap));
    if (QTest::currentTestFailed())
        return;

    if (scaled.isValid())
        handler->setOption(QImageIOHandler::ScaledSize, scaled);
    QImage image;
    QVERIFY(handler->read(&image));
    const QSize wanted = scaled.isValid() ? scaled : QSize(480, 640);
    QCOMPARE(image.size(), wanted);
    QCOMPARE(corners(image), QStringLiteral("brwg"));
    const RawPeak::Plan plan =
        RawPeak::plan(factsOf(file), RawRequest{scaled.isValid(), wanted.width(), wanted.height()});
    QVERIFY(plan.ok);
    const qint64 reserved = RawPeak::pictureReservation(size, plan);
    QCOMPARE(budget.inUse(), reserved);
    const uint64_t space = RawPeak::addressSpace(size, plan.helperBytes);
    verifyAddressSpace(pid, space, space);
    if (QTest::currentTestFailed())
        return;
#if !defined(__SANITIZE_ADDRESS__)
    // What it held stayed within what was reserved for it (the sanitizer's
    // allocator pads every block and keeps what is freed a while).
    const qint64 peak = procStatusBytes(pid, "VmHWM");
    QVERIFY2(peak > 0 && peak <= reserved, qPrintable(QStringLiteral("%1 of %2").arg(peak).arg(reserved)));
#endif

    handler.reset();
    QTRY_COMPARE(budget.inUse(), 0);
}

void TestRawHelper::hugePreviewMakesASmallPicture_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QSize>("delivered");
    // The import's thumbnail of a 32 x 32 picture, scaled up to fit.
    QTest::newRow("import's thumbnail") << false << QSize(120, 120) << QSize(120, 120);
    // The full view: the picture's own size, still far below the preview's.
    QTest::newRow("full view") << false << QSize() << QSize(32, 32);
    // libjpeg keeps every coefficient of the whole preview (675 MB): within
    // the limit, and reserved.
    QTest::newRow("progressive, import's thumbnail") << true << QSize(120, 120) << QSize(120, 120);
}

// A 32 x 32 raw whose preview is 15000 x 15000: the picture comes out
// small and upright, and neither the helper nor this process holds the
// preview at its size (900 MB as pixels); the helper holds no more than
// its reservation.
void TestRawHelper::hugePreviewMakesASmallPicture()
{
    QFETCH(bool, progressive);
    QFETCH(QSize, scaled);
    QFETCH(QSize, delivered);

    const QByteArray& file = hugePreviewDng(progressive);
    resetPeak();
    const qint64 before = procStatusBytes(getpid(), "VmRSS");
    QBuffer buffer;
    std::unique_ptr<QImageIOHandler> handler = handlerOver(&buffer, file);
    QCOMPARE(handler->option(QImageIOHandler::Size).toSize(), QSize(32, 32));
    if (scaled.isValid())
        handler->setOption(QImageIOHandler::ScaledSize, scaled);
    QImage image;
    QVERIFY(handler->read(&image));
    QCOMPARE(image.size(), delivered);
    QCOMPARE(corners(image), QStringLiteral("brwg"));

    const QList<int> helpers = helperPids();
    QCOMPARE(helpers.size(), 1);
    const qint64 helperPeak = procStatusBytes(helpers.first(), "VmHWM");
    const qint64 reserved = DecodeBudget::instance().inUse();
    const qint64 ownGrowth = procStatusBytes(getpid(), "VmHWM") - before;
    handler.reset();
    QVERIFY2(ownGrowth < (qint64(32) << 20), qPrintable(QString::number(ownGrowth)));
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps what is freed for a while, and pads
    // every block: its peaks say nothing of the decoder's.
    QVERIFY2(helperPeak > 0 && helperPeak <= reserved,
             qPrintable(QStringLiteral("%1 of %2").arg(helperPeak).arg(reserved)));
    if (!progressive)
        QVERIFY2(helperPeak < (qint64(64) << 20), qPrintable(QString::number(helperPeak)));
#else
    Q_UNUSED(helperPeak);
    Q_UNUSED(reserved);
#endif
}

// Eight such files read at once, as the import reads them: the helpers'
// memory and what they reserved stay within the budget throughout.
void TestRawHelper::hugePreviewsAtOnceStayWithinTheBudget()
{
    const QByteArray& file = hugePreviewDng(false);
    const qint64 capacity = DecodeBudget::instance().capacity();
    PeakWatch mostHeld(
        [] {
            qint64 held = 0;
            for (const int pid : helperPids())
                held += qMax<qint64>(procStatusBytes(pid, "RssAnon"), 0);
            return held;
        },
        2);
    PeakWatch mostReserved([] { return DecodeBudget::instance().inUse(); }, 2);
    const int count = 8;
    std::vector<Outcome> outcomes(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] { outcomes[size_t(i)] = readRaw(file, QSize(120, 120)); });
    for (std::thread& thread : threads)
        thread.join();
    mostHeld.stop();
    mostReserved.stop();
    for (const Outcome& outcome : outcomes) {
        QVERIFY(outcome.ok);
        QCOMPARE(corners(outcome.image), QStringLiteral("brwg"));
    }
    QVERIFY2(mostReserved.peak() > 0 && mostReserved.peak() <= capacity,
             qPrintable(QString::number(mostReserved.peak())));
    QVERIFY2(mostHeld.peak() <= capacity, qPrintable(QString::number(mostHeld.peak())));
}

void TestRawHelper::faultsAreFailedReads_data()
{
    QTest::addColumn<QByteArray>("fault");
    QTest::addColumn<QSize>("scaled");
    QTest::addColumn<QByteArray>("waitSeconds");
    QTest::addColumn<QString>("cause");

    struct Fault {
        const char* name;
        const char* wait; // the wall-time limit; empty: as the CPU-time limit sets it
        const char* cause;
    };
    // A spinning helper is given all the wall time it could want, so that
    // only its CPU-time limit ends it, however busy the machine.
    const Fault faults[] = {
        {"abort", "", "the camera raw helper was ended by signal 6 (Aborted)."},
        {"spin", "120", "the camera raw helper ran into its CPU-time limit of 1 s (signal 24)."},
        {"sleep", "", "the camera raw helper gave no answer within 2 s and was killed."},
        {"huge", "", "the camera raw helper announced a picture of 65535 x 65535 pixels, refused as over the "
                     "allocation limit."},
        {"fetch", "", "the camera raw helper answered out of turn and was killed."},
    };
    for (const Fault& fault : faults) {
        const QString cause = QStringLiteral("A camera raw file cannot be read: ") + QLatin1String(fault.cause);
        QTest::addRow("%s, preview", fault.name) << QByteArray(fault.name) << QSize(16, 12) << QByteArray(fault.wait)
                                                 << cause;
        QTest::addRow("%s, development", fault.name)
            << QByteArray(fault.name) << QSize() << QByteArray(fault.wait) << cause;
    }
}

// abort: the helper dies halfway through the picture; spin: it runs into
// its CPU-time limit; sleep: into the reader's wall-time limit; huge: it
// claims a picture far over the allocation limit; fetch: it asks for bytes
// past the end of the file. The limits are lowered
// to a second for the test. Each failed read leaves one warning with its
// cause.
void TestRawHelper::faultsAreFailedReads()
{
    QFETCH(QByteArray, fault);
    QFETCH(QSize, scaled);
    QFETCH(QByteArray, waitSeconds);
    QFETCH(QString, cause);

    const QByteArray file = smallDng();
    {
        ScopedEnv faultSwitch("TARVELO_RAWHELPER_FAULT", fault);
        ScopedEnv seconds("TARVELO_RAWHELPER_SECONDS", "1");
        ScopedEnv wait("TARVELO_RAWHELPER_WAIT_SECONDS", waitSeconds);
        WarningRecorder warnings;
        const Outcome failed = readRaw(file, scaled);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.image.size(), QSize(3, 3));
        QCOMPARE(failed.image.pixel(1, 1), QColor(Qt::magenta).rgb());
        QCOMPARE(warnings.messages(), QStringList{cause});
    }
    // The process reads on.
    const Outcome good = readRaw(file, scaled);
    QVERIFY(good.ok);
    QCOMPARE(good.image.size(), scaled.isValid() ? scaled : QSize(64, 48));
}

// The import reads on every core: each read has its helper, and none
// gets another's socket.
void TestRawHelper::concurrentReads()
{
    const int count = 8;
    QList<QByteArray> files;
    for (int i = 0; i < count; ++i)
        files << dng({QSize(64 + 2 * i, 48), QSize(32, 24), Preview::Jpeg, 1});
    std::vector<Outcome> previews(count), developments(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&, i] {
            previews[size_t(i)] = readRaw(files.at(i), QSize(16, 12));
            developments[size_t(i)] = readRaw(files.at(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < count; ++i) {
        QVERIFY(previews[size_t(i)].ok);
        QCOMPARE(previews[size_t(i)].image.size(), QSize(16, 12));
        QVERIFY(developments[size_t(i)].ok);
        QCOMPARE(developments[size_t(i)].image.size(), QSize(64 + 2 * i, 48));
    }
}

// A fork server that is gone (killed, or ended by a fault of its own) is
// replaced by the next read, which reads as ever.
void TestRawHelper::lostServerIsReplaced()
{
    QVERIFY(readRaw(smallDng(), QSize(16, 12)).ok);
    const qint64 server = RawHelperClient::serverPid();
    QVERIFY(server > 0);
    QCOMPARE(::kill(pid_t(server), SIGKILL), 0);
    QTRY_VERIFY(!processRunning(server));

    WarningRecorder warnings;
    const Outcome again = readRaw(smallDng(), QSize(16, 12));
    QVERIFY(again.ok);
    QCOMPARE(again.image.size(), QSize(16, 12));
    QVERIFY(RawHelperClient::serverPid() > 0);
    QVERIFY(RawHelperClient::serverPid() != server);
    QCOMPARE(warnings.messages(), QStringList());
}

void TestRawHelper::missingHelperFailsTheRead()
{
    ScopedEnv path("TARVELO_RAWHELPER", isolatedRoot().toLocal8Bit() + "/no-such-helper");
    WarningRecorder warnings;
    QVERIFY(!readRaw(smallDng(), QSize(16, 12)).ok);
    QBuffer buffer;
    buffer.setData(smallDng());
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(!RawIOHandler::canReadDevice(&buffer));
    QCOMPARE(warnings.messages().size(), 1);
    QVERIFY(warnings.messages().first().contains(QLatin1String("no-such-helper")));
}

// Every seed of the fuzz target, through the helper and through the same
// decoding in this process: the same answer, to the pixel.
void TestRawHelper::corpusAgreesWithInProcess()
{
    QDirIterator files(QStringLiteral(TARVELO_RAW_CORPUS), QDir::Files);
    int count = 0;
    QSet<QByteArray> read;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        ++count;
        for (const QSize scaled : {QSize(8, 6), QSize()}) {
            RawIOHandler::setSourceFactory(nullptr);
            const Outcome helper = readRaw(bytes, scaled);
            RawIOHandler::setSourceFactory(inProcess);
            const Outcome local = readRaw(bytes, scaled);
            RawIOHandler::setSourceFactory(nullptr);
            const QByteArray what = QFileInfo(path).fileName().toLatin1() + (scaled.isValid() ? " scaled" : "");
            QVERIFY2(helper.ok == local.ok, what.constData());
            QVERIFY2(helper.image == local.image, what.constData());
            if (helper.ok)
                read << what;
        }
    }
    QVERIFY(count > 0);
    // The good files among the seeds are read both ways, at both sizes:
    // the comparison is not of two failures.
    for (const char* good : {"bitmap-small.dng", "bitmap-half-turn.dng", "jpeg-small.dng", "jpeg-turned-ccw.dng",
                             "jpeg-cmyk.dng", "jpeg-ycck.dng"}) {
        QVERIFY2(read.contains(QByteArray(good)), good);
        QVERIFY2(read.contains(QByteArray(good) + " scaled"), good);
    }
}

TARVELO_TEST_MAIN(TestRawHelper)
#include "tst_rawhelper.moc"
