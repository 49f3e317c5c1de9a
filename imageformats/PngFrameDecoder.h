#pragma once

#include <cstddef>
#include <cstdint>

// The only caller of libpng in the animated PNG reader. One call decodes
// one complete PNG stream with a fresh libpng reader into 8-bit pixels of
// four bytes (ARGB32 in memory order). libpng reports errors with longjmp,
// so nothing here holds a C++ object with a destructor while libpng runs:
// the bytes come through a plain function pointer that returns before the
// error is raised, and the caller owns the output buffer.
struct PngByteSource {
    void* context;
    // Copies exactly `length` bytes into `data`; false when they are not
    // there or failed a check (libpng then stops with an error).
    bool (*read)(void* context, unsigned char* data, size_t length);
};

// Decodes the stream `source` delivers. It must describe an image of
// exactly width × height; each row goes to out + y × stride (width × 4
// bytes). Palette, grey, 16-bit, transparency and interlace are expanded
// to 8-bit blue, green, red, alpha pixels. False on any error; the buffer
// may then hold a partial image.
bool decodePngStream(const PngByteSource& source, uint32_t width, uint32_t height, unsigned char* out, size_t stride);
