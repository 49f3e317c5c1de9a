/*
 * Writes image files of any requested size to disk in several formats, each filled with mid-level
 * samples so that huge dimensions cost little memory or time. JPEG goes through libjpeg one
 * scanline at a time. PNG, PSD, TIFF and BMP are assembled by hand from put16 and put32 fields:
 * PNG rows are streamed through one Deflater, PSD rows are PackBits runs, TIFF strips are zlib
 * streams from qCompress, and BMP rows are written straight to the file. Each writer returns false
 * when the file cannot be opened, and the PNG, PSD and TIFF writers build the whole file in memory
 * before writeAll.
 */
#include "LargeImages.h"

#include "ImageFixtures.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace {

// Writes the low 16 bits of value, high byte first unless big is false; higher bits are dropped,
// so 0x1234 gives 12 34 or 34 12.
void put16(QByteArray& out, quint32 value, bool big = true)
{
    if (big)
        out.append(char(value >> 8)).append(char(value));
    else
        out.append(char(value)).append(char(value >> 8));
}

// The order of the halves follows the byte order, so the whole value comes out in one order:
// 0x11223344 little-endian gives 44 33 22 11.
void put32(QByteArray& out, quint32 value, bool big = true)
{
    if (big) {
        put16(out, value >> 16);
        put16(out, value & 0xffff);
    } else {
        put16(out, value & 0xffff, false);
        put16(out, value >> 16, false);
    }
}

// Deflates what it is given as one zlib stream.
class Deflater
{
public:
    // One zlib stream spans every call to add, up to and including the call that passes last.
    Deflater() { deflateInit(&m_stream, Z_BEST_SPEED); }
    ~Deflater() { deflateEnd(&m_stream); }
    // Copies are deleted because both copies would end the same zlib state in their destructors.
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    QByteArray add(const QByteArray& in, bool last)
    {
        QByteArray out;
        QByteArray chunk(1 << 16, Qt::Uninitialized);
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        m_stream.avail_in = uInt(in.size());
        // A completely full 64 KiB buffer means deflate may have more output pending, so it loops
        // until a call leaves room.
        do {
            m_stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            m_stream.avail_out = uInt(chunk.size());
            // With Z_NO_FLUSH, zlib may hold input back and return little or nothing. Z_FINISH
            // emits everything left plus the stream trailer, after which no more input may follow.
            deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(chunk.constData(), chunk.size() - qsizetype(m_stream.avail_out));
        } while (m_stream.avail_out == 0);
        return out;
    }

private:
    z_stream m_stream{};
};

// True only when the open succeeds, every byte is written and the flush succeeds.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.flush();
}

// A row of PackBits runs repeating `value` `count` times.
QByteArray packBitsRow(qint64 count, char value)
{
    QByteArray row;
    for (qint64 left = count; left > 0;) {
        // Runs are at most 128 long, so 300 repeats become runs of 128, 128 and 44: six bytes. A
        // single byte uses header 0, a one-byte literal. Longer runs use 257 − run, read as a
        // signed byte giving −(run − 1).
        const int run = int(qMin<qint64>(left, 128));
        if (run == 1)
            row.append('\0').append(value);
        else
            row.append(char(257 - run)).append(value);
        left -= run;
    }
    return row;
}

} // namespace

