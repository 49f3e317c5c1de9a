#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

// What the camera raw reader needs from whatever runs LibRaw: the program
// asks the helper process (RawHelperClient in imageformats), the fuzz
// target and the benchmark decode in their own process (InProcessRawSource).
// Free of Qt, so that the helper does not load it.

// How the embedded preview is had: none; a JPEG read from the file's own
// bytes, whose header was read when the file was opened; or whatever
// LibRaw unpacks of it (a bitmap, or a JPEG of its making, whose header is
// known only once unpacked).
enum RawPreviewKind : int32_t { NoPreview = 0, FilePreviewJpeg = 1, LibRawPreview = 2 };

// What opening a file tells, in fixed-width fields (the helper sends it as
// it is). Sizes as LibRaw reports them: the developed size (not turned),
// LibRaw's flip value, its thumbnail record (0 x 0 when there is none); the
// facts a development's memory follows from; and the preview's.
struct RawInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t flip = 0;
    int32_t previewWidth = 0;
    int32_t previewHeight = 0;

    int32_t rawWidth = 0;
    int32_t rawHeight = 0;
    // Bytes a sensor site takes in LibRaw's raw buffer: 2 behind a colour
    // filter array, 8 for a file of whole pixels.
    int32_t rawSiteBytes = 0;
    // A sensor laid out at 45 degrees, turned upright on a larger canvas.
    int32_t fujiRotated = 0;
    int32_t previewKind = NoPreview;
    double pixelAspect = 1.0;
    // The preview's bytes in the file.
    int64_t previewBytes = 0;

    // A FilePreviewJpeg's header: its size, components, and the
    // coefficients libjpeg keeps of a multi-scan one (0 for one scan).
    int32_t jpegWidth = 0;
    int32_t jpegHeight = 0;
    int32_t jpegComponents = 0;
    int32_t reserved = 0;
    int64_t jpegCoefficientBytes = 0;
};
static_assert(std::is_trivially_copyable<RawInfo>::value, "RawInfo goes over the helper's socket as it is");

// One picture asked for: the preview or the development, and the size the
// reader will deliver, upright (both sides above 0).
struct RawRequest {
    bool preview = false;
    int wantedWidth = 0;
    int wantedHeight = 0;
};

// Memory for `width` x `height` pixels of 0xffRRGGBB, rows packed; null
// refuses the size.
using PixelAllocator = std::function<uint32_t*(int width, int height)>;

// Fills [offset, offset + length) of the file into `into`; false when
// that part cannot be read, or holds content known to crash LibRaw: the
// file is then refused.
using PartReader = std::function<bool(size_t offset, size_t length, char* into)>;

class RawSource
{
public:
    virtual ~RawSource() = default;

    // Opens a file of `size` bytes, whose parts come from `read`; false
    // when LibRaw cannot, or a part was refused. `read` is called from
    // within open() and picture() only, and as often as the source needs
    // (the helper asks for the blocks LibRaw reads; a source in this
    // process takes the whole file at once). Called once.
    virtual bool open(size_t size, PartReader read, RawInfo* info) = 0;
    // The picture RawPeak::plan makes of the request, into memory from
    // `allocate`: the embedded preview as stored (not turned by the flip),
    // or the development (upright), each at most the plan's size.
    virtual bool picture(const RawRequest& request, const PixelAllocator& allocate) = 0;
};
