/*
 * Builds tile icons that keep only the cropped picture and where it sits, and rebuild the full
 * transparent tile only when a request is not a plain one-to-one paint. makeTileIcon clips the
 * picture rectangle to the tile and hands the crop, its offset and the tile size to the engine.
 * The engine paints the crop straight at its offset when the target is unscaled on whole pixels.
 * Every other paint, pixmap or size request goes through whole(), which redraws the tile into a
 * pixmap kept in QPixmapCache under a key the engine holds.
 */
#include "TileIcon.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>

namespace {

// False when no application exists yet, so a destructor running without one leaves the pixmap
// cache alone.
bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

class TileIconEngine : public QIconEngine
{
public:
    TileIconEngine(const QPixmap& picture, const QPoint& at, const QSize& tile)
        : m_picture(picture)
        , m_at(at)
        , m_tile(tile)
    {
    }

    ~TileIconEngine() override
    {
        // The cache is only touched on the GUI thread; elsewhere the entry stays until the cache
        // evicts it.
        if (m_whole.isValid() && onGuiThread())
            QPixmapCache::remove(m_whole);
    }

    // The clone gets no cache key and builds its own whole tile when first asked.
    QIconEngine* clone() const override { return new TileIconEngine(m_picture, m_at, m_tile); }
    QString key() const override { return QStringLiteral("TileIconEngine"); }
    bool isNull() override { return m_tile.isEmpty(); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // What an icon of the one tile pixmap answers: its size, shrunk to
        // fit with its proportions kept, never enlarged.
        QSize actual = m_tile;
        // A 128x128 tile asked for 64x96 answers 64x64; asked for 256x256 it stays 128x128.
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode == QIcon::Normal && drawnOneToOne(painter, rect)) {
            painter->drawPixmap(rect.topLeft() + m_at, m_picture);
            return;
        }
        whole().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The caller has applied the device pixel ratio already.
        return whole().pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return whole().availableSizes(mode, state);
    }

private:
    // The whole tile would land unscaled on whole device pixels, its margins
    // composed over what is there: leaving them out changes no pixel.
    bool drawnOneToOne(QPainter* painter, const QRect& rect) const
    {
        const QPaintDevice* device = painter->device();
        // A painter without a device falls back to the application's ratio.
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        if (ratio != 1.0 || rect.size() != m_tile || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        return shiftsByWholePixels(*painter);
    }

    QIcon whole()
    {
        QPixmap tile;
        // The key may be stale after the cache evicted the pixmap, so the tile is redrawn then.
        if (!m_whole.isValid() || !QPixmapCache::find(m_whole, &tile)) {
            tile = QPixmap(m_tile);
            tile.fill(Qt::transparent);
            QPainter painter(&tile);
            painter.drawPixmap(m_at, m_picture);
            painter.end();
            m_whole = QPixmapCache::insert(tile);
        }
        return QIcon(tile);
    }

    const QPixmap m_picture;
    const QPoint m_at;
    const QSize m_tile;
    QPixmapCache::Key m_whole;
};

} // namespace

bool shiftsByWholePixels(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    // Only the identity or a pure translation qualifies: a shift of 10.0 passes, 10.5 does not.
    return transform.type() <= QTransform::TxTranslate && qreal(qRound(transform.dx())) == transform.dx()
           && qreal(qRound(transform.dy())) == transform.dy();
}

QIcon makeTileIcon(const QPixmap& tile, const QRect& picture)
{
    // A picture of (100,100,50,50) on a 128x128 tile keeps (100,100,28,28); a null tile or an
    // empty overlap gives a plain icon.
    const QRect kept = picture & tile.rect();
    if (tile.isNull() || kept.isEmpty())
        return QIcon(tile);
    return QIcon(new TileIconEngine(tile.copy(kept), kept.topLeft(), tile.size()));
}
