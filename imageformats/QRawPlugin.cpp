#include "QRawPlugin.h"

#include "ImagePluginInstance.h"
#include "RawIOHandler.h"

namespace {

bool isRawKey(const QByteArray& format)
{
    static const QByteArrayList keys{"crw", "cr2", "cr3", "arw", "sr2", "srf", "nef", "nrw",
                                     "raf", "orf", "dng", "pef", "mrw", "x3f", "rw2", "raw"};
    return keys.contains(format);
}

} // namespace

QImageIOPlugin::Capabilities QRawPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    // Many raw formats are TIFF underneath, so a TIFF name is taken too; a
    // TIFF that LibRaw cannot open then fails in read.
    if (isRawKey(format) || format == "tif" || format == "tiff")
        return CanRead;
    if (format.isEmpty() && device && device->isReadable() && RawIOHandler::canReadDevice(device))
        return CanRead;
    return {};
}

QImageIOHandler* QRawPlugin::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new RawIOHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}

TARVELO_IMAGE_PLUGIN_RECORD(QRawPlugin)