namespace LargeImages {

bool writeJpeg(const QString& path, QSize size, bool progressive, int components, bool full444, bool detailed)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    // One component is written as greyscale; any other count is treated as RGB.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    // Setting all three sampling factors to 1 avoids the chroma subsampling that jpeg_set_defaults
    // chooses.
    if (components == 3 && full444) {
        for (int c = 0; c < 3; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    }
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // Samples cycle 96, 136, 176 by position; in greyscale that gives a three-pixel stripe.
    // Without detailed, every scanline is the same.
    std::vector<JSAMPLE> row(size_t(size.width()) * size_t(components));
    for (size_t x = 0; x < row.size(); ++x)
        row[x] = JSAMPLE(96 + (x % 3) * 40);
    JSAMPROW rows[1] = {row.data()};
    quint32 noise = 12345;
    while (info.next_scanline < info.image_height) {
        // A linear congruential sequence adds 0 to 63 (its top six bits) to each sample. The
        // maximum, 176 + 63 = 239, still fits a byte, and the noise makes the data as costly to
        // code as a photograph.
        if (detailed) {
            for (size_t x = 0; x < row.size(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                row[x] = JSAMPLE(96 + (x % 3) * 40 + (noise >> 26));
            }
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The result depends on the close, which writes out what stdio still buffers.
    return std::fclose(out) == 0;
}

// Writes a PNG of one uniform colour without holding raw pixel data for more than one row.
bool writePng(const QString& path, QSize size, int depth, int colourType)
{
    // Colour types 2, 4 and 6 have 3, 2 and 4 channels; any other type (grey, palette) has one.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    QByteArray header;
    put32(header, quint32(size.width()));
    put32(header, quint32(size.height()));
    header.append(char(depth)).append(char(colourType)).append("\0\0\0", 3);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + ImageFixtures::pngChunk("IHDR", header);
    if (colourType == 3)
        png += ImageFixtures::pngChunk("PLTE", QByteArray("\x80\x80\x80", 3));
    // Each row: filter "up" (after the first) over samples of a mid value.
    const qsizetype rowBytes = (qsizetype(size.width()) * channels * depth + 7) / 8;
    // Palette images use index 0, the only PLTE entry. The others use 0x80 bytes, which makes
    // 16-bit samples 0x8080.
    QByteArray first(1 + rowBytes, colourType == 3 ? '\0' : '\x80');
    first[0] = '\0';
    QByteArray next(1 + rowBytes, '\0');
    // The Up filter with all-zero bytes repeats the row above, so deflate sees long zero runs.
    next[0] = '\2';
    Deflater deflater;
    // A one-row image finishes the stream on its first row; otherwise the last row of the loop
    // finishes it.
    QByteArray data = deflater.add(first, size.height() == 1);
    for (int y = 1; y < size.height(); ++y) {
        data += deflater.add(next, y + 1 == size.height());
        // Compressed data is cut into IDAT chunks of just over 1 MiB. Consecutive IDATs join into
        // one zlib stream.
        if (data.size() > (1 << 20)) {
            png += ImageFixtures::pngChunk("IDAT", data);
            data.clear();
        }
    }
    if (!data.isEmpty())
        png += ImageFixtures::pngChunk("IDAT", data);
    return writeAll(path, png + ImageFixtures::pngChunk("IEND", QByteArray()));
}

// Header fields follow the signature: version 1, six reserved bytes, channels, height, width,
// depth and mode. The colour, resource and layer sections are empty.
bool writePsd(const QString& path, QSize size, int channels, int depth, int mode)
{
    QByteArray out("8BPS", 4);
    put16(out, 1);
    out.append(QByteArray(6, '\0'));
    put16(out, quint32(channels));
    put32(out, quint32(size.height()));
    put32(out, quint32(size.width()));
    put16(out, quint32(depth));
    put16(out, quint32(mode));
    put32(out, 0); // colour mode data
    put32(out, 0); // resources
    put32(out, 0); // layers
    put16(out, 1); // PackBits
    // All rows are identical. Width 1000 at depth 8 gives 1000 bytes, seven runs of 128 plus one
    // of 104: sixteen bytes.
    const QByteArray row = packBitsRow(qint64(size.width()) * depth / 8, '\x80');
    const qint64 rows = qint64(size.height()) * channels;
    // The size is reserved up front so that height × channels appends don't regrow the array.
    out.reserve(out.size() + rows * (2 + row.size()));
    // The 16-bit byte count of every row of every channel comes first, then the rows in the same
    // order.
    for (qint64 i = 0; i < rows; ++i)
        put16(out, quint32(row.size()));
    for (qint64 i = 0; i < rows; ++i)
        out.append(row);
    return writeAll(path, out);
}

// Writes a TIFF of Deflate strips, 16 rows each, holding one mid value, with an optional 16×16
// reduced image. The main directory comes last in the file.
bool writeTiff(const QString& path, QSize size, int bits, int samples, int sampleFormat, bool bigEndian,
               int subIfdPhotometric, int photometric)
{
    const bool be = bigEndian;
    const int rowsPerStrip = 16;
    const qsizetype rowBytes = (qsizetype(size.width()) * samples * bits + 7) / 8;
    // A negative photometric picks RGB for three or more samples and BlackIsZero otherwise.
    if (photometric < 0)
        photometric = samples >= 3 ? 2 : 1;
    // A mid value in every sample: 0.5 in floating point.
    QByteArray sample;
    // 0x3f000000 and 0x3800 are 0.5 as 32-bit and 16-bit floats. Other sizes get 0x8000 or
    // repeated 0x80 bytes.
    if (sampleFormat == 3 && bits == 32)
        put32(sample, 0x3f000000, be);
    else if (sampleFormat == 3 && bits == 16)
        put16(sample, 0x3800, be);
    else if (bits == 16)
        put16(sample, 0x8000, be);
    else
        sample = QByteArray(1, '\x80');
    QByteArray row;
    row.reserve(rowBytes);
    while (row.size() < rowBytes)
        row.append(sample);
    // Height 40 gives three strips; the last holds 40 − 32 = 8 rows and is compressed separately.
    const int strips = (size.height() + rowsPerStrip - 1) / rowsPerStrip;
    QByteArray fullStrip;
    for (int i = 0; i < rowsPerStrip; ++i)
        fullStrip.append(row);
    // qCompress prefixes a 4-byte length; removing it leaves the zlib stream that TIFF compression
    // 8 expects.
    QByteArray fullPacked = qCompress(fullStrip, 1).mid(4);
    const int lastRows = size.height() - (strips - 1) * rowsPerStrip;
    QByteArray lastPacked = lastRows == rowsPerStrip ? fullPacked : qCompress(fullStrip.left(lastRows * rowBytes), 1).mid(4);

    // The IFD offset at bytes 4 to 7 stays zero until the directory's place is known.
    QByteArray out = be ? QByteArray("MM\0\x2a", 4) : QByteArray("II\x2a\0", 4);
    put32(out, 0, be); // the IFD's offset, set below
    QByteArray offsets;
    QByteArray counts;
    for (int s = 0; s < strips; ++s) {
        const QByteArray& packed = s + 1 == strips ? lastPacked : fullPacked;
        // Strips start right after the 8-byte header, so a single strip sits at offset 8.
        put32(offsets, quint32(out.size()), be);
        put32(counts, quint32(packed.size()), be);
        out.append(packed);
    }
    // Pads to an even offset, as TIFF requires for offsets, appends the array and returns where it
    // starts.
    auto arrayAt = [&](const QByteArray& array) {
        if (out.size() % 2)
            out.append('\0');
        const quint32 at = quint32(out.size());
        out.append(array);
        return at;
    };
    QByteArray bitsArray;
    QByteArray formats;
    for (int i = 0; i < samples; ++i) {
        put16(bitsArray, quint32(bits), be);
        put16(formats, quint32(sampleFormat), be);
    }
    const quint32 offsetsAt = arrayAt(offsets);
    const quint32 countsAt = arrayAt(counts);
    // Up to two SHORTs fit in an entry's own field, so separate arrays are needed only for three
    // or more samples.
    const quint32 bitsAt = samples > 2 ? arrayAt(bitsArray) : 0;
    const quint32 formatsAt = samples > 2 ? arrayAt(formats) : 0;
    // A palette: a ramp of grey, red, green and blue planes in turn.
    quint32 colourMapAt = 0;
    if (photometric == 3) {
        QByteArray map;
        // All three planes hold the same ramp, so each index maps to a grey. With 4 bits there are
        // 16 steps of 0xffff/15 = 4369.
        for (int plane = 0; plane < 3; ++plane) {
            for (int i = 0; i < (1 << bits); ++i)
                put16(map, quint32(i * 0xffff / ((1 << bits) - 1)), be);
        }
        colourMapAt = arrayAt(map);
    }

    struct Entry {
        quint16 tag;
        quint16 type; // 3 SHORT, 4 LONG
        quint32 count;
        quint32 value; // or the offset of the values
    };
    // Builds the entry count, 12 bytes per entry, and a zero next-directory offset. The low half
    // of value is the first SHORT.
    const auto directory = [be](const std::vector<Entry>& entries) {
        QByteArray ifd;
        put16(ifd, quint32(entries.size()), be);
        for (const Entry& e : entries) {
            put16(ifd, e.tag, be);
            put16(ifd, e.type, be);
            put32(ifd, e.count, be);
            if (e.type == 3 && e.count <= 2) {
                // SHORT values sit left-justified in the field.
                put16(ifd, e.value & 0xffff, be);
                put16(ifd, e.value >> 16, be);
            } else {
                put32(ifd, e.value, be);
            }
        }
        put32(ifd, 0, be);
        return ifd;
    };
    // The reduced image: one uncompressed strip, then its directory.
    quint32 subIfdAt = 0;
    // The reduced image is one 8-bit sample per pixel, 256 bytes uncompressed. Tag 330 links to
    // it, and NewSubfileType 1 marks it reduced.
    if (subIfdPhotometric != 0) {
        const quint32 dataAt = arrayAt(QByteArray(16 * 16, '\x80'));
        subIfdAt = arrayAt(directory({{254, 4, 1, 1},
                                      {256, 4, 1, 16},
                                      {257, 4, 1, 16},
                                      {258, 3, 1, 8},
                                      {259, 3, 1, 1},
                                      {262, 3, 1, quint32(subIfdPhotometric)},
                                      {273, 4, 1, dataAt},
                                      {277, 3, 1, 1},
                                      {278, 4, 1, 16},
                                      {279, 4, 1, 16 * 16}}));
    }
    if (out.size() % 2)
        out.append('\0');
    // The main directory goes at the end, and its offset is patched into the header.
    const quint32 ifdAt = quint32(out.size());
    QByteArray ifdOffset;
    put32(ifdOffset, ifdAt, be);
    out.replace(4, 4, ifdOffset);
    const bool inline16 = samples <= 2;
    // Puts the value in the first SHORT and, for two samples, in the second too.
    auto shorts = [&](quint32 value) { return inline16 ? value | (samples == 2 ? value << 16 : 0) : 0; };
    // Entries are appended in ascending tag order, as TIFF directories require.
    std::vector<Entry> entries{
        {256, 4, 1, quint32(size.width())},
        {257, 4, 1, quint32(size.height())},
        {258, 3, quint32(samples), inline16 ? shorts(quint32(bits)) : bitsAt},
        {259, 3, 1, 8},
        {262, 3, 1, quint32(photometric)},
        {273, 4, quint32(strips), strips == 1 ? 8u : offsetsAt},
        {277, 3, 1, quint32(samples)},
        {278, 4, 1, quint32(rowsPerStrip)},
        {279, 4, quint32(strips), strips == 1 ? quint32(lastPacked.size()) : countsAt},
        {284, 3, 1, 1},
    };
    // There are three planes of 2^bits entries: 768 for 8 bits.
    if (colourMapAt != 0)
        entries.push_back({320, 3, 3u << bits, colourMapAt});
    if (subIfdAt != 0)
        entries.push_back({330, 4, 1, subIfdAt});
    // ExtraSamples 2 marks the last sample as unassociated alpha.
    if (samples == 4 || samples == 2)
        entries.push_back({338, 3, 1, 2});
    entries.push_back({339, 3, quint32(samples), inline16 ? shorts(quint32(sampleFormat)) : formatsAt});
    return writeAll(path, out + directory(entries));
}

// Writes an uncompressed bottom-up BMP (positive height), row by row to the file.
bool writeBmp(const QString& path, QSize size, int bits)
{
    // Rows are padded to four bytes: width 1001 at 24 bits is 3003 bytes, stored as 3004.
    const qint64 rowBytes = (qint64(size.width()) * bits / 8 + 3) / 4 * 4;
    const int colours = bits == 8 ? 256 : 0;
    // Pixel data follows the 14-byte file header, the 40-byte info header and a 4-byte-per-entry
    // palette.
    const quint32 dataAt = 14 + 40 + quint32(colours) * 4;
    const qint64 total = dataAt + rowBytes * size.height();
    QByteArray head("BM", 2);
    put32(head, quint32(total), false);
    put32(head, 0, false);
    put32(head, dataAt, false);
    put32(head, 40, false);
    put32(head, quint32(size.width()), false);
    put32(head, quint32(size.height()), false);
    put16(head, 1, false);
    put16(head, quint32(bits), false);
    put32(head, 0, false); // no compression
    put32(head, quint32(rowBytes * size.height()), false);
    put32(head, 2835, false);
    put32(head, 2835, false);
    put32(head, quint32(colours), false);
    put32(head, 0, false);
    // The 8-bit palette is a grey ramp, so index 0x80 shows grey 128.
    for (int i = 0; i < colours; ++i)
        head.append(char(i)).append(char(i)).append(char(i)).append('\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size())
        return false;
    // Padding bytes are 0x80 too.
    const QByteArray row(rowBytes, '\x80');
    for (int y = 0; y < size.height(); ++y) {
        if (file.write(row) != row.size())
            return false;
    }
    return file.flush();
}

} // namespace LargeImages
