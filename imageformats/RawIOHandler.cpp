#include "RawIOHandler.h"

#include "LibRawGuard.h"
#include "RawBitmap.h"

#include <libraw.h>

#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QTransform>
#include <QVariant>

#include <climits>
#include <memory>
#include <new>

namespace {

// The process's image allocation limit in bytes; -1 when it is off.
qint64 allocationCap()
{
    const int mb = QImageReader::allocationLimit();
    return mb > 0 ? qint64(mb) * 1024 * 1024 : -1;
}

bool withinCap(qint64 bytes)
{
    const qint64 cap = allocationCap();
    return bytes >= 0 && (cap < 0 || bytes <= cap);
}

struct ProcessedImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using ProcessedImage = std::unique_ptr<libraw_processed_image_t, ProcessedImageDeleter>;

// LibRaw's flip values that turn the picture: 3 is 180 degrees, 5 a quarter
// turn anticlockwise, 6 a quarter turn clockwise.
QImage turnedByFlip(const QImage& image, int flip)
{
    int degrees = 0;
    if (flip == 3)
        degrees = 180;
    else if (flip == 5)
        degrees = -90;
    else if (flip == 6)
        degrees = 90;
    if (degrees == 0)
        return image;
    return image.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
}

} // namespace

class RawIOHandlerPrivate
{
public:
    explicit RawIOHandlerPrivate(RawIOHandler* owner)
        : q(owner)
    {
    }
    ~RawIOHandlerPrivate() { close(); }
    RawIOHandlerPrivate(const RawIOHandlerPrivate&) = delete;
    RawIOHandlerPrivate& operator=(const RawIOHandlerPrivate&) = delete;

    // Opens the device's content once; later calls answer from the first.
    bool load(QIODevice* device);
    // The preview or the development, as LibRaw hands it out; null on any
    // failure or when a size is over the allocation limit.
    ProcessedImage preview();
    ProcessedImage development();

    // The stream reads the buffer, and the processor the stream: released
    // in that order.
    void close()
    {
        delete processor;
        processor = nullptr;
        delete stream;
        stream = nullptr;
        buffer.clear();
    }

    LibRaw* processor = nullptr;
    LibRaw_buffer_datastream* stream = nullptr;
    QByteArray buffer;
    QSize defaultSize{-1, -1};
    QSize scaledSize{-1, -1};
    RawIOHandler* q;
};

namespace {

// The whole content of a seekable device, read from its start; empty when
// it is empty, over the allocation limit (a file larger than one image
// may be is not held), short, or known to crash LibRaw.
QByteArray readWhole(QIODevice* device)
{
    const qint64 size = device->size();
    if (size <= 0 || !withinCap(size))
        return QByteArray();
    QByteArray bytes;
    try {
        bytes = device->read(size);
    } catch (const std::bad_alloc&) {
        return QByteArray();
    }
    if (bytes.size() != size || hasUnsafeCfaPattern(bytes))
        return QByteArray();
    return bytes;
}

void configure(LibRaw& processor)
{
    // LibRaw's default handlers print damaged-data notices to stderr.
    processor.set_dataerror_handler(nullptr, nullptr);
    processor.set_memerror_handler(nullptr, nullptr);

    libraw_output_params_t& params = processor.imgdata.params;
    params.four_color_rgb = 1;
    params.use_camera_wb = 1;
    params.use_camera_matrix = 1;
    params.output_color = 1;
    params.output_tiff = 0;
    params.use_fuji_rotate = 1;
    params.green_matching = 1;
    // One decode limit for every library.
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb > 0)
        params.max_raw_memory_mb = unsigned(limitMb);
}

