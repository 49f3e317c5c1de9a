/*
 * Tests file type detection: suffix checks from a table, the open-dialog filter compared in full,
 * and IQFileTypeInfo probing of generated image bytes whose suffix often disagrees with their
 * content. APNG detection goes through a replaceable reader check; the tests install
 * injectedApngCheck, which answers from g_apngReader, and cleanupTestCase puts the default back by
 * passing nullptr. Folders, FIFOs and missing paths must come out as UnknownFile without being
 * opened.
 */
#include "TestSupport.h"

#include "ImageFixtures.h"
#include "IQFileItem.h"
#include "IQFileTypeInfo.h"

#include <QDir>
#include <QImageReader>

using namespace TestSupport;
using namespace ImageFixtures;

namespace {
// Set before each probe and read by injectedApngCheck, so one injected function can answer either
// way.
bool g_apngReader = false;
bool injectedApngCheck()
{
    return g_apngReader;
}
} // namespace

class TestFileTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Restores the default check so the injected one does not outlive this class.
    void cleanupTestCase() { IQFileTypeInfo::setApngReaderCheck(nullptr); }
    void suffixTests_data();
    void suffixTests();
    void openFileFilterListsEverySuffix();
    void probe_data();
    void probe();
    void apngCountsOnlyWithItsReader();
    void nonRegularPathsStayUnprobed();

private:
    QTemporaryDir m_dir;
};

// Matching ignores case (JPG, PsD), only the last suffix counts (archive.tar.gz), a bare "jpg"
// without a dot is no suffix, and a dot in a folder name gives no suffix to the file inside it.
void TestFileTypes::suffixTests_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("raw");
    QTest::newRow("Photo.JPG") << "Photo.JPG" << true << false;
    QTest::newRow("x.Heics") << "x.Heics" << true << false;
    QTest::newRow("y.CR3") << "y.CR3" << true << true;
    QTest::newRow("z.PsD") << "z.PsD" << true << false;
    QTest::newRow("clip.avifs") << "clip.avifs" << true << false;
    QTest::newRow("dir/pic.webp") << "/some dir.d/pic.webp" << true << false;
    QTest::newRow("movie.mp4") << "movie.mp4" << false << false;
    QTest::newRow("doc.pdf") << "doc.pdf" << false << false;
    QTest::newRow("archive.tar.gz") << "archive.tar.gz" << false << false;
    QTest::newRow("README") << "README" << false << false;
    QTest::newRow("jpg-no-dot") << "jpg" << false << false;
    QTest::newRow("dotted folder, no suffix") << "/a.jpg/file" << false << false;
}

void TestFileTypes::suffixTests()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);
    QFETCH(bool, raw);
    QCOMPARE(isSupportedFile(name), supported);
    QCOMPARE(isRawFile(name), raw);
    // The video and PDF checks are false for every row, movie.mp4 and doc.pdf included.
    QVERIFY(!isVideoFile(name));
    QVERIFY(!isPdfFile(name));
}

void TestFileTypes::openFileFilterListsEverySuffix()
{
    // The whole string is compared, so suffix order, spacing and the parentheses are all fixed.
    QCOMPARE(openFileFilter(),
             QStringLiteral("( *.jpg *.jpeg *.bmp *.png *.tif *.tiff *.webp *.gif *.heic *.heif *.heics *.heifs"
                            " *.arw *.sr2 *.srf *.nef *.nrw *.dng *.orf *.raf *.mrw *.pef *.x3f *.crw *.cr2 *.cr3"
                            " *.raw *.rw2 *.avif *.avifs *.psd)"));
    // Sixteen raw suffixes, arw through rw2 in the filter above.
    QCOMPARE(rawSuffixes().size(), 16);
}

