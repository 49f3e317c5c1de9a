/*
 * Plugin entry for Photoshop files; each create call returns a new QPsdHandler that the caller
 * owns.
 */
#include "QPsdPlugin.h"

#include "ImagePluginInstance.h"
#include "QPsdHandler.h"

QImageIOPlugin::Capabilities QPsdPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    if (format == "psd" || format == "psb")
        return CanRead;
    // Any other named format gets nothing, whatever the device holds, and peeking needs an open,
    // readable device.
    if (!format.isEmpty() || !device || !device->isOpen() || !device->isReadable())
        return {};
    return device->peek(4) == "8BPS" ? CanRead : Capabilities();
}

QImageIOHandler* QPsdPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new QPsdHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

TARVELO_IMAGE_PLUGIN_RECORD(QPsdPlugin)
