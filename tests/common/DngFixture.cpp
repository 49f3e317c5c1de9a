/*
 * Writes DNG test files byte by byte. Entries are built as little-endian values, and writeIfd lays
 * out a directory with its longer values after it. dng places IFD0, an optional sub-IFD, the
 * preview and the sensor data at offsets worked out beforehand with ifdSize, from entry lists
 * built with zero offsets. Pixels come from the four-quadrant scene: cfa16 samples it as a mosaic,
 * rgb8 as plain RGB, and compressJpeg encodes it row by row through libjpeg. adobeCmykJpeg encodes
 * any picture the same way, as CMYK or YCCK. corners reads a decoded picture back as four letters,
 * so a test can tell which way up it is.
 */
#include "DngFixture.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// libjpeg's header leaves these to its includer.
#include <jpeglib.h>

namespace DngFixture {

namespace {

enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SRational = 10 };

struct Entry {
    quint16 tag;
    quint16 type;
    quint32 count;
    // Values of up to four bytes go inline in the entry; a longer value is written after the
    // directory, and the entry holds its offset instead.
    QByteArray value; // little-endian, count items of the type
};

void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

Entry shorts(quint16 tag, std::initializer_list<quint16> values)
{
    QByteArray v;
    for (quint16 x : values)
        put16(v, x);
    return {tag, Short, quint32(values.size()), v};
}

Entry longs(quint16 tag, std::initializer_list<quint32> values)
{
    QByteArray v;
    for (quint32 x : values)
        put32(v, x);
    return {tag, Long, quint32(values.size()), v};
}

Entry bytes(quint16 tag, std::initializer_list<quint8> values)
{
    QByteArray v;
    for (quint8 x : values)
        v.append(char(x));
    return {tag, Byte, quint32(values.size()), v};
}

Entry ascii(quint16 tag, const char* text)
{
    QByteArray v(text);
    v.append('\0');
    // The terminating zero counts in the entry's count, so "Fixture" gives a count of 8.
    return {tag, Ascii, quint32(v.size()), v};
}

Entry rationals(quint16 tag, quint16 type, std::initializer_list<std::pair<qint32, qint32>> values)
{
    QByteArray v;
    for (const auto& [num, den] : values) {
        // A signed numerator is stored as its two's-complement bit pattern: -15372 becomes
        // 0xFFFFC3F4.
        put32(v, quint32(num));
        put32(v, quint32(den));
    }
    return {tag, type, quint32(values.size()), v};
}

// An IFD's size in the file: the directory itself, then the values that do
// not fit in an entry, each padded to an even offset.
quint32 ifdSize(const QList<Entry>& entries)
{
    // Two bytes for the count, twelve per entry and four for the next offset. For example, 14
    // entries with one 9-byte value take 2 + 168 + 4 + 10 = 184 bytes.
    quint32 size = 2 + 12 * quint32(entries.size()) + 4;
    for (const Entry& e : entries) {
        if (e.value.size() > 4)
            size += quint32(e.value.size() + (e.value.size() & 1));
    }
    return size;
}

// Writes the IFD at out.size(); `next` is the offset of the following IFD.
void writeIfd(QByteArray& out, QList<Entry> entries, quint32 next = 0)
{
    // Entries are sorted by ascending tag, as TIFF readers expect. The list is taken by value, so
    // the caller's order is left untouched.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    const quint32 start = quint32(out.size());
    // extra is where the first out-of-line value lands: just past the count, the entries and the
    // next-IFD offset.
    quint32 extra = start + 2 + 12 * quint32(entries.size()) + 4;
    QByteArray tail;
    put16(out, quint16(entries.size()));
    for (const Entry& e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        if (e.value.size() <= 4) {
            out.append(e.value);
            // A short value is left-justified in the four-byte field and zero-padded.
            out.append(QByteArray(4 - e.value.size(), '\0'));
        } else {
            put32(out, extra + quint32(tail.size()));
            tail.append(e.value);
            // Each out-of-line value is padded to an even length, the same padding ifdSize counts.
            // This is what lets the offsets computed in advance match what is written.
            if (tail.size() & 1)
                tail.append('\0');
        }
    }
    // A next offset of 0 ends the chain of directories.
    put32(out, next);
    out.append(tail);
}

// A JPEG of `size` in `space`, quality 95, whose rows of `components`
// samples a pixel `row` fills in turn (given the row's number).
QByteArray compressJpeg(QSize size, int components, J_COLOR_SPACE space, J_COLOR_SPACE stored, bool progressive,
                        const std::function<void(int y, unsigned char* row)>& row)
{
    // This is libjpeg's standard error manager, whose default reaction to a fatal error is to exit
    // rather than return.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long length = 0;
    // libjpeg allocates and grows the output buffer itself. Its bytes are copied into the
    // QByteArray and the buffer is then released with free.
    jpeg_mem_dest(&info, &data, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = components;
    info.in_color_space = space;
    // in_color_space must be set before jpeg_set_defaults, which reads it. jpeg_set_colorspace
    // then picks the stored space, for example RGB input stored as YCbCr.
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_set_quality(&info, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // One row buffer, components bytes per pixel, is reused for every scanline. The callback fills
    // it before each write, so the whole image is never held in memory.
    std::vector<unsigned char> samples(size_t(size.width()) * size_t(components));
    while (info.next_scanline < info.image_height) {
        row(int(info.next_scanline), samples.data());
        JSAMPROW line = samples.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(length));
    free(data);
    return bytes;
}

// The scene's colour at a point.
QRgb sceneAt(QSize size, bool marked, int x, int y)
{
    // For a 64 x 48 scene, x < 32 with y < 24 is red. With odd sides the extra column and row fall
    // in the right and bottom quadrants.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    if (y < h)
        return x < w ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
    // The bottom-right quadrant is white, or magenta when the scene is marked.
    return x < w ? qRgb(0, 0, 255) : marked ? qRgb(255, 0, 255) : qRgb(255, 255, 255);
}

QByteArray rgb8(const QImage& image)
{
    QByteArray data;
    data.reserve(qsizetype(image.width()) * image.height() * 3);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            data.append(char(qRed(p)));
            data.append(char(qGreen(p)));
            data.append(char(qBlue(p)));
        }
    }
    return data;
}

// RGGB: red at even rows and columns, blue at odd ones, green between.
QByteArray cfa16(const QImage& image)
{
    QByteArray data;
    data.reserve(qsizetype(image.width()) * image.height() * 2);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each site keeps one channel of its pixel: red at (0,0), green at (1,0) and (0,1),
            // blue at (1,1), repeating every two pixels.
            const int value = (y % 2 == 0) ? (x % 2 == 0 ? qRed(p) : qGreen(p)) : (x % 2 == 0 ? qGreen(p) : qBlue(p));
            // Multiplying by 257 maps 0..255 exactly onto 0..65535 (255 * 257 = 65535).
            put16(data, quint16(value * 257));
        }
    }
    return data;
}

