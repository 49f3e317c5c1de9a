// Photoshop documents (PSD, PSB) through the reader, found by content as
// the program's readers find them.
#include "FuzzDrive.h"
#include "QPsdPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QPsdPlugin plugin;
    driveImageHandler(plugin, QByteArray(), data, size);
    return 0;
}
