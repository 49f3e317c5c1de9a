#include "DecodePeak.h"

#include "FormatFacts.h"
#include "ImageAllocationLimit.h"
#include "IsoImage.h"
#include "JpegLib.h"

#include <QImage>
#include <QImageReader>
#include <QMutexLocker>
#include <QRect>
#include <QtEndian>

#include <QIODevice>

#include <algorithm>
#include <functional>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

quint32 be32(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

quint16 be16(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

quint32 le24(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16;
}

quint16 le16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

bool scales(QSize full, QSize scaledTo)
{
    return scaledTo.isValid() && scaledTo != full;
}

// ---- What Qt holds around a decoded image: the one source of these facts
// for every format below.

// The bytes of an image of `format`, its rows padded to 4 bytes.
double imageBytes(QSize size, QImage::Format format)
{
    const int bits = QImage::toPixelFormat(format).bitsPerPixel();
    return std::ceil(double(qMax(0, size.width())) * bits / 32) * 4 * qMax(0, size.height());
}

// QImageReader scales a reader's full image with QImage's smooth scaling,
// which works on premultiplied (or opaque) 32-bit, 64-bit or floating-point
// pixels. An image in any other format is first copied (it is shared with
// the reader's) and that copy converted; when the conversion changes the
// depth, the converted image is a third one. All are alive while it scales.
double smoothScaleCopy(QSize size, QImage::Format format)
{
    QImage::Format into = format;
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return 0;
    case QImage::Format_RGBA64:
    case QImage::Format_Grayscale16:
        into = QImage::Format_RGBA64_Premultiplied;
        break;
    case QImage::Format_RGBX16FPx4:
        into = QImage::Format_RGBX32FPx4;
        break;
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBA32FPx4:
        into = QImage::Format_RGBA32FPx4_Premultiplied;
        break;
    default:
        into = QImage::Format_ARGB32_Premultiplied;
        break;
    }
    const double copy = imageBytes(size, format);
    const bool sameDepth =
        QImage::toPixelFormat(into).bitsPerPixel() == QImage::toPixelFormat(format).bitsPerPixel();
    return copy + (sameDepth ? 0 : imageBytes(size, into));
}

// The peak of a reader that decodes `full` into an image of `format`,
// holding `own` bytes of its own buffers beside it, and frees them when it
// hands the image out; QImageReader then scales that image to `scaledTo`.
double decodedThenScaled(QSize full, QImage::Format format, double own, QSize scaledTo)
{
    const double image = imageBytes(full, format);
    if (!scales(full, scaledTo))
        return image + own;
    return std::max(image + own, image + smoothScaleCopy(full, format) + imageBytes(scaledTo, QImage::Format_ARGB32));
}

// ---- JPEG: libjpeg's header reading, which also sees the first scan.

// The denominator the JPEG reader shrinks by when it is asked for a smaller
// size: 1, 2, 4 or 8, never below the size asked for.
int jpegShrink(QSize full, QSize scaledTo)
{
    if (!scales(full, scaledTo) || scaledTo.isEmpty())
        return 1;
    const int ratio = qMin(full.width() / scaledTo.width(), full.height() / scaledTo.height());
    return ratio < 2 ? 1 : ratio < 4 ? 2 : ratio < 8 ? 4 : 8;
}

// What a JPEG's header says of its decode.
struct JpegFacts {
    QSize full;
    int components = 0;
    bool multiScan = false; // progressive, or components in scans of their own
    double coefficients = 0; // what a multi-scan decode keeps of them
    double baselineStream = 0; // the most they take as one baseline scan
};

bool readJpeg(const QByteArray& bytes, JpegFacts* facts)
{
    jpeg_decompress_struct info;
    JpegLib::Errors error;
    info.err = JpegLib::install(error);
    jpeg_create_decompress(&info);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    facts->full = QSize(int(qMin<JDIMENSION>(info.image_width, INT_MAX)), int(qMin<JDIMENSION>(info.image_height, INT_MAX)));
    facts->components = info.num_components;
    // More than one scan: the decoder keeps every coefficient of the whole
    // image, two bytes each, before it writes out a single row.
    facts->multiScan = info.progressive_mode || info.comps_in_scan < info.num_components;
    facts->coefficients = JpegLib::coefficientBytes(info);
    facts->baselineStream = JpegLib::baselineStreamBytes(info, double(bytes.size()));
    jpeg_destroy_decompress(&info);
    return true;
}

double jpegPeak(const QByteArray& bytes, QSize scaledTo, QSize* stored)
{
    JpegFacts facts;
    if (!readJpeg(bytes, &facts))
        return -1;
    *stored = facts.full;
    if (DecodePeak::jpegScanCount(bytes) > DecodePeak::kMaxJpegScans)
        return double(DecodePeak::kRefused);
    const double peak = facts.multiScan ? facts.coefficients : 0;
    const bool grey = facts.components == 1;
    // The decoder shrinks by a power of two itself, into the image it hands
    // out (one byte a pixel for grey, else 32-bit); the coefficients are
    // freed before the rest of the way is scaled.
    const int shrink = jpegShrink(facts.full, scaledTo);
    const QSize decoded((facts.full.width() + shrink - 1) / shrink, (facts.full.height() + shrink - 1) / shrink);
    return decodedThenScaled(decoded, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32, peak, scaledTo);
}

// A multi-scan JPEG written again as one baseline scan, then decoded: the
// coefficients beside the new stream while it is written (the same
// coefficients in the standard tables: no more than JpegTranscode lets it
// take), the stream twice while its parts are joined, then the image beside
// the stream while that decodes row by row.
double jpegBaselinePeak(const QByteArray& bytes)
{
    JpegFacts facts;
    if (!readJpeg(bytes, &facts) || !facts.multiScan
        || (facts.components != 1 && facts.components != 3 && facts.components != 4))
        return -1;
    // Its coefficients are read scan by scan, each repeated one again.
    if (DecodePeak::jpegScanCount(bytes) > DecodePeak::kMaxJpegScans)
        return double(DecodePeak::kRefused);
    const double stream = facts.baselineStream;
    const double image = imageBytes(facts.full, facts.components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    return std::max({facts.coefficients, image, stream}) + stream;
}

// ---- PNG: the image header, whether a transparency chunk or an animation
// control comes before the image data.

double pngPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    if (b.size() < 33 || be32(b, 8) != 13 || b.mid(12, 4) != FormatFacts::Png::kHeader)
        return -1;
    const QSize full(int(qMin<quint32>(be32(b, 16), INT_MAX)), int(qMin<quint32>(be32(b, 20), INT_MAX)));
    *stored = full;
    const int depth = quint8(b[24]);
    const int colourType = quint8(b[25]);
    const bool interlaced = quint8(b[28]) != 0;
    const FormatFacts::Png::BeforeImage before = FormatFacts::Png::chunksBeforeImage(b);
    const bool animated = before.animated;
    const bool transparency = before.transparency;
    // Played (never scaled): the canvas, its copy while the last frame is
    // still held, and a frame and a kept region of up to the canvas each. A
    // thumbnail is the default image, which the still reader decodes.
    if (animated && !scales(full, scaledTo))
        return 4 * imageBytes(full, QImage::Format_ARGB32);
    const bool alpha = colourType == 4 || colourType == 6 || transparency;
    QImage::Format format = QImage::Format_ARGB32;
    if (colourType == 3 || ((colourType == 0) && depth <= 8))
        format = QImage::Format_Indexed8; // one byte a pixel, as grey is
    else if (colourType == 0)
        format = QImage::Format_Grayscale16;
    else if (depth == 16)
        format = alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    else if (!alpha)
        format = QImage::Format_RGB32;
    // Eight-bit colour rows, not interlaced, are scaled as they are read:
    // only the small image and a few rows are held.
    if (scales(full, scaledTo) && depth == 8 && (colourType == 2 || colourType == 6) && !interlaced)
        return imageBytes(scaledTo, QImage::Format_ARGB32) + 32 * imageBytes(QSize(full.width(), 1), format);
    return decodedThenScaled(full, format, 0, scaledTo);
}

// ---- PSD and PSB: every channel's plane beside the image made from them
// (the image's format as the PSD reader's conversions make it).

double psdPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    if (b.size() < 26)
        return -1;
    const int channels = be16(b, 12);
    const QSize full(int(qMin<quint32>(be32(b, 18), INT_MAX)), int(qMin<quint32>(be32(b, 14), INT_MAX)));
    *stored = full;
    const double depth = be16(b, 22);
    const int mode = be16(b, 24);
    const double planes = channels * std::ceil(double(full.width()) * depth / 8) * full.height();
    using Psd = FormatFacts::Psd::Decoded;
    const Psd decoded = FormatFacts::Psd::decoded(quint16(mode), quint16(depth), quint16(channels));
    // Bitmap: the planes, copied into a PBM file, then its image.
    if (decoded.kind == Psd::BitmapKind)
        return decodedThenScaled(full, QImage::Format_Mono, 2 * planes, scaledTo);
    // What the reader refuses is counted as the largest it makes.
    const QImage::Format format = decoded.kind == Psd::None ? QImage::Format_ARGB32 : decoded.format;
    return decodedThenScaled(full, format, planes, scaledTo);
}

