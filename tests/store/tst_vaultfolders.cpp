/*
 * Tests how files get into the vault. createEncryptedFile copies a source into an encrypted
 * original under vault/TFO and a PNG thumbnail under vault/TFT; both are named by one UUID and
 * kept private, and an ImportFailure reason is reported when no item can be made. The anonymous
 * helpers read those files back through readVaultFile and list what the vault folders hold, so
 * each test can check contents and that nothing is left behind. Other tests cover the import
 * folder listing, the fallback file icon, removal of vault files by path and kind, and syncing
 * written files to disk. init() resets the app data, so each test starts with an empty vault.
 */
#include "TestSupport.h"

#include "FileIcons.h"
#include "ImageFixtures.h"
#include "IQFileTypeInfo.h"
#include "ImportSource.h"
#include "VaultFolders.h"
#include "VaultStream.h"
#include "WorkerFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QUuid>

#include <optional>

using namespace TestSupport;
using namespace ImageFixtures;

namespace {

// QBuffer needs a non-const QByteArray, hence the copy. Forcing the PNG reader means a thumbnail
// stored in any other format decodes to a null image and fails the size checks.
QImage decodePng(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// A failed vault read gives a null image, which no size comparison in these tests accepts.
QImage vaultThumbnail(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = readVaultFile(path, &ok);
    return ok ? decodePng(bytes) : QImage();
}

// Entries come back as "TFO/name" or "TFT/name", so an empty list means neither vault folder holds
// any entry.
QStringList vaultFiles()
{
    QStringList files;
    for (const QString& sub : {QStringLiteral("TFO"), QStringLiteral("TFT")}) {
        for (const QString& name : WorkerFixtures::folderEntries(vaultDir() + QLatin1Char('/') + sub))
            files << sub + QLatin1Char('/') + name;
    }
    return files;
}

// Only the device pixel ratio differs from the defaults; it scales the 120-pixel thumbnail box, so
// a ratio of 1.5 gives 180.
ThumbnailOptions optionsWithRatio(qreal ratio)
{
    ThumbnailOptions options;
    options.setDevicePixelRatio(ratio);
    return options;
}

} // namespace

class TestVaultFolders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { resetAppData(); }
    void foldersArePrivate();
    void createsAnItemWithBothVaultFiles();
    void thumbnailFitsTheSquare_data();
    void thumbnailFitsTheSquare();
    void animationThumbnailIsItsFirstFrame();
    void undecodableSourceGetsTheFileIcon();
    void fileIconsAreNeverNull();
    void sourcesThatMakeNoItemSayWhy_data();
    void sourcesThatMakeNoItemSayWhy();
    void copyIsTheSourceAtEveryChunkBoundary_data();
    void copyIsTheSourceAtEveryChunkBoundary();
    void folderListingLeavesNoFileUnseen();
    void failedEncryptionLeavesNothing_data();
    void failedEncryptionLeavesNothing();
    void creationDateIsNeverInvalid();
    void removesOnlyTheVaultsOwnFiles_data();
    void removesOnlyTheVaultsOwnFiles();
    void syncReportsWhatCannotBeMadeDurable();

private:
    QString source(const QString& name, const QByteArray& bytes);
    QTemporaryDir m_dir;
};

void TestVaultFolders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The vault must lie inside the app data folder that init() resets, or the reset before each
    // test would not empty it.
    QVERIFY(vaultDir().startsWith(appDataDir()));
}

QString TestVaultFolders::source(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    // Clears any file left under the same name by an earlier row or test before writing.
    QFile::remove(path);
    if (!writeFile(path, bytes))
        return QString();
    return path;
}

void TestVaultFolders::foldersArePrivate()
{
    const QString tfo = vaultSubDir(QStringLiteral("TFO"));
    QCOMPARE(tfo, appDataDir() + QStringLiteral("/vault/TFO"));
    QCOMPARE(vaultSubDir(QStringLiteral("TFT")), appDataDir() + QStringLiteral("/vault/TFT"));
    QVERIFY(QFileInfo(tfo).isDir());
    QCOMPARE(modeOf(appDataDir()), 0700);
    QCOMPARE(modeOf(vaultDir()), 0700);
    QCOMPARE(modeOf(tfo), 0700);
}