// The tags that make a TIFF a DNG and give its colour: the camera's space
// is taken as linear sRGB under D65, with a neutral white balance.
QList<Entry> dngTags(int orientation)
{
    return {
        ascii(271, "Tarvelo"),
        ascii(272, "Fixture"),
        shorts(274, {quint16(orientation)}),
        bytes(50706, {1, 4, 0, 0}),
        bytes(50707, {1, 1, 0, 0}),
        ascii(50708, "Tarvelo Fixture"),
        // XYZ (D65) to linear sRGB, in ten-thousandths.
        rationals(50721, SRational,
                  {{32406, 10000},
                   {-15372, 10000},
                   {-4986, 10000},
                   {-9689, 10000},
                   {18758, 10000},
                   {415, 10000},
                   {557, 10000},
                   {-2040, 10000},
                   {10570, 10000}}),
        rationals(50728, Rational, {{1, 1}, {1, 1}, {1, 1}}),
        shorts(50778, {21}),
    };
}

QList<Entry> sensorTags(QSize size, quint32 dataOffset, quint32 dataLength, Cfa cfa)
{
    // By default the repeat dimensions and the pattern describe a 2 x 2 mosaic. The other Cfa
    // values replace the pattern with 36 bytes, and only SixBySix also declares 6 x 6 dimensions.
    Entry dimensions = shorts(33421, {2, 2});
    Entry pattern = bytes(33422, {0, 1, 1, 2});
    if (cfa != Cfa::Rggb) {
        QByteArray sixBySix;
        for (int row = 0; row < 6; ++row)
            sixBySix.append(QByteArray(row % 3 == 1 ? "\2\1\0\1\2\1" : "\1\0\1\1\2\1", 6));
        pattern = {33422, Byte, 36, sixBySix};
        if (cfa == Cfa::SixBySix)
            dimensions = shorts(33421, {6, 6});
    }
    // Only the offset and length of the sensor data depend on where the data lands. Called with
    // zeros, this gives an entry list of the same size, which dng uses to measure the directory
    // before the real offset is known.
    return {
        longs(254, {0}),
        longs(256, {quint32(size.width())}),
        longs(257, {quint32(size.height())}),
        shorts(258, {16}),
        shorts(259, {1}),
        shorts(262, {32803}),
        longs(273, {dataOffset}),
        shorts(277, {1}),
        longs(278, {quint32(size.height())}),
        longs(279, {dataLength}),
        shorts(284, {1}),
        dimensions,
        pattern,
        longs(50717, {65535}),
    };
}

} // namespace

