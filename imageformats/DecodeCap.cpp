#include "DecodeCap.h"

#include "IsoImage.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// The libraries' own defaults (libavif's, which libheif's side limit shares).
constexpr quint64 kDefaultPixels = quint64(16384) * 16384;
constexpr quint32 kDefaultSide = 32768;
constexpr quint64 kDefaultFrames = quint64(12) * 3600 * 60;

qint64 allocationLimitBytes()
{
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

} // namespace

DecodeCap DecodeCap::current()
{
    DecodeCap cap;
    const qint64 limit = allocationLimitBytes();
    // The side and the frames scale with the pixels of 4 bytes that fit.
    const quint64 fourBytePixels = std::clamp<quint64>(limit > 0 ? quint64(limit) / 4 : kDefaultPixels, 1, kDefaultPixels);
    // The pixels whose decode, at the least either library holds a pixel,
    // fits the limit: libavif refuses a larger image or grid as it parses.
    const quint64 pixels = limit > 0 ? quint64(double(limit) / IsoImage::leastBytesPerPixel()) : kDefaultPixels;
    cap.maxPixels = std::clamp<quint64>(pixels, 1, kDefaultPixels);
    // libheif's only limit is on the side, and it holds for what a grid
    // claims as well as for single images: a square of that side must fit
    // the pixels of 4 bytes.
    cap.maxSide = quint32(std::min<quint64>(quint64(std::sqrt(double(fourBytePixels))), kDefaultSide));
    // A sequence may claim frames in proportion to the pixels allowed.
    cap.maxFrames = quint32(std::max<quint64>(1, kDefaultFrames * fourBytePixels / kDefaultPixels));
    return cap;
}

bool DecodeCap::admits(qint64 width, qint64 height, int bytesPerPixel) const
{
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return false;
    if (quint64(width) * quint64(height) > maxPixels)
        return false;
    const qint64 limit = allocationLimitBytes();
    return limit <= 0 || width * height * qMax(bytesPerPixel, 4) <= limit;
}
