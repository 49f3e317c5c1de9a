#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// What the camera raw reader needs from whatever runs LibRaw: the program
// asks the helper process (RawHelperClient in imageformats), the fuzz
// target and the benchmark decode in their own process (InProcessRawSource).
// Free of Qt, so that the helper does not load it.

// Sizes as LibRaw reports them after opening: the developed size (not
// turned), LibRaw's flip value, the embedded preview's size (0 x 0 when
// there is none).
struct RawInfo {
    int width = 0;
    int height = 0;
    int flip = 0;
    int previewWidth = 0;
    int previewHeight = 0;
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
    // The embedded preview as stored (not turned by the flip), or the
    // development (upright), into memory from `allocate`.
    virtual bool picture(bool preview, const PixelAllocator& allocate) = 0;
};