// ---- HEIF and AVIF: the picture the decoder makes (a grid's output, not
// the size its item claims), as the readers count it.

double isoPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    const IsoImage::Layout layout = IsoImage::read(b, false);
    // Boxes that contradict each other are refused like a picture too large.
    if (layout.state == IsoImage::Layout::State::Refused)
        return double(DecodePeak::kRefused);
    if (layout.state != IsoImage::Layout::State::Ok && layout.tracks == 0)
        return -1;
    // libavif decodes a sequence's frames where there are any, libheif the
    // primary picture.
    if (layout.avif && layout.tracks > 0)
        *stored = layout.largestTrack;
    else if (layout.state == IsoImage::Layout::State::Ok)
        *stored = layout.primary.size;
    return IsoImage::peakBytes(layout, scaledTo.isValid());
}

// ---- GIF and WebP: the canvas, the frame composed on it and the image
// handed out.

// Played, never scaled: the canvas, the frame composed on it and the image
// handed out.
double playedPeak(QSize canvas)
{
    return 3 * imageBytes(canvas, QImage::Format_ARGB32);
}

// A GIF's logical screen and the frames in the bytes given, walked block by
// block; nothing is kept of a frame but how far it reaches.
struct GifFacts {
    QSize screen;
    bool framed = false; // a frame's descriptor was read
    QRect first;         // the first frame's place
    QSize reach;         // how far every frame read reaches, right and down
};

