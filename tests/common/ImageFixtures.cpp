/*
 * Builds, in memory, the image files that tests feed to decoders: GIF, PNG and APNG, WebP, and
 * JPEG with an EXIF orientation segment. Little- and big-endian writers and chunk helpers in the
 * anonymous namespaces sit under the public functions. GIF pixels pass through an LZW coder and
 * then the sub-block packer. PNG data passes through zlib and gets a CRC per chunk. WebP images
 * come from Qt's writer, and their image chunk is rewrapped in a RIFF container behind a VP8X
 * header. assembleApng takes colour type, depth, interlacing, chunk splitting and a hidden default
 * image from ApngLayout.
 */
#include "ImageFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace ImageFixtures {

namespace {

// Writes the low 16 bits, low byte first; higher bits are dropped, so 0x12345 writes 45 23.
void putLe16(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Writes three bytes, low first, as WebP's 24-bit fields need; 70000 (0x011170) writes 70 11 01.
void putLe24(QByteArray& out, int value)
{
    putLe16(out, value & 0xffff);
    out.append(char((value >> 16) & 0xff));
}

void putLe32(QByteArray& out, quint32 value)
{
    putLe16(out, int(value & 0xffff));
    putLe16(out, int(value >> 16));
}

// Big-endian order, as PNG chunk lengths, CRCs and header fields need.
void putBe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void putBe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}

// GIF's variable-length codes, least significant bit first.
class BitWriter
{
public:
    // ORs the code in above the bits still pending and flushes whole bytes, so the first code
    // fills the low bits of the first byte. For example, 9-bit 256 then 9-bit 257 gives 00 03, and
    // finish adds 02. The 32-bit accumulator holds under 8 bits between calls, so codes up to 24
    // bits fit.
    void put(int code, int bits)
    {
        m_accumulator |= quint32(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            m_bytes.append(char(m_accumulator & 0xff));
            m_accumulator >>= 8;
            m_count -= 8;
        }
    }
    // The last partial byte is written with zero bits in its unused high positions.
    QByteArray finish()
    {
        if (m_count > 0)
            m_bytes.append(char(m_accumulator & 0xff));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    // Bits not yet written, lowest first; m_count says how many, and it stays below 8 between
    // calls.
    quint32 m_accumulator = 0;
    int m_count = 0;
};

// LZW codes of 8-bit pixels as a GIF image's data: the minimum code size,
// then sub-blocks of at most 255 bytes, then the empty block.
QByteArray gifDataBlocks(const QByteArray& data)
{
    QByteArray blocks;
    blocks.append(char(8)); // minimum code size
    // Each sub-block starts with its length byte. A 600-byte stream gives blocks of 255, 255 and
    // 90, then the zero terminator.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        blocks.append(char(block.size()));
        blocks.append(block);
    }
    blocks.append(char(0));
    return blocks;
}

// LZW without compression: every pixel is a literal 9-bit code, with a
// clear code often enough that the code width never grows.
QByteArray gifPixels(const QImage& frame, const QHash<QRgb, int>& palette)
{
    // With a minimum code size of 8, clear is 256 and end is 257. After a clear the decoder's next
    // entry is 258, and each later literal adds one. So 250 literals reach 507, below 512, and the
    // width stays at 9 bits.
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kRun = 250;
    BitWriter bits;
    bits.put(kClear, 9);
    int run = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (run == kRun) {
                bits.put(kClear, 9);
                run = 0;
            }
            // Alpha is forced opaque so the lookup matches the keys made the same way in
            // animatedGif; a colour missing from the palette writes index 0.
            bits.put(palette.value(frame.pixel(x, y) | 0xff000000u), 9);
            ++run;
        }
    }
    bits.put(kEnd, 9);
    const QByteArray data = bits.finish();
    return gifDataBlocks(data);
}

QByteArray zlibCompress(const QByteArray& raw)
{
    // compressBound gives the worst-case size; compress2 lowers size to the real length, and
    // resize trims to it. On failure the result is empty, so callers then write an empty chunk
    // body.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), Z_BEST_SPEED)
        != Z_OK)
        return QByteArray();
    out.resize(qsizetype(size));
    return out;
}

