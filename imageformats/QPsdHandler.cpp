#include "QPsdHandler.h"

#include "FormatFacts.h"

#include <QBuffer>
#include <QColor>
#include <QIODevice>
#include <QImageReader>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace {

enum PsdCompression : quint16 { Raw = 0, RLE = 1 };

constexpr int kHeaderSize = 26;
// Only the palette (768 bytes) of the colour mode data is used.
constexpr qint64 kPaletteBytes = 768;

quint16 be16(const uchar* p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

struct Header {
    quint16 version = 0;
    quint16 channels = 0;
    quint32 height = 0;
    quint32 width = 0;
    quint16 depth = 0;
    quint16 mode = 0;
};

bool parseHeader(const QByteArray& bytes, Header* header)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith("8BPS"))
        return false;
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    header->version = be16(p + 4);
    header->channels = be16(p + 12);
    header->height = be32(p + 14);
    header->width = be32(p + 18);
    header->depth = be16(p + 22);
    header->mode = be16(p + 24);
    return header->version == 1 || header->version == 2;
}

bool isValidDimension(quint32 value, quint16 version)
{
    return value >= 1 && value <= (version == 1 ? 30000u : 300000u);
}

bool isValidDepth(quint16 depth)
{
    return depth == 1 || depth == 8 || depth == 16 || depth == 32;
}

// The process's image allocation limit in bytes; 0 when it is off.
qint64 decodeCap()
{
    return qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

// Reads from the device with the checks the format needs: nothing is
// allocated for a length that the device cannot supply.
class Input
{
public:
    explicit Input(QIODevice* device)
        : m_device(device)
    {
    }

    // Bytes left on a random-access device; -1 when the device is
    // sequential and cannot say.
    qint64 bytesLeft() const
    {
        if (m_device->isSequential())
            return -1;
        return std::max<qint64>(0, m_device->size() - m_device->pos());
    }

    bool fits(qint64 length) const
    {
        const qint64 left = bytesLeft();
        return length >= 0 && (left < 0 || length <= left);
    }

    bool read(void* to, qint64 length)
    {
        auto* out = static_cast<char*>(to);
        while (length > 0) {
            const qint64 got = m_device->read(out, length);
            if (got <= 0)
                return false;
            out += got;
            length -= got;
        }
        return true;
    }

    bool readU16(quint16* value)
    {
        uchar b[2];
        if (!read(b, 2))
            return false;
        *value = be16(b);
        return true;
    }

    bool readU32(quint32* value)
    {
        uchar b[4];
        if (!read(b, 4))
            return false;
        *value = be32(b);
        return true;
    }

    bool readU64(quint64* value)
    {
        uchar b[8];
        if (!read(b, 8))
            return false;
        *value = (quint64(be32(b)) << 32) | be32(b + 4);
        return true;
    }

    bool skip(qint64 length)
    {
        if (!fits(length))
            return false;
        if (!m_device->isSequential())
            return m_device->seek(m_device->pos() + length);
        char buffer[4096];
        while (length > 0) {
            const qint64 step = std::min<qint64>(length, sizeof buffer);
            if (!read(buffer, step))
                return false;
            length -= step;
        }
        return true;
    }

    // Everything left on the device into `rest`; false when it holds more
    // than `most` bytes.
    bool readRest(QByteArray* rest, qint64 most)
    {
        char buffer[64 * 1024];
        for (;;) {
            const qint64 got = m_device->read(buffer, sizeof buffer);
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            if (got > most - rest->size())
                return false;
            rest->append(buffer, qsizetype(got));
        }
    }

    // PackBits runs into `out` until the device ends; false when the input
    // breaks off inside a run or the output would pass `size` or stay short.
    bool unpackBits(uchar* out, qint64 size)
    {
        qint64 done = 0;
        for (;;) {
            int n = next();
            if (n < 0)
                break;
            n = qint8(n);
            if (n >= 0) {
                const qint64 count = n + 1;
                if (count > size - done)
                    return false;
                if (!take(out + done, count))
                    return false;
                done += count;
            } else if (n != -128) {
                const qint64 count = 1 - n;
                const int value = next();
                if (value < 0 || count > size - done)
                    return false;
                std::memset(out + done, value, size_t(count));
                done += count;
            }
        }
        return done == size;
    }

private:
    bool refill()
    {
        m_at = 0;
        m_end = m_device->read(reinterpret_cast<char*>(m_buffer), sizeof m_buffer);
        if (m_end < 0)
            m_end = 0;
        return m_end > 0;
    }

    int next()
    {
        if (m_at == m_end && !refill())
            return -1;
        return m_buffer[m_at++];
    }

    bool take(uchar* to, qint64 count)
    {
        while (count > 0) {
            if (m_at == m_end && !refill())
                return false;
            const qint64 step = std::min(count, m_end - m_at);
            std::memcpy(to, m_buffer + m_at, size_t(step));
            m_at += step;
            to += step;
            count -= step;
        }
        return true;
    }

    QIODevice* m_device;
    uchar m_buffer[64 * 1024];
    qint64 m_at = 0;
    qint64 m_end = 0;
};

// The decoded image data: `channels` planes of `plane` bytes each.
struct Planes {
    const uchar* data = nullptr;
    qint64 plane = 0;
    qint64 rowBytes = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    int depth = 0;

    // Row y of plane k.
    const uchar* row(int k, int y) const { return data + k * plane + qint64(y) * rowBytes; }
};

// Sample x of a row, reduced to 8 bits for 16-bit data (65535 gives 255).
template <int Depth>
inline int sample(const uchar* row, int x)
{
    if constexpr (Depth == 8)
        return row[x];
    else
        return ((row[2 * x] << 8) | row[2 * x + 1]) / 257;
}

template <int Depth>
void grayscale(const Planes& in, QImage& out, bool alpha)
{
    for (int y = 0; y < in.height; ++y) {
        const uchar* g = in.row(0, y);
        const uchar* a = alpha ? in.row(1, y) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width; ++x) {
            const quint32 level = quint32(sample<Depth>(g, x)) * 0x010101u;
            const quint32 opacity = alpha ? quint32(sample<Depth>(a, x)) : 255u;
            line[x] = (opacity << 24) | level;
        }
    }
}

