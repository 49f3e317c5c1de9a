#include "DecodePeak.h"

#include "ImageAllocationLimit.h"
#include "IsoImage.h"

#include <QImageReader>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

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

// QImage's smooth scaling works on a premultiplied (or opaque 32-bit)
// copy of an image in any other format: while it runs, the decoded image
// and that copy are both alive.
double scaledCopyBytes(double decodedBytes, QSize full, QSize scaledTo)
{
    if (!scales(full, scaledTo))
        return 0;
    return decodedBytes + double(scaledTo.width()) * scaledTo.height() * 8;
}

// ---- JPEG: libjpeg's header reading, which also sees the first scan.

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegSilent(j_common_ptr) {}

// The denominator the JPEG reader shrinks by when it is asked for a smaller
// size: 1, 2, 4 or 8, never below the size asked for.
int jpegShrink(QSize full, QSize scaledTo)
{
    if (!scales(full, scaledTo) || scaledTo.isEmpty())
        return 1;
    const int ratio = qMin(full.width() / scaledTo.width(), full.height() / scaledTo.height());
    return ratio < 2 ? 1 : ratio < 4 ? 2 : ratio < 8 ? 4 : 8;
}

double jpegPeak(const QByteArray& bytes, QSize scaledTo)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailed;
    error.manager.output_message = jpegSilent;
    jpeg_create_decompress(&info);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    const QSize full(int(qMin<JDIMENSION>(info.image_width, INT_MAX)), int(qMin<JDIMENSION>(info.image_height, INT_MAX)));
    double peak = 0;
    // More than one scan (progressive, or components in scans of their
    // own): the decoder keeps every coefficient of the whole image, two
    // bytes each, before it writes out a single row.
    if (info.progressive_mode || info.comps_in_scan < info.num_components) {
        for (int c = 0; c < info.num_components; ++c) {
            const jpeg_component_info& comp = info.comp_info[c];
            const qint64 h = qMax(1, comp.h_samp_factor);
            const qint64 v = qMax(1, comp.v_samp_factor);
            const qint64 across = (qint64(comp.width_in_blocks) + h - 1) / h * h;
            const qint64 down = (qint64(comp.height_in_blocks) + v - 1) / v * v;
            peak += double(across * down) * DCTSIZE2 * double(sizeof(JCOEF));
        }
    }
    jpeg_destroy_decompress(&info);
    const int shrink = jpegShrink(full, scaledTo);
    const QSize decoded((full.width() + shrink - 1) / shrink, (full.height() + shrink - 1) / shrink);
    const double decodedBytes = double(decoded.width()) * decoded.height() * 4;
    return peak + decodedBytes + scaledCopyBytes(decodedBytes, decoded, scaledTo);
}

// ---- PNG: the image header, and whether an animation control comes before
// the image data.

double pngPeak(const QByteArray& b, QSize scaledTo)
{
    if (b.size() < 33 || be32(b, 8) != 13 || b.mid(12, 4) != "IHDR")
        return -1;
    const QSize full(int(qMin<quint32>(be32(b, 16), INT_MAX)), int(qMin<quint32>(be32(b, 20), INT_MAX)));
    const int depth = quint8(b[24]);
    const double pixels = double(full.width()) * full.height();
    // Animated: the canvas, its copy while the last frame is still held,
    // and a frame and a kept region of up to the canvas each.
    for (qsizetype at = 8; at + 8 <= b.size();) {
        const quint32 length = be32(b, at);
        const QByteArray type = b.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "acTL")
            return 4 * pixels * 4 + scaledCopyBytes(pixels * 4, full, scaledTo);
        if (length > quint32(b.size()))
            break;
        at += 12 + qsizetype(length);
    }
    // A still PNG is decoded in full at its depth before it is scaled.
    const double decodedBytes = pixels * (depth == 16 ? 8 : 4);
    return decodedBytes + scaledCopyBytes(decodedBytes, full, scaledTo);
}

// ---- PSD and PSB: every channel's plane beside the image made from them.

