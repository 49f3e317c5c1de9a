#include "ApngReader.h"

#include "FormatFacts.h"
#include "PngFrameDecoder.h"

#include <QIODevice>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtEndian>

#include <cstring>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace {

using namespace FormatFacts::Png;

// Decoded frames kept at most: a few canvases, but never more than a fixed
// number of bytes, however large the canvas; the newest always stays.
constexpr qint64 kCacheCanvases = 3;
constexpr qint64 kCacheMaxBytes = 96 * 1024 * 1024;

// Chunks before the image data that a frame's stream carries on: the ones
// that change its pixels under the expansion to 8-bit BGRA, and the colour
// description. Text, profiles and private chunks would only be parsed again
// for every frame.
bool keptType(const PngChunkCursor::Chunk& chunk)
{
    for (const char* type : {"PLTE", kTransparency, "gAMA", "cHRM", "sRGB", "sBIT"}) {
        if (chunk.is(type))
            return true;
    }
    return false;
}

constexpr quint32 kMaxKeptLength = 1024; // PLTE is at most 768 bytes

void putBe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray chunkBytes(const char* type, const QByteArray& data)
{
    QByteArray out;
    putBe32(out, quint32(data.size()));
    out.append(type, 4);
    out.append(data);
    putBe32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + 4), uInt(data.size() + 4))));
    return out;
}

// One frame as a complete PNG stream: pieces from memory (signature, IHDR,
// kept chunks, the synthetic chunk headers, IEND) and the data chunks'
// payloads straight from the device. CRCs were checked while the frame was
// scanned; the synthetic IDAT chunks carry none.
struct FrameStream {
    struct Piece {
        const char* memory; // null: from the device
        qint64 pos;
        qint64 length;
    };
    const PngChunkCursor* chunks = nullptr;
    std::vector<Piece> pieces;
    size_t current = 0;
    qint64 offset = 0;

    static bool read(void* context, unsigned char* data, size_t length)
    {
        FrameStream* self = static_cast<FrameStream*>(context);
        while (length > 0) {
            if (self->current >= self->pieces.size())
                return false;
            const Piece& piece = self->pieces[self->current];
            const qint64 step = qMin<qint64>(qint64(length), piece.length - self->offset);
            if (piece.memory)
                std::memcpy(data, piece.memory + self->offset, size_t(step));
            else if (!self->chunks->readAt(piece.pos + self->offset, reinterpret_cast<char*>(data), step))
                return false;
            data += step;
            length -= size_t(step);
            self->offset += step;
            if (self->offset == piece.length) {
                ++self->current;
                self->offset = 0;
            }
        }
        return true;
    }
};

const char kNoCrc[4] = {0, 0, 0, 0};

int roundedMsec(quint16 num, quint16 den)
{
    // num / den seconds, half away from zero, in exact integer arithmetic.
    const qint64 d = den == 0 ? 100 : den;
    return int((qint64(num) * 2000 + d) / (2 * d));
}

} // namespace

ApngReader::ApngReader() = default;

ApngReader::~ApngReader() = default;

bool ApngReader::checkPngSig(QIODevice* device)
{
    if (!device)
        return false;
    const QByteArray head = device->peek(8);
    return head.size() == 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(head.constData()), 0, 8) == 0;
}

QRgb ApngReader::blendOver(QRgb source, QRgb canvas)
{
    const quint32 a = qAlpha(source);
    if (a == 255)
        return source;
    if (a == 0)
        return canvas;
    const quint32 da = qAlpha(canvas);
    if (da == 0)
        return source;
    const quint32 u = a * 255;
    const quint32 v = da * (255 - a);
    const quint32 w = u + v;
    return qRgba(int((qRed(canvas) * v + qRed(source) * u) / w), int((qGreen(canvas) * v + qGreen(source) * u) / w),
                 int((qBlue(canvas) * v + qBlue(source) * u) / w), int(w / 255));
}

void ApngReader::reset()
{
    m_headerEnd = 0;
    m_animated = false;
    m_skipFirst = false;
    m_size = QSize(-1, -1);
    m_frameCount = 1;
    m_plays = 0;
    m_ihdr.clear();
    m_kept.clear();
    m_first = FrameControl();
    m_canvas = QImage();
    m_cache.clear();
    m_cacheBytes = 0;
    m_nextFrame = 0;
    m_broken = false;
}

