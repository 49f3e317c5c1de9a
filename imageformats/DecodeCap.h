#pragma once

#include <QtGlobal>

// The one size cap handed to the HEIF and AVIF libraries before they parse
// a file, taken from Qt's image allocation limit (applied at start-up) so
// that a hostile header fails inside the library, before it allocates the
// size it claims. At the default limit (1024 MiB, 4 bytes a pixel) the cap
// equals the libraries' own defaults; a smaller limit scales it down, and
// it never rises above them (a limit of 0, "off", gives the defaults).
struct DecodeCap {
    quint64 maxPixels = 0; // width × height of one image
    quint32 maxSide = 0;   // width or height alone: the side of a square of maxPixels
    quint32 maxFrames = 0; // images of a sequence

    static DecodeCap current();

    // Whether an image of `width` × `height` at `bytesPerPixel` fits both
    // the cap and the allocation limit, in 64-bit arithmetic.
    bool admits(qint64 width, qint64 height, int bytesPerPixel = 4) const;
};