void TestVaultFolders::createsAnItemWithBothVaultFiles()
{
    const QByteArray png = encode(quadrants(QSize(64, 32)), "png");
    const QString path = source(QStringLiteral("a.PNG"), png);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    auto item = createEncryptedFile(path, ThumbnailOptions());
    QVERIFY(item);
    QCOMPARE(item->fileDisplayName, QStringLiteral("a.PNG"));
    QCOMPARE(item->fileFormat, QStringLiteral("png"));
    QCOMPARE(item->fileType, int(StaticImage));
    // fileSize is the size of the source, not of the encrypted copy.
    QCOMPARE(item->fileSize, qint64(png.size()));
    QCOMPARE(item->fileRating, 0);
    QCOMPARE(item->fileRotation, 0);
    QVERIFY(item->fileImportedDate >= before && item->fileImportedDate <= QDateTime::currentDateTime());

    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QVERIFY(uuid.match(item->fileId).hasMatch());
    const QFileInfo tfo(item->filePath);
    const QFileInfo tft(item->fileThumbnail);
    QCOMPARE(tfo.path(), vaultSubDir(QStringLiteral("TFO")));
    QCOMPARE(tft.path(), vaultSubDir(QStringLiteral("TFT")));
    QCOMPARE(tfo.suffix(), QStringLiteral("TFO"));
    QCOMPARE(tft.suffix(), QStringLiteral("TFT"));
    QCOMPARE(tfo.completeBaseName(), tft.completeBaseName());
    QVERIFY(uuid.match(tfo.completeBaseName()).hasMatch());
    // The base name shared by both files and the item's fileId are two separate UUIDs.
    QVERIFY(tfo.completeBaseName() != item->fileId);
    QCOMPARE(modeOf(item->filePath), 0600);
    QCOMPARE(modeOf(item->fileThumbnail), 0600);

    bool ok = false;
    QCOMPARE(readVaultFile(item->filePath, &ok), png);
    QVERIFY(ok);
    const QImage thumb = vaultThumbnail(item->fileThumbnail);
    // The 64×32 picture fitted into the 120-pixel square keeps its 2:1 shape: 120×60. Red sits
    // top-left, and (5,5) lies well inside that quadrant.
    QCOMPARE(thumb.size(), QSize(120, 60));
    QCOMPARE(thumb.pixelColor(5, 5), QColor(Qt::red));
    // The item decodes through its own paths.
    QCOMPARE(item->thumbnail(QSize()).size(), QSize(120, 60));
    QCOMPARE(item->image().size(), QSize(64, 32));
}

void TestVaultFolders::thumbnailFitsTheSquare_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("thumbnail");
    QTest::addColumn<QString>("suffix"); // of the file's name
    // Each expected size is the picture fitted into a square of 120 times the ratio: 4000×3000 at
    // ratio 1.5 fits 180 wide, giving 180×135, and 50×50 grows to 180×180.
    QTest::newRow("photo, ratio 1") << 1.0 << QSize(4000, 3000) << QByteArray("jpg") << QSize(120, 90) << "jpg";
    QTest::newRow("photo, ratio 1.5") << 1.5 << QSize(4000, 3000) << QByteArray("jpg") << QSize(180, 135) << "jpg";
    QTest::newRow("small, scaled up, ratio 1.5")
        << 1.5 << QSize(50, 50) << QByteArray("png") << QSize(180, 180) << "png";
    QTest::newRow("portrait, ratio 2") << 2.0 << QSize(300, 600) << QByteArray("bmp") << QSize(120, 240) << "bmp";
    QTest::newRow("tiff, ratio 1") << 1.0 << QSize(200, 100) << QByteArray("tiff") << QSize(120, 60) << "tiff";
    // The content decides, not the name.
    QTest::newRow("png named .jpg") << 1.0 << QSize(200, 100) << QByteArray("png") << QSize(120, 60) << "jpg";
    // A 300×600 JPEG named .PNG must still give the portrait 60×120, so the format is taken from
    // the bytes.
    QTest::newRow("jpeg named .PNG") << 1.0 << QSize(300, 600) << QByteArray("jpg") << QSize(60, 120) << "PNG";
}

void TestVaultFolders::thumbnailFitsTheSquare()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, picture);
    QFETCH(QByteArray, format);
    QFETCH(QSize, thumbnail);
    QFETCH(QString, suffix);
    const QString path = source(QStringLiteral("p.") + suffix, encode(quadrants(picture), format.constData()));
    auto item = createEncryptedFile(path, optionsWithRatio(ratio));
    QVERIFY(item);
    const QImage thumb = vaultThumbnail(item->fileThumbnail);
    QCOMPARE(thumb.size(), thumbnail);
    // Top-left stays red, bottom-right yellow: no turn, no crop.
    QVERIFY(qAbs(thumb.pixelColor(2, 2).red() - 255) < 24 && thumb.pixelColor(2, 2).green() < 24);
    const QColor corner = thumb.pixelColor(thumb.width() - 3, thumb.height() - 3);
    QVERIFY(corner.red() > 230 && corner.green() > 230 && corner.blue() < 24);
}

