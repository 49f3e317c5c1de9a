// HEIF/HEIC reader: every input through content probing, the size option,
// a scaled size and every image, as Qt's readers drive it.

#include "FuzzDrive.h"
#include "QHeifPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QHeifPlugin plugin;
    driveImageHandler(plugin, QByteArray(), data, size);
    return 0;
}