// The data sub-blocks from `at`, up to the empty one; -1 past the bytes.
qsizetype skipSubBlocks(const QByteArray& b, qsizetype at)
{
    while (at < b.size()) {
        const int length = quint8(b[at]);
        ++at;
        if (length == 0)
            return at;
        at += length;
    }
    return -1;
}

// The colour table that a flags byte announces, if any.
qsizetype colourTableBytes(quint8 flags)
{
    return (flags & 0x80) ? qsizetype(3) << ((flags & 7) + 1) : 0;
}

bool readGif(const QByteArray& b, GifFacts* facts)
{
    if (b.size() < 13)
        return false;
    facts->screen = QSize(le16(b, 6), le16(b, 8));
    qsizetype at = 13 + colourTableBytes(quint8(b[10]));
    while (at >= 0 && at < b.size()) {
        const quint8 block = quint8(b[at]);
        if (block == 0x21) { // an extension: its label, then its sub-blocks
            at = skipSubBlocks(b, at + 2);
        } else if (block == 0x2c) { // a frame: its descriptor, table, code size, data
            if (at + 10 > b.size())
                break;
            const QRect frame(le16(b, at + 1), le16(b, at + 3), le16(b, at + 5), le16(b, at + 7));
            if (!facts->framed)
                facts->first = frame;
            facts->framed = true;
            facts->reach = facts->reach.expandedTo(QSize(frame.x() + frame.width(), frame.y() + frame.height()));
            at = skipSubBlocks(b, at + 10 + colourTableBytes(quint8(b[at + 9])) + 1);
        } else { // the trailer, or what the reader would stop at
            break;
        }
    }
    return true;
}

// The canvas Qt's GIF reader composes frames on: the logical screen, a side
// of it left at 0 taken from the first frame's reach. Set at the first
// frame: a later or larger frame is cut to it. Invalid while no frame tells
// a side the screen leaves out.
QSize gifCanvas(const GifFacts& facts)
{
    const QSize reach(facts.first.x() + facts.first.width(), facts.first.y() + facts.first.height());
    const QSize canvas(facts.screen.width() > 0 ? facts.screen.width() : reach.width(),
                       facts.screen.height() > 0 ? facts.screen.height() : reach.height());
    if (!facts.framed && canvas != facts.screen)
        return QSize();
    return canvas;
}

// A GIF is always played in the full view; its thumbnail is its first frame
// on the canvas, which the reader hands out ready to scale (as measured).
// The canvas counted reaches every frame read too, so that no reader that
// sizes it from a later frame holds more.
double gifPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    GifFacts facts;
    if (!readGif(b, &facts))
        return -1;
    *stored = gifCanvas(facts);
    if (!stored->isValid())
        return -1;
    const QSize canvas = stored->expandedTo(facts.reach);
    if (!scales(canvas, scaledTo))
        return playedPeak(canvas);
    return decodedThenScaled(canvas, QImage::Format_ARGB32_Premultiplied, 0, scaledTo);
}