void TestFileTypes::probe_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("apngReader");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("kind");

    const QImage picture = quadrants(QSize(24, 16));
    const QList<QImage> frames = solidFrames(3, QSize(12, 8));
    // acTL behind a text chunk: well past the first 120 bytes.
    const QByteArray apng = animatedPng(frames, 40, pngTextChunk(300));
    QVERIFY(apng.indexOf("acTL") > 120);
    QByteArray textMentioningActl = encode(picture, "png");
    // Offset 33 is the 8-byte PNG signature plus the 25-byte IHDR chunk, so the tEXt lands right
    // after IHDR. The explicit length 26 keeps the NUL separator, and its text contains the
    // letters acTL to show detection must look at chunk types, not raw bytes.
    textMentioningActl.insert(33, pngChunk("tEXt", QByteArray("Comment\0no acTL chunk here", 26)));

    // Content wins over suffix: PNG bytes named .jpg probe as png.
    QTest::newRow("png named .jpg") << "pic.jpg" << encode(picture, "png") << true << "png" << int(StaticImage);
    QTest::newRow("jpeg") << "a.jpeg" << encode(picture, "jpg") << false << "jpg" << int(StaticImage);
    // When the content is not recognised, the format falls back to the suffix, here jfif giving
    // jpg.
    QTest::newRow("jfif, content unknown")
        << "b.jfif" << QByteArray("plain words") << false << "jpg" << int(StaticImage);
    QTest::newRow("apng, acTL after a text chunk") << "anim.png" << apng << true << "apng" << int(AnimatedImage);
    QTest::newRow("apng with its acTL removed")
        << "still.png" << withoutPngChunk(apng, "acTL") << true << "png" << int(StaticImage);
    QTest::newRow("png whose text mentions acTL")
        << "text.png" << textMentioningActl << true << "png" << int(StaticImage);
    QTest::newRow("webp lossy") << "a.webp" << webp(picture, false) << false << "webp" << int(StaticImage);
    QTest::newRow("webp lossless") << "b.webp" << webp(picture, true) << false << "webp" << int(StaticImage);
    QTest::newRow("webp VP8X alpha only (0x10)")
        << "c.webp" << extendedWebp(picture, 0x10) << false << "webp" << int(StaticImage);
    QTest::newRow("webp VP8X animation flag (0x12)")
        << "d.webp" << extendedWebp(picture, 0x12) << false << "webp" << int(AnimatedImage);
    QTest::newRow("webp animated") << "e.webp" << animatedWebp(frames, 80) << false << "webp" << int(AnimatedImage);
    // A WebP cut off after 18 bytes still counts as static webp.
    QTest::newRow("webp cut inside its header")
        << "f.webp" << webp(picture, true).left(18) << false << "webp" << int(StaticImage);
    QTest::newRow("gif") << "b.gif" << animatedGif(frames, {10, 10, 10}) << false << "gif" << int(AnimatedImage);
    QTest::newRow("bmp named .png") << "x.png" << encode(picture, "bmp") << false << "bmp" << int(StaticImage);
    // Unlike bmp named .png, a TIFF named .CR2 keeps the raw suffix's format.
    QTest::newRow("tiff named .CR2") << "IMG_1.CR2" << encode(picture, "tiff") << false << "cr2" << int(StaticImage);
}

void TestFileTypes::probe()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, apngReader);
    QFETCH(QString, format);
    QFETCH(int, kind);
    QVERIFY(!content.isEmpty());
    // The data tag, with spaces made underscores, gives each row its own folder.
    const QString path =
        m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')) + QLatin1Char('/') + name;
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(writeFile(path, content));
    g_apngReader = apngReader;
    // The check is installed before the IQFileTypeInfo is built, since construction already
    // reports the format.
    IQFileTypeInfo::setApngReaderCheck(&injectedApngCheck);
    IQFileTypeInfo info(path);
    QCOMPARE(info.format(), format);
    QCOMPARE(info.kind(), kind);
    // probe() must give the same kind as kind().
    QCOMPARE(info.probe(), kind);
    QVERIFY(info.mimeType().isValid());
}

void TestFileTypes::apngCountsOnlyWithItsReader()
{
    const QString path = m_dir.filePath(QStringLiteral("both.png"));
    QVERIFY(writeFile(path, animatedPng(solidFrames(2, QSize(8, 8)), 40, pngTextChunk(150))));
    // No reader on this platform yet: the default check says so.
    IQFileTypeInfo::setApngReaderCheck(nullptr);
    // The default check matches whether Qt lists an apng reader; only without one must the file
    // read as plain png.
    QCOMPARE(IQFileTypeInfo::apngReaderAvailable(), QImageReader::supportedImageFormats().contains("apng"));
    if (!IQFileTypeInfo::apngReaderAvailable())
        QCOMPARE(IQFileTypeInfo(path).format(), QStringLiteral("png"));
    g_apngReader = true;
    IQFileTypeInfo::setApngReaderCheck(&injectedApngCheck);
    // Each new IQFileTypeInfo consults the check again, so flipping g_apngReader flips the answer
    // for the same file.
    QCOMPARE(IQFileTypeInfo(path).format(), QStringLiteral("apng"));
    QCOMPARE(IQFileTypeInfo(path).kind(), int(AnimatedImage));
    g_apngReader = false;
    QCOMPARE(IQFileTypeInfo(path).format(), QStringLiteral("png"));
    QCOMPARE(IQFileTypeInfo(path).kind(), int(StaticImage));
}

void TestFileTypes::nonRegularPathsStayUnprobed()
{
    const QString folder = m_dir.filePath(QStringLiteral("folder.jpg"));
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.jpg"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(makeFifo(fifo));
    // Opening the FIFO would block this test for ever.
    for (const QString& path : {folder, fifo, m_dir.filePath(QStringLiteral("missing.png"))}) {
        IQFileTypeInfo info(path);
        QCOMPARE(info.kind(), int(UnknownFile));
        QCOMPARE(info.probe(), int(UnknownFile));
        QVERIFY(info.format().isEmpty());
        QVERIFY(!info.mimeType().isValid());
        // The static APNG and WebP checks are false for these paths too.
        QVERIFY(!IQFileTypeInfo::isAnimatedPng(QFileInfo(path)));
        QVERIFY(!IQFileTypeInfo::isAnimatedWebP(QFileInfo(path)));
    }
}

TARVELO_TEST_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
