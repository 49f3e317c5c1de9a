/*
 * Answers Qt's plugin queries for HEIF: a known format name, or a probed device when no name is
 * given, means CanRead, and create returns a new handler.
 */
#include "QHeifPlugin.h"

#include "ImagePluginInstance.h"
#include "QHeifHandler.h"

QImageIOPlugin::Capabilities QHeifPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    if (format == "heic" || format == "heif" || format == "heics" || format == "heifs")
        return CanRead;
    // The content is probed only when no format is named.
    if (format.isEmpty() && device && QHeifHandler::canRead(device))
        return CanRead;
    return {};
}

QImageIOHandler* QHeifPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new QHeifHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

TARVELO_IMAGE_PLUGIN_RECORD(QHeifPlugin)
