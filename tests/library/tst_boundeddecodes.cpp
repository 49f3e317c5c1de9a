#include "TestSupport.h"

#include "HeifAvifFixtures.h"
#include "HostileImages.h"
#include "ImageFixtures.h"
#include "LargeImages.h"
#include "LibraryVault.h"
#include "ThumbnailOptions.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

const QString kPassword = QStringLiteral("bounded decodes");

// The child's address space is capped well above the bound, so that a
// decode that is not bounded fails or is killed without endangering the
// machine. Sanitizers reserve far more address space than they use.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCapAddressSpace = false;
#else
constexpr bool kCapAddressSpace = true;
#endif

// What a whole import, or one file's full view, may take at its peak; the
// address sanitizer adds its shadow (an eighth of what is allocated) and
// keeps freed blocks in quarantine (256 MiB).
constexpr qint64 kBoundKiB = kCapAddressSpace ? 1536 * 1024 : (1536 + 192 + 256) * 1024;
constexpr rlim_t kAddressSpace = rlim_t(6) << 30;

struct ChildRun {
    bool exited = false; // of its own accord
    int exitCode = -1;
    int signal = 0;
    qint64 peakKiB = 0; // the largest resident set of the child or of a child it reaped
    QStringList lines;
};

// Runs the host with `args`, its standard output collected, and takes its
// own peak resident set from the kernel when it ends.
ChildRun runHost(const QStringList& args, int timeoutMs)
{
    ChildRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    QList<QByteArray> argBytes{QByteArrayLiteral(IMPORT_HOST_PATH)};
    for (const QString& arg : args)
        argBytes << QFile::encodeName(arg);
    std::vector<char*> argv;
    for (QByteArray& arg : argBytes)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (kCapAddressSpace) {
            const rlimit cap{kAddressSpace, kAddressSpace};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return run;
    }
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd waiting{out[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, int(qMin<qint64>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char chunk[4096];
        const ssize_t got = ::read(out[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        output.append(chunk, got);
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.peakKiB = usage.ru_maxrss;
    // The host's own lines, not the vault routines' log.
    static const QRegularExpression hostLine(QStringLiteral("^(stored|failed|shown|unshown)( |$)"));
    run.lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts).filter(hostLine);
    return run;
}

QString describe(const ChildRun& run)
{
    return QStringLiteral("exit %1, signal %2, peak %3 MiB; output:\n%4")
        .arg(run.exitCode)
        .arg(run.signal)
        .arg(run.peakKiB / 1024)
        .arg(run.lines.join(QLatin1Char('\n')));
}

} // namespace

// Files whose headers claim pictures that take gigabytes to decode, through
// the import and the full view in a process of their own: the decodes are
// refused or held to the allocation limit, together as well as one by one.
class TestBoundedDecodes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importKeepsItsPeakBounded();
    void fullViewKeepsItsPeakBounded_data();
    void fullViewKeepsItsPeakBounded();
    void largePhotosOpen_data();
    void largePhotosOpen();

private:
    QString write(const QString& name, const QByteArray& bytes);

    QTemporaryDir m_dir;
    QStringList m_hostile; // one file of each kind
    QStringList m_copies;  // of the smallest
    QStringList m_large;   // within the limit one at a time
    QStringList m_photos;
    QSize m_photoSize{2000, 1500};
};

QString TestBoundedDecodes::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    return !bytes.isEmpty() && writeFile(path, bytes) ? path : QString();
}

void TestBoundedDecodes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(LibraryVault::openFresh(kPassword));

    const QByteArray jpeg = HostileImages::progressiveJpegHeaders(65500, 65500);
    QCOMPARE(jpeg.size(), 118);
    const QImage tilePicture = HeifAvifFixtures::picture(QSize(256, 256));
    const QByteArray avif =
        HostileImages::isoGrid(HeifAvifFixtures::avifEncode({tilePicture}), true, 64, 64, 256);
    const QByteArray heic = HostileImages::isoGrid(HeifAvifFixtures::heifEncode(tilePicture), false, 63, 63, 256);
    QVERIFY(avif.size() < 512 * 1024 && heic.size() < 512 * 1024);
    m_hostile << write(QStringLiteral("progressive-65500.jpg"), jpeg)
              << write(QStringLiteral("progressive-30000.jpg"), HostileImages::progressiveJpegHeaders(30000, 30000))
              << write(QStringLiteral("grid-16384.avif"), avif) << write(QStringLiteral("grid-16128.heic"), heic)
              << write(QStringLiteral("planes-16000.psd"), HostileImages::psdZeros(16000, 4))
              << write(QStringLiteral("zeros-11500.png"), HostileImages::png16Zeros(11500))
              << write(QStringLiteral("canvas-16383.png"), HostileImages::apngCanvas(16383));
    for (int i = 0; i < 8; ++i)
        m_copies << write(QStringLiteral("copy-%1.jpg").arg(i), jpeg);
    // Each decodes within the limit, but not all of them at once.
    const QByteArray large = HostileImages::png16Zeros(8000);
    for (int i = 0; i < 3; ++i)
        m_large << write(QStringLiteral("large-%1.png").arg(i), large);
    for (int i = 0; i < 2; ++i) {
        const QImage photo = ImageFixtures::quadrants(m_photoSize, QColor::fromHsv(i * 90, 200, 220));
        m_photos << write(QStringLiteral("photo-%1.jpg").arg(i), ImageFixtures::encode(photo, "jpg", 90));
    }
    for (const QString& path : m_hostile + m_copies + m_large + m_photos)
        QVERIFY2(!path.isEmpty(), "a fixture could not be made");
}

