// HEIF/HEIC reader: every input through content probing, the size option,
// a scaled size and every image, as Qt's readers drive it; the heap each
// admitted read holds within the program's estimate.

#include "FuzzDrive.h"
#include "ProgramEstimate.h"
#include "QHeifPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QHeifPlugin plugin;
    driveImageHandler(plugin, QByteArray(), data, size, {}, programEstimate(data, size));
    return 0;
}
