// The estimate of a decode's peak, read from the first bytes of a file the
// program did not make: JPEG (through libjpeg's header reading), PNG, PSD,
// HEIF and AVIF boxes, GIF, WebP, TIFF (either byte order, classic or big)
// and BMP. The first byte picks the size asked.
#include "DecodePeak.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize scaledTo = size > 0 && (data[0] & 1) ? QSize(120, 90) : QSize();
    const qint64 peak = DecodePeak::estimate(bytes, scaledTo);
    (void)DecodePeak::admits(peak);
    (void)DecodePeak::admit(bytes, scaledTo, 0, !scaledTo.isValid());
    return 0;
}
