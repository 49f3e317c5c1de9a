#include "QApngPlugin.h"

#include "ApngImageHandler.h"
#include "ApngReader.h"
#include "ImagePluginInstance.h"

TARVELO_IMAGE_PLUGIN_RECORD(QApngPlugin)

QImageIOPlugin::Capabilities QApngPlugin::capabilities(QIODevice* device, const QByteArray& format) const
{
    if (format == "apng")
        return CanRead;
    // A sequential device is left to Qt's PNG reader: frames are read again
    // after a backward jump, which needs random access.
    if (format.isEmpty() && device && device->isOpen() && device->isReadable() && !device->isSequential()
        && device->bytesAvailable() > 7 && ApngReader::checkPngSig(device))
        return CanRead;
    return {};
}

QImageIOHandler* QApngPlugin::create(QIODevice* device, const QByteArray& format) const
{
    if (!device || !(capabilities(device, format) & CanRead))
        return nullptr;
    auto* handler = new ApngImageHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
