// The animated PNG reader as Qt's readers meet it: probed by content, then
// canRead, the size, every frame. The program plays only animated content
// with it, never scaled (a thumbnail and a still come from Qt's own PNG
// reader): there the heap each read holds stays within the program's
// estimate.
#include "FormatFacts.h"
#include "FuzzDrive.h"
#include "ProgramEstimate.h"
#include "QApngPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QApngPlugin plugin;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool played = FormatFacts::Png::chunksBeforeImage(bytes).animated;
    const PassEstimate program = programEstimate(data, size);
    driveImageHandler(plugin, QByteArray(), data, size, {}, [&](QSize scaledTo, QSize readerSize) -> qint64 {
        return played && !scaledTo.isValid() ? program(scaledTo, readerSize) : -1;
    });
    return 0;
}
