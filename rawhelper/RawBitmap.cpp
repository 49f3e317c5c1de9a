/*
 * Turns LibRaw's grey or RGB bitmaps with 8- or 16-bit samples into 0xffRRGGBB pixels, whole or a
 * row at a time. BoxAverage adds each fed row into per-box colour totals in the caller's buffer.
 * After every box rows, or at the last row, it writes one output row of rounded averages and
 * zeroes the totals.
 */
#include "RawBitmap.h"

#include "RawPeak.h"

#include <cstring>

bool isRawBitmapUsable(int width, int height, int colors, int bits, const uint8_t* data, int64_t dataSize)
{
    if ((colors != 1 && colors != 3) || (bits != 8 && bits != 16) || width <= 0 || height <= 0 || !data)
        return false;
    // Bytes a pixel, e.g. 3 colours of 16 bits give 6; the product is 64-bit so 4000x3000x6 cannot
    // overflow.
    const int64_t step = int64_t(colors) * (bits / 8);
    return dataSize >= int64_t(width) * height * step;
}

void convertRawBitmapRow(int width, int colors, int bits, const uint8_t* row, uint32_t* out)
{
    const int sampleBytes = bits / 8;
    const int step = colors * sampleBytes;
    auto sample = [bits](const uint8_t* at) -> uint32_t {
        if (bits == 8)
            return *at;
        uint16_t value;
        std::memcpy(&value, at, sizeof value);
        // memcpy reads the sample in machine order without an aligned access; 0x1234 gives 0x12.
        return value >> 8;
    };
    const uint8_t* in = row;
    for (int i = 0; i < width; ++i, in += step) {
        const uint32_t r = sample(in);
        // A grey sample fills all three channels.
        const uint32_t g = colors == 3 ? sample(in + sampleBytes) : r;
        const uint32_t b = colors == 3 ? sample(in + 2 * sampleBytes) : r;
        out[i] = 0xff000000u | r << 16 | g << 8 | b;
    }
}

void convertRawBitmap(int width, int height, int colors, int bits, const uint8_t* data, uint32_t* out)
{
    const size_t rowBytes = size_t(width) * size_t(colors) * size_t(bits / 8);
    for (int y = 0; y < height; ++y)
        convertRawBitmapRow(width, colors, bits, data + size_t(y) * rowBytes, out + size_t(y) * size_t(width));
}

size_t BoxAverage::sumsFor(int width, int box)
{
    return size_t(RawPeak::boxed(width, box)) * 3;
}

BoxAverage::BoxAverage(int width, int height, int box, uint32_t* out, uint64_t* sums)
    : m_width(width)
    , m_height(height)
    , m_box(box > 1 ? box : 1)
    , m_outWidth(RawPeak::boxed(width, box))
    , m_out(out)
    , m_sums(sums)
{
}

void BoxAverage::addRow(const uint32_t* row)
{
    // Rows fed past the picture's height are ignored.
    if (m_row >= m_height)
        return;
    uint64_t* sums = m_sums;
    for (int x = 0; x < m_width; ++x) {
        const uint32_t p = row[x];
        // With a box of 4, columns 0 to 3 add into the first box's three sums.
        uint64_t* at = sums + size_t(x / m_box) * 3;
        at[0] += (p >> 16) & 0xff;
        at[1] += (p >> 8) & 0xff;
        at[2] += p & 0xff;
    }
    ++m_row;
    if (++m_bandRows == m_box || m_row == m_height)
        flush();
}

void BoxAverage::flush()
{
    // The band's output row: box 4 and 8 rows taken give row 1.
    uint32_t* out = m_out + size_t((m_row - 1) / m_box) * size_t(m_outWidth);
    uint64_t* sums = m_sums;
    for (int x = 0; x < m_outWidth; ++x) {
        // If width 10 and box 4 give three output columns, the last averages only 10 - 8 = 2
        // columns.
        const int columns = x == m_outWidth - 1 ? m_width - x * m_box : m_box;
        const uint64_t count = uint64_t(columns) * uint64_t(m_bandRows);
        uint64_t* at = sums + size_t(x) * 3;
        // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives 3.
        const uint32_t r = uint32_t((at[0] + count / 2) / count);
        const uint32_t g = uint32_t((at[1] + count / 2) / count);
        const uint32_t b = uint32_t((at[2] + count / 2) / count);
        out[x] = 0xff000000u | r << 16 | g << 8 | b;
        // The sums are zeroed here so the next band starts from nothing.
        at[0] = at[1] = at[2] = 0;
    }
    m_bandRows = 0;
}