// A still WebP: a lossy picture is decoded straight into the image, a
// lossless one (or an extended file, which may hold one) through a canvas
// of its own and, as measured, about a byte a pixel more of transforms and
// caches; an animation is played. Its reader takes the whole file in and
// keeps it while the image is scaled, so the file counts too: as its
// header gives it, at least the bytes given.
double webpPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    if (b.size() < 30)
        return -1;
    const double file = double(qMax<qint64>(qint64(qFromLittleEndian<quint32>(b.constData() + 4)) + 8, b.size()));
    const QByteArray chunk = b.mid(FormatFacts::Webp::kFirstChunkAt, 4);
    QSize canvas;
    bool lossy = false;
    if (chunk == FormatFacts::Webp::kExtended) {
        canvas = QSize(int(le24(b, 24)) + 1, int(le24(b, 27)) + 1);
        *stored = canvas;
        if (FormatFacts::Webp::isAnimated(b) && !scales(canvas, scaledTo))
            return file + playedPeak(canvas);
    } else if (chunk == "VP8L" && quint8(b[20]) == 0x2f) {
        const quint32 bits = qFromLittleEndian<quint32>(b.constData() + 21);
        canvas = QSize(int(bits & 0x3fff) + 1, int((bits >> 14) & 0x3fff) + 1);
    } else if (chunk == "VP8 ") {
        canvas = QSize(le16(b, 26) & 0x3fff, le16(b, 28) & 0x3fff);
        lossy = true;
    } else {
        return -1;
    }
    *stored = canvas;
    const double own = lossy ? 0 : 1.25 * imageBytes(canvas, QImage::Format_ARGB32);
    return file + decodedThenScaled(canvas, QImage::Format_ARGB32_Premultiplied, own, scaledTo);
}

// ---- TIFF: the first image's directory, read in either byte order
// (classic or big TIFF), every offset checked against what was read.

class TiffReader
{
public:
    // Reads the bytes it is asked for from `fetch` (at, size), which answers
    // fewer when the file has no more.
    using Fetch = std::function<QByteArray(quint64, quint64)>;
    TiffReader(Fetch fetch, bool little)
        : m_fetch(std::move(fetch))
        , m_little(little)
    {
    }

    // The unsigned value of `size` bytes at `at`; false past the end.
    bool get(quint64 at, int size, quint64* value) const
    {
        const QByteArray bytes = m_fetch(at, quint64(size));
        if (bytes.size() != size)
            return false;
        *value = 0;
        for (int i = 0; i < size; ++i)
            *value |= quint64(quint8(bytes[m_little ? i : size - 1 - i])) << (8 * i);
        return true;
    }

private:
    Fetch m_fetch;
    bool m_little;
};

struct TiffImage {
    quint64 width = 0;
    quint64 height = 0;
    quint64 bits = 1;
    quint64 samples = 1;
    quint64 sampleFormat = 1;
    quint64 photometric = 1;
    quint64 extraSamples = 0;
    bool raw = false; // the directory of a camera raw file
};

// Bytes of one value of a field type this reads (BYTE, SHORT, LONG, IFD,
// LONG8, IFD8); 0 for any other.
int tiffTypeSize(quint64 type)
{
    switch (type) {
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
    case 13:
        return 4;
    case 16:
    case 18:
        return 8;
    default:
        return 0;
    }
}

// One entry of a directory: its tag, how many values, the first of them
// and where they all lie.
struct TiffEntry {
    quint64 tag = 0;
    quint64 count = 0;
    quint64 value = 0;
    quint64 valuesAt = 0;
    int typeSize = 0;
};

// Calls `visit` with each entry of the directory at `ifd` whose type this
// reads and whose first value is in the file; false when the directory
// itself is not.
bool readDirectory(const TiffReader& r, bool big, quint64 ifd, const std::function<void(const TiffEntry&)>& visit)
{
    const int offsetSize = big ? 8 : 4;
    const int countSize = big ? 8 : 2;
    const int entrySize = big ? 20 : 12;
    quint64 entries = 0;
    if (!r.get(ifd, countSize, &entries) || entries == 0 || entries > 4096)
        return false;
    for (quint64 i = 0; i < entries; ++i) {
        const quint64 at = ifd + quint64(countSize) + i * quint64(entrySize);
        TiffEntry entry;
        quint64 type = 0;
        if (!r.get(at, 2, &entry.tag) || !r.get(at + 2, 2, &type) || !r.get(at + 4, offsetSize, &entry.count))
            return false;
        entry.typeSize = tiffTypeSize(type);
        if (entry.typeSize == 0 || entry.count == 0)
            continue;
        // The values: in the entry when all fit, else at its offset.
        entry.valuesAt = at + 4 + quint64(offsetSize);
        if (entry.count > quint64(offsetSize / entry.typeSize) && !r.get(entry.valuesAt, offsetSize, &entry.valuesAt))
            return false;
        if (r.get(entry.valuesAt, entry.typeSize, &entry.value))
            visit(entry);
    }
    return true;
}

// The SubIFDs looked into for a camera's sensor data: cameras write one to
// three.
constexpr quint64 kMaxSubIfds = 8;

// Photometric interpretations of a camera's sensor data: a colour filter
// array, or its linear demosaiced samples.
bool isSensorData(quint64 photometric)
{
    return photometric == 32803 || photometric == 34892;
}