template <int Depth>
void rgb(const Planes& in, QImage& out)
{
    for (int y = 0; y < in.height; ++y) {
        const uchar* r = in.row(0, y);
        const uchar* g = in.row(1, y);
        const uchar* b = in.row(2, y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width; ++x)
            line[x] = 0xff000000u | (quint32(sample<Depth>(r, x)) << 16) | (quint32(sample<Depth>(g, x)) << 8)
                      | quint32(sample<Depth>(b, x));
    }
}

// Removes the white that the document's transparency was matted against.
// The result is clamped: a colour darker than the matte allows would
// otherwise wrap around.
inline int unmatte(int c, int a)
{
    return std::clamp((c + a - 255) * 255 / a, 0, 255);
}

void rgba8(const Planes& in, QImage& out)
{
    for (int y = 0; y < in.height; ++y) {
        const uchar* r = in.row(0, y);
        const uchar* g = in.row(1, y);
        const uchar* b = in.row(2, y);
        const uchar* a = in.row(3, y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width; ++x) {
            const int alpha = a[x];
            if (alpha == 0 || alpha == 255)
                line[x] = qRgba(r[x], g[x], b[x], alpha);
            else
                line[x] = qRgba(unmatte(r[x], alpha), unmatte(g[x], alpha), unmatte(b[x], alpha), alpha);
        }
    }
}

void rgba16(const Planes& in, QImage& out)
{
    for (int y = 0; y < in.height; ++y) {
        const uchar* r = in.row(0, y);
        const uchar* g = in.row(1, y);
        const uchar* b = in.row(2, y);
        const uchar* a = in.row(3, y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width; ++x)
            line[x] = qRgba(sample<16>(r, x), sample<16>(g, x), sample<16>(b, x), sample<16>(a, x));
    }
}

