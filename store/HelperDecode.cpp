#include "HelperDecode.h"

#include "JpegTranscode.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>

namespace {

// Multi-image formats that are no animation show each image for a second.
constexpr int kStillDelay = 1000;

QImage fitIntoSquare(const QImage& image, int side)
{
    if (image.isNull()
        || (image.width() <= side && image.height() <= side && (image.width() == side || image.height() == side)))
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The display form of a frame: converting here, where it is decoded,
// leaves the pixmap nothing to copy.
QImage frameForm(QImage image)
{
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == format ? image : std::move(image).convertToFormat(format);
}

} // namespace

namespace HelperDecode {

void restrictTo(QImageReader& reader, const QByteArray& format)
{
    reader.setFormat(format);
    // Only the reader of that format: content that another of Qt's readers
    // would take (an icon, MNG, ...) is not handed to it.
    reader.setAutoDetectImageFormat(false);
}

QImage thumbnail(QIODevice* device, const QByteArray& format, int side)
{
    QImageReader reader;
    reader.setDevice(device);
    restrictTo(reader, format);
    reader.setAutoTransform(true);
    const QSize scaled = thumbnailSize(reader.size(), side);
    if (scaled.isValid())
        reader.setScaledSize(scaled);
    // A reader that does not know the size up front decodes in full.
    return fitIntoSquare(reader.read(), side);
}

// `image` in `format`, made by `allocate` where it is given and the
// conversion needs new pixels anyway. The rows go over in strips, each
// converted as the whole image would be (no target format here dithers).
QImage converted(QImage image, QImage::Format format, const Allocate& allocate)
{
    // A conversion that does not grow the pixels is made in place instead.
    const bool grows = image.depth() < QImage::toPixelFormat(format).bitsPerPixel();
    QImage target = allocate && grows ? allocate(image.size(), format) : QImage();
    if (target.isNull())
        return std::move(image).convertToFormat(format);
    constexpr int kStripRows = 256;
    for (int y = 0; y < image.height(); y += kStripRows) {
        const int rows = qMin(kStripRows, image.height() - y);
        QImage strip(image.constScanLine(y), image.width(), rows, image.bytesPerLine(), image.format());
        strip.setColorTable(image.colorTable());
        const QImage out = strip.convertToFormat(format);
        if (out.isNull())
            return std::move(image).convertToFormat(format);
        const size_t rowBytes = size_t(qMin(out.bytesPerLine(), target.bytesPerLine()));
        for (int r = 0; r < rows; ++r)
            std::memcpy(target.scanLine(y + r), out.constScanLine(r), rowBytes);
    }
    return target;
}

QImage displayForm(QImage image, const Allocate& allocate)
{
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return converted(std::move(image), QImage::Format_RGB32, allocate);
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = converted(std::move(image), QImage::Format_ARGB32_Premultiplied, allocate);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255)
                return image;
        }
    }
    // Opaque after all: the pixmap would take it as 32-bit opaque, by a copy.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

QImage still(QByteArray& bytes, const QByteArray& format, bool baseline, qint64 capBytes, int* transformation,
             const Allocate& allocate)
{
    *transformation = 0;
    QByteArray rewritten;
    if (baseline) {
        // Its own decode would keep every coefficient beside the image:
        // they are written again as one baseline scan, which decodes to the
        // same pixels, and the file's bytes go before that decode.
        rewritten = JpegTranscode::toBaseline(bytes, capBytes);
        bytes = QByteArray();
        if (rewritten.isEmpty())
            return QImage();
    }
    QBuffer buffer(baseline ? &rewritten : &bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader;
    reader.setDevice(&buffer);
    restrictTo(reader, baseline ? QByteArrayLiteral("jpeg") : format);
    // Turned by the program with the stored rotation, in one copy.
    reader.setAutoTransform(false);
    QImage image;
    if (allocate) {
        const QSize size = reader.size();
        const QImage::Format form = reader.imageFormat();
        // Only the display form's own: any other would be converted away.
        if (size.isValid() && form == QImage::Format_RGB32)
            image = allocate(size, form);
    }
    // A reader that makes an image of its own leaves this one unused.
    if (image.isNull())
        image = reader.read();
    else if (!reader.read(&image))
        image = QImage();
    image = displayForm(std::move(image), allocate);
    *transformation = int(reader.transformation());
    return image;
}

Animation::Animation(QIODevice* device, const QByteArray& format)
    : m_reader(std::make_unique<QImageReader>())
{
    m_reader->setDevice(device);
    restrictTo(*m_reader, format);
    // Opens the device, as the movie's first read would.
    m_reader->canRead();
    m_animated = m_reader->supportsOption(QImageIOHandler::Animation);
    // A sequence whose every frame is whole: the reader decodes any one of
    // them without the frames before it. Other readers lay each frame over
    // the canvas the last one left.
    const QByteArray name = m_reader->format().toLower();
    m_exactJumps = name == "avif" || name == "avifs";
    m_count = m_reader->imageCount();
}

Animation::~Animation() = default;

bool Animation::next()
{
    return read(m_current + 1);
}

bool Animation::jump(int frame)
{
    if (!m_exactJumps || frame < 0 || frame >= m_count || !m_reader->jumpToImage(frame))
        return false;
    return read(frame);
}

// Reads `frame`, which the reader stands before, as the next image.
bool Animation::read(int frame)
{
    // A multi-image format that is no animation may go on answering
    // canRead(): its image count ends it.
    if (m_animated ? !m_reader->canRead() : frame >= m_count)
        return false;
    if (!m_animated && !m_reader->jumpToImage(frame))
        return false;
    QImage image = m_reader->read();
    if (image.isNull())
        return false;
    m_image = frameForm(std::move(image));
    m_current = frame;
    m_delay = m_animated ? m_reader->nextImageDelay() : kStillDelay;
    return true;
}

} // namespace HelperDecode
