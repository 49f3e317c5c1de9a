#include "RawBitmap.h"

#include <cstring>

bool isRawBitmapUsable(int width, int height, int colors, int bits, const uint8_t* data, int64_t dataSize)
{
    if ((colors != 1 && colors != 3) || (bits != 8 && bits != 16) || width <= 0 || height <= 0 || !data)
        return false;
    const int64_t step = int64_t(colors) * (bits / 8);
    return dataSize >= int64_t(width) * height * step;
}

void convertRawBitmap(int width, int height, int colors, int bits, const uint8_t* data, uint32_t* out)
{
    const int sampleBytes = bits / 8;
    const int step = colors * sampleBytes;
    auto sample = [bits](const uint8_t* at) -> uint32_t {
        if (bits == 8)
            return *at;
        uint16_t value;
        std::memcpy(&value, at, sizeof value);
        return value >> 8;
    };
    const int64_t count = int64_t(width) * height;
    const uint8_t* in = data;
    for (int64_t i = 0; i < count; ++i, in += step) {
        const uint32_t r = sample(in);
        const uint32_t g = colors == 3 ? sample(in + sampleBytes) : r;
        const uint32_t b = colors == 3 ? sample(in + 2 * sampleBytes) : r;
        out[i] = 0xff000000u | r << 16 | g << 8 | b;
    }
}
