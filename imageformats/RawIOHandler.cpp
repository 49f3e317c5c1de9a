#include "RawIOHandler.h"

#include "LibRawGuard.h"
#include "RawHelperClient.h"
#include "RawPeak.h"
#include "RawSource.h"

#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QIODevice>
#include <QPointer>
#include <QTransform>
#include <QVariant>

#include <atomic>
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

std::atomic<RawIOHandler::SourceFactory> g_sourceFactory{nullptr};

std::unique_ptr<RawSource> makeSource()
{
    const qint64 cap = allocationCap();
    if (const RawIOHandler::SourceFactory factory = g_sourceFactory.load())
        return factory(cap);
    try {
        return std::make_unique<RawHelperClient>(cap);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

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

// The parts of a seekable device's content of `size` bytes, each read with
// the context the guard needs around it and refused when it holds content
// known to crash LibRaw (LibRawGuard.h); the device is left where it was.
// A device that has gone refuses every part.
PartReader partsOf(QIODevice* device, qint64 size)
{
    return [device = QPointer<QIODevice>(device), size](size_t offset, size_t length, char* into) {
        if (!device || offset > size_t(size) || length > size_t(size) - offset)
            return false;
        const qint64 first = qint64(offset), end = first + qint64(length);
        const qint64 position = device->pos();
        const auto readAt = [&](qint64 at, char* to, qint64 count) {
            return count == 0 || (device->seek(at) && device->read(to, count) == count);
        };
        QByteArray before(int(qMin<qint64>(first, kCfaContext)), Qt::Uninitialized);
        QByteArray after(int(qMin<qint64>(size - end, kCfaContext - 1)), Qt::Uninitialized);
        const bool read = readAt(first - before.size(), before.data(), before.size())
                          && readAt(first, into, qint64(length)) && readAt(end, after.data(), after.size());
        device->seek(position);
        return read && !hasUnsafeCfaPatternInPart(into, qsizetype(length), before, after);
    };
}

// A source opened over the content of a seekable device, read from its
// start; null when the device is empty, over the allocation limit (a file
// larger than one image may be is not taken), short, known to crash
// LibRaw where LibRaw reads, or not opened.
std::unique_ptr<RawSource> openSource(QIODevice* device, RawInfo* info)
{
    const qint64 size = device->size();
    if (size <= 0 || !withinCap(size))
        return nullptr;
    std::unique_ptr<RawSource> source = makeSource();
    if (!source || !source->open(size_t(size), partsOf(device, size), info))
        return nullptr;
    return source;
}

} // namespace

class RawIOHandlerPrivate
{
public:
    explicit RawIOHandlerPrivate(RawIOHandler* owner)
        : q(owner)
    {
    }

    // Opens the device's content once; later calls answer from the first.
    bool load(QIODevice* device);

    std::unique_ptr<RawSource> source;
    bool failed = false;
    RawInfo info;
    QSize defaultSize{-1, -1};
    QSize scaledSize{-1, -1};
    RawIOHandler* q;
};

bool RawIOHandlerPrivate::load(QIODevice* device)
{
    // A content that did not open is not sent to a helper again.
    if (!device || device->isSequential() || failed)
        return false;
    const qint64 position = device->pos();
    if (!device->seek(0))
        return false;
    if (source)
        return true;

    source = openSource(device, &info);
    if (!source) {
        failed = true;
        device->seek(position);
        return false;
    }
    defaultSize = QSize(info.width, info.height);
    if (info.flip == 5 || info.flip == 6)
        defaultSize.transpose();
    return true;
}

RawIOHandler::RawIOHandler()
    : d(new RawIOHandlerPrivate(this))
{
}

RawIOHandler::~RawIOHandler()
{
    delete d;
}

void RawIOHandler::setSourceFactory(SourceFactory factory)
{
    g_sourceFactory.store(factory);
}

bool RawIOHandler::canReadDevice(QIODevice* device)
{
    if (!device || device->isSequential())
        return false;
    const qint64 position = device->pos();
    bool ok = false;
    if (device->seek(0)) {
        RawInfo info;
        ok = openSource(device, &info) != nullptr;
    }
    // A probe leaves the device where it found it, for the next reader.
    device->seek(position);
    return ok;
}

bool RawIOHandler::canRead() const
{
    QIODevice* device = this->device();
    if (!device || device->isSequential())
        return false;
    // Qt's reader asks this of every file named by a raw suffix before it
    // reads it: the probe opens this handler's own content, and the read
    // that follows asks the helper it started instead of a second one.
    const qint64 position = device->pos();
    const bool ok = d->load(device);
    device->seek(position);
    if (!ok)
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
    if (wanted.isEmpty()) {
        qWarning("A camera raw file cannot be read: LibRaw opens it with no picture size.");
        return false;
    }
    if (!withinCap(qint64(wanted.width()) * wanted.height() * 4)) {
        qWarning("A camera raw file cannot be read: a picture of %d x %d pixels is over the allocation limit.",
                 wanted.width(), wanted.height());
        return false;
    }

    const bool fromPreview = wanted.width() < d->info.previewWidth || wanted.height() < d->info.previewHeight;
    const char* what = fromPreview ? "preview" : "development";
    // What the helper holds making it and what this process then holds of
    // it, refused before anything is asked where the two pass the limit.
    const RawRequest request{fromPreview, wanted.width(), wanted.height()};
    const RawPeak::Plan plan = RawPeak::plan(d->info, request);
    if (!plan.ok) {
        qWarning("A camera raw file cannot be read: its %s cannot be made from what LibRaw reports of it.", what);
        return false;
    }
    const qint64 peak = plan.helperBytes + plan.readerBytes;
    if (!withinCap(peak)) {
        qWarning("A camera raw file cannot be read: making its %s at %d x %d pixels would hold %lld MB, over the "
                 "allocation limit of %lld MB.",
                 what, wanted.width(), wanted.height(), static_cast<long long>((peak + (1 << 20) - 1) >> 20),
                 static_cast<long long>(allocationCap() >> 20));
        return false;
    }
    if (fromPreview)
        qDebug("Using thumbnail");
    else
        qDebug("Decoding raw data");
    QImage result;
    const bool ok = d->source->picture(request, [&result](int width, int height) -> uint32_t* {
        if (!QImageIOHandler::allocateImage(QSize(width, height), QImage::Format_RGB32, &result))
            return nullptr;
        // RGB32 rows are whole words: the pixels are packed.
        return reinterpret_cast<uint32_t*>(result.bits());
    });
    if (!ok || result.isNull())
        return false;
    // A developed image is upright already; a preview is stored as the
    // sensor saw it, whatever its kind.
    if (fromPreview)
        result = turnedByFlip(result, d->info.flip);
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
