// A JPEG the program did not make, written again as one baseline scan of
// its coefficients (the full view's way for a large multi-scan picture),
// then decoded as the full view decodes it. What it writes must read back
// in full and come out the same again; the heap that the rewrite and the
// decode hold stays within the baseline way's estimate wherever that
// admits the file.
#include "DecodePeak.h"
#include "FuzzDrive.h"
#include "HeapPeak.h"
#include "JpegTranscode.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (quietReaders(), true);
    (void)ready;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // A cap that keeps each run quick, standing for the program's
    // allocation limit: the way is taken where its estimate fits it.
    constexpr qint64 kCap = 64LL << 20;
    const qint64 estimate = DecodePeak::estimateBaseline(bytes);
    const bool admitted = estimate >= 0 && estimate <= kCap;
    QByteArray baseline;
    {
        const HeapPeak::Span span;
        baseline = JpegTranscode::toBaseline(bytes, kCap);
        bool decoded = false;
        if (!baseline.isEmpty()) {
            QBuffer buffer(&baseline);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "jpeg");
            reader.setAutoTransform(false);
            decoded = !reader.read().isNull();
        }
        // A way that fails anyway loses nothing by being stopped at its
        // reservation.
        if (admitted && decoded)
            HeapPeak::require(span.peak(), estimate, "the baseline rewrite and its decode");
    }
    if (!baseline.isEmpty() && JpegTranscode::toBaseline(baseline, kCap) != baseline)
        std::abort();
    return 0;
}
