#pragma once

#include "RawSource.h"

#include <cstdint>

// What making one camera raw picture holds, from the facts opening the file
// gave (RawInfo) and the picture asked for, and how it is made small: the
// one account the helper decodes by and the reader reserves by, so that
// the two agree on every size. Free of Qt: the helper links it too.
//
// A preview JPEG is decoded by libjpeg at the smallest eighth of its size
// not below the wanted size, and a picture still at least twice the wanted
// size both ways is averaged down in whole boxes in the helper, so that a
// thumbnail of a huge preview never holds the preview at full size. The
// reader then only scales a small picture to the exact wanted size.
namespace RawPeak {

// LibRaw's processor and what opening a file fills in, beside the file's
// own bytes (the helper's resident growth after opening is under 4 MB for
// every file of the tests and the fuzz corpus; this leaves room for the
// maker notes and tables of real cameras).
constexpr int64_t kOpenBytes = int64_t(16) << 20;
// What making any picture takes beside its plan: the rounding of the
// helper's picture mapping to huge pages, libjpeg's tables and pools.
constexpr int64_t kPictureOverhead = int64_t(6) << 20;
// The largest part of the file the helper asks for at once; the reader
// holds one at a time, and only while it goes over.
constexpr uint64_t kPartBytes = uint64_t(4) << 20;
// The threads LibRaw's interpolation runs on in the helper, each with its
// tiles (26 bytes a pixel of a 512-pixel square).
constexpr int kDevelopThreads = 8;
constexpr int64_t kInterpolationBytes = int64_t(kDevelopThreads) * 26 * 512 * 512;
// Address space a helper's process takes beside what it holds for a file:
// an idle child's 71 MB (its code and static tables, and the 64 MB the
// heap keeps in reserve above its top), LibRaw's threads' stacks (8 MB
// each), and the heap's reserve again past a picture's blocks. A child
// took at most 83 MB past its plan in the measured cases (thumbnails and
// developments of 12 and 24 megapixels).
constexpr uint64_t kCodeMargin = uint64_t(192) << 20;

struct Plan {
    bool ok = false; // false: no such picture can be made from these facts
    // libjpeg's scale in eighths (8: full size); a JPEG preview only.
    int scaleEighths = 8;
    // What the decoder makes before the box average: a JPEG preview's
    // scaled size exactly, a bitmap preview's or a development's at most.
    int decodedWidth = 0;
    int decodedHeight = 0;
    int box = 1; // the side of the averaged boxes; 1: none
    // The largest picture the helper may send.
    int width = 0;
    int height = 0;
    // What the helper holds making it, beside its open file and the
    // overhead of any picture, and what the reader and the view hold of
    // it: the two that the allocation limit bounds.
    int64_t helperBytes = 0;
    int64_t readerBytes = 0;
};

// The plan of `request` for a file that opened with `info`. Facts out of
// any sensible range (a negative size, a pixel aspect past 16) give no
// plan.
Plan plan(const RawInfo& info, const RawRequest& request);

// A picture of `width` x `height` averaged in boxes of `box`: each side
// rounded up (the last box of a row or column may be narrower).
int boxed(int side, int box);

// The budget's reservation for a helper whose file has `fileSize` bytes:
// while it is open, and while it makes the picture of `plan`.
int64_t openReservation(uint64_t fileSize);
int64_t pictureReservation(uint64_t fileSize, const Plan& plan);

// The helper's address-space limit while it opens the file, and while it
// makes a picture that holds `helperBytes`.
uint64_t addressSpace(uint64_t fileSize, int64_t helperBytes = 0);

// The length of a helper's mapping of `size` bytes on huge pages: whole
// huge pages, one more to put its start on a boundary.
uint64_t mappingLength(uint64_t size);

} // namespace RawPeak