// RGBA8888 rows lie in memory as R, G, B, A, matching the 8-bit RGBA that animatedPng declares.
// Only width × 4 bytes of each row are taken, so row padding is skipped. A 3×2 image gives 2 × (1
// + 12) = 26 raw bytes before compression.
QByteArray pngScanlines(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray raw;
    for (int y = 0; y < rgba.height(); ++y) {
        raw.append(char(0)); // filter: none
        raw.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    return zlibCompress(raw);
}

// The frame is the full given size at the origin. Its delay is delayMs/1000 seconds, and values
// above 65535 wrap in the 16-bit field.
QByteArray frameControl(quint32 sequence, QSize size, int delayMs)
{
    QByteArray data;
    putBe32(data, sequence);
    putBe32(data, quint32(size.width()));
    putBe32(data, quint32(size.height()));
    putBe32(data, 0); // x offset
    putBe32(data, 0); // y offset
    putBe16(data, quint16(delayMs));
    putBe16(data, 1000);
    data.append(char(0)); // dispose: none
    data.append(char(0)); // blend: source
    return pngChunk("fcTL", data);
}

// The size field counts only the data. An odd size adds one pad byte, so 5 data bytes make 8 + 5 +
// 1 = 14 bytes.
QByteArray riffChunk(const char type[4], const QByteArray& data)
{
    QByteArray out(type, 4);
    putLe32(out, quint32(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append(char(0));
    return out;
}

QByteArray riffWebp(const QByteArray& chunks)
{
    QByteArray out("RIFF");
    // The RIFF size counts the "WEBP" tag and the chunks, but not the 8 bytes of "RIFF" and the
    // size itself.
    putLe32(out, quint32(4 + chunks.size()));
    out.append("WEBP");
    out.append(chunks);
    return out;
}

// The image chunk ("VP8L" or "VP8 ", with its header) of a simple WebP.
QByteArray webpImageChunk(const QByteArray& simple)
{
    // Drops the 12 bytes of "RIFF", size and "WEBP"; everything after them is kept.
    return simple.mid(12);
}

// The payload is ten bytes: flags, three reserved zeros, then canvas width − 1 and height − 1 as
// 24-bit values, so 64×48 stores 63 and 47. Callers pass 0x02 with ANIM/ANMF chunks and 0x04 with
// an XMP chunk.
QByteArray vp8x(quint8 flags, QSize size)
{
    QByteArray data;
    data.append(char(flags));
    data.append(3, char(0));
    putLe24(data, size.width() - 1);
    putLe24(data, size.height() - 1);
    return riffChunk("VP8X", data);
}

} // namespace

QImage quadrants(QSize size, QColor a, QColor b, QColor c, QColor d)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The halves round down, so the right column and bottom row take the odd pixel. For 5×3, a
    // fills 2×1, b 3×1, c 2×2 and d 3×2, covering the uninitialised image completely.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, a);
    painter.fillRect(w, 0, size.width() - w, h, b);
    painter.fillRect(0, h, w, size.height() - h, c);
    painter.fillRect(w, h, size.width() - w, size.height() - h, d);
    return image;
}

QList<QImage> solidFrames(int count, QSize size)
{
    // The colours cycle every six frames, so frame 6 repeats frame 0's red.
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    QList<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(colours[i % 6]);
        frames << frame;
    }
    return frames;
}

QByteArray encode(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's default. A write failure, such as a format with no
    // plugin, returns an empty array.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // Anything not starting with the JPEG start-of-image marker is refused with an empty result.
    if (!jpeg.startsWith("\xff\xd8"))
        return QByteArray();
    // A big-endian TIFF header and one IFD of one entry: Orientation, a SHORT.
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    // The Orientation value is a big-endian SHORT in the first two bytes of the entry's four-byte
    // value field; only the low byte of orientation is kept.
    exif.append(char(0)).append(char(orientation)).append(QByteArray(2, '\0')); // the value, padded
    exif.append(QByteArray(4, '\0'));                                          // no next IFD
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts its own two bytes and the payload, but not the FF E1 marker. The
    // payload here is 32 bytes, so the length is 34.
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff)).append(exif);
    // The APP1 segment goes straight after the start-of-image marker, ahead of every segment the
    // encoder wrote.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