void TestBoundedDecodes::importKeepsItsPeakBounded()
{
    const QStringList sources = m_hostile + m_copies + m_large + m_photos;
    const ChildRun run = runHost(QStringList{kPassword, QStringLiteral("all")} + sources, 240000);
    QVERIFY2(run.exited && run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.peakKiB < kBoundKiB, qPrintable(describe(run)));
    qInfo("%s", qPrintable(QStringLiteral("the import's peak: %1 MiB").arg(run.peakKiB / 1024)));

    // Every source is either stored or reported failed, once.
    QMap<QString, QString> stored; // name: thumbnail size
    QStringList failed;
    for (const QString& line : run.lines) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 3 && words.at(0) == QLatin1String("stored"))
            stored.insert(words.at(1), words.at(2));
        else if (words.size() == 2 && words.at(0) == QLatin1String("failed"))
            failed << QFileInfo(words.at(1)).fileName();
    }
    for (const QString& source : sources) {
        const QString name = QFileInfo(source).fileName();
        QVERIFY2(stored.contains(name) != failed.contains(name), qPrintable(name + QLatin1Char('\n') + describe(run)));
    }
    // The good photos with their own thumbnails, not an icon; the large
    // pictures decoded one after the other.
    const int side = ThumbnailOptions().side();
    const QSize thumbnail = m_photoSize.scaled(side, side, Qt::KeepAspectRatio);
    for (const QString& photo : std::as_const(m_photos)) {
        const QString name = QFileInfo(photo).fileName();
        QCOMPARE(stored.value(name), QStringLiteral("%1x%2").arg(thumbnail.width()).arg(thumbnail.height()));
    }
    for (const QString& path : std::as_const(m_large))
        QCOMPARE(stored.value(QFileInfo(path).fileName()), QStringLiteral("%1x%1").arg(side));
}

void TestBoundedDecodes::fullViewKeepsItsPeakBounded_data()
{
    QTest::addColumn<int>("index");
    const char* kinds[] = {"progressive jpeg 65500", "progressive jpeg 30000", "avif grid", "heic grid",
                           "psd planes",             "png 16-bit",             "apng canvas"};
    for (int i = 0; i < 7; ++i)
        QTest::newRow(kinds[i]) << i;
}

