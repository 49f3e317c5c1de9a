// The animated PNG reader as Qt's readers meet it: probed by content, then
// canRead, the size, every frame.
#include "FuzzDrive.h"
#include "QApngPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QApngPlugin plugin;
    driveImageHandler(plugin, QByteArray(), data, size);
    return 0;
}