QByteArray animatedGif(const QList<QImage>& frames, const QList<int>& delaysCs, int loops)
{
    // First pass: every distinct colour of all frames, made opaque, gets one global-table index in
    // first-seen order. Then the file is written with the first frame's size as its screen and
    // uncompressed LZW for each frame.
    Q_ASSERT(!frames.isEmpty() && frames.size() == delaysCs.size());
    QHash<QRgb, int> palette;
    QList<QRgb> colours;
    for (const QImage& frame : frames) {
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb colour = frame.pixel(x, y) | 0xff000000u;
                if (!palette.contains(colour)) {
                    palette.insert(colour, int(colours.size()));
                    colours << colour;
                }
            }
        }
    }
    Q_ASSERT(colours.size() <= 256);
    const QSize size = frames.first().size();
    QByteArray gif("GIF89a");
    putLe16(gif, size.width());
    putLe16(gif, size.height());
    gif.append(char(0xf7)); // global table of 256 entries, 8 bits per colour
    gif.append(char(0));    // background
    gif.append(char(0));    // aspect
    for (int i = 0; i < 256; ++i) {
        // Table entries past the colours used are filled with black, so the table always has 256
        // entries.
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        gif.append(char(qRed(colour)));
        gif.append(char(qGreen(colour)));
        gif.append(char(qBlue(colour)));
    }
    // The looping application extension: its sub-block begins with id 1, and the 16-bit loop count
    // follows.
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01", 16);
    putLe16(gif, loops);
    gif.append(char(0));
    for (int i = 0; i < frames.size(); ++i) {
        gif.append("\x21\xf9\x04\x00", 4); // graphic control: no disposal, no transparency
        putLe16(gif, delaysCs.at(i));
        // The transparent index (unused, since the flags are clear), then the extension's
        // terminator.
        gif.append(char(0));
        gif.append(char(0));
        // Image separator, then a descriptor at the origin with the frame's own size.
        gif.append(char(0x2c));
        putLe16(gif, 0);
        putLe16(gif, 0);
        putLe16(gif, frames.at(i).width());
        putLe16(gif, frames.at(i).height());
        gif.append(char(0)); // no local table, not interlaced
        gif.append(gifPixels(frames.at(i), palette));
    }
    gif.append(char(0x3b));
    return gif;
}

namespace {

// Eight-bit LZW as GIF encoders write it: the code width grows as the table
// fills, and a clear code starts it again when it is full.
QByteArray gifLzw(const QByteArray& indices)
{
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kLastCode = 4095;
    // A dense map from (prefix code, next index) to the code of that string, −1 when absent: 4096
    // × 256 entries, refilled on every reset. put widens the code once next reaches 1 << width, up
    // to 12 bits. Tracing all-zero indices 0 0 0 0 gives codes 256, 0, 258, 0, 257.
    std::vector<qint16> table(size_t(4096) * 256, -1);
    int next = kEnd + 1;
    int width = 9;
    quint64 pending = 0;
    int pendingBits = 0;
    QByteArray data;
    auto put = [&](int code) {
        pending |= quint64(code) << pendingBits;
        pendingBits += width;
        while (pendingBits >= 8) {
            data.append(char(pending & 0xff));
            pending >>= 8;
            pendingBits -= 8;
        }
        if (next >= (1 << width) && width < 12)
            ++width;
    };
    put(kClear);
    // indices must not be empty, since its first byte is read unconditionally.
    int prefix = quint8(indices.at(0));
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const int pixel = quint8(indices.at(i));
        qint16& entry = table[size_t(prefix) * 256 + size_t(pixel)];
        if (entry >= 0) {
            prefix = entry;
            continue;
        }
        put(prefix);
        prefix = pixel;
        // When next reaches 4095, a clear is sent instead of a new entry. The table and the width
        // start over, and the current pixel already begins the new prefix.
        if (next >= kLastCode) {
            put(kClear);
            std::fill(table.begin(), table.end(), qint16(-1));
            next = kEnd + 1;
            width = 9;
        } else {
            entry = qint16(next++);
        }
    }
    put(prefix);
    put(kEnd);
    // Flushes the last partial byte with zero high bits.
    if (pendingBits > 0)
        data.append(char(pending & 0xff));
    return gifDataBlocks(data);
}

} // namespace

