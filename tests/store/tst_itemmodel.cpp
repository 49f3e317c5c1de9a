/*
 * Exercises IQEncryptedFile and IQEncryptedAlbum through their IQFileItem interface: tool-tip
 * text, per-object ids, album answers, decoding with stored rotation and EXIF orientation, reader
 * format choice and snapshots. The vaultItem helpers write a source into the temporary directory
 * under a counter-numbered base name, plus a PNG thumbnail for the image overload. They pass these
 * through writeVaultFile into .TFO and .TFT files and return an item pointing at them. Vault
 * writes run under SilentStdout and decodes inside silently.
 */
#include "TestSupport.h"

#include "IQFileItem.h"
#include "ImageFixtures.h"
#include "VaultStream.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

using namespace TestSupport;

class TestItemModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void toolTips();
    void itemIdsAreFreshUuids();
    void albumAnswers();
    void decodesApplyRotation_data();
    void decodesApplyRotation();
    void orientationAndRotationTurnTogether_data();
    void orientationAndRotationTurnTogether();
    void missingOrDamagedVaultFilesDecodeToNull();
    void rawFormatTakesTheDisplayNameSuffix();
    void snapshotCopiesStoredFields();

private:
    std::shared_ptr<IQEncryptedFile> vaultItem(const QImage& image, const char* format);
    std::shared_ptr<IQEncryptedFile> vaultItem(const QByteArray& bytes, const char* format);
    // Holds every file the helpers write; initTestCase fails the run if it could not be made.
    QTemporaryDir m_dir;
    // Bumped on each helper call, so items get the base names 1, 2, 3 and so on in m_dir and never
    // overwrite each other.
    int m_count = 0;
};

std::shared_ptr<IQEncryptedFile> TestItemModel::vaultItem(const QImage& image, const char* format)
{
    const QString base = m_dir.filePath(QString::number(++m_count));
    image.save(base + QStringLiteral(".src"), format);
    // Scaled to fit 60 by 60 while keeping the aspect ratio, so a 40 x 20 source gives 60 x 30,
    // the thumbnail size decodesApplyRotation expects.
    QImage thumb = image.scaled(60, 60, Qt::KeepAspectRatio);
    thumb.save(base + QStringLiteral(".png"), "png");
    SilentStdout quiet;
    writeVaultFile(base + QStringLiteral(".src"), base + QStringLiteral(".TFO"));
    writeVaultFile(base + QStringLiteral(".png"), base + QStringLiteral(".TFT"));
    auto item = std::make_shared<IQEncryptedFile>();
    item->filePath = base + QStringLiteral(".TFO");
    item->fileThumbnail = base + QStringLiteral(".TFT");
    item->fileFormat = QString::fromLatin1(format);
    // The display name ends in the format, so name() reads a.png, a.bmp and so on.
    item->fileDisplayName = QStringLiteral("a.") + QString::fromLatin1(format);
    return item;
}

void TestItemModel::toolTips()
{
    IQEncryptedFile file;
    file.fileDisplayName = QStringLiteral("a.jpg");
    file.fileCreationDate = QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7));
    file.fileImportedDate = QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5));
    // Dates print as yyyy-MM-dd HH:mm:ss, and the lines are joined with CR LF.
    QCOMPARE(
        file.toolTip(),
        QStringLiteral("Filename: a.jpg\r\nCreation Date: 2021-03-04 05:06:07\r\nImported Date: 2022-01-02 03:04:05"));
    IQEncryptedAlbum album;
    album.albumName = QStringLiteral("Trip");
    album.albumCreationDate = QDateTime(QDate(2020, 12, 31), QTime(23, 59, 58));
    QCOMPARE(album.toolTip(), QStringLiteral("Name: Trip\r\nCreation Date: 2020-12-31 23:59:58"));
}