bool ApngReader::init(QIODevice* device)
{
    if (device && device == m_device)
        return m_headerEnd > 0;
    if (!checkPngSig(device))
        return false;
    reset();
    m_device = device;
    m_chunks = PngChunkCursor(device);
    // Frames are read again after a backward jump: random access only.
    if (device->isSequential())
        return false;
    m_base = device->pos();
    if (!readHeader()) {
        m_headerEnd = 0;
        return false;
    }
    restart();
    return true;
}

bool ApngReader::parseFrameControl(const QByteArray& data, FrameControl* fc) const
{
    if (data.size() != 26)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(data.constData());
    fc->sequence = qFromBigEndian<quint32>(p);
    fc->width = qFromBigEndian<quint32>(p + 4);
    fc->height = qFromBigEndian<quint32>(p + 8);
    fc->x = qFromBigEndian<quint32>(p + 12);
    fc->y = qFromBigEndian<quint32>(p + 16);
    fc->delayNum = qFromBigEndian<quint16>(p + 20);
    fc->delayDen = qFromBigEndian<quint16>(p + 22);
    fc->dispose = p[24];
    fc->blend = p[25];
    // The frame lies inside the canvas; 64-bit sums cannot wrap.
    return fc->width > 0 && fc->height > 0 && qint64(fc->x) + fc->width <= m_size.width()
           && qint64(fc->y) + fc->height <= m_size.height() && fc->dispose <= DisposePrevious && fc->blend <= BlendOver;
}

bool ApngReader::readHeader()
{
    char signature[8];
    if (!m_chunks.readAt(m_base, signature, kSignatureBytes)
        || std::memcmp(signature, kSignature, kSignatureBytes) != 0)
        return false;
    qint64 pos = m_base + 8;
    PngChunkCursor::Chunk chunk;
    if (!m_chunks.header(pos, &chunk) || !chunk.is(kHeader) || !m_chunks.data(chunk, &m_ihdr, 13)
        || m_ihdr.size() != 13)
        return false;
    const quint32 width = qFromBigEndian<quint32>(m_ihdr.constData());
    const quint32 height = qFromBigEndian<quint32>(m_ihdr.constData() + 4);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return false;
    m_size = QSize(int(width), int(height));
    pos = chunk.end();

    bool control = false;    // a valid acTL came
    bool firstShown = false; // an fcTL before the image data
    bool keptBad = false;
    quint32 frames = 0;
    for (;;) {
        if (!m_chunks.header(pos, &chunk) || chunk.is(kEnd))
            return false;
        if (endsHeader(chunk.type)) // the first image data
            break;
        QByteArray data;
        if (chunk.is(kAnimationControl) && !control) {
            // A damaged animation control is an error, not a still image.
            if (!m_chunks.data(chunk, &data, 8) || data.size() != 8)
                return false;
            frames = qFromBigEndian<quint32>(data.constData());
            m_plays = qFromBigEndian<quint32>(data.constData() + 4);
            control = frames > 0;
        } else if (chunk.is("fcTL") && control && !firstShown) {
            if (!m_chunks.data(chunk, &data, 26) || !parseFrameControl(data, &m_first))
                return false;
            // The default image's control: sequence 0, the whole canvas.
            if (m_first.sequence != 0 || m_first.x != 0 || m_first.y != 0 || m_first.width != width
                || m_first.height != height)
                return false;
            firstShown = true;
        } else if (keptType(chunk)) {
            if (m_chunks.data(chunk, &data, kMaxKeptLength))
                m_kept.append(chunkBytes(chunk.type, data));
            else
                keptBad = true;
        }
        pos = chunk.end();
    }
    m_headerEnd = pos;
    m_animated = control;
    if (!m_animated) {
        m_plays = 0;
        m_frameCount = 1;
        return true;
    }
    if (keptBad)
        return false;
    m_skipFirst = !firstShown;
    m_frameCount = qMin<quint32>(frames, 0x7fffffffu);
    return true;
}

void ApngReader::restart()
{
    m_nextPos = m_headerEnd;
    m_nextSequence = m_skipFirst ? 0 : 1;
    m_nextFrame = 0;
    m_broken = false;
    if (!m_canvas.isNull())
        m_canvas.fill(Qt::transparent);
}