QByteArray solidGif(QSize size, int frames, const QList<QColor>& colours, int delayCs)
{
    // Each colour's whole-frame picture is LZW-coded once, and frame i reuses picture i mod
    // colours.size(). The size must have area, since gifLzw reads its first index. frames = 0
    // gives only the header and the trailer.
    Q_ASSERT(!colours.isEmpty() && colours.size() <= 256);
    QByteArray gif("GIF89a");
    putLe16(gif, size.width());
    putLe16(gif, size.height());
    gif.append(char(0xf7)); // global table of 256 entries
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 256; ++i) {
        const QColor colour = colours.value(i, Qt::black);
        gif.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    }
    // The same looping extension as animatedGif, here with its count and terminator inside the
    // literal.
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    QList<QByteArray> pictures;
    for (int c = 0; c < colours.size(); ++c)
        pictures << gifLzw(QByteArray(qsizetype(size.width()) * size.height(), char(c)));
    for (int i = 0; i < frames; ++i) {
        gif.append("\x21\xf9\x04\x00", 4);
        putLe16(gif, delayCs);
        gif.append("\x00\x00", 2);
        gif.append('\x2c');
        putLe16(gif, 0);
        putLe16(gif, 0);
        putLe16(gif, size.width());
        putLe16(gif, size.height());
        gif.append('\0');
        gif.append(pictures.at(i % colours.size()));
    }
    return gif.append('\x3b');
}

QByteArray pngChunk(const char type[4], const QByteArray& data)
{
    QByteArray out;
    putBe32(out, quint32(data.size()));
    QByteArray body(type, 4);
    body.append(data);
    out.append(body);
    // The CRC covers type and data but not the length, so an empty IEND is 12 bytes in all.
    putBe32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return out;
}

QByteArray pngTextChunk(int length)
{
    // The data is exactly `length` bytes: keyword, NUL, then repeated filler cut to fit. A length
    // under 8 cuts into the keyword itself.
    QByteArray text("Comment");
    text.append(char(0));
    while (text.size() < length)
        text.append("made by the test suite ");
    return pngChunk("tEXt", text.left(length));
}

