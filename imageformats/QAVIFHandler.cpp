#include "QAVIFHandler.h"

#include "DecodeCap.h"
#include "DecodePeak.h"
#include "IsoImage.h"

#include <QColorSpace>
#include <QImage>
#include <QTransform>
#include <QVariant>

#include <avif/avif.h>

#include <cmath>

namespace {

// QMovie's own default for a frame that gives no duration.
constexpr int kDefaultDelayMs = 100;
// The most frames one jump may decode: libavif decodes a frame from the key
// frame before it (or from the frame read last) through every frame between,
// in one call nothing can interrupt. Farther, the caller steps there.
constexpr int kJumpDecodes = 8;

// The crop the clean aperture box asks for, or the whole image when the box
// is absent; false when the box is malformed for this image.
bool cropRectOf(const avifImage* image, QRect* rect)
{
    *rect = QRect(0, 0, int(image->width), int(image->height));
    if (!(image->transformFlags & AVIF_TRANSFORM_CLAP))
        return true;
    avifCropRect crop{};
    avifDiagnostics diag{};
    if (!avifCropRectConvertCleanApertureBox(&crop, &image->clap, image->width, image->height, image->yuvFormat, &diag))
        return false;
    const QRect wanted(int(crop.x), int(crop.y), int(crop.width), int(crop.height));
    if (wanted.isEmpty() || !rect->contains(wanted))
        return false;
    *rect = wanted;
    return true;
}

bool quarterTurned(const avifImage* image)
{
    return (image->transformFlags & AVIF_TRANSFORM_IROT) && (image->irot.angle % 2) == 1;
}

// Crop, then rotation (angle × 90° anticlockwise), then mirroring.
QImage transformed(const avifImage* source, QImage image, const QRect& crop)
{
    if (crop != image.rect())
        image = image.copy(crop);
    if ((source->transformFlags & AVIF_TRANSFORM_IROT) && (source->irot.angle & 3) != 0)
        image = image.transformed(QTransform().rotate(-90.0 * (source->irot.angle & 3)));
    if (source->transformFlags & AVIF_TRANSFORM_IMIR)
        image = source->imir.mode == 0 ? image.mirrored(false, true) : image.mirrored(true, false);
    return image;
}

QColorSpace colorSpaceOf(const avifImage* image)
{
    if (image->icc.size == 0 || image->icc.size > 4 * 1024 * 1024)
        return {};
    return QColorSpace::fromIccProfile(
        QByteArray::fromRawData(reinterpret_cast<const char*>(image->icc.data), qsizetype(image->icc.size)));
}

} // namespace

QAVIFHandler::~QAVIFHandler()
{
    if (m_decoder)
        avifDecoderDestroy(m_decoder);
}

bool QAVIFHandler::canRead(QIODevice* device)
{
    return IsoImage::hasAvifBrand(IsoImage::brands(device));
}

bool QAVIFHandler::canRead() const
{
    if (m_parse.state() == ParseOnce::State::Failed)
        return false;
    if (m_parse.state() == ParseOnce::State::Parsed)
        return m_next < m_count;
    if (!canRead(device()))
        return false;
    setFormat("avif");
    return true;
}

namespace {

// What decoding one frame of the decoder's image holds at its peak.
bool frameAdmitted(const avifDecoder* decoder, const DecodeCap& cap)
{
    const avifImage* image = decoder->image;
    IsoImage::Picture picture;
    picture.size = picture.tileSize = QSize(int(qMin<quint32>(image->width, INT_MAX)), int(qMin<quint32>(image->height, INT_MAX)));
    picture.depth = int(image->depth);
    picture.alpha = decoder->alphaPresent || image->alphaPlane;
    picture.chromaFormat = image->yuvFormat == AVIF_PIXEL_FORMAT_YUV400   ? 0
                           : image->yuvFormat == AVIF_PIXEL_FORMAT_YUV420 ? 1
                           : image->yuvFormat == AVIF_PIXEL_FORMAT_YUV422 ? 2
                                                                          : 3;
    picture.transformed = (image->transformFlags & (AVIF_TRANSFORM_IROT | AVIF_TRANSFORM_IMIR | AVIF_TRANSFORM_CLAP)) != 0;
    return cap.admits(image->width, image->height)
           && DecodePeak::admits(qint64(IsoImage::avifPeakBytes(picture, false)));
}

} // namespace

