#pragma once

#include <cstddef>
#include <cstdint>

// A bitmap as LibRaw hands it out (a processed image that is not a JPEG):
// `colors` samples a pixel, packed, `bits` 8 or 16 a sample in the
// machine's order, rows one after another. Taken only when `colors` is 1
// or 3 and `dataSize` covers width x height x colors x bits / 8; a 16-bit
// sample gives its high byte. Written to `out` as width x height pixels of
// 0xffRRGGBB; false, and nothing written, when refused.
bool isRawBitmapUsable(int width, int height, int colors, int bits, const uint8_t* data, int64_t dataSize);
void convertRawBitmap(int width, int height, int colors, int bits, const uint8_t* data, uint32_t* out);
// One row of such a bitmap.
void convertRawBitmapRow(int width, int colors, int bits, const uint8_t* row, uint32_t* out);

// A picture of 0xffRRGGBB pixels made smaller by averaging boxes of
// `box` x `box` pixels, fed a row at a time, so that the large picture is
// never held whole. Rows and columns that do not fill a last box are
// averaged over the pixels there are. The output, RawPeak::boxed(width)
// x RawPeak::boxed(height) pixels, rows packed, and the sums of a row of
// boxes (sumsFor(width, box) of them, zeroed) are the caller's, so that it
// can be used where libjpeg may jump out of the code that feeds it.
class BoxAverage
{
public:
    static size_t sumsFor(int width, int box);

    BoxAverage(int width, int height, int box, uint32_t* out, uint64_t* sums);
    // The next of the picture's `height` rows, `width` pixels.
    void addRow(const uint32_t* row);

private:
    void flush();

    int m_width;
    int m_height;
    int m_box;
    int m_outWidth;
    uint32_t* m_out;
    uint64_t* m_sums;   // red, green, blue of each output pixel of the band
    int m_row = 0;      // rows taken so far
    int m_bandRows = 0; // of them in the band being summed
};
