/*
 * Checks that an icon built by makeTileIcon from a tile and a picture rectangle behaves like a
 * plain QIcon of the whole tile. grainyTile makes a transparent 120x120 tile with a noisy picture
 * inside kPicture, and canvas supplies a gradient background to paint over. One test paints both
 * icons under varied transforms, target sizes, modes and composition modes and compares the
 * resulting images pixel for pixel. The other compares sizes, pixmaps per mode, behaviour after
 * the pixmap cache is cleared, copies, and pictures that are out of bounds, empty or on a null
 * tile.
 */
#include "TestSupport.h"

#include "TileIcon.h"

#include <QPainter>
#include <QPixmapCache>
#include <QRandomGenerator>

namespace {

// Covers x 10..109 and y 12..86 of the tile, so the margins are uneven: 10 left, 10 right, 12 top
// and 33 bottom.
const QRect kPicture(10, 12, 100, 75);

// A grid tile: transparent but for a grainy picture whose alpha varies,
// so that any change in how the margins or the picture are composed shows.
QPixmap grainyTile()
{
    QImage tile(120, 120, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    // A fixed seed makes every call produce the same grain, so the whole-tile icon and the tile
    // icon start from identical pixels.
    QRandomGenerator grain(11);
    for (int y = kPicture.top(); y <= kPicture.bottom(); ++y) {
        for (int x = kPicture.left(); x <= kPicture.right(); ++x) {
            // Columns 10..29 get alpha 128..255, since bounded(128) yields 0..127, so the
            // picture's left edge is partly transparent and the rest opaque.
            const int alpha = x < 30 ? 128 + int(grain.bounded(128)) : 255;
            // The image is premultiplied, so the colour must be premultiplied too; green and blue
            // stay in range, e.g. at (109, 86) they are 218 and 172.
            tile.setPixel(x, y, qPremultiply(qRgba(int(grain.bounded(256)), x * 2, y * 2, alpha)));
        }
    }
    return QPixmap::fromImage(tile);
}

// A background that is not one colour, under whatever is painted.
QImage canvas()
{
    QImage image(220, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 220, 240);
    gradient.setColorAt(0, Qt::darkCyan);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Both sides of each comparison are brought to one unpremultiplied format, so only their pixels
// are compared.
QImage pixelsOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestTileIcon : public QObject
{
    Q_OBJECT

private slots:
    void paintsAsTheWholeTile_data();
    void paintsAsTheWholeTile();
    void answersAsTheWholeTile();
};

// Mode and composition are stored as int and cast back in the test; CompositionMode_Source
// replaces the canvas under the icon instead of blending with it.
void TestTileIcon::paintsAsTheWholeTile_data()
{
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("composition");
    const int normal = QIcon::Normal;
    const int over = QPainter::CompositionMode_SourceOver;
    QTest::newRow("tile size, whole pixels") << QTransform::fromTranslate(3, 5) << QSize(120, 120) << normal << over;
    QTest::newRow("tile size, half a pixel off") << QTransform::fromTranslate(3.5, 5) << QSize(120, 120) << normal
                                                 << over;
    QTest::newRow("scaled view") << QTransform::fromScale(1.5, 1.25) << QSize(120, 120) << normal << over;
    QTest::newRow("smaller than the tile") << QTransform() << QSize(60, 60) << normal << over;
    QTest::newRow("larger than the tile") << QTransform() << QSize(150, 180) << normal << over;
    QTest::newRow("selected") << QTransform() << QSize(120, 120) << int(QIcon::Selected) << over;
    QTest::newRow("disabled") << QTransform() << QSize(120, 120) << int(QIcon::Disabled) << over;
    QTest::newRow("source composition") << QTransform() << QSize(120, 120) << normal
                                        << int(QPainter::CompositionMode_Source);
}

void TestTileIcon::paintsAsTheWholeTile()
{
    QFETCH(QTransform, transform);
    QFETCH(QSize, size);
    QFETCH(int, mode);
    QFETCH(int, composition);
    const QPixmap tile = grainyTile();
    // Each call starts from a fresh canvas and paints into a centred rect at (20, 30) of the row's
    // size, so both icons meet identical conditions.
    const auto paint = [&](const QIcon& icon) {
        QImage image = canvas();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(transform);
        painter.setCompositionMode(QPainter::CompositionMode(composition));
        icon.paint(&painter, QRect(QPoint(20, 30), size), Qt::AlignCenter, QIcon::Mode(mode), QIcon::Off);
        return image;
    };
    const QImage whole = paint(QIcon(tile));
    QCOMPARE(paint(makeTileIcon(tile, kPicture)), whole);
    // Without this check, two icons that painted nothing would still compare equal.
    QVERIFY(whole != canvas()); // something was painted at all
}

void TestTileIcon::answersAsTheWholeTile()
{
    const QPixmap tile = grainyTile();
    const QIcon whole(tile);
    const QIcon icon = makeTileIcon(tile, kPicture);
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), whole.availableSizes());
    // The zero and non-square sizes test how the requested size is fitted to the tile's 120x120
    // size.
    for (const QSize& size : {QSize(120, 120), QSize(200, 200), QSize(60, 60), QSize(120, 40), QSize(0, 0)})
        QCOMPARE(icon.actualSize(size), whole.actualSize(size));
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Disabled}) {
        for (const QSize& size : {QSize(120, 120), QSize(50, 50)})
            QCOMPARE(pixelsOf(icon.pixmap(size, mode)), pixelsOf(whole.pixmap(size, mode)));
    }
    // The whole tile is made again once the pixmap cache has let it go.
    QPixmapCache::clear();
    QCOMPARE(pixelsOf(icon.pixmap(QSize(120, 120))), pixelsOf(tile));
    // Copies are the same icon.
    const QIcon copy = icon;
    QCOMPARE(pixelsOf(copy.pixmap(QSize(120, 120))), pixelsOf(tile));

    // A picture outside the tile keeps what lies inside; none at all keeps
    // the tile as it is.
    QCOMPARE(pixelsOf(makeTileIcon(tile, QRect(-20, 12, 130, 75)).pixmap(QSize(120, 120))), pixelsOf(tile));
    QCOMPARE(pixelsOf(makeTileIcon(tile, QRect()).pixmap(QSize(120, 120))), pixelsOf(tile));
    // A null tile must yield a null icon, matching QIcon of a null pixmap.
    QVERIFY(makeTileIcon(QPixmap(), kPicture).isNull());
}

TARVELO_TEST_MAIN(TestTileIcon)
#include "tst_tileicon.moc"
