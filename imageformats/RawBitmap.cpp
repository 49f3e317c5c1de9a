/*
 * Converts LibRaw's packed grey or RGB samples into an RGB32 QImage, checking the buffer length
 * before anything is allocated.
 */
#include "RawBitmap.h"

#include <QImageIOHandler>

#include <cstring>

QImage imageFromRawBitmap(int width, int height, int colors, int bits, const uchar* data, qint64 dataSize)
{
    if ((colors != 1 && colors != 3) || (bits != 8 && bits != 16) || width <= 0 || height <= 0 || !data)
        return QImage();
    const qint64 sampleBytes = bits / 8;
    const qint64 step = colors * sampleBytes;
    // The product is taken in 64 bits: 30000 x 30000 x 6 bytes is past int.
    if (dataSize < qint64(width) * height * step)
        return QImage();
    QImage image;
    if (!QImageIOHandler::allocateImage(QSize(width, height), QImage::Format_RGB32, &image))
        return QImage();
    auto sample = [bits](const uchar* at) -> int {
        if (bits == 8)
            return *at;
        quint16 value;
        // memcpy reads the sample in machine order without needing alignment; a value of 0xABCD
        // keeps 0xAB.
        std::memcpy(&value, at, sizeof value);
        return value >> 8;
    };
    const uchar* in = data;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += step) {
            if (colors == 3)
                line[x] = qRgb(sample(in), sample(in + sampleBytes), sample(in + 2 * sampleBytes));
            else
                line[x] = qRgb(sample(in), sample(in), sample(in));
        }
    }
    return image;
}