void TestVaultFolders::animationThumbnailIsItsFirstFrame()
{
    // Three 40×20 frames with equal delays; in the 120×60 thumbnail only the first frame counts,
    // and its centre (60,30) must be red.
    const QString path = source(QStringLiteral("b.gif"), animatedGif(solidFrames(3, QSize(40, 20)), {5, 5, 5}));
    auto item = createEncryptedFile(path, ThumbnailOptions());
    QVERIFY(item);
    QCOMPARE(item->fileType, int(AnimatedImage));
    QCOMPARE(item->fileFormat, QStringLiteral("gif"));
    const QImage thumb = vaultThumbnail(item->fileThumbnail);
    QCOMPARE(thumb.size(), QSize(120, 60));
    QCOMPARE(thumb.pixelColor(60, 30), QColor(Qt::red));
}

void TestVaultFolders::undecodableSourceGetsTheFileIcon()
{
    const QString path = source(QStringLiteral("broken.jpg"), QByteArray("\xff\xd8\xff\xe0 not really a jpeg"));
    const ThumbnailOptions options = ThumbnailOptions::fromGui({path});
    auto item = createEncryptedFile(path, options);
    QVERIFY(item);
    const QImage thumb = vaultThumbnail(item->fileThumbnail);
    QVERIFY(!thumb.isNull());
    const QImage icon = options.iconFor(path);
    QCOMPARE(thumb.size(), icon.size());
    // The thumbnail must be the very icon options.iconFor gives for this path, compared pixel by
    // pixel once both are in ARGB32.
    QCOMPARE(thumb.convertToFormat(QImage::Format_ARGB32), icon.convertToFormat(QImage::Format_ARGB32));
    // The copy itself is kept, byte for byte.
    QCOMPARE(readVaultFile(item->filePath), readFile(path));
}

void TestVaultFolders::fileIconsAreNeverNull()
{
    // Icons are 120 device-independent pixels on their longer side, times the application's device
    // pixel ratio.
    const int side = int(qApp->devicePixelRatio() * 120);
    // A known type, an unknown extension and an empty name must each still yield an icon.
    for (const QString& name : {QStringLiteral("x.jpg"), QStringLiteral("y.unknown-kind"), QString()}) {
        const QPixmap icon = fileIconPixmap(m_dir.filePath(name));
        QVERIFY(!icon.isNull());
        QCOMPARE(qMax(icon.width(), icon.height()), side);
    }
    const ThumbnailOptions plain;
    const QImage fallback = plain.iconFor(QStringLiteral("/nowhere/z.png"));
    // Options with no ratio set draw at 120×120; with a ratio of 1.5 the same page is 180×180.
    QCOMPARE(fallback.size(), QSize(120, 120));
    // The drawn page is not blank.
    QVERIFY(fallback.pixelColor(60, 60).alpha() > 0);
    QCOMPARE(optionsWithRatio(1.5).iconFor(QStringLiteral("q.png")).size(), QSize(180, 180));
}

void TestVaultFolders::sourcesThatMakeNoItemSayWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("failure");
    // Each row names one reason, and the import must fail with exactly that one.
    QTest::newRow("FIFO") << "fifo" << int(ImportFailure::NotRegular);
    QTest::newRow("folder") << "folder" << int(ImportFailure::NotRegular);
    QTest::newRow("missing") << "missing" << int(ImportFailure::Missing);
    // As a file dialog or a drop hands on a name that is not UTF-8.
    QTest::newRow("name not in UTF-8") << "latin1" << int(ImportFailure::NameUnreadable);
    QTest::newRow("no read permission") << "locked" << int(ImportFailure::Unreadable);
}

