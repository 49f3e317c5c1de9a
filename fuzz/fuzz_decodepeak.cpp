// The estimate of a decode's peak, read from the first bytes of a file the
// program did not make: JPEG (through libjpeg's header reading), PNG, PSD,
// HEIF and AVIF boxes, GIF, WebP, TIFF (either byte order, classic or big)
// and BMP. The first byte picks the size asked. What it admits of the
// formats Qt's own readers decode (the system's plugins: JPEG, PNG, GIF,
// BMP, TIFF, WebP) is then decoded through them, in full as the full view
// reads it (an animation frame by frame, as it plays) and scaled as the
// import reads a thumbnail, and the heap each decode holds stays within
// what the program admits it to.
#include "DecodePeak.h"
#include "FuzzDrive.h"
#include "HeapPeak.h"
#include "HelperDecode.h"
#include "ImageAllocationLimit.h"
#include "ProgramEstimate.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <cstdint>

namespace {

// The reader the program's import names for the content.
const char* qtFormat(const QByteArray& b)
{
    if (b.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (b.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (b.startsWith("GIF8"))
        return "gif";
    if (b.startsWith("BM"))
        return "bmp";
    if (b.startsWith("II") || b.startsWith("MM"))
        return "tiff";
    if (b.startsWith("RIFF") && b.mid(8, 4) == "WEBP")
        return "webp";
    return nullptr;
}

// Players read an animation's frames one by one; a still reader stops
// after its one image.
constexpr int kMaxFrames = 64;

void decodeAdmitted(const uint8_t* data, size_t size, const char* format, bool thumbnail)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const HeapPeak::Span span;
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(thumbnail);
    const QSize full = reader.size();
    QSize scaled;
    if (thumbnail) {
        scaled = HelperDecode::thumbnailSize(full, 120);
        if (scaled.isValid())
            reader.setScaledSize(scaled);
    }
    const qint64 admitted = programEstimate(data, size)(scaled, full);
    if (admitted < 0)
        return;
    const bool animated = !thumbnail && reader.supportsAnimation();
    // Up to the last image given: a decode that fails anyway loses nothing
    // by being stopped at its reservation.
    int64_t peak = -1;
    for (int frame = 0; frame < (animated ? kMaxFrames : 1); ++frame) {
        if (reader.read().isNull())
            break;
        peak = span.peak();
    }
    if (peak >= 0)
        HeapPeak::require(peak, admitted, thumbnail ? "a thumbnail by Qt's reader" : "a full read by Qt's reader");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        QImageReader::setAllocationLimit(kDefaultImageAllocationLimitMB);
        quietReaders();
        return true;
    }();
    (void)ready;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize scaledTo = size > 0 && (data[0] & 1) ? QSize(120, 90) : QSize();
    const qint64 peak = DecodePeak::estimate(bytes, scaledTo);
    (void)DecodePeak::admits(peak);
    (void)DecodePeak::admit(bytes, scaledTo, 0, !scaledTo.isValid());
    (void)DecodePeak::storedSize(bytes);
    if (const char* format = qtFormat(bytes)) {
        decodeAdmitted(data, size, format, false);
        decodeAdmitted(data, size, format, true);
    }
    return 0;
}
