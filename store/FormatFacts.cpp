/*
 * Reads format facts from raw bytes: a walk over PNG chunk headers, a WebP animation flag test,
 * and a table from a Photoshop colour mode, depth and channel count to a decode plan. The PNG walk
 * is written once over a callback that fetches 8 bytes at an offset; two wrappers feed it from a
 * byte array or a seekable device. No function keeps state between calls.
 */
#include "FormatFacts.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace FormatFacts {

namespace Png {

bool isType(const char* type, const char (&name)[5])
{
    // Only the 4 type bytes are compared, so `type` need not be NUL-terminated.
    return std::memcmp(type, name, 4) == 0;
}

bool endsHeader(const char* type)
{
    return isType(type, kImageData) || isType(type, kEnd);
}

BeforeImage chunksBeforeImage(const std::function<bool(qint64 pos, char* out)>& header, qint64 size)
{
    BeforeImage found;
    char bytes[8];
    // The walk stops when fewer than 8 bytes remain or the reader fails. Each step moves `at` by
    // at least 12, so the loop always ends.
    for (qint64 at = kSignatureBytes; at + 8 <= size && header(at, bytes);) {
        const char* type = bytes + 4;
        if (endsHeader(type))
            break;
        found.animated = found.animated || isType(type, kAnimationControl);
        found.transparency = found.transparency || isType(type, kTransparency);
        // The data and the CRC after the header.
        at += 12 + qint64(qFromBigEndian<quint32>(bytes));
    }
    return found;
}

BeforeImage chunksBeforeImage(const QByteArray& bytes)
{
    if (!bytes.startsWith(QByteArray::fromRawData(kSignature, kSignatureBytes)))
        return {};
    return chunksBeforeImage(
        [&bytes](qint64 at, char* out) {
            // There is no bounds check here: the loop's at + 8 <= size keeps each copy inside the
            // array.
            std::memcpy(out, bytes.constData() + at, 8);
            return true;
        },
        bytes.size());
}

BeforeImage chunksBeforeImage(QIODevice& device)
{
    // A sequential device cannot seek back, so it gives nothing. peek leaves the position where it
    // was.
    if (device.isSequential() || device.peek(kSignatureBytes) != QByteArray::fromRawData(kSignature, kSignatureBytes))
        return {};
    const qint64 start = device.pos();
    const BeforeImage found = chunksBeforeImage(
        [&device, start](qint64 at, char* out) { return device.seek(start + at) && device.read(out, 8) == 8; },
        device.size() - start);
    // Restores the starting position whether the walk ended normally or on a failed read.
    device.seek(start);
    return found;
}

} // namespace Png

namespace Webp {

bool isAnimated(const QByteArray& head)
{
    // The size test comes first so that every index and mid() below reads inside `head`; 21 bytes
    // is the least that passes.
    return head.size() > kExtendedFlagsAt && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP"
           && head.mid(kFirstChunkAt, 4) == kExtended && (quint8(head[kExtendedFlagsAt]) & kAnimationFlag) != 0;
}

} // namespace Webp

namespace Psd {

bool isColourMode(quint16 mode)
{
    switch (mode) {
    case Bitmap:
    case Grayscale:
    case Indexed:
    case Rgb:
    case Cmyk:
    case Multichannel:
    case Duotone:
    case Lab:
        return true;
    default:
        return false;
    }
}

Decoded decoded(quint16 mode, quint16 depth, quint16 channels)
{
    const bool eight = depth == 8;
    const bool sixteen = depth == 16;
    Decoded d;
    auto set = [&d](Decoded::Kind kind, int planes, QImage::Format format) {
        d.kind = kind;
        d.planes = planes;
        d.format = format;
    };
    switch (mode) {
    // Bitmap has no depth check.
    case Bitmap:
        set(Decoded::BitmapKind, 1, QImage::Format_Mono);
        break;
    case Grayscale:
        if (eight || sixteen) {
            if (channels == 1)
                set(Decoded::Gray, 1, QImage::Format_RGB32);
            else
                set(Decoded::GrayAlpha, 2, QImage::Format_ARGB32);
        }
        break;
    case Indexed:
        if (eight && channels == 1)
            set(Decoded::IndexedKind, 1, QImage::Format_Indexed8);
        break;
    case Rgb:
        if (eight || sixteen) {
            if (channels == 3)
                set(Decoded::RgbKind, 3, QImage::Format_RGB32);
            else
                set(Decoded::Rgba, 4, QImage::Format_ARGB32);
        }
        break;
    case Cmyk:
    case Multichannel:
        // With 3 channels only depth 8 is taken and 4 channels take 8 or 16. Any other count at 8
        // or 16 bits plans five planes, which the plane check below refuses under 5 channels; for
        // example, 3 channels at depth 16 end as None.
        if (eight && channels == 3)
            set(Decoded::Cmy, 3, QImage::Format_RGB32);
        else if ((eight || sixteen) && channels == 4)
            set(Decoded::CmykKind, 4, QImage::Format_RGB32);
        else if (eight || sixteen)
            set(Decoded::Cmyka, 5, QImage::Format_ARGB32);
        break;
    case Duotone:
        if (eight && channels == 1)
            set(Decoded::Gray, 1, QImage::Format_RGB32);
        break;
    case Lab:
        if (eight || sixteen) {
            if (channels == 3)
                set(Decoded::LabKind, 3, QImage::Format_RGB32);
            else
                set(Decoded::LabAlpha, 4, QImage::Format_ARGB32);
        }
        break;
    default:
        break;
    }
    // A plan that needs more planes than the file has is dropped. For example, Rgb at depth 8 with
    // 2 channels picks Rgba with 4 planes, and since 2 < 4 the result is None.
    if (d.kind != Decoded::None && channels < d.planes)
        d = Decoded();
    return d;
}

} // namespace Psd

} // namespace FormatFacts