QImage scene(QSize size, bool marked)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, sceneAt(size, marked, x, y));
    }
    return image;
}

QByteArray sceneJpeg(QSize size, bool marked, bool progressive)
{
    // The input is three RGB components, stored as YCbCr. Each row is recomputed from sceneAt, so
    // no full image is built, even at very large sizes.
    return compressJpeg(size, 3, JCS_RGB, JCS_YCbCr, progressive, [&](int y, unsigned char* row) {
        for (int x = 0; x < size.width(); ++x, row += 3) {
            const QRgb p = sceneAt(size, marked, x, y);
            row[0] = (unsigned char)qRed(p);
            row[1] = (unsigned char)qGreen(p);
            row[2] = (unsigned char)qBlue(p);
        }
    });
}

QByteArray dng(const Options& options)
{
    // The sensor mosaic is built for every preview kind, at options.sensor's size.
    const QByteArray sensor = cfa16(scene(options.sensor));
    QByteArray preview;
    // When previewJpeg is given, it is used exactly as supplied, and options.preview must state
    // its size.
    if (options.kind == Preview::Jpeg)
        preview = options.previewJpeg.isEmpty()
                      ? sceneJpeg(options.preview, options.markedPreview, options.progressivePreview)
                      : options.previewJpeg;
    else if (options.kind == Preview::Bitmap)
        preview = rgb8(scene(options.preview, options.markedPreview));

    // The little-endian TIFF header, then IFD0's offset of 8: it starts straight after the header.
    QByteArray out("II*\0", 4);
    put32(out, 8);
    if (options.kind == Preview::None) {
        // Offsets depend only on the IFD's size, not on its values.
        QList<Entry> ifd0 = sensorTags(options.sensor, 0, 0, options.cfa) + dngTags(options.orientation);
        const quint32 dataOffset = 8 + ifdSize(ifd0);
        // The rebuilt list has the same entries and value sizes, so it fills exactly the measured
        // space and the sensor data follows right after it.
        ifd0 =
            sensorTags(options.sensor, dataOffset, quint32(sensor.size()), options.cfa) + dngTags(options.orientation);
        writeIfd(out, ifd0);
        out.append(sensor);
        return out;
    }

    const bool isJpeg = options.kind == Preview::Jpeg;
    // The preview directory also holds the offset of the sensor sub-IFD. Two of its values change
    // with isJpeg, and its byte count is the preview's actual length.
    auto previewTags = [&](quint32 subIfd, quint32 dataOffset) {
        return QList<Entry>{
                   longs(254, {1}),
                   longs(256, {quint32(options.preview.width())}),
                   longs(257, {quint32(options.preview.height())}),
                   shorts(258, {8, 8, 8}),
                   shorts(259, {quint16(isJpeg ? 7 : 1)}),
                   shorts(262, {quint16(isJpeg ? 6 : 2)}),
                   longs(273, {dataOffset}),
                   shorts(277, {3}),
                   longs(278, {quint32(options.preview.height())}),
                   longs(279, {quint32(preview.size())}),
                   shorts(284, {1}),
                   longs(330, {subIfd}),
               }
               + dngTags(options.orientation);
    };
    // The layout is: header (8 bytes), IFD0, the sensor sub-IFD, the preview padded to an even
    // length, then the sensor data. For example, a 1001-byte preview puts the sensor data 1002
    // bytes after previewOffset.
    const quint32 ifd0Size = ifdSize(previewTags(0, 0));
    const quint32 subIfdOffset = 8 + ifd0Size;
    const quint32 subIfdSize = ifdSize(sensorTags(options.sensor, 0, 0, options.cfa));
    const quint32 previewOffset = subIfdOffset + subIfdSize;
    const quint32 sensorOffset = previewOffset + quint32(preview.size() + (preview.size() & 1));
    // The directories are written in the order the offsets were computed. A change to either entry
    // list stays correct only if the measuring calls with zeros build the same list.
    writeIfd(out, previewTags(subIfdOffset, previewOffset));
    writeIfd(out, sensorTags(options.sensor, sensorOffset, quint32(sensor.size()), options.cfa));
    out.append(preview);
    // This padding byte matches the even rounding used for sensorOffset.
    if (preview.size() & 1)
        out.append('\0');
    out.append(sensor);
    return out;
}