bool readTiff(const TiffReader::Fetch& fetch, TiffImage* image)
{
    const QByteArray start = fetch(0, 16);
    if (start.size() < 16 || !(start.startsWith("II") || start.startsWith("MM")))
        return false;
    const TiffReader r(fetch, start.startsWith("II"));
    quint64 version = 0;
    quint64 offsetBytes = 0;
    r.get(2, 2, &version);
    r.get(4, 2, &offsetBytes);
    const bool big = version == 43;
    if (version != 42 && !(big && offsetBytes == 8))
        return false;
    quint64 ifd = 0;
    if (!r.get(big ? 8 : 4, big ? 8 : 4, &ifd))
        return false;
    // Canon's raw files mark themselves after the header.
    image->raw = start.mid(8, 2) == "CR";
    bool width = false;
    bool height = false;
    TiffEntry subIfds;
    // libtiff takes a tag's first entry and ignores any later one.
    static constexpr quint16 kTags[] = {254, 256, 257, 258, 262, 277, 330, 338, 339, 50706};
    quint32 seen = 0;
    const bool read = readDirectory(r, big, ifd, [&](const TiffEntry& e) {
        const auto known = std::find(std::begin(kTags), std::end(kTags), e.tag);
        if (known == std::end(kTags))
            return;
        const quint32 bit = 1u << (known - std::begin(kTags));
        if (seen & bit)
            return;
        seen |= bit;
        switch (e.tag) {
        case 256:
            image->width = e.value;
            width = true;
            break;
        case 257:
            image->height = e.value;
            height = true;
            break;
        case 258:
            image->bits = e.value;
            break;
        case 262:
            image->photometric = e.value;
            image->raw = image->raw || isSensorData(e.value);
            break;
        case 277:
            image->samples = e.value;
            break;
        case 338:
            image->extraSamples = e.count;
            break;
        case 339:
            image->sampleFormat = e.value;
            break;
        case 254: // a reduced-resolution image first: a raw file's preview
            image->raw = image->raw || (e.value & 1);
            break;
        case 330:
            subIfds = e;
            break;
        case 50706: // DNGVersion
            image->raw = true;
            break;
        default:
            break;
        }
    });
    if (!read || !width || !height)
        return false;
    // Images in SubIFDs are no business of the TIFF reader, which reads the
    // first directory; a camera's sensor data in one makes a raw file.
    for (quint64 i = 0; i < std::min(subIfds.count, kMaxSubIfds) && !image->raw; ++i) {
        quint64 subIfd = 0;
        if (!r.get(subIfds.valuesAt + i * quint64(subIfds.typeSize), subIfds.typeSize, &subIfd)
            || !readDirectory(r, big, subIfd, [image](const TiffEntry& e) {
                   if (e.tag == 262)
                       image->raw = image->raw || isSensorData(e.value);
               }))
            return false;
    }
    return true;
}

bool readTiff(const QByteArray& b, TiffImage* image)
{
    return readTiff(
        [&b](quint64 at, quint64 size) {
            if (at >= quint64(b.size()))
                return QByteArray();
            return b.mid(qsizetype(at), qsizetype(qMin<quint64>(size, quint64(b.size()) - at)));
        },
        image);
}

// A classic TIFF of the directory's facts alone, every value in its entry.
QByteArray tiffSummary(const TiffImage& t)
{
    QByteArray out("II\x2a\0\x08\0\0\0", 8);
    auto put16 = [&out](quint32 v) { out.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    auto put32 = [&](quint32 v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    auto clip = [](quint64 v) { return quint32(qMin<quint64>(v, 0xffffffffu)); };
    struct Entry {
        quint16 tag;
        quint16 type;
        quint32 count;
        quint32 value;
    };
    QList<Entry> entries{{256, 4, 1, clip(t.width)},
                         {257, 4, 1, clip(t.height)},
                         {258, 3, 1, clip(t.bits) & 0xffff},
                         {262, 3, 1, clip(t.photometric) & 0xffff},
                         {277, 3, 1, clip(t.samples) & 0xffff}};
    if (t.extraSamples > 0)
        entries.append({338, 3, 1, 0});
    entries.append({339, 3, 1, clip(t.sampleFormat) & 0xffff});
    // A camera raw file stands as a DNG (version 1.4).
    if (t.raw)
        entries.append({50706, 1, 4, 0x0401});
    put16(quint32(entries.size()));
    for (const Entry& e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.value);
    }
    put32(0);
    return out;
}

double tiffPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    TiffImage t;
    if (!readTiff(b, &t))
        return -1;
    // A camera raw file is decoded by its own reader, whose size is asked.
    if (t.raw)
        return -1;
    const QSize full(int(qMin<quint64>(t.width, INT_MAX)), int(qMin<quint64>(t.height, INT_MAX)));
    *stored = full;
    const bool alpha = t.extraSamples > 0 || t.samples == 2 || t.samples >= 4;
    // What Qt's TIFF reader decodes each layout into (as measured, layout
    // by layout): the deep formats for colour alone, the one-byte and
    // one-bit ones for a single sample of grey (or of a palette) alone;
    // any other layout is read as 32-bit colour.
    const bool grey = t.photometric == 0 || t.photometric == 1;
    const bool rgb = t.photometric == 2;
    const bool single = t.samples == 1;
    QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (t.sampleFormat == 3 && t.bits == 32 && !grey)
        format = alpha ? QImage::Format_RGBA32FPx4 : QImage::Format_RGBX32FPx4;
    else if (t.sampleFormat == 3 && t.bits == 16 && !grey)
        format = alpha ? QImage::Format_RGBA16FPx4 : QImage::Format_RGBX16FPx4;
    else if (t.bits == 16 && rgb)
        format = alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64;
    else if (t.bits == 16 && t.photometric == 1 && single && t.sampleFormat != 3)
        format = QImage::Format_Grayscale16;
    else if (t.bits == 8 && single && (grey || t.photometric == 3))
        format = t.photometric == 1 ? QImage::Format_Grayscale8 : QImage::Format_Indexed8;
    else if (t.bits == 1 && single && grey)
        format = QImage::Format_Mono;
    return decodedThenScaled(full, format, 0, scaledTo);
}

