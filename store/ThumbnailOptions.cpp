/*
 * Builds the thumbnail settings an import hands to its worker: a pixel ratio that fixes the
 * thumbnail side, a per-suffix table of file icons read on the GUI thread, and a drawn generic
 * page as fallback. fromGui sets the ratio first and then fills the table; iconFor looks up a
 * path's suffix there and falls back to the generic image.
 */
#include "ThumbnailOptions.h"

#include "FileIcons.h"
#include "IQFileTypeInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

namespace {

// Case is folded, so "a.JPG" and "b.jpg" share one table entry.
QString suffixKey(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

} // namespace

ThumbnailOptions::ThumbnailOptions()
    : m_generic(drawnFileIcon(side()))
{
}

void ThumbnailOptions::setDevicePixelRatio(qreal ratio)
{
    // A ratio of zero or below falls back to 1; the generic icon is redrawn at the new side and
    // the table emptied, so no image from before the change remains.
    m_ratio = ratio > 0 ? ratio : 1.0;
    m_generic = drawnFileIcon(side());
    m_icons.clear();
}

int ThumbnailOptions::side() const
{
    return int(m_ratio * 120);
}

ThumbnailOptions ThumbnailOptions::fromGui(const QStringList& paths)
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    ThumbnailOptions options;
    // This comes before the loop because setting the ratio empties m_icons.
    options.setDevicePixelRatio(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    for (const QString& path : paths) {
        const QString key = suffixKey(path);
        // The first supported regular file of each suffix supplies its icon; later files with that
        // suffix are skipped.
        if (options.m_icons.contains(key) || !isSupportedFile(path))
            continue;
        // The icon provider may read the file: never hand it a FIFO.
        if (!QFileInfo(path).isFile())
            continue;
        options.m_icons.insert(key, fileIconPixmap(path).toImage());
    }
    return options;
}

QImage ThumbnailOptions::iconFor(const QString& path) const
{
    const QImage icon = m_icons.value(suffixKey(path));
    return icon.isNull() ? m_generic : icon;
}

QImage ThumbnailOptions::drawnFileIcon(int side)
{
    // The clamp keeps a tiny ratio drawable: ratio 0.1 gives side 12, which is drawn at 16.
    side = qMax(side, 16);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At side 120 the page starts at (21.6, 9.6) and is 76.8 wide and 100.8 high, with fold 23.04
    // and pen width 2.
    const qreal margin = side * 0.18;
    const QRectF page(margin, side * 0.08, side - 2 * margin, side * 0.84);
    const qreal fold = page.width() * 0.3;
    QPainterPath outline;
    outline.moveTo(page.topLeft());
    outline.lineTo(page.right() - fold, page.top());
    outline.lineTo(page.right(), page.top() + fold);
    outline.lineTo(page.bottomRight());
    outline.lineTo(page.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(0x8a, 0x8f, 0x98), qMax(1.0, side / 60.0)));
    painter.setBrush(QColor(0xe8, 0xea, 0xee));
    painter.drawPath(outline);
    // The folded corner is a darker triangle painted over the outline's diagonal cut.
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    painter.setBrush(QColor(0xc4, 0xc8, 0xd0));
    painter.drawPath(corner);
    return image;
}
