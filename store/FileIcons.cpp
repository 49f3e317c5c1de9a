/*
 * Builds a square file icon 120 device-independent pixels a side (a device pixel ratio of 2 gives
 * 240 pixels). It tries the platform icon provider first, then the style's generic file icon, then
 * a drawn icon when neither gives a pixmap or no application exists. The pixmap is requested and
 * marked at ratio 1.0, so its side counts device pixels.
 */
#include "FileIcons.h"

#include "ThumbnailOptions.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>

QPixmap fileIconPixmap(const QString& path)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const int side = int(ratio * 120);
    QPixmap pixmap;
    if (qApp) {
        QFileIconProvider provider;
        pixmap = provider.icon(QFileInfo(path)).pixmap(QSize(side, side), 1.0, QIcon::Normal);
        if (pixmap.isNull() && qApp->style())
            pixmap = qApp->style()->standardIcon(QStyle::SP_FileIcon).pixmap(QSize(side, side), 1.0, QIcon::Normal);
    }
    if (pixmap.isNull())
        return QPixmap::fromImage(ThumbnailOptions::drawnFileIcon(side));
    pixmap.setDevicePixelRatio(1.0);
    if (pixmap.width() != side && pixmap.height() != side)
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}