// QColor::fromCmyk(c, m, y, k).rgba() for 8-bit values: each of red, green
// and blue depends only on its own ink and on k, so one 256 x 256 table of
// QColor's own answers gives every colour exactly.
const uchar* cmykTable()
{
    static const std::unique_ptr<uchar[]> table = [] {
        std::unique_ptr<uchar[]> t(new uchar[256 * 256]);
        for (int k = 0; k < 256; ++k)
            for (int c = 0; c < 256; ++c)
                t[k * 256 + c] = uchar(qRed(QColor::fromCmyk(c, 0, 0, k).rgba()));
        return t;
    }();
    return table.get();
}

template <int Depth>
void cmyk(const Planes& in, QImage& out, int planes)
{
    const uchar* table = cmykTable();
    for (int y = 0; y < in.height; ++y) {
        const uchar* c = in.row(0, y);
        const uchar* m = in.row(1, y);
        const uchar* yl = in.row(2, y);
        const uchar* k = planes > 3 ? in.row(3, y) : nullptr;
        const uchar* a = planes > 4 ? in.row(4, y) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < in.width; ++x) {
            // Ink is stored inverted: 0 is full ink.
            const uchar* t = table + (k ? 255 - sample<Depth>(k, x) : 0) * 256;
            const int alpha = a ? sample<Depth>(a, x) : 255;
            line[x] =
                qRgba(t[255 - sample<Depth>(c, x)], t[255 - sample<Depth>(m, x)], t[255 - sample<Depth>(yl, x)], alpha);
        }
    }
}

template <int Depth>
void lab(const Planes& in, QImage& out, bool alpha)
{
    for (int y = 0; y < in.height; ++y) {
        const uchar* l = in.row(0, y);
        const uchar* a = in.row(1, y);
        const uchar* b = in.row(2, y);
        const uchar* t = alpha ? in.row(3, y) : nullptr;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Neighbouring pixels often repeat: reuse the last conversion.
        qint64 last = -1;
        QRgb colour = 0;
        for (int x = 0; x < in.width; ++x) {
            const qint64 key = (quint32(sample<Depth>(l, x)) << 24) | (quint32(sample<Depth>(a, x)) << 16)
                               | (quint32(sample<Depth>(b, x)) << 8) | quint32(t ? sample<Depth>(t, x) : 255);
            if (key != last) {
                colour = QPsdHandler::labToRgb(int(key >> 24 & 0xff), int(key >> 16 & 0xff), int(key >> 8 & 0xff),
                                               int(key & 0xff));
                last = key;
            }
            line[x] = colour;
        }
    }
}

void indexed(const Planes& in, QImage& out, const QByteArray& colorModeData)
{
    const qsizetype entries = colorModeData.size() / 3;
    const auto* palette = reinterpret_cast<const uchar*>(colorModeData.constData());
    // An index past a short palette reads as opaque black.
    QList<QRgb> table(256, qRgb(0, 0, 0));
    for (qsizetype i = 0; i < std::min<qsizetype>(entries, 256); ++i)
        table[i] = qRgb(palette[i], palette[entries + i], palette[2 * entries + i]);
    out.setColorTable(table);
    for (int y = 0; y < in.height; ++y)
        std::memcpy(out.scanLine(y), in.row(0, y), size_t(in.width));
}

// What a mode, depth and channel count decode to.
using Conversion = FormatFacts::Psd::Decoded;

// Bytes the decoded image takes, as the allocation limit counts them.
qint64 imageBytes(const Conversion& c, quint32 width, quint32 height)
{
    const qint64 perPixel = c.format == QImage::Format_Indexed8 ? 1 : 4;
    if (c.format == QImage::Format_Mono)
        return (qint64(width) + 7) / 8 * height;
    return perPixel * width * height;
}

template <int Depth>
bool convert(const Conversion& c, const Planes& in, QImage& out, const QByteArray& colorModeData)
{
    switch (c.kind) {
    case Conversion::Gray:
        grayscale<Depth>(in, out, false);
        return true;
    case Conversion::GrayAlpha:
        grayscale<Depth>(in, out, true);
        return true;
    case Conversion::IndexedKind:
        indexed(in, out, colorModeData);
        return true;
    case Conversion::RgbKind:
        rgb<Depth>(in, out);
        return true;
    case Conversion::Rgba:
        if constexpr (Depth == 8)
            rgba8(in, out);
        else
            rgba16(in, out);
        return true;
    case Conversion::Cmy:
    case Conversion::CmykKind:
    case Conversion::Cmyka:
        cmyk<Depth>(in, out, c.planes);
        return true;
    case Conversion::LabKind:
        lab<Depth>(in, out, false);
        return true;
    case Conversion::LabAlpha:
        lab<Depth>(in, out, true);
        return true;
    default:
        return false;
    }
}

} // namespace