void TestBoundedDecodes::fullViewKeepsItsPeakBounded()
{
    QFETCH(int, index);
    const QString path = m_hostile.at(index);
    const ChildRun run = runHost(QStringList{QStringLiteral("view"), path}, 120000);
    const QString what = QFileInfo(path).fileName() + QStringLiteral(": ") + describe(run);
    QVERIFY2(run.exited && run.exitCode == 0, qPrintable(what));
    QVERIFY2(run.peakKiB < kBoundKiB, qPrintable(what));
    QCOMPARE(run.lines.size(), 1);
    QVERIFY2(run.lines.first() == QLatin1String("unshown") || run.lines.first().startsWith(QLatin1String("shown ")),
             qPrintable(what));
    qInfo("%s", qPrintable(QStringLiteral("%1: %2, peak %3 MiB")
                               .arg(QFileInfo(path).fileName(), run.lines.first())
                               .arg(run.peakKiB / 1024)));
}

void TestBoundedDecodes::largePhotosOpen_data()
{
    // Legitimate pictures of the sizes that scans, stitched panoramas and
    // medium-format cameras write, each close to the limit at its peak:
    // each gets its own thumbnail and shows in the full view. Written
    // here, in seconds each; decoded by the host's helpers.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("shows");
    const QSize png(8000, 8600);
    const QSize psd(9000, 11000);
    const QSize jpeg(10000, 11000);
    const QString pngPath = m_dir.filePath(QStringLiteral("scan-16bit.png"));
    const QString psdPath = m_dir.filePath(QStringLiteral("document-rgb.psd"));
    const QString jpegPath = m_dir.filePath(QStringLiteral("progressive-444.jpg"));
    QVERIFY(LargeImages::writePng(pngPath, png, 16, 2));
    QVERIFY(LargeImages::writePsd(psdPath, psd, 3, 8));
    QVERIFY(LargeImages::writeJpeg(jpegPath, jpeg, true, 3, true));
    QTest::newRow("16-bit png 8000 x 8600") << pngPath << png << true;
    QTest::newRow("8-bit rgb psd 9000 x 11000") << psdPath << psd << true;
    // Its own full decode would hold 660 MB of coefficients beside the
    // 440 MB image, past the default limit: it shows by way of a baseline
    // copy of its coefficients.
    QTest::newRow("progressive 4:4:4 jpeg 10000 x 11000") << jpegPath << jpeg << true;
}

void TestBoundedDecodes::largePhotosOpen()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(bool, shows);
    const QString name = QFileInfo(path).fileName();
    const ChildRun import = runHost(QStringList{kPassword, QStringLiteral("all"), path}, 240000);
    QVERIFY2(import.exited && import.exitCode == 0, qPrintable(describe(import)));
    QVERIFY2(import.peakKiB < kBoundKiB, qPrintable(describe(import)));
    const int side = ThumbnailOptions().side();
    const QSize thumbnail = size.scaled(side, side, Qt::KeepAspectRatio);
    const QString stored = QStringLiteral("stored %1 %2x%3").arg(name).arg(thumbnail.width()).arg(thumbnail.height());
    QVERIFY2(import.lines.contains(stored), qPrintable(stored + QLatin1Char('\n') + describe(import)));
    qInfo("%s", qPrintable(QStringLiteral("%1: import peak %2 MiB").arg(name).arg(import.peakKiB / 1024)));
    if (!shows)
        return;
    const ChildRun view = runHost(QStringList{QStringLiteral("view"), path}, 240000);
    QVERIFY2(view.exited && view.exitCode == 0, qPrintable(describe(view)));
    QVERIFY2(view.peakKiB < kBoundKiB, qPrintable(describe(view)));
    QCOMPARE(view.lines, QStringList{QStringLiteral("shown %1x%2").arg(size.width()).arg(size.height())});
    qInfo("%s", qPrintable(QStringLiteral("%1: full view peak %2 MiB").arg(name).arg(view.peakKiB / 1024)));
}

TARVELO_TEST_MAIN(TestBoundedDecodes)
#include "tst_boundeddecodes.moc"
