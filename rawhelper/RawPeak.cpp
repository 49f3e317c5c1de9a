#include "RawPeak.h"

#include <algorithm>
#include <cmath>

namespace RawPeak {

namespace {

// Counted in floating point, so that no product of header fields wraps;
// anything past this is refused alike.
constexpr double kMost = 4e18;

int64_t bytes(double value)
{
    return int64_t(std::min(value, kMost));
}

int64_t ceilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

// libjpeg's working rows for an output `width` pixels wide (its sample
// rows around each row group, the upsampled rows): several times what
// libjpeg-turbo allocates for either sampling.
double jpegRowBytes(int width, int components)
{
    return double(width) * 64 * std::max(components, 1);
}

// The picture `box` averages in boxes: the decoded row it reads and the
// sums of one output row; nothing when there is no box.
double boxBytes(int decodedWidth, int box)
{
    return box > 1 ? double(decodedWidth) * 4 + double(boxed(decodedWidth, box)) * 3 * 8 : 0;
}

// The smallest eighth of `width` x `height` not below the wanted size (8
// when only the full size is).
int scaleFor(int width, int height, int wantedWidth, int wantedHeight)
{
    for (int eighths = 1; eighths < 8; ++eighths) {
        if (ceilDiv(int64_t(width) * eighths, 8) >= wantedWidth
            && ceilDiv(int64_t(height) * eighths, 8) >= wantedHeight)
            return eighths;
    }
    return 8;
}

// Whole boxes that leave the picture at least the wanted size both ways.
int boxFor(int width, int height, int wantedWidth, int wantedHeight)
{
    const int box = std::min(width / wantedWidth, height / wantedHeight);
    return box >= 2 ? box : 1;
}

bool validSize(int width, int height)
{
    return width > 0 && height > 0 && width <= 65535 && height <= 65535;
}

// A preview: the JPEG read from the file, or whatever LibRaw unpacks.
Plan previewPlan(const RawInfo& info, int wantedWidth, int wantedHeight)
{
    Plan plan;
    // The preview is stored as the sensor saw it: the wanted size as it
    // lies there.
    if (info.flip == 5 || info.flip == 6)
        std::swap(wantedWidth, wantedHeight);
    double held = 0;
    int width = 0, height = 0, components = 0;
    if (info.previewKind == FilePreviewJpeg) {
        width = info.jpegWidth;
        height = info.jpegHeight;
        components = info.jpegComponents;
        if (components < 1 || components > 4 || info.jpegCoefficientBytes < 0)
            return plan;
        held = double(info.jpegCoefficientBytes);
    } else if (info.previewKind == LibRawPreview) {
        // Unpacked and copied as LibRaw makes it; it may turn out to be a
        // JPEG, of any kind, no larger than its record.
        width = info.previewWidth;
        height = info.previewHeight;
        components = 4;
        if (info.previewBytes < 0)
            return plan;
        const double copy = std::max(double(info.previewBytes), double(width) * height * 6);
        held = 2 * copy + double(components) * (ceilDiv(width, 8) + 3) * (ceilDiv(height, 8) + 3) * 128;
    } else {
        return plan;
    }
    if (!validSize(width, height))
        return plan;
    // Only libjpeg scales, and only a JPEG known before it is unpacked.
    plan.scaleEighths = info.previewKind == FilePreviewJpeg ? scaleFor(width, height, wantedWidth, wantedHeight) : 8;
    plan.decodedWidth = int(ceilDiv(int64_t(width) * plan.scaleEighths, 8));
    plan.decodedHeight = int(ceilDiv(int64_t(height) * plan.scaleEighths, 8));
    plan.box = boxFor(plan.decodedWidth, plan.decodedHeight, wantedWidth, wantedHeight);
    plan.width = boxed(plan.decodedWidth, plan.box);
    plan.height = boxed(plan.decodedHeight, plan.box);
    held += jpegRowBytes(plan.decodedWidth, components) + boxBytes(plan.decodedWidth, plan.box);
    // A box average writes the small picture only; else the decoder
    // writes the picture itself.
    held += double(plan.width) * plan.height * 4;
    plan.helperBytes = bytes(held);
    plan.ok = true;
    return plan;
}

// A development: LibRaw's raw buffer and its image of four 16-bit samples
// a pixel, and beside them, at different times, a second image (the copy
// green matching works from; where it turns a 45-degree sensor upright or
// stretches pixels that are not square, the larger canvas), its
// interpolation's tiles, or its 8-bit output and the helper's picture.
// Measured: 17 bytes a pixel at the peak for a 12 and a 24-megapixel
// development alike, against 18 here.
Plan developmentPlan(const RawInfo& info, int wantedWidth, int wantedHeight)
{
    Plan plan;
    const double aspect = info.pixelAspect;
    if (!validSize(info.width, info.height) || !validSize(info.rawWidth, info.rawHeight)
        || (info.rawSiteBytes != 2 && info.rawSiteBytes != 8) || !std::isfinite(aspect) || aspect < 1.0 / 16
        || aspect > 16)
        return plan;
    int64_t width = info.width, height = info.height;
    const bool stretched = aspect < 0.995 || aspect > 1.005;
    if (aspect < 0.995)
        height = int64_t(std::ceil(double(height) / aspect));
    if (aspect > 1.005)
        width = int64_t(std::ceil(double(width) * aspect));
    // A 45-degree layout turned upright lies inside this square.
    if (info.fujiRotated)
        width = height = int64_t(info.width) + info.height;
    if (info.flip & 4)
        std::swap(width, height);
    if (width > 65535 * 2 || height > 65535 * 2)
        return plan;
    plan.decodedWidth = int(width);
    plan.decodedHeight = int(height);
    // Boxes only where the size is known exactly: a larger canvas than
    // the picture on it would be averaged below the wanted size.
    plan.box =
        info.fujiRotated || stretched ? 1 : boxFor(plan.decodedWidth, plan.decodedHeight, wantedWidth, wantedHeight);
    plan.width = boxed(plan.decodedWidth, plan.box);
    plan.height = boxed(plan.decodedHeight, plan.box);
    const double image = double(info.width) * info.height * 8;
    const double second = std::max(image, double(width) * height * 8);
    const double raw = double(info.rawWidth) * info.rawHeight * info.rawSiteBytes;
    const double output =
        double(width) * height * 3 + double(plan.width) * plan.height * 4 + boxBytes(plan.decodedWidth, plan.box);
    plan.helperBytes = bytes(raw + image + std::max({second, double(kInterpolationBytes), output}));
    plan.ok = true;
    return plan;
}

} // namespace

int boxed(int side, int box)
{
    return box > 1 ? int(ceilDiv(side, box)) : side;
}

Plan plan(const RawInfo& info, const RawRequest& request)
{
    if (request.wantedWidth <= 0 || request.wantedHeight <= 0)
        return Plan();
    Plan made = request.preview ? previewPlan(info, request.wantedWidth, request.wantedHeight)
                                : developmentPlan(info, request.wantedWidth, request.wantedHeight);
    if (!made.ok)
        return made;
    // The picture that comes over and a turned or scaled copy beside it;
    // or the picture at the wanted size and the view's turned copy of it.
    const double sent = double(made.width) * made.height * 4;
    const double wanted = double(request.wantedWidth) * request.wantedHeight * 4;
    made.readerBytes = bytes(2 * std::max(sent, wanted));
    return made;
}

uint64_t mappingLength(uint64_t size)
{
    const uint64_t huge = uint64_t(2) << 20;
    return (size + huge - 1) / huge * huge + huge;
}

int64_t openReservation(uint64_t fileSize)
{
    return kOpenBytes + bytes(double(mappingLength(fileSize))) + int64_t(kPartBytes);
}

int64_t pictureReservation(uint64_t fileSize, const Plan& plan)
{
    return bytes(double(openReservation(fileSize)) + double(kPictureOverhead) + double(plan.helperBytes)
                 + double(plan.readerBytes));
}

uint64_t addressSpace(uint64_t fileSize, int64_t helperBytes)
{
    return uint64_t(bytes(double(kCodeMargin) + double(mappingLength(fileSize)) + double(kOpenBytes)
                          + double(kPictureOverhead) + double(std::max<int64_t>(helperBytes, 0))));
}

} // namespace RawPeak