// ---- BMP: the file header and the bitmap header (old OS/2 or Windows).

double bmpPeak(const QByteArray& b, QSize scaledTo, QSize* stored)
{
    if (b.size() < 26 || !b.startsWith("BM"))
        return -1;
    const quint32 headerSize = qFromLittleEndian<quint32>(b.constData() + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    if (headerSize == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (headerSize >= 40 && b.size() >= 30) {
        width = qFromLittleEndian<qint32>(b.constData() + 18);
        height = qFromLittleEndian<qint32>(b.constData() + 22);
        bits = le16(b, 28);
    } else {
        return -1;
    }
    // A negative height is a picture stored top row first.
    const QSize full(int(qMin<qint64>(qAbs(width), INT_MAX)), int(qMin<qint64>(qAbs(height), INT_MAX)));
    *stored = full;
    // Opaque 32-bit unless a newer header's masks may carry alpha.
    QImage::Format format = bits == 32 && headerSize >= 56 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (bits == 1)
        format = QImage::Format_Mono;
    else if (bits <= 8)
        format = QImage::Format_Indexed8;
    return decodedThenScaled(full, format, 0, scaledTo);
}

// The estimate of the format `head` starts with; its picture's size as the
// header gives it in `stored` (left invalid where it gives none).
double peakOf(const QByteArray& head, QSize scaledTo, QSize* stored)
{
    if (head.startsWith("\xff\xd8\xff"))
        return jpegPeak(head, scaledTo, stored);
    if (head.startsWith(FormatFacts::Png::kSignature))
        return pngPeak(head, scaledTo, stored);
    if (head.startsWith("8BPS"))
        return psdPeak(head, scaledTo, stored);
    if (head.startsWith("GIF8"))
        return gifPeak(head, scaledTo, stored);
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return webpPeak(head, scaledTo, stored);
    if (head.startsWith("II") || head.startsWith("MM"))
        return tiffPeak(head, scaledTo, stored);
    if (head.startsWith("BM"))
        return bmpPeak(head, scaledTo, stored);
    return isoPeak(head, scaledTo, stored);
}

// Counted in floating point, so that no claim wraps; any claim past 4e18 is
// refused alike, and a refusal stays one.
qint64 inBytes(double peak)
{
    if (peak < 0)
        return -1;
    if (peak >= double(DecodePeak::kRefused))
        return DecodePeak::kRefused;
    return qint64(std::min(peak, 4e18));
}

// The boxes of a HEIF or AVIF past the head: libheif and libavif parse
// every one, and libavif the movie box before any frame, so its tables
// count. The boxes the head holds whole are kept and the movie box follows
// them. One too large, or boxes past what the parse believes, are given as
// a movie box past the parse's cap, which refuses the file as the whole
// file's parse would.
QByteArray isoHead(QIODevice& device, const QByteArray& head)
{
    const QByteArrayList brands = IsoImage::brands(head);
    if (device.isSequential() || !(IsoImage::hasAvifBrand(brands) || IsoImage::hasHeifBrand(brands)))
        return head;
    const qint64 fileSize = device.size();
    if (fileSize <= head.size())
        return head;
    const qint64 start = device.pos();
    const auto readAt = [&device](qint64 at, qint64 size) {
        return device.seek(at) ? device.read(size) : QByteArray();
    };
    const auto tooLarge = [](QByteArray kept) {
        QByteArray header(8, '\0');
        qToBigEndian<quint32>(quint32(IsoImage::kMaxMovieBytes + 1), header.data());
        std::memcpy(header.data() + 4, "moov", 4);
        return kept.append(header);
    };
    QByteArray result = head;
    qint64 at = 0;
    qint64 whole = 0; // the end of the last box the head holds whole
    for (qint64 count = 0; at + 8 <= fileSize; ++count) {
        if (count >= IsoImage::kMaxTopLevelBoxes) {
            result = tooLarge(head.left(whole));
            break;
        }
        const QByteArray header = readAt(at, 16);
        if (header.size() < 8)
            break;
        quint64 size = qFromBigEndian<quint32>(header.constData());
        qint64 headerBytes = 8;
        if (size == 1) {
            if (header.size() < 16)
                break;
            size = qFromBigEndian<quint64>(header.constData() + 8);
            headerBytes = 16;
        } else if (size == 0) {
            size = quint64(fileSize - at);
        }
        if (size < quint64(headerBytes) || size > quint64(fileSize - at))
            break;
        const qint64 end = at + qint64(size);
        if (std::memcmp(header.constData() + 4, "moov", 4) == 0) {
            if (end <= head.size())
                break;
            if (size > IsoImage::kMaxMovieBytes) {
                result = tooLarge(head.left(std::min(whole, at)));
                break;
            }
            const QByteArray movie = readAt(at, qint64(size));
            if (movie.size() == qint64(size))
                result = head.left(std::min(whole, at)) + movie;
            break;
        }
        if (end <= head.size())
            whole = end;
        at = end;
    }
    device.seek(start);
    return result;
}

} // namespace

namespace DecodePeak {

int jpegScanCount(const QByteArray& jpeg, int stopAt)
{
    const auto* p = reinterpret_cast<const uchar*>(jpeg.constData());
    const qsizetype n = jpeg.size();
    if (n < 2 || p[0] != 0xff || p[1] != 0xd8)
        return 0;
    int scans = 0;
    qsizetype at = 2;
    while (at < n && scans < stopAt) {
        // Bytes before a marker are skipped, as the decoder skips them.
        const void* marker = std::memchr(p + at, 0xff, size_t(n - at));
        if (!marker)
            break;
        at = static_cast<const uchar*>(marker) - p;
        while (at < n && p[at] == 0xff) // fill bytes
            ++at;
        if (at >= n)
            break;
        const uchar code = p[at++];
        if (code == 0xd9) // end of image
            break;
        // Markers without a segment.
        if (code == 0x00 || code == 0x01 || (code >= 0xd0 && code <= 0xd7))
            continue;
        if (at + 2 > n)
            break;
        const qsizetype length = qsizetype(p[at]) << 8 | p[at + 1];
        if (length < 2)
            break;
        at += length;
        if (code != 0xda)
            continue;
        ++scans;
        // The scan's entropy-coded data runs to the next marker that is
        // neither a stuffed byte nor a restart.
        while (at < n) {
            const void* next = std::memchr(p + at, 0xff, size_t(n - at));
            if (!next) {
                at = n;
                break;
            }
            qsizetype after = static_cast<const uchar*>(next) - p + 1;
            while (after < n && p[after] == 0xff)
                ++after;
            if (after < n && (p[after] == 0x00 || (p[after] >= 0xd0 && p[after] <= 0xd7))) {
                at = after + 1;
                continue;
            }
            at = after - 1;
            break;
        }
    }
    return scans;
}

qint64 estimate(const QByteArray& head, QSize scaledTo)
{
    QSize stored;
    return inBytes(peakOf(head, scaledTo, &stored));
}

QSize storedSize(const QByteArray& head)
{
    QSize stored;
    if (peakOf(head, QSize(), &stored) < 0 || stored.isEmpty())
        return QSize();
    return stored;
}

qint64 estimateBaseline(const QByteArray& jpeg)
{
    if (!jpeg.startsWith("\xff\xd8\xff"))
        return -1;
    return inBytes(jpegBaselinePeak(jpeg));
}

qint64 fullViewPeak(QSize size)
{
    if (!size.isValid())
        return 0;
    // The picture and its turned copy, 4 bytes a pixel each; a conversion
    // up from fewer bytes a pixel holds less than that.
    return qint64(std::min(double(size.width()) * size.height() * 4 * 2, 4e18));
}

qint64 limitBytes()
{
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

bool admits(qint64 peak)
{
    const qint64 limit = limitBytes();
    return limit <= 0 || peak <= limit;
}

QByteArray readHead(QIODevice& device, qint64 headBytes)
{
    headBytes = qMax<qint64>(headBytes, 16);
    // A JPEG's estimate needs its header up to the first scan, mostly in
    // the first few kilobytes; its scans are counted where it is decoded.
    QByteArray head = device.read(qMin(headBytes, kJpegHeadBytes));
    JpegFacts facts;
    if (head.startsWith("\xff\xd8\xff") && readJpeg(head, &facts))
        return head;
    if (head.size() == kJpegHeadBytes && headBytes > kJpegHeadBytes)
        head.append(device.read(headBytes - kJpegHeadBytes));
    if (head.size() >= 8 && head.mid(4, 4) == "ftyp")
        return isoHead(device, head);
    TiffImage tiff;
    if (!(head.startsWith("II") || head.startsWith("MM")) || readTiff(head, &tiff) || device.isSequential())
        return head;
    // A TIFF's directory usually follows the image data: it is read where
    // it lies, and its facts stand for it in the head.
    const qint64 start = device.pos();
    tiff = TiffImage();
    const bool read = readTiff(
        [&device](quint64 at, quint64 size) {
            if (at > quint64(std::numeric_limits<qint64>::max()) || !device.seek(qint64(at)))
                return QByteArray();
            return device.read(qint64(size));
        },
        &tiff);
    device.seek(start);
    return read ? tiffSummary(tiff) : head;
}

namespace {

// A header this does not know: the decode gets the whole budget, so that
// it runs alone.
qint64 orWholeBudget(qint64 estimated)
{
    return estimated > 0 ? estimated : DecodeBudget::instance().capacity();
}

// admit() once the direct decode's peak from the header is known.
Admission admitPeak(qint64 directPeak, const QByteArray& head, QSize scaledTo, qint64 keptBytes, bool baselineWay)
{
    // What the caller keeps outlives the decoder's own buffers.
    const qint64 peak = qMax(directPeak, keptBytes);
    if (admits(peak))
        return {peak, Route::Direct};
    // A multi-scan JPEG may still fit once its coefficients are written
    // again as one baseline scan; only a full-size read can go that way.
    const qint64 baseline = baselineWay && !scaledTo.isValid() ? estimateBaseline(head) : -1;
    if (baseline < 0 || !admits(qMax(baseline, keptBytes))) {
        Admission refused;
        refused.refusedPeak = peak;
        return refused;
    }
    return {qMax(baseline, keptBytes), Route::Baseline};
}

} // namespace

qint64 admissionPeak(const QByteArray& head, QSize scaledTo)
{
    return orWholeBudget(estimate(head, scaledTo));
}

Admission admit(const QByteArray& head, QSize scaledTo, qint64 keptBytes, bool baselineWay)
{
    return admitPeak(admissionPeak(head, scaledTo), head, scaledTo, keptBytes, baselineWay);
}

Admission admitFullView(const QByteArray& bytes)
{
    // estimate() and storedSize() from one parse.
    QSize stored;
    const double peak = peakOf(bytes, QSize(), &stored);
    const QSize size = peak < 0 || stored.isEmpty() ? QSize() : stored;
    return admitPeak(orWholeBudget(inBytes(peak)), bytes, QSize(), fullViewPeak(size), true);
}

} // namespace DecodePeak

DecodeBudget& DecodeBudget::instance()
{
    // Never destroyed: a helper child's reservation is given back once it
    // is reaped, on a thread that may outlive the statics.
    static DecodeBudget* budget = new DecodeBudget;
    return *budget;
}

DecodeBudget::DecodeBudget(qint64 capacity)
    : m_capacity(capacity)
{
}

qint64 DecodeBudget::capacity() const
{
    if (m_capacity > 0)
        return m_capacity;
    const qint64 limit = DecodePeak::limitBytes();
    return limit > 0 ? limit : qint64(kDefaultImageAllocationLimitMB) * 1024 * 1024;
}

qint64 DecodeBudget::inUse() const
{
    QMutexLocker lock(&m_mutex);
    return m_inUse;
}

qint64 DecodeBudget::waiting() const
{
    QMutexLocker lock(&m_mutex);
    return m_waiting;
}

void DecodeBudget::acquire(qint64 bytes)
{
    bytes = qMax<qint64>(bytes, 0);
    QMutexLocker lock(&m_mutex);
    const quint64 ticket = m_nextTicket++;
    ++m_waiting;
    // Its turn first; then room beside what runs, or nothing running at all.
    while (ticket != m_serving || (m_inUse > 0 && m_inUse + bytes > capacity()))
        m_changed.wait(&m_mutex);
    --m_waiting;
    m_inUse += bytes;
    ++m_serving;
    m_changed.wakeAll();
}

void DecodeBudget::release(qint64 bytes)
{
    bytes = qMax<qint64>(bytes, 0);
    QMutexLocker lock(&m_mutex);
    m_inUse -= bytes;
    m_changed.wakeAll();
}

DecodeBudget::Hold::Hold(qint64 bytes, DecodeBudget& budget)
    : m_budget(budget)
    , m_bytes(bytes)
{
    m_budget.acquire(m_bytes);
}

DecodeBudget::Hold::~Hold()
{
    m_budget.release(m_bytes);
}
