#pragma once

#include <QtGlobal>

// The one size cap handed to the HEIF and AVIF libraries before they parse
// a file, taken from Qt's image allocation limit (applied at start-up) so
// that a hostile header fails inside the library, before it allocates the
// size it claims. The side at the default limit (1024 MiB, 4 bytes a pixel)
// equals the libraries' own default; the pixels are those whose decode fits
// the limit at the least a pixel takes (IsoImage); a smaller limit scales
// both down, and they never rise above the libraries' defaults (a limit of
// 0, "off", gives the defaults).
struct DecodeCap {
    quint64 maxPixels = 0; // width × height of one image
    quint32 maxSide = 0;   // width or height alone: a square of this side fits the limit at 4 bytes a pixel
    quint32 maxFrames = 0; // images of a sequence

    static DecodeCap current();

    // Whether an image of `width` × `height` at `bytesPerPixel` fits both
    // the cap and the allocation limit, in 64-bit arithmetic.
    bool admits(qint64 width, qint64 height, int bytesPerPixel = 4) const;
};
