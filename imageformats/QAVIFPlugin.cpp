/*
 * Offers reading for the format names avif and avifs, or for an unnamed format whose device
 * content names an AVIF brand. create returns a handler for any format.
 */
#include "QAVIFPlugin.h"

#include "ImagePluginInstance.h"
#include "QAVIFHandler.h"

QImageIOPlugin::Capabilities QAVIFPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    if (format == "avif" || format == "avifs")
        return CanRead;
    if (format.isEmpty() && device && QAVIFHandler::canRead(device))
        return CanRead;
    return {};
}

QImageIOHandler* QAVIFPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new QAVIFHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

TARVELO_IMAGE_PLUGIN_RECORD(QAVIFPlugin)