bool ApngReader::collectData(const char* type, QList<Segment>* segments)
{
    const bool sequenced = std::strcmp(type, "fdAT") == 0;
    PngChunkCursor::Chunk chunk;
    for (;;) {
        // A chunk cut short ends the file, not just the frame.
        if (!m_chunks.header(m_nextPos, &chunk))
            return false;
        if (!chunk.is(type))
            break;
        if (!m_chunks.checkCrc(chunk))
            return false;
        Segment segment{chunk.dataPos(), chunk.length};
        if (sequenced) {
            uchar sequence[4];
            if (chunk.length < 4 || !m_chunks.readAt(chunk.dataPos(), reinterpret_cast<char*>(sequence), 4)
                || qFromBigEndian<quint32>(sequence) != m_nextSequence)
                return false;
            ++m_nextSequence;
            segment.pos += 4;
            segment.length -= 4;
        }
        segments->append(segment);
        m_nextPos = chunk.end();
    }
    return !segments->isEmpty();
}

bool ApngReader::scanFrame(FrameControl* fc, QList<Segment>* segments)
{
    if (m_nextPos == m_headerEnd) {
        if (!m_skipFirst) {
            *fc = m_first;
            return collectData(kImageData, segments);
        }
        QList<Segment> hidden;
        if (!collectData(kImageData, &hidden))
            return false;
    }
    PngChunkCursor::Chunk chunk;
    for (;;) {
        if (!m_chunks.header(m_nextPos, &chunk))
            return false;
        // The end, image data out of place, or frame data without control.
        if (endsHeader(chunk.type) || chunk.is("fdAT"))
            return false;
        m_nextPos = chunk.end();
        if (chunk.is("fcTL"))
            break;
    }
    QByteArray data;
    if (!m_chunks.data(chunk, &data, 26) || !parseFrameControl(data, fc) || fc->sequence != m_nextSequence)
        return false;
    ++m_nextSequence;
    return collectData("fdAT", segments);
}

void ApngReader::compose(const QImage& frame, const FrameControl& fc)
{
    const int x0 = int(fc.x);
    const int y0 = int(fc.y);
    const int w = int(fc.width);
    for (int y = 0; y < int(fc.height); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y0 + y)) + x0;
        if (fc.blend == BlendOver) {
            for (int x = 0; x < w; ++x)
                dst[x] = blendOver(src[x], dst[x]);
        } else {
            std::memcpy(dst, src, size_t(w) * 4);
        }
    }
}