QString corners(const QImage& image)
{
    // A channel counts as high above 160 and low below 90; values in between, or any mix not
    // listed, give '?'. For example, (255, 0, 0) gives 'r', while (200, 120, 40) gives '?'.
    auto at = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        const bool r = qRed(p) > 160, g = qGreen(p) > 160, b = qBlue(p) > 160;
        const bool lr = qRed(p) < 90, lg = qGreen(p) < 90, lb = qBlue(p) < 90;
        if (r && g && b)
            return 'w';
        if (r && b && lg)
            return 'm';
        if (r && lg && lb)
            return 'r';
        if (g && lr && lb)
            return 'g';
        if (b && lr && lg)
            return 'b';
        return '?';
    };
    // The samples sit an eighth of each side in from the edges, at least one pixel in. For 64 x 48
    // they are at (8, 6), (55, 6), (8, 41) and (55, 41).
    const int dx = qMax(1, image.width() / 8), dy = qMax(1, image.height() / 8);
    const int right = image.width() - 1 - dx, bottom = image.height() - 1 - dy;
    return QString() + at(dx, dy) + at(right, dy) + at(dx, bottom) + at(right, bottom);
}

QByteArray adobeCmykJpeg(const QImage& picture, bool ycck)
{
    // Either colour space writes Adobe's marker.
    return compressJpeg(picture.size(), 4, JCS_CMYK, ycck ? JCS_YCCK : JCS_CMYK, false, [&](int y, unsigned char* row) {
        for (int x = 0; x < picture.width(); ++x, row += 4) {
            const QRgb p = picture.pixel(x, y);
            // k, the black sample, is the brightest channel, with a floor of 1 so the division
            // below never divides by zero. Each colour is scaled by 255 / k: (255, 0, 0) gives
            // 255, 0, 0, 255, and (64, 64, 64) gives 255, 255, 255, 64.
            const int k = std::max({qRed(p), qGreen(p), qBlue(p), 1});
            row[0] = (unsigned char)(qRed(p) * 255 / k);
            row[1] = (unsigned char)(qGreen(p) * 255 / k);
            row[2] = (unsigned char)(qBlue(p) * 255 / k);
            row[3] = (unsigned char)k;
        }
    });
}

} // namespace DngFixture