void TestItemModel::itemIdsAreFreshUuids()
{
    IQEncryptedFile a;
    IQEncryptedFile b;
    // Both items share a row id, yet their id() values differ, so the item id does not come from
    // fileId. The checks ask for 36 characters, no braces and lower case: a UUID in its bare text
    // form.
    a.fileId = b.fileId = QStringLiteral("same-row");
    IQFileItem& ia = a;
    QCOMPARE(ia.id().size(), 36);
    QVERIFY(!ia.id().contains(QLatin1Char('{')));
    QCOMPARE(ia.id(), ia.id().toLower());
    QVERIFY(ia.id() != static_cast<IQFileItem&>(b).id());
}

void TestItemModel::albumAnswers()
{
    IQEncryptedAlbum album;
    album.id = 7;
    album.albumName = QStringLiteral("x");
    album.albumCreationDate = QDateTime::currentDateTime();
    IQFileItem& item = album;
    QVERIFY(item.format().isEmpty());
    // An album answers its creation date for importedDate, an empty format and a null image.
    QCOMPARE(item.importedDate(), item.creationDate());
    QVERIFY(item.image().isNull());
    QCOMPARE(item.name(), QStringLiteral("x"));

    IQEncryptedAlbum copy;
    const QString ownId = static_cast<IQFileItem&>(copy).id();
    // Assigning one album to another copies the stored id field (7), but the target keeps the id()
    // it had before.
    copy = album;
    QCOMPARE(copy.id, 7);
    QCOMPARE(static_cast<IQFileItem&>(copy).id(), ownId);
}

std::shared_ptr<IQEncryptedFile> TestItemModel::vaultItem(const QByteArray& bytes, const char* format)
{
    const QString base = m_dir.filePath(QString::number(++m_count));
    // This overload writes no thumbnail, so fileThumbnail stays unset on the item.
    writeFile(base + QStringLiteral(".src"), bytes);
    SilentStdout quiet;
    writeVaultFile(base + QStringLiteral(".src"), base + QStringLiteral(".TFO"));
    auto item = std::make_shared<IQEncryptedFile>();
    item->filePath = base + QStringLiteral(".TFO");
    item->fileFormat = QString::fromLatin1(format);
    item->fileDisplayName = QStringLiteral("a.") + QString::fromLatin1(format);
    return item;
}

void TestItemModel::decodesApplyRotation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QSize>("fullSize");
    QTest::newRow("none") << 0 << QSize(40, 20);
    // A quarter turn swaps width and height: 40 x 20 becomes 20 x 40.
    QTest::newRow("90") << 90 << QSize(20, 40);
    QTest::newRow("180") << 180 << QSize(40, 20);
    QTest::newRow("270") << 270 << QSize(20, 40);
}

void TestItemModel::decodesApplyRotation()
{
    QFETCH(int, rotation);
    QFETCH(QSize, fullSize);
    QImage source(40, 20, QImage::Format_RGB32);
    source.fill(Qt::blue);
    source.setPixel(0, 0, qRgb(255, 0, 0)); // red corner shows where the turn went
    auto item = vaultItem(source, "png");
    item->fileRotation = rotation;
    const QImage full = silently([&] { return item->image(); });
    // The test expects the stored 60 x 30 thumbnail, turned to 30 x 60 for 90 and 270, even though
    // 1 x 1 is asked for.
    const QImage thumb = silently([&] { return item->thumbnail(QSize(1, 1)); });
    QCOMPARE(full.size(), fullSize);
    // rotation % 180 is nonzero only for 90 and 270, the angles that swap the sides.
    QCOMPARE(thumb.size(), rotation % 180 ? QSize(30, 60) : QSize(60, 30));
    // The picture must match the source turned by the same angle pixel for pixel, so the red
    // corner at (0, 0) pins down the direction of the turn.
    const QImage expected = source.transformed(QTransform().rotate(rotation), Qt::SmoothTransformation);
    QCOMPARE(full.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

// The file's orientation and the stored rotation are applied in one turn:
// the picture comes out as the reader's own turn followed by the rotation.
void TestItemModel::orientationAndRotationTurnTogether_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("rotation");
    // 34 rows: each EXIF orientation from 1 to 8 against each quarter turn, plus a 45 degree turn
    // and a negative quarter turn.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (int rotation : {0, 90, 180, 270}) {
            QTest::addRow("orientation %d, %d", orientation, rotation) << orientation << rotation;
        }
    }
    QTest::newRow("orientation 6, 45") << 6 << 45;
    QTest::newRow("orientation 5, -90") << 5 << -90;
}

