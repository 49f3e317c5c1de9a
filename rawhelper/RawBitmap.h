#pragma once

#include <cstdint>

// A bitmap as LibRaw hands it out (a processed image that is not a JPEG):
// `colors` samples a pixel, packed, `bits` 8 or 16 a sample in the
// machine's order, rows one after another. Taken only when `colors` is 1
// or 3 and `dataSize` covers width x height x colors x bits / 8; a 16-bit
// sample gives its high byte. Written to `out` as width x height pixels of
// 0xffRRGGBB; false, and nothing written, when refused.
bool isRawBitmapUsable(int width, int height, int colors, int bits, const uint8_t* data, int64_t dataSize);
void convertRawBitmap(int width, int height, int colors, int bits, const uint8_t* data, uint32_t* out);