void TestVaultFolders::sourcesThatMakeNoItemSayWhy()
{
    QFETCH(QString, kind);
    QFETCH(int, failure);
    const QByteArray jpeg = encode(quadrants(QSize(20, 20)), "jpg");
    QString path = m_dir.filePath(kind + QStringLiteral(".jpg"));
    // Made only in the latin1 row: a file whose name bytes are not valid UTF-8.
    std::optional<FileNamedInBytes> latin1;
    if (kind == QLatin1String("fifo")) {
        QVERIFY(makeFifo(path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("latin1")) {
        latin1.emplace(QFile::encodeName(m_dir.path()) + "/caf\xe9.jpg", jpeg);
        QVERIFY(latin1->made());
        // In text form the byte that is not UTF-8 becomes U+FFFD (the listing test checks this
        // too), so this path names no file on disk.
        path = latin1->pathInText();
    } else if (kind == QLatin1String("locked")) {
        QVERIFY(writeFile(path, jpeg));
        // Clears every permission bit, the owner's included.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    }
    ImportFailure why = ImportFailure::None;
    {
        // Root would read it anyway.
        std::optional<ScopedUnprivilegedFiles> asNobody;
        if (kind == QLatin1String("locked"))
            asNobody.emplace();
        QVERIFY(!createEncryptedFile(path, ThumbnailOptions(), QString(), VaultSync::Now, &why));
    }
    QCOMPARE(int(why), failure);
    // A refused source must leave no file in either vault folder.
    QVERIFY(vaultFiles().isEmpty());
}

void TestVaultFolders::copyIsTheSourceAtEveryChunkBoundary_data()
{
    QTest::addColumn<int>("size");
    constexpr int chunk = VaultStream::kChunkSize;
    // The empty file, plus sizes on both sides of one chunk boundary and at two whole chunks.
    for (const int size : {0, 1, chunk - 1, chunk, chunk + 1, 2 * chunk})
        QTest::newRow(qPrintable(QString::number(size))) << size;
}

// The copy is read through the import's own reader, which stops one byte
// past the size it opened with: the chunks stay as the vault format has
// them (a FINAL chunk of what the last short read gave, empty after whole
// chunks).
void TestVaultFolders::copyIsTheSourceAtEveryChunkBoundary()
{
    QFETCH(int, size);
    const QByteArray bytes = randomBytes(size, quint32(size) + 1);
    const QString path = source(QStringLiteral("bytes.jpg"), bytes);
    // Starts at a failure value, so the test sees createEncryptedFile set it to None on success.
    ImportFailure why = ImportFailure::Changed;
    const auto item = createEncryptedFile(path, ThumbnailOptions(), QString(), VaultSync::Now, &why);
    QVERIFY(item);
    QCOMPARE(int(why), int(ImportFailure::None));
    QCOMPARE(item->fileSize, qint64(size));
    const qint64 chunks = size / VaultStream::kChunkSize + 1;
    // The chunk count is size / kChunkSize + 1. A size of 0 gives 1 chunk, chunk − 1 gives 1,
    // chunk gives 2 (one full chunk and an empty final one), and 2 × chunk gives 3. The file is
    // the header, one overhead per chunk, and the bytes.
    QCOMPARE(QFileInfo(item->filePath).size(), VaultStream::kHeaderSize + VaultStream::kChunkOverhead * chunks + size);
    bool ok = false;
    QCOMPARE(readVaultFile(item->filePath, &ok), bytes);
    QVERIFY(ok);
}

void TestVaultFolders::folderListingLeavesNoFileUnseen()
{
    const QString folder = m_dir.filePath(QStringLiteral("listed"));
    // A folder whose name ends in .jpg, which must not be listed as a file.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub.jpg")));
    for (const char* name : {"b.png", "A.jpg", "notes.txt", "locked.jpg", ".hidden.jpg"})
        QVERIFY(writeFile(folder + QLatin1Char('/') + QLatin1String(name), "bytes"));
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/locked.jpg"), QFileDevice::Permissions()));
    const FileNamedInBytes latin1(QFile::encodeName(folder) + "/caf\xe9.jpg", "bytes");
    const FileNamedInBytes noText(QFile::encodeName(folder) + "/\xff.png", "bytes");
    QVERIFY(latin1.made() && noText.made());
    QVERIFY(makeFifo(folder + QStringLiteral("/pipe.jpg")));
    // A FIFO and a symlink to a listed file, both to be left out.
    QVERIFY(QFile::link(folder + QStringLiteral("/A.jpg"), folder + QStringLiteral("/link.jpg")));

    const ImportFolderListing listing = listImportFolder(folder);
    QVERIFY(listing.listed);
    // A file that may not be read is listed, to be reported by the import.
    QStringList expected;
    for (const char* name : {"A.jpg", "b.png", "locked.jpg", "notes.txt"})
        expected << folder + QLatin1Char('/') + QLatin1String(name);
    // Only regular files that are not hidden and have readable names are listed, whatever their
    // extension: notes.txt is in; .hidden.jpg, the folder, the pipe and the link are out.
    QCOMPARE(listing.paths, expected);
    // Names that are not UTF-8 are not dropped but reported apart, in their lossy text form.
    QCOMPARE(listing.unnamed, (QStringList{latin1.pathInText(), noText.pathInText()}));
    QVERIFY(listing.unnamed.first().endsWith(QStringLiteral("/caf\uFFFD.jpg")));

    const ImportFolderListing missing =
        silently([&] { return listImportFolder(m_dir.filePath(QStringLiteral("no such folder"))); });
    QVERIFY(!missing.listed);
    QVERIFY(missing.paths.isEmpty() && missing.unnamed.isEmpty());
}

void TestVaultFolders::failedEncryptionLeavesNothing_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("file copy cannot be written") << "TFO";
    QTest::newRow("thumbnail cannot be written") << "TFT";
}

void TestVaultFolders::failedEncryptionLeavesNothing()
{
    QFETCH(QString, blocked);
    const QString path = source(QStringLiteral("c.png"), encode(quadrants(QSize(300, 300)), "bmp"));
    // A plain file where the folder should be: no vault file can be made there.
    QVERIFY(QDir().mkpath(vaultDir()));
    // A plain file named TFO or TFT takes the path of that subfolder, so only that one vault file
    // can fail to be written.
    QVERIFY(writeFile(vaultDir() + QLatin1Char('/') + blocked, QByteArray("in the way")));
    ImportFailure failure = ImportFailure::None;
    QVERIFY(!createEncryptedFile(path, ThumbnailOptions(), QString(), VaultSync::Now, &failure));
    // A failure on either side is reported as NotWritten, and the other vault file, even if
    // already written, must not be left behind.
    QCOMPARE(failure, ImportFailure::NotWritten);
    QVERIFY2(vaultFiles().isEmpty(), qPrintable(vaultFiles().join(QLatin1Char(' '))));
}

void TestVaultFolders::creationDateIsNeverInvalid()
{
    const QString path = source(QStringLiteral("d.bmp"), encode(quadrants(QSize(8, 8)), "bmp"));
    // The modification time is moved into the past, so it cannot be mistaken for a time taken
    // during the import.
    const QDateTime old(QDate(2019, 5, 6), QTime(7, 8, 9));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    auto item = createEncryptedFile(path, ThumbnailOptions());
    QVERIFY(item);
    QVERIFY(item->fileCreationDate.isValid());
    const QDateTime birth = QFileInfo(path).fileTime(QFileDevice::FileBirthTime);
    // The birth time where the file system records one, otherwise the modification time; either
    // way the date is valid.
    QCOMPARE(item->fileCreationDate, birth.isValid() ? birth : old);
}

void TestVaultFolders::removesOnlyTheVaultsOwnFiles_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("nothingLeft");
    // Kinds go through the data table as int and are cast back to VaultFileKind for the call.
    const int original = int(VaultFileKind::Original);
    const int thumbnail = int(VaultFileKind::Thumbnail);
    QTest::newRow("vault file") << "vault file" << original << true;
    QTest::newRow("thumbnail") << "thumbnail" << thumbnail << true;
    QTest::newRow("outside the vault") << "outside" << original << false;
    QTest::newRow("climbs out with ..") << "dot-dot" << original << false;
    QTest::newRow("link out of the vault") << "link" << original << false;
    QTest::newRow("other kind in the folder") << "other kind" << original << false;
    QTest::newRow("thumbnail as an original") << "thumbnail" << original << false;
    QTest::newRow("not a vault name") << "not a uuid" << original << false;
    QTest::newRow("folder in its place") << "folder" << original << false;
    // A missing file and an empty path both return true: with nothing there, nothing is refused.
    QTest::newRow("missing file") << "missing" << original << true;
    QTest::newRow("no path") << "empty" << original << true;
}

// Paths of damaged rows and of an import's own files: only a regular file
// of the asked kind, directly in its vault folder, goes.
void TestVaultFolders::removesOnlyTheVaultsOwnFiles()
{
    QFETCH(QString, situation);
    QFETCH(int, kind);
    QFETCH(bool, nothingLeft);
    // A real UUID, so every row except "not a uuid" passes the name check and is refused only for
    // its own reason.
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A file with a valid vault name outside the vault; no row may delete or change it.
    const QString outside = m_dir.filePath(uuid + QStringLiteral(".TFO"));
    QVERIFY(writeFile(outside, "someone else's file"));

    QString path;
    if (situation == QLatin1String("vault file") || situation == QLatin1String("missing")) {
        path = vaultOriginalPath(uuid);
    } else if (situation == QLatin1String("thumbnail")) {
        path = vaultThumbnailPath(uuid);
    } else if (situation == QLatin1String("outside")) {
        path = outside;
    } else if (situation == QLatin1String("dot-dot")) {
        // Textually inside TFO but pointing at the vault folder above it, where this row writes a
        // file of that name.
        path = vaultSubDir(QStringLiteral("TFO")) + QStringLiteral("/../") + uuid + QStringLiteral(".TFO");
    } else if (situation == QLatin1String("link")) {
        path = vaultOriginalPath(uuid);
        // The link has the right name and place but points at the outside file; the link must stay
        // and the target must be untouched.
        QVERIFY(QFile::link(outside, path));
    } else if (situation == QLatin1String("other kind")) {
        path = vaultSubDir(QStringLiteral("TFO")) + QLatin1Char('/') + uuid + QStringLiteral(".TFT");
    } else if (situation == QLatin1String("not a uuid")) {
        path = vaultSubDir(QStringLiteral("TFO")) + QStringLiteral("/notes.TFO");
    } else if (situation == QLatin1String("folder")) {
        path = vaultOriginalPath(uuid);
        QVERIFY(QDir().mkdir(path));
    }
    // Rows that get a real file at the path: "outside" and "link" already lead to the outside
    // file, and "folder" has a directory there.
    const bool makeFile = situation != QLatin1String("missing") && situation != QLatin1String("empty")
                          && situation != QLatin1String("outside") && situation != QLatin1String("link")
                          && situation != QLatin1String("folder");
    if (makeFile)
        QVERIFY(writeFile(path, "vault bytes"));

    // The refusal notice goes to stdout, captured here to check for the "left in place" wording.
    StdoutCapture log;
    log.start();
    const bool result = removeVaultFile(path, VaultFileKind(kind));
    const QByteArray output = log.stop();

    QCOMPARE(result, nothingLeft);
    const QFileInfo after(path);
    // isSymLink is needed because exists() follows the link and could miss a dangling one; an
    // empty path counts as absent.
    const bool present = !path.isEmpty() && (after.exists() || after.isSymLink());
    QCOMPARE(present, !nothingLeft);
    // What was refused is said so.
    QCOMPARE(output.contains("left in place"), !nothingLeft);
    // Every row, whether it removes or refuses, must leave the outside file's content as written.
    QCOMPARE(readFile(outside), QByteArray("someone else's file"));
}

TARVELO_TEST_MAIN(TestVaultFolders)
#include "tst_vaultfolders.moc"

void TestVaultFolders::syncReportsWhatCannotBeMadeDurable()
{
    // Written without a sync each, as an import writes them.
    const QString path = source(QStringLiteral("s.png"), encode(quadrants(QSize(20, 20)), "png"));
    VaultFilesSync durable;
    // Deferred leaves syncing to VaultFilesSync::sync, which returns the paths it could not make
    // durable: none here, and none for an empty list.
    const auto item = createEncryptedFile(path, ThumbnailOptions(), QString(), VaultSync::Deferred);
    QVERIFY(item);
    const QString original = item->filePath;
    const QString thumbnail = item->fileThumbnail;
    bool ok = false;
    QCOMPARE(readVaultFile(original, &ok), readFile(path));
    QVERIFY(ok);
    QCOMPARE(durable.sync({original, thumbnail}), QStringList());
    QCOMPARE(VaultFilesSync().sync({}), QStringList());

    // File by file: a missing file, a link (never followed) and a file in a
    // folder that is not there fail; the vault's own files do not.
    const QString missing = vaultSubDir(QStringLiteral("TFO")) + QStringLiteral("/gone.TFO");
    const QString link = vaultSubDir(QStringLiteral("TFO")) + QStringLiteral("/link.TFO");
    QVERIFY(QFile::link(original, link));
    const QString nowhere = vaultDir() + QStringLiteral("/no folder/x.TFT");
    // The failed paths come back in input order, and the two real vault files are not among them.
    QCOMPARE(syncEachVaultFile({original, missing, thumbnail, link, nowhere}), (QStringList{missing, link, nowhere}));
    // A folder that cannot be opened makes the one sync fail, and the files
    // are then synced one by one.
    QCOMPARE(VaultFilesSync().sync({thumbnail, nowhere}), QStringList{nowhere});
}
