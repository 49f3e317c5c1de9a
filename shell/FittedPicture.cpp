#include "FittedPicture.h"

#include <QImage>
#include <QPainter>
#include <QRect>

namespace {

// The picture's size shrunk to fit bounds with its proportions kept, never
// enlarged.
QSize fitted(const QSize& size, const QSize& bounds)
{
    if (size.width() <= bounds.width() && size.height() <= bounds.height())
        return size;
    return size.scaled(bounds, Qt::KeepAspectRatio);
}

} // namespace

QRect fittedPictureRect(const QSize& picture, const QRect& box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QRect();
    const QSize size = fitted(picture, box.size());
    if (size.isEmpty())
        return QRect();
    // Centred as QIcon::paint centres (halves rounded down on both sides).
    return QRect(box.x() + box.width() / 2 - size.width() / 2, box.y() + box.height() / 2 - size.height() / 2,
                 size.width(), size.height());
}

void paintFittedPicture(QPainter& painter, const QImage& picture, const QRect& box)
{
    const QRect target = fittedPictureRect(picture.size(), box);
    if (target.isEmpty())
        return;
    const QSize size = target.size();
    if (size == picture.size()) {
        painter.drawImage(target, picture);
        return;
    }
    // The icon fits the picture a second time into the rounded target, which
    // can come out a pixel narrower (120 x 90 into 110 x 82 gives 109 x 82),
    // and stretches that into the target: the same here, so that the pixels
    // stay the same.
    const QSize scaledSize = fitted(picture.size(), size);
    // Scaled in the form a pixmap holds it: other forms (ARGB32 among them)
    // would take QImage's bilinear path instead of its area averaging.
    QImage source = picture;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32_Premultiplied)
        source.convertTo(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    painter.drawImage(target, source.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