double psdPeak(const QByteArray& b, QSize scaledTo)
{
    if (b.size() < 26)
        return -1;
    const double channels = be16(b, 12);
    const QSize full(int(qMin<quint32>(be32(b, 18), INT_MAX)), int(qMin<quint32>(be32(b, 14), INT_MAX)));
    const double depth = be16(b, 22);
    const double pixels = double(full.width()) * full.height();
    const double planes = channels * std::ceil(double(full.width()) * depth / 8) * full.height();
    const double imageBytes = pixels * 4;
    return planes + imageBytes + scaledCopyBytes(imageBytes, full, scaledTo);
}

// ---- HEIF and AVIF: the picture the decoder makes (a grid's output, not
// the size its item claims), as the readers count it.

double isoPeak(const QByteArray& b, QSize scaledTo)
{
    const IsoImage::Layout layout = IsoImage::read(b, false);
    // Boxes that contradict each other are refused like a picture too large.
    if (layout.state == IsoImage::Layout::State::Refused)
        return 4e18;
    if (layout.state != IsoImage::Layout::State::Ok && layout.tracks.isEmpty())
        return -1;
    return IsoImage::peakBytes(layout, scaledTo.isValid());
}

// ---- GIF and WebP: the canvas, the frame composed on it and the image
// handed out.

double canvasPeak(QSize canvas, QSize scaledTo)
{
    const double bytes = double(canvas.width()) * canvas.height() * 4;
    return 3 * bytes + scaledCopyBytes(bytes, canvas, scaledTo);
}

double gifPeak(const QByteArray& b, QSize scaledTo)
{
    if (b.size() < 10)
        return -1;
    return canvasPeak(QSize(le16(b, 6), le16(b, 8)), scaledTo);
}

double webpPeak(const QByteArray& b, QSize scaledTo)
{
    if (b.size() < 30)
        return -1;
    const QByteArray chunk = b.mid(12, 4);
    if (chunk == "VP8X")
        return canvasPeak(QSize(int(le24(b, 24)) + 1, int(le24(b, 27)) + 1), scaledTo);
    if (chunk == "VP8L" && quint8(b[20]) == 0x2f) {
        const quint32 bits = qFromLittleEndian<quint32>(b.constData() + 21);
        return canvasPeak(QSize(int(bits & 0x3fff) + 1, int((bits >> 14) & 0x3fff) + 1), scaledTo);
    }
    if (chunk == "VP8 ")
        return canvasPeak(QSize(le16(b, 26) & 0x3fff, le16(b, 28) & 0x3fff), scaledTo);
    return -1;
}

} // namespace

namespace DecodePeak {

qint64 estimate(const QByteArray& head, QSize scaledTo)
{
    double peak = -1;
    if (head.startsWith("\xff\xd8\xff"))
        peak = jpegPeak(head, scaledTo);
    else if (head.startsWith("\x89PNG\r\n\x1a\n"))
        peak = pngPeak(head, scaledTo);
    else if (head.startsWith("8BPS"))
        peak = psdPeak(head, scaledTo);
    else if (head.startsWith("GIF8"))
        peak = gifPeak(head, scaledTo);
    else if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        peak = webpPeak(head, scaledTo);
    else
        peak = isoPeak(head, scaledTo);
    // Counted in floating point, so that no claim wraps; any claim past
    // this is refused alike.
    if (peak < 0)
        return -1;
    return qint64(std::min(peak, 4e18));
}

qint64 estimateForSize(QSize size, QSize scaledTo)
{
    if (!size.isValid())
        return 0;
    const double bytes = double(size.width()) * size.height() * 4;
    return qint64(std::min(bytes + scaledCopyBytes(bytes, size, scaledTo), 4e18));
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

} // namespace DecodePeak

DecodeBudget& DecodeBudget::instance()
{
    static DecodeBudget budget;
    return budget;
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

void DecodeBudget::acquire(qint64 bytes)
{
    bytes = qMax<qint64>(bytes, 0);
    QMutexLocker lock(&m_mutex);
    const quint64 ticket = m_nextTicket++;
    // Its turn first; then room beside what runs, or nothing running at all.
    while (ticket != m_serving || (m_inUse > 0 && m_inUse + bytes > capacity()))
        m_changed.wait(&m_mutex);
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