bool QAVIFHandler::ensureParsed()
{
    return m_parse.ensure(device(), IsoImage::hasAvifBrand, [this](const QByteArray& data, const DecodeCap& cap) {
        // The picture libavif will make, read from the boxes: libavif takes
        // a grid's size from its item and decodes every tile before its
        // output is seen, so a grid that lies, or that is too large, is
        // refused here.
        const IsoImage::Layout layout = IsoImage::read(data, true);
        if (layout.state == IsoImage::Layout::State::Refused)
            return false;
        if (layout.state == IsoImage::Layout::State::Ok
            && (!cap.admits(layout.primary.size.width(), layout.primary.size.height())
                || !DecodePeak::admits(qint64(IsoImage::peakBytes(layout, false)))))
            return false;
        m_decoder = avifDecoderCreate();
        if (!m_decoder)
            return false;
        m_decoder->imageSizeLimit = quint32(cap.maxPixels);
        m_decoder->imageDimensionLimit = cap.maxSide;
        m_decoder->imageCountLimit = cap.maxFrames;
        // Real files often lack boxes the strict reading requires (pixi, an
        // exact clean aperture); the limits above are what guards memory.
        m_decoder->strictFlags = AVIF_STRICT_DISABLED;
        m_decoder->ignoreExif = AVIF_TRUE;
        m_decoder->ignoreXMP = AVIF_TRUE;
        if (avifDecoderSetIOMemory(m_decoder, reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()))
            != AVIF_RESULT_OK)
            return false;
        if (avifDecoderParse(m_decoder) != AVIF_RESULT_OK)
            return false;
        const avifImage* image = m_decoder->image;
        // The frame as the container describes it (the grid was counted
        // above with its tiles).
        if (m_decoder->imageCount < 1 || !frameAdmitted(m_decoder, cap))
            return false;
        QRect crop;
        if (!cropRectOf(image, &crop))
            return false;
        m_size = quarterTurned(image) ? crop.size().transposed() : crop.size();
        m_count = m_decoder->imageCount;
        return true;
    });
}

bool QAVIFHandler::read(QImage* image)
{
    if (!ensureParsed() || m_next >= m_count)
        return false;
    const avifResult decoded = m_next == m_decoder->imageIndex + 1 ? avifDecoderNextImage(m_decoder)
                                                                   : avifDecoderNthImage(m_decoder, quint32(m_next));
    if (decoded != AVIF_RESULT_OK) {
        m_parse.fail();
        return false;
    }
    const avifImage* source = m_decoder->image;
    // Each frame's size is checked again: the AV1 payload may disagree with
    // the container.
    QRect crop;
    if (!frameAdmitted(m_decoder, DecodeCap::current()) || !cropRectOf(source, &crop)) {
        m_parse.fail();
        return false;
    }

    const bool alpha = source->alphaPlane != nullptr;
    const QImage::Format format = !alpha                       ? QImage::Format_RGB32
                                  : source->alphaPremultiplied ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_ARGB32;
    QImage frame;
    if (!allocateImage(QSize(int(source->width), int(source->height)), format, &frame)) {
        m_parse.fail();
        return false;
    }
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, source);
    rgb.depth = 8;
    // Qt's 32-bit formats hold B, G, R, A in memory on little-endian
    // machines; libavif writes an opaque alpha when the image has none.
    rgb.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_ARGB;
    rgb.alphaPremultiplied = source->alphaPremultiplied;
    rgb.pixels = frame.bits();
    rgb.rowBytes = quint32(frame.bytesPerLine());
    if (avifImageYUVToRGB(source, &rgb) != AVIF_RESULT_OK) {
        m_parse.fail();
        return false;
    }
    frame = transformed(source, frame, crop);
    const QColorSpace space = colorSpaceOf(source);
    if (space.isValid())
        frame.setColorSpace(space);
    *image = frame;
    m_current = m_next;
    ++m_next;
    return true;
}

bool QAVIFHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == Animation;
}

QVariant QAVIFHandler::option(ImageOption option) const
{
    if (option != Size && option != Animation)
        return {};
    // Parsing is not a change the caller sees: it only fills the cache.
    auto* self = const_cast<QAVIFHandler*>(this);
    if (m_parse.state() == ParseOnce::State::Fresh)
        self->ensureParsed();
    if (m_parse.state() != ParseOnce::State::Parsed)
        return {};
    if (option == Animation)
        return m_count > 1;
    return m_size;
}

int QAVIFHandler::imageCount() const
{
    auto* self = const_cast<QAVIFHandler*>(this);
    return self->ensureParsed() ? m_count : 0;
}

int QAVIFHandler::currentImageNumber() const
{
    return m_current < 0 ? 0 : m_current;
}

int QAVIFHandler::loopCount() const
{
    // The container keeps no repetition count: a sequence loops for ever.
    return imageCount() > 1 ? -1 : 0;
}

int QAVIFHandler::delayOf(int index) const
{
    avifImageTiming timing{};
    if (!m_decoder || index < 0 || index >= m_count
        || avifDecoderNthImageTiming(m_decoder, quint32(index), &timing) != AVIF_RESULT_OK)
        return kDefaultDelayMs;
    const double ms = std::round(timing.duration * 1000.0);
    if (!(ms >= 1.0) || ms > 3600.0 * 1000.0)
        return kDefaultDelayMs;
    return int(ms);
}

int QAVIFHandler::nextImageDelay() const
{
    // The delay that follows the image last read (before any, the first).
    if (imageCount() <= 1)
        return 0;
    return delayOf(m_current < 0 ? 0 : m_current);
}

bool QAVIFHandler::jumpToNextImage()
{
    if (!ensureParsed() || m_next >= m_count)
        return false;
    ++m_next;
    return true;
}

bool QAVIFHandler::jumpToImage(int imageNumber)
{
    if (!ensureParsed() || imageNumber < 0 || imageNumber >= m_count)
        return false;
    // Where libavif's decode of that frame starts.
    const int key = int(avifDecoderNearestKeyframe(m_decoder, quint32(imageNumber)));
    const int last = m_decoder->imageIndex;
    const int from = key > last + 1 || imageNumber <= last ? key : last + 1;
    if (imageNumber - from + 1 > kJumpDecodes)
        return false;
    m_next = imageNumber;
    return true;
}