QPsdHandler::QPsdHandler() = default;
QPsdHandler::~QPsdHandler() = default;

bool QPsdHandler::canRead() const
{
    QIODevice* d = device();
    if (!d || d->peek(4) != "8BPS")
        return false;
    const QByteArray head = d->peek(6);
    if (head.size() < 6)
        return false;
    const quint16 version = be16(reinterpret_cast<const uchar*>(head.constData()) + 4);
    if (version != 1 && version != 2)
        return false;
    const_cast<QPsdHandler*>(this)->setFormat(version == 1 ? "psd" : "psb");
    return true;
}

bool QPsdHandler::checkVersion(quint16 version)
{
    if (version != 1 && version != 2)
        return false;
    const QByteArray name = version == 1 ? "psd" : "psb";
    if (format() != name)
        setFormat(name);
    return true;
}

bool QPsdHandler::supportsOption(ImageOption option) const
{
    return option == Size;
}

QVariant QPsdHandler::option(ImageOption option) const
{
    if (option != Size || !device())
        return QVariant();
    Header header;
    if (!parseHeader(device()->peek(kHeaderSize), &header))
        return QVariant();
    // Beyond int the size cannot be told; such a file fails to read anyway.
    if (header.width > quint32(INT_MAX) || header.height > quint32(INT_MAX))
        return QVariant();
    return QSize(int(header.width), int(header.height));
}

