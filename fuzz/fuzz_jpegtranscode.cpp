// A JPEG the program did not make, written again as one baseline scan of
// its coefficients (the full view's way for a large multi-scan picture).
// What it writes must read back in full and come out the same again.
#include "JpegTranscode.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // A cap that keeps each run quick; the program's is the allocation limit.
    constexpr qint64 kCap = 64LL << 20;
    const QByteArray baseline = JpegTranscode::toBaseline(bytes, kCap);
    if (baseline.isEmpty())
        return 0;
    if (JpegTranscode::toBaseline(baseline, kCap) != baseline)
        std::abort();
    return 0;
}
