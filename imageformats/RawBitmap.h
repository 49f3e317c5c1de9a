#pragma once

#include <QImage>

// A bitmap as LibRaw hands it out (a processed image that is not a JPEG):
// `colors` samples a pixel, packed, `bits` 8 or 16 a sample in the
// machine's order, rows one after another. Taken only when `colors` is 1
// or 3 and `dataSize` covers width x height x colors x bits / 8; a 16-bit
// sample gives its high byte. RGB32, allocated through Qt's image
// allocation limit; null when refused.
QImage imageFromRawBitmap(int width, int height, int colors, int bits, const uchar* data, qint64 dataSize);