bool QPsdHandler::read(QImage* image)
{
    QIODevice* d = device();
    if (!d || !image)
        return false;
    Input in(d);

    uchar raw[kHeaderSize];
    if (!in.read(raw, kHeaderSize) || std::memcmp(raw, "8BPS", 4) != 0)
        return false;
    Header h;
    if (!parseHeader(QByteArray::fromRawData(reinterpret_cast<const char*>(raw), kHeaderSize), &h)
        || !checkVersion(h.version))
        return false;
    if (h.channels == 0 || !isValidDimension(h.height, h.version) || !isValidDimension(h.width, h.version)
        || !isValidDepth(h.depth) || !FormatFacts::Psd::isColourMode(h.mode))
        return false;
    const bool psb = h.version == 2;

    // The conversion is chosen (and the sizes checked) before any section is
    // read, so that an unreadable combination allocates nothing.
    const Conversion conversion = FormatFacts::Psd::decoded(h.mode, h.depth, h.channels);
    if (conversion.kind == Conversion::None)
        return false;
    const qint64 rowBytes = (qint64(h.width) * h.depth + 7) / 8;
    const qint64 plane = rowBytes * h.height;
    const qint64 expected = qint64(h.channels) * plane;
    const qint64 cap = decodeCap();
    // The planes and the image are both alive while the one is converted
    // into the other: their sum is what the decode holds.
    if (cap > 0 && expected + imageBytes(conversion, h.width, h.height) > cap)
        return false;

    // Colour mode data: only the palette is kept, the rest is skipped.
    quint32 colorModeLength = 0;
    if (!in.readU32(&colorModeLength) || !in.fits(colorModeLength))
        return false;
    QByteArray colorModeData(qsizetype(std::min<qint64>(colorModeLength, kPaletteBytes)), Qt::Uninitialized);
    if (!in.read(colorModeData.data(), colorModeData.size()) || !in.skip(colorModeLength - colorModeData.size()))
        return false;

    quint32 resourcesLength = 0;
    if (!in.readU32(&resourcesLength) || !in.skip(resourcesLength))
        return false;

    quint64 layersLength = 0;
    if (psb) {
        if (!in.readU64(&layersLength))
            return false;
    } else {
        quint32 length32 = 0;
        if (!in.readU32(&length32))
            return false;
        layersLength = length32;
    }
    if (layersLength > quint64(std::numeric_limits<qint64>::max()) || !in.skip(qint64(layersLength)))
        return false;

    quint16 compression = 0;
    if (!in.readU16(&compression) || (compression != Raw && compression != RLE))
        return false;

    if (compression == RLE && !in.skip(qint64(h.channels) * h.height * (psb ? 4 : 2)))
        return false;
    // A pipe cannot say how much is left: its rest is read first, no more
    // than valid data could take, so that memory follows what arrives and
    // not what the header claims.
    QByteArray rest;
    QBuffer restDevice;
    std::optional<Input> restInput;
    Input* dataIn = &in;
    if (in.bytesLeft() < 0) {
        // PackBits of one-byte rows takes two bytes a row; real files less.
        const qint64 most = compression == Raw ? expected : 2 * expected + 4096;
        if (!in.readRest(&rest, most))
            return false;
        restDevice.setBuffer(&rest);
        restDevice.open(QIODevice::ReadOnly);
        dataIn = &restInput.emplace(&restDevice);
    }
    // Raw data must all be there; PackBits expands a byte pair to at most
    // 128 bytes.
    const qint64 left = dataIn->bytesLeft();
    if (expected > (compression == Raw ? left : left * 64))
        return false;

    std::unique_ptr<uchar[]> data(new (std::nothrow) uchar[size_t(expected)]);
    if (!data)
        return false;
    if (compression == Raw) {
        if (!dataIn->read(data.get(), expected))
            return false;
    } else if (!dataIn->unpackBits(data.get(), expected)) {
        return false;
    }
    rest.clear();

    Planes planes;
    planes.data = data.get();
    planes.plane = plane;
    planes.rowBytes = rowBytes;
    planes.width = int(h.width);
    planes.height = int(h.height);
    planes.channels = h.channels;
    planes.depth = h.depth;

    QImage result;
    if (conversion.kind == Conversion::BitmapKind) {
        // The rows are PBM's own: 1 is black, 0 is white, padded to a byte.
        QByteArray pbm = QStringLiteral("P4\n%1 %2\n").arg(h.width).arg(h.height).toLatin1();
        const qsizetype headerSize = pbm.size();
        pbm.resize(headerSize + qsizetype(expected));
        if (pbm.size() != headerSize + expected)
            return false;
        std::memcpy(pbm.data() + headerSize, data.get(), size_t(expected));
        data.reset();
        result = QImage::fromData(pbm, "pbm");
        if (result.isNull())
            return false;
    } else {
        if (!allocateImage(QSize(int(h.width), int(h.height)), conversion.format, &result))
            return false;
        const bool done = h.depth == 8 ? convert<8>(conversion, planes, result, colorModeData)
                                       : convert<16>(conversion, planes, result, colorModeData);
        if (!done || result.isNull())
            return false;
    }
    *image = result;
    return true;
}

QRgb QPsdHandler::labToRgb(int L, int a, int b, int alpha)
{
    const double l = L / 2.55;
    const double fy = (l + 16.0) / 116.0;
    const double y = l > 0 ? fy * fy * fy : l / 903.0;
    const double fx = (a - 128) / 500.0 + fy;
    double x = fx * fx * fx > 0 ? fx * fx * fx : (116.0 * fx - 16.0) / 903.0;
    const double fz = fy - (b - 128) / 200.0;
    double z = fz * fz * fz > 0 ? fz * fz * fz : (116.0 * fz - 16.0) / 903.0;
    x *= 0.9642;
    z *= 0.8249;
    auto gamma = [](double v) { return v < 0 ? 0.0 : std::min(1.0, std::sqrt(v)); };
    const double r = gamma(1.9624274 * x - 0.6105343 * y - 0.3413404 * z);
    const double g = gamma(-0.9787684 * x + 1.9161415 * y + 0.0334540 * z);
    const double bl = gamma(0.0286869 * x - 0.1406752 * y + 1.3487655 * z);
    return QColor::fromRgbF(float(r), float(g), float(bl), alpha == 255 ? 1.0f : 0.0f).rgba();
}