void TestItemModel::orientationAndRotationTurnTogether()
{
    QFETCH(int, orientation);
    QFETCH(int, rotation);
    const QImage source = ImageFixtures::quadrants(QSize(64, 32));
    const QByteArray bytes = ImageFixtures::withExifOrientation(ImageFixtures::encode(source, "jpg", 95), orientation);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpg");
    reader.setAutoTransform(true);
    // Guards the fixture: only orientation 1 leaves the reader with no transformation, so the
    // other seven really carry a tag.
    QCOMPARE(reader.transformation() == QImageIOHandler::TransformationNone, orientation == 1);
    // The expected picture is the reader's auto-transformed decode of the same bytes, turned
    // afterwards by the stored rotation.
    const QImage expected = reader.read().transformed(QTransform().rotate(rotation), Qt::SmoothTransformation);

    auto item = vaultItem(bytes, "jpg");
    item->fileRotation = rotation;
    const QImage full = silently([&] { return item->image(); });
    QCOMPARE(full.size(), expected.size());
    QCOMPARE(full.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}

void TestItemModel::missingOrDamagedVaultFilesDecodeToNull()
{
    QImage source(300, 300, QImage::Format_RGB32);
    source.fill(Qt::green);
    auto item = vaultItem(source, "bmp"); // > one chunk, so a cut leaves a partial plaintext
    // The thumbnail file is removed and the vault file loses its last 20 bytes. Both decodes must
    // give a null image rather than part of one, while the name and tool tip, taken from stored
    // fields, still answer.
    QFile::remove(item->fileThumbnail);
    QByteArray bytes = readFile(item->filePath);
    bytes.chop(20);
    writeFile(item->filePath, bytes);
    const QImage thumb = silently([&] { return item->thumbnail(QSize()); });
    const QImage full = silently([&] { return item->image(); });
    QVERIFY(thumb.isNull());
    QVERIFY(full.isNull());
    QCOMPARE(item->name(), QStringLiteral("a.bmp"));
    QVERIFY(!item->toolTip().isEmpty());
}

void TestItemModel::rawFormatTakesTheDisplayNameSuffix()
{
    IQEncryptedFile file;
    file.fileDisplayName = QStringLiteral("shot.RAW");
    file.fileFormat = QStringLiteral("raw");
    // Only the lower-case format raw takes the display name's suffix, here RAW. Raw in any other
    // spelling, and any other format such as cr2, passes through unchanged.
    QCOMPARE(file.readerFormat(), QByteArray("RAW"));
    file.fileFormat = QStringLiteral("Raw");
    QCOMPARE(file.readerFormat(), QByteArray("Raw"));
    file.fileFormat = QStringLiteral("cr2");
    QCOMPARE(file.readerFormat(), QByteArray("cr2"));
}

void TestItemModel::snapshotCopiesStoredFields()
{
    IQEncryptedFile file;
    file.fileId = QStringLiteral("id");
    file.fileDisplayName = QStringLiteral("n.png");
    file.fileRotation = 90;
    // A size above 2^31 shows that the copy keeps all 64 bits of fileSize.
    file.fileSize = 1234567890123;
    auto copy = file.snapshot();
    // Changes made after the snapshot must not reach the copy.
    file.fileDisplayName = QStringLiteral("renamed.png");
    file.fileRotation = 180;
    QCOMPARE(copy->fileId, QStringLiteral("id"));
    QCOMPARE(copy->fileDisplayName, QStringLiteral("n.png"));
    QCOMPARE(copy->fileRotation, 90);
    QCOMPARE(copy->fileSize, qint64(1234567890123));
}

TARVELO_TEST_MAIN(TestItemModel)
#include "tst_itemmodel.moc"