QByteArray animatedPng(const QList<QImage>& frames, int delayMs, const QByteArray& before)
{
    // Every fcTL claims the first frame's size, so frames are expected to share it. The `before`
    // chunks sit between IHDR and acTL.
    Q_ASSERT(!frames.isEmpty());
    const QSize size = frames.first().size();
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(header, quint32(size.width()));
    putBe32(header, quint32(size.height()));
    header.append("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
    png.append(pngChunk("IHDR", header));
    png.append(before);
    QByteArray control;
    putBe32(control, quint32(frames.size()));
    putBe32(control, 0); // plays: for ever
    png.append(pngChunk("acTL", control));
    quint32 sequence = 0;
    // The first frame is both the default image (IDAT) and animation frame 0. Sequence numbers run
    // through fcTL and fdAT together: for three frames, fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3, fdAT
    // 4.
    png.append(frameControl(sequence++, size, delayMs));
    png.append(pngChunk("IDAT", pngScanlines(frames.first())));
    for (int i = 1; i < frames.size(); ++i) {
        png.append(frameControl(sequence++, size, delayMs));
        QByteArray data;
        putBe32(data, sequence++);
        data.append(pngScanlines(frames.at(i)));
        png.append(pngChunk("fdAT", data));
    }
    png.append(pngChunk("IEND", QByteArray()));
    return png;
}

namespace {

void putSample(QByteArray& row, int value, int depth)
{
    // At depth 16 the byte is repeated, so 0xAB becomes 0xABAB, the value × 257.
    row.append(char(value));
    if (depth == 16)
        row.append(char(value));
}

// The filtered (filter none) scanlines of `image` in the file's layout.
QByteArray rawScanlines(const QImage& image, const ApngLayout& layout, const QHash<QRgb, int>& palette)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    // Passes are (start x, start y, step x, step y). A pass with no pixels in the image is
    // skipped, since it has no rows: a 4×1 image keeps passes 1, 4 and 6.
    static const Pass whole[] = {{0, 0, 1, 1}};
    static const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                 {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const Pass* passes = layout.interlaced ? adam7 : whole;
    const int count = layout.interlaced ? 7 : 1;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray raw;
    for (int p = 0; p < count; ++p) {
        const Pass& pass = passes[p];
        if (pass.x0 >= argb.width() || pass.y0 >= argb.height())
            continue;
        for (int y = pass.y0; y < argb.height(); y += pass.dy) {
            QByteArray row(1, char(0));
            for (int x = pass.x0; x < argb.width(); x += pass.dx) {
                const QRgb c = argb.pixel(x, y);
                const int d = layout.bitDepth;
                // Type 0 writes red as grey, 2 RGB, 3 one palette byte (so the header forces depth
                // 8), 4 grey plus alpha, and any other value RGBA.
                switch (layout.colourType) {
                case 0:
                    putSample(row, qRed(c), d);
                    break;
                case 2:
                    putSample(row, qRed(c), d);
                    putSample(row, qGreen(c), d);
                    putSample(row, qBlue(c), d);
                    break;
                case 3:
                    row.append(char(palette.value(c)));
                    break;
                case 4:
                    putSample(row, qRed(c), d);
                    putSample(row, qAlpha(c), d);
                    break;
                default:
                    putSample(row, qRed(c), d);
                    putSample(row, qGreen(c), d);
                    putSample(row, qBlue(c), d);
                    putSample(row, qAlpha(c), d);
                }
            }
            raw.append(row);
        }
    }
    return raw;
}

QList<QByteArray> splitInto(const QByteArray& data, int parts)
{
    QList<QByteArray> out;
    // The step is ceil(size/parts), at least 1, so fewer pieces can result. 10 bytes into 4 parts
    // gives 3, 3, 3, 1; into 6 parts, five pieces of 2. Empty data gives no pieces, and parts ≤ 0
    // counts as 1.
    const qsizetype step = qMax<qsizetype>(1, (data.size() + parts - 1) / qMax(1, parts));
    for (qsizetype i = 0; i < data.size(); i += step)
        out << data.mid(i, step);
    return out;
}

// Like frameControl, but with the frame's own size, offset, delay fraction and dispose and blend
// ops.
QByteArray apngFrameControl(quint32 sequence, const ApngFrame& frame)
{
    QByteArray data;
    putBe32(data, sequence);
    putBe32(data, quint32(frame.image.width()));
    putBe32(data, quint32(frame.image.height()));
    putBe32(data, quint32(frame.offset.x()));
    putBe32(data, quint32(frame.offset.y()));
    putBe16(data, frame.delayNum);
    putBe16(data, frame.delayDen);
    data.append(char(frame.dispose));
    data.append(char(frame.blend));
    return pngChunk("fcTL", data);
}

} // namespace

QByteArray assembleApng(QSize canvas, const QList<ApngFrame>& frames, const ApngLayout& layout)
{
    QList<QImage> images;
    if (!layout.hiddenDefault.isNull())
        images << layout.hiddenDefault;
    for (const ApngFrame& frame : frames)
        images << frame.image;
    QHash<QRgb, int> palette;
    QList<QRgb> colours;
    QRgb key = 0;
    bool keyed = false;
    // One pass over the hidden default and every frame builds the palette (colour type 3 only, by
    // ARGB value in first-seen order). It also keeps the first fully transparent colour as the
    // tRNS key for grey or RGB files.
    for (const QImage& image : images) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            for (int x = 0; x < argb.width(); ++x) {
                const QRgb c = argb.pixel(x, y);
                if (layout.colourType == 3 && !palette.contains(c)) {
                    palette.insert(c, int(colours.size()));
                    colours << c;
                }
                if (qAlpha(c) == 0 && !keyed) {
                    key = c;
                    keyed = true;
                }
            }
        }
    }
    Q_ASSERT(colours.size() <= 256);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    putBe32(header, quint32(canvas.width()));
    putBe32(header, quint32(canvas.height()));
    header.append(char(layout.colourType == 3 ? 8 : layout.bitDepth));
    header.append(char(layout.colourType));
    header.append(char(0));
    header.append(char(0));
    header.append(char(layout.interlaced ? 1 : 0));
    png.append(pngChunk("IHDR", header));
    if (layout.colourType == 3) {
        QByteArray plte;
        QByteArray trns;
        for (QRgb c : colours) {
            plte.append(char(qRed(c)));
            plte.append(char(qGreen(c)));
            plte.append(char(qBlue(c)));
            trns.append(char(qAlpha(c)));
        }
        png.append(pngChunk("PLTE", plte));
        png.append(pngChunk("tRNS", trns));
    } else if (layout.colourKey && (layout.colourType == 0 || layout.colourType == 2)) {
        QByteArray trns;
        const int d = layout.bitDepth;
        const int channels = layout.colourType == 0 ? 1 : 3;
        const int values[] = {qRed(key), qGreen(key), qBlue(key)};
        for (int i = 0; i < channels; ++i) {
            // The key is scaled like putSample's samples at depth 16; at depth 8 it sits unscaled
            // in the 16-bit field, and grey uses red.
            putBe16(trns, quint16(d == 16 ? values[i] * 257 : values[i]));
        }
        png.append(pngChunk("tRNS", trns));
    }
    QByteArray control;
    putBe32(control, quint32(frames.size()));
    // acTL counts only the frames; a hidden default image is not one of them.
    putBe32(control, layout.plays);
    png.append(pngChunk("acTL", control));
    quint32 sequence = 0;
    int first = 0;
    QImage defaultImage = layout.hiddenDefault;
    // Without a hidden default, frame 0's fcTL goes before IDAT, so the default image is that
    // frame and the loop below starts at 1. Otherwise every frame goes to fdAT.
    if (defaultImage.isNull()) {
        png.append(apngFrameControl(sequence++, frames.first()));
        defaultImage = frames.first().image;
        first = 1;
    }
    for (const QByteArray& part :
         splitInto(zlibCompress(rawScanlines(defaultImage, layout, palette)), layout.chunksPerFrame))
        png.append(pngChunk("IDAT", part));
    for (int i = first; i < frames.size(); ++i) {
        png.append(apngFrameControl(sequence++, frames.at(i)));
        const QByteArray compressed = zlibCompress(rawScanlines(frames.at(i).image, layout, palette));
        // Each fdAT piece takes its own sequence number, so a frame split in three uses fcTL n,
        // then fdAT n+1 to n+3.
        for (const QByteArray& part : splitInto(compressed, layout.chunksPerFrame)) {
            QByteArray data;
            putBe32(data, sequence++);
            data.append(part);
            png.append(pngChunk("fdAT", data));
        }
    }
    png.append(pngChunk("IEND", QByteArray()));
    return png;
}

