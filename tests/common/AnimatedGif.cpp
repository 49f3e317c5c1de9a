/*
 * Encodes equally sized frames as a GIF89a byte stream. makeAnimatedGif first maps every pixel of
 * every frame to an index in one palette shared by all frames, and gives up when a 257th distinct
 * colour appears. It then writes the header, a full global colour table, an optional loop block
 * and, per frame, a control block with its delay, an image descriptor and the pixel data from
 * encodePixels. encodePixels builds no dictionary: each index becomes a literal 9-bit code.
 */
#include "AnimatedGif.h"

#include <QHash>

namespace TestSupport {

namespace {
// Writes a 16-bit value low byte first: 300 gives 0x2c, then 0x01. Values above 65535 lose their
// high bits.
void putWord(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// LZW with a fixed 9-bit code width: a clear code before the table would
// grow, so every pixel is one literal code. Large, but any decoder reads it.
QByteArray encodePixels(const QByteArray& indexes)
{
    constexpr int clearCode = 256;
    constexpr int endCode = 257;
    constexpr int literalsPerClear = 250;
    QByteArray packed;
    quint32 buffer = 0;
    int bits = 0;
    // Places each 9-bit code above the pending bits and flushes whole bytes, low bits first. Clear
    // code 256 flushes 0x00 and leaves one bit pending. A following literal 5 makes the buffer 1 |
    // 5<<1 = 11, which is flushed as 0x0b with two bits left.
    auto emitCode = [&](int code) {
        buffer |= quint32(code) << bits;
        bits += 9;
        while (bits >= 8) {
            packed.append(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    // Starting at the limit makes the stream open with a clear code. After a clear, a decoder's
    // table holds 258 entries, and each literal after the first adds one. So 250 literals reach at
    // most 507 entries, below the 512 that would call for 10-bit codes.
    int sinceClear = literalsPerClear;
    for (char index : indexes) {
        if (sinceClear == literalsPerClear) {
            emitCode(clearCode);
            sinceClear = 0;
        }
        emitCode(quint8(index));
        ++sinceClear;
    }
    emitCode(endCode);
    // Flushes the last partial byte, whose unused high bits are zero.
    if (bits > 0)
        packed.append(char(buffer & 0xff));

    QByteArray blocks;
    blocks.append(char(8)); // minimum code size
    // Splits the codes into sub-blocks of at most 255 bytes, each led by its length. For example,
    // 600 bytes become 255, 255 and 90, followed by the zero-length block.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray chunk = packed.mid(at, 255);
        blocks.append(char(chunk.size()));
        blocks.append(chunk);
    }
    blocks.append(char(0));
    return blocks;
}
} // namespace

QByteArray makeAnimatedGif(const QList<QImage>& frames, const QList<int>& delaysMs, bool loop)
{
    // Also empty when the counts of frames and delays differ, or when any frame's size differs
    // from the first frame's.
    if (frames.isEmpty() || frames.size() != delaysMs.size())
        return QByteArray();
    const QSize size = frames.first().size();

    QList<QRgb> palette;
    QHash<QRgb, int> paletteIndex;
    QList<QByteArray> indexed;
    for (const QImage& frame : frames) {
        if (frame.size() != size)
            return QByteArray();
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        QByteArray indexes;
        indexes.reserve(qsizetype(size.width()) * size.height());
        for (int y = 0; y < size.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                // Setting the top byte makes the key depend only on red, green and blue.
                const QRgb colour = line[x] | 0xff000000u;
                auto found = paletteIndex.constFind(colour);
                if (found == paletteIndex.constEnd()) {
                    if (palette.size() == 256)
                        return QByteArray();
                    // Indexes follow first appearance across all frames, so a colour keeps one
                    // index everywhere, and each index fits in a byte.
                    found = paletteIndex.insert(colour, int(palette.size()));
                    palette << colour;
                }
                indexes.append(char(found.value()));
            }
        }
        indexed << indexes;
    }

    QByteArray out("GIF89a");
    putWord(out, size.width());
    putWord(out, size.height());
    out.append(char(0xf7)); // global table of 256 entries, 8 bits per colour
    out.append(char(0));    // background index
    out.append(char(0));    // aspect
    for (int i = 0; i < 256; ++i) {
        // The header always declares 256 entries, so slots past the colours found are written as
        // black.
        const QRgb c = i < palette.size() ? palette.at(i) : 0;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (loop) {
        out.append("\x21\xff\x0b" "NETSCAPE2.0" "\x03\x01", 16);
        putWord(out, 0); // for ever
        out.append(char(0));
    }
    for (qsizetype i = 0; i < frames.size(); ++i) {
        out.append("\x21\xf9\x04", 3);
        out.append(char(0x04)); // keep the frame, no transparency
        // Rounds milliseconds to the nearest hundredth: 45 gives 5, and 44 gives 4.
        putWord(out, (delaysMs.at(i) + 5) / 10);
        out.append(char(0));
        out.append(char(0));
        out.append(char(0x2c));
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, size.width());
        putWord(out, size.height());
        out.append(char(0));
        out.append(encodePixels(indexed.at(i)));
    }
    out.append(char(0x3b));
    return out;
}

} // namespace TestSupport
