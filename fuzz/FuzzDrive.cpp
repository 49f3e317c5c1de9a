#include "FuzzDrive.h"

#include "ImageAllocationLimit.h"

#include <QBuffer>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QSize>

#include <memory>

namespace {

void readAll(QImageIOHandler& handler)
{
    for (int i = 0; i < 64; ++i) {
        QImage image;
        if (!handler.read(&image))
            break;
        handler.nextImageDelay();
        if (handler.imageCount() > 0 && handler.currentImageNumber() + 1 >= handler.imageCount())
            break;
    }
}

void pass(QImageIOPlugin& plugin, const QByteArray& format, const QByteArray& bytes, bool scaled)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!(plugin.capabilities(&buffer, format) & QImageIOPlugin::CanRead))
        return;
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, format));
    if (!handler)
        return;
    if (!handler->canRead())
        return;
    const QSize size = handler->option(QImageIOHandler::Size).toSize();
    handler->imageCount();
    handler->loopCount();
    if (scaled && handler->supportsOption(QImageIOHandler::ScaledSize)) {
        QSize target(120, 120);
        if (size.isValid() && !size.isEmpty())
            target = size.scaled(120, 120, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        handler->setOption(QImageIOHandler::ScaledSize, target);
    }
    readAll(*handler);
}

} // namespace

void driveImageHandler(QImageIOPlugin& plugin, const QByteArray& format, const uint8_t* data, size_t size)
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kDefaultImageAllocationLimitMB);
        return true;
    }();
    (void)limited;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    pass(plugin, format, bytes, false);
    pass(plugin, format, bytes, true);
}