qsizetype findPngChunk(const QByteArray& png, const char type[4], int nth)
{
    // Walks chunk by chunk from after the 8-byte signature, stepping 12 + length. It returns the
    // offset of the length field of the nth (0-based) chunk of that type, or −1 when the walk ends
    // first.
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + pos);
        if (png.mid(pos + 4, 4) == QByteArray(type, 4) && nth-- == 0)
            return pos;
        pos += 12 + qsizetype(length);
    }
    return -1;
}

QByteArray withoutPngChunk(const QByteArray& png, const char type[4])
{
    QByteArray out = png.left(8);
    qsizetype pos = 8;
    // Every chunk of that type is dropped. A tail shorter than 12 bytes is dropped too, and a
    // chunk whose length overruns the data is copied only as far as mid finds bytes.
    while (pos + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + pos);
        const qsizetype total = 12 + qsizetype(length);
        if (png.mid(pos + 4, 4) != QByteArray(type, 4))
            out.append(png.mid(pos, total));
        pos += total;
    }
    return out;
}

QByteArray webp(const QImage& image, bool lossless)
{
    return encode(image, "webp", lossless ? 100 : 75);
}

QByteArray extendedWebp(const QImage& image, quint8 flags)
{
    return riffWebp(vp8x(flags, image.size()) + webpImageChunk(webp(image, true)));
}

QByteArray webpWithMetadata(const QImage& image, qsizetype metadataBytes)
{
    // metadataBytes spaces form the XMP chunk after the lossy image; riffChunk pads odd counts.
    return riffWebp(vp8x(0x04, image.size()) + webpImageChunk(webp(image, false))
                    + riffChunk("XMP ", QByteArray(metadataBytes, ' ')));
}

QByteArray animatedWebp(const QList<QImage>& frames, int durationMs)
{
    Q_ASSERT(!frames.isEmpty());
    const QSize size = frames.first().size();
    // The canvas takes the first frame's size. Every ANMF sits at the origin with its frame's own
    // size and the same duration, whose bits above 24 are dropped.
    QByteArray chunks = vp8x(0x02, size);
    QByteArray animation;
    putLe32(animation, 0xffffffffu); // background
    putLe16(animation, 0);           // loops: for ever
    chunks.append(riffChunk("ANIM", animation));
    for (const QImage& frame : frames) {
        QByteArray data;
        putLe24(data, 0);
        putLe24(data, 0);
        putLe24(data, frame.width() - 1);
        putLe24(data, frame.height() - 1);
        putLe24(data, durationMs);
        data.append(char(0)); // no blending, no disposal
        data.append(webpImageChunk(webp(frame, true)));
        chunks.append(riffChunk("ANMF", data));
    }
    return riffWebp(chunks);
}

QByteArray firstWebpChunk(const QByteArray& webp)
{
    // Gives the type of the first chunk after the RIFF header, such as "VP8X" for extendedWebp
    // output; shorter input gives fewer bytes.
    return webp.mid(12, 4);
}

bool makeFifo(const QString& path)
{
    // Creates a named pipe readable and writable by its owner; false when mkfifo fails, for
    // example because the path exists.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace ImageFixtures