// Content probes run often (Qt's readers ask every plugin about a file
// they read without a format name): each thread keeps one processor for
// them instead of setting up three quarters of a megabyte every time.
LibRaw* probeProcessor()
{
    thread_local std::unique_ptr<LibRaw> processor;
    if (!processor) {
        try {
            processor.reset(new LibRaw(LIBRAW_OPTIONS_NONE));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    configure(*processor);
    return processor.get();
}

} // namespace

bool RawIOHandlerPrivate::load(QIODevice* device)
{
    if (!device || device->isSequential())
        return false;
    const qint64 position = device->pos();
    if (!device->seek(0))
        return false;
    if (processor)
        return true;

    buffer = readWhole(device);
    if (!buffer.isEmpty()) {
        try {
            stream = new LibRaw_buffer_datastream(buffer.data(), size_t(buffer.size()));
            processor = new LibRaw(LIBRAW_OPTIONS_NONE);
        } catch (const std::bad_alloc&) {
            close();
        }
    }
    if (!processor) {
        close();
        device->seek(position);
        return false;
    }
    configure(*processor);
    if (processor->open_datastream(stream) != LIBRAW_SUCCESS) {
        close();
        device->seek(position);
        return false;
    }
    const libraw_image_sizes_t& sizes = processor->imgdata.sizes;
    defaultSize = QSize(sizes.width, sizes.height);
    if (sizes.flip == 5 || sizes.flip == 6)
        defaultSize.transpose();
    return true;
}

ProcessedImage RawIOHandlerPrivate::preview()
{
    const libraw_thumbnail_t& thumb = processor->imgdata.thumbnail;
    // The preview's bytes, and its pixels as a bitmap, must fit the limit.
    if (!withinCap(qint64(thumb.tlength)) || !withinCap(qint64(thumb.twidth) * thumb.theight * 4))
        return nullptr;
    if (processor->unpack_thumb() != LIBRAW_SUCCESS)
        return nullptr;
    int error = LIBRAW_SUCCESS;
    ProcessedImage image(processor->dcraw_make_mem_thumb(&error));
    if (error != LIBRAW_SUCCESS)
        return nullptr;
    return image;
}

ProcessedImage RawIOHandlerPrivate::development()
{
    const libraw_image_sizes_t& sizes = processor->imgdata.sizes;
    // LibRaw holds four 16-bit samples a pixel while it develops, then
    // hands out three 8-bit ones; the raw buffer itself is under its own
    // memory limit.
    const qint64 pixels = qMax(qint64(sizes.width) * sizes.height, qint64(sizes.raw_width) * sizes.raw_height);
    if (pixels <= 0 || !withinCap(pixels * 8))
        return nullptr;
    if (processor->unpack() != LIBRAW_SUCCESS)
        return nullptr;
    if (processor->dcraw_process() != LIBRAW_SUCCESS)
        return nullptr;
    int error = LIBRAW_SUCCESS;
    ProcessedImage image(processor->dcraw_make_mem_image(&error));
    if (error != LIBRAW_SUCCESS)
        return nullptr;
    return image;
}

RawIOHandler::RawIOHandler()
    : d(new RawIOHandlerPrivate(this))
{
}

RawIOHandler::~RawIOHandler()
{
    delete d;
}

bool RawIOHandler::canReadDevice(QIODevice* device)
{
    if (!device || device->isSequential())
        return false;
    const qint64 position = device->pos();
    bool ok = false;
    if (device->seek(0)) {
        QByteArray bytes = readWhole(device);
        LibRaw* processor = bytes.isEmpty() ? nullptr : probeProcessor();
        if (processor) {
            LibRaw_buffer_datastream stream(bytes.data(), size_t(bytes.size()));
            ok = processor->open_datastream(&stream) == LIBRAW_SUCCESS;
            // Nothing of this content may outlive the stream.
            processor->recycle();
        }
    }
    // A probe leaves the device where it found it, for the next reader.
    device->seek(position);
    return ok;
}

bool RawIOHandler::canRead() const
{
    if (!device())
        return false;
    if (!canReadDevice(device()))
        return false;
    setFormat("raw");
    return true;
}

bool RawIOHandler::read(QImage* image)
{
    if (!d->load(device()))
        return false;
    // A scaled size with a side of 0 or less counts as unset.
    const QSize wanted = (d->scaledSize.width() > 0 && d->scaledSize.height() > 0) ? d->scaledSize : d->defaultSize;
    if (wanted.isEmpty() || !withinCap(qint64(wanted.width()) * wanted.height() * 4))
        return false;

    const libraw_thumbnail_t& thumb = d->processor->imgdata.thumbnail;
    const bool fromPreview = wanted.width() < thumb.twidth || wanted.height() < thumb.theight;
    ProcessedImage processed;
    if (fromPreview) {
        qDebug("Using thumbnail");
        processed = d->preview();
    } else {
        qDebug("Decoding raw data");
        processed = d->development();
    }
    if (!processed)
        return false;

    QImage result;
    if (processed->type == LIBRAW_IMAGE_JPEG) {
        if (processed->data_size == 0
            || !result.loadFromData(processed->data, int(qMin<unsigned>(processed->data_size, INT_MAX)), "JPEG"))
            return false;
    } else if (processed->type == LIBRAW_IMAGE_BITMAP) {
        result = imageFromRawBitmap(processed->width, processed->height, processed->colors, processed->bits,
                                    processed->data, qint64(processed->data_size));
        if (result.isNull())
            return false;
    } else {
        return false;
    }
    // A developed image is upright already; a preview is stored as the
    // sensor saw it, whatever its kind.
    if (fromPreview)
        result = turnedByFlip(result, d->processor->imgdata.sizes.flip);
    if (result.size() != wanted)
        result = result.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.isNull())
        return false;
    if (result.format() != QImage::Format_RGB32)
        result = result.convertToFormat(QImage::Format_RGB32);
    if (result.isNull())
        return false;
    *image = result;
    return true;
}

QVariant RawIOHandler::option(ImageOption option) const
{
    switch (option) {
    case Size:
        d->load(device());
        return d->defaultSize;
    case ScaledSize:
        return d->scaledSize;
    case ImageFormat:
        return int(QImage::Format_RGB32);
    default:
        return QVariant();
    }
}

void RawIOHandler::setOption(ImageOption option, const QVariant& value)
{
    if (option == ScaledSize)
        d->scaledSize = value.toSize();
}

bool RawIOHandler::supportsOption(ImageOption option) const
{
    return option == Size || option == ScaledSize || option == ImageFormat;
}