bool ApngReader::decodeNext()
{
    if (m_broken || quint32(m_nextFrame) >= m_frameCount)
        return false;
    FrameControl fc;
    QList<Segment> segments;
    if (!scanFrame(&fc, &segments))
        return false;
    // Alive at once while a frame is composed: the canvas, the copy that
    // writing to it makes while the cache (or the caller) holds the last
    // frame, the frame's pixels and, for "previous", the region kept.
    const qint64 canvasBytes = qint64(m_size.width()) * m_size.height() * 4;
    const qint64 frameBytes = qint64(fc.width) * fc.height * 4;
    const qint64 held = 2 * canvasBytes + frameBytes + (fc.dispose == DisposePrevious ? frameBytes : 0);
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && held > limit)
        return false;
    if (m_canvas.isNull()) {
        if (!QImageIOHandler::allocateImage(m_size, QImage::Format_ARGB32, &m_canvas))
            return false;
        m_canvas.fill(Qt::transparent);
    }
    QImage pixels;
    if (!QImageIOHandler::allocateImage(QSize(int(fc.width), int(fc.height)), QImage::Format_ARGB32, &pixels))
        return false;

    // The frame's own stream: IHDR of the frame's size, same depth, colour
    // type and interlace as the file.
    QByteArray ihdr = m_ihdr;
    qToBigEndian(fc.width, ihdr.data());
    qToBigEndian(fc.height, ihdr.data() + 4);
    QByteArray prefix(kSignature, kSignatureBytes);
    prefix.append(chunkBytes(kHeader, ihdr));
    prefix.append(m_kept);
    QByteArray headers;
    for (const Segment& segment : segments) {
        putBe32(headers, segment.length);
        headers.append(kImageData, 4);
    }
    const QByteArray end = chunkBytes(kEnd, QByteArray());
    FrameStream stream;
    stream.chunks = &m_chunks;
    stream.pieces.reserve(size_t(segments.size()) * 3 + 2);
    stream.pieces.push_back({prefix.constData(), 0, prefix.size()});
    for (qsizetype i = 0; i < segments.size(); ++i) {
        stream.pieces.push_back({headers.constData() + i * 8, 0, 8});
        if (segments.at(i).length > 0)
            stream.pieces.push_back({nullptr, segments.at(i).pos, segments.at(i).length});
        stream.pieces.push_back({kNoCrc, 0, 4});
    }
    stream.pieces.push_back({end.constData(), 0, end.size()});
    const PngByteSource source{&stream, &FrameStream::read};
    if (!decodePngStream(source, fc.width, fc.height, pixels.bits(), size_t(pixels.bytesPerLine())))
        return false;

    // The first frame shown replaces the canvas and cannot restore one.
    if (m_nextFrame == 0) {
        fc.blend = BlendSource;
        if (fc.dispose == DisposePrevious)
            fc.dispose = DisposeBackground;
    }
    const QRect region(int(fc.x), int(fc.y), int(fc.width), int(fc.height));
    QImage kept;
    if (fc.dispose == DisposePrevious) {
        kept = m_canvas.copy(region);
        if (kept.isNull())
            return false;
    }
    // The canvas is shared with the frame handed out last: writing copies
    // it, which may fail for want of memory.
    if (!m_canvas.bits())
        return false;
    compose(pixels, fc);
    const double seconds = double(fc.delayNum) / (fc.delayDen == 0 ? 100.0 : double(fc.delayDen));
    remember(m_nextFrame, ApngFrame(m_canvas, seconds, roundedMsec(fc.delayNum, fc.delayDen)));
    ++m_nextFrame;

    if (fc.dispose != DisposeNone && !m_canvas.bits()) {
        m_broken = true; // this frame stands; the next cannot be composed
        return true;
    }
    if (fc.dispose == DisposePrevious) {
        for (int y = 0; y < region.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(m_canvas.scanLine(region.y() + y)) + region.x(), kept.constScanLine(y),
                        size_t(region.width()) * 4);
    } else if (fc.dispose == DisposeBackground) {
        for (int y = 0; y < region.height(); ++y)
            std::memset(reinterpret_cast<QRgb*>(m_canvas.scanLine(region.y() + y)) + region.x(), 0,
                        size_t(region.width()) * 4);
    }
    return true;
}

void ApngReader::remember(int n, const ApngFrame& frame)
{
    m_cache.emplace_back(n, frame);
    m_cacheBytes += frame.sizeInBytes();
    const qint64 budget = qMin(kCacheMaxBytes, kCacheCanvases * qint64(m_size.width()) * m_size.height() * 4);
    while (m_cache.size() > 1 && m_cacheBytes > budget) {
        m_cacheBytes -= m_cache.front().second.sizeInBytes();
        m_cache.pop_front();
    }
}

ApngReader::ApngFrame ApngReader::plainFrame()
{
    // Qt's own PNG reader, on the same bytes: the plugin answers for every
    // PNG probed by content and must not change how a still PNG reads.
    if (!m_device->seek(m_base))
        return ApngFrame();
    QImageReader reader(m_device, QByteArrayLiteral("png"));
    // By its name only: no plugin is asked about the content again.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? ApngFrame() : ApngFrame(image, 0, 0);
}

ApngReader::ApngFrame ApngReader::readFrame(int n)
{
    if (m_headerEnd == 0 || n < 0 || quint32(n) >= m_frameCount)
        return ApngFrame();
    if (!m_animated)
        return plainFrame();
    for (const auto& entry : m_cache) {
        if (entry.first == n)
            return entry.second;
    }
    if (n < m_nextFrame)
        restart();
    while (m_nextFrame <= n) {
        if (!decodeNext()) {
            m_broken = true;
            return ApngFrame();
        }
    }
    return m_cache.back().second;
}

int ApngReader::delayMsec(int n)
{
    if (!m_animated)
        return 0;
    for (const auto& entry : m_cache) {
        if (entry.first == n)
            return entry.second.delayMsec();
    }
    return readFrame(n).delayMsec();
}
