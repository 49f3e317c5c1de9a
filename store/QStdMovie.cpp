#include "QStdMovie.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QThread>

namespace {
// Before the application object exists, so that queued signals can carry
// a source from the item thread.
[[maybe_unused]] const int kMovieProxyType = qRegisterMetaType<QMovieProxy*>("QMovieProxy*");
constexpr int kDefaultDelay = 100;
// Multi-image formats that are no animation show each image for a second.
constexpr int kStillDelay = 1000;

// What a pixmap holds: converting here, where the frame is decoded, leaves
// the pixmap nothing to copy.
QImage displayFormat(QImage image)
{
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return image.format() == format ? image : std::move(image).convertToFormat(format);
}
} // namespace

QStdMovie::QStdMovie() = default;

QStdMovie::~QStdMovie()
{
    release();
}

void QStdMovie::release()
{
    delete m_reader;
    m_reader = nullptr;
    delete m_device;
    m_device = nullptr;
    m_image = QImage();
    m_current = -1;
    m_count = 0;
    m_delay = 0;
}

void QStdMovie::load(QIODevice* device, const QByteArray& format)
{
    release();
    m_device = device;
    m_format = format;
    m_reader = new QImageReader(m_device, format);
    // Opens the device, as the movie's first read would.
    m_reader->canRead();
    m_start = m_device->isOpen() ? m_device->pos() : 0;
    m_animation = m_reader->supportsOption(QImageIOHandler::Animation);
    // A sequence whose every frame is whole: the reader decodes any one of
    // them without the frames before it. Other readers lay each frame over
    // the canvas the last one left.
    const QByteArray name = m_reader->format().toLower();
    m_exactJumps = name == "avif" || name == "avifs";
    m_count = m_reader->imageCount();
    read(0);
}

bool QStdMovie::loadFromData(const QByteArray& data, const QByteArray& format)
{
    auto* buffer = new QBuffer;
    buffer->setData(data);
    load(buffer, format);
    return true;
}

bool QStdMovie::loadFromFile(const QString& fileName, const QByteArray& format)
{
    load(new QFile(fileName), format);
    return true;
}

void QStdMovie::moveToThread(QThread* thread)
{
    if (m_device)
        m_device->moveToThread(thread);
}

QThread* QStdMovie::thread() const
{
    return m_device ? m_device->thread() : nullptr;
}

bool QStdMovie::rewind()
{
    if (m_device->isSequential())
        return false;
    delete m_reader;
    m_reader = new QImageReader(m_device, m_format);
    m_reader->canRead();
    return m_device->seek(m_start);
}

// Reads `frame`, which the reader stands before, as the next image.
bool QStdMovie::read(int frame)
{
    // A multi-image format that is no animation may go on answering
    // canRead(): its image count ends it.
    if (m_animation ? !m_reader->canRead() : frame >= m_count)
        return false;
    if (!m_animation && !m_reader->jumpToImage(frame))
        return false;
    QImage image = m_reader->read();
    if (image.isNull())
        return false;
    m_image = displayFormat(std::move(image));
    m_current = frame;
    m_delay = m_animation ? m_reader->nextImageDelay() : kStillDelay;
    return true;
}

bool QStdMovie::isValid()
{
    return m_reader != nullptr;
}

QRect QStdMovie::frameRect()
{
    return isValid() && !m_image.isNull() ? m_image.rect() : QRect();
}

QImage QStdMovie::currentImage()
{
    return isValid() ? m_image : QImage();
}

QPixmap QStdMovie::currentPixmap()
{
    return isValid() && !m_image.isNull() ? QPixmap::fromImage(m_image) : QPixmap();
}

bool QStdMovie::jumpToFrame(int frame)
{
    if (!isValid() || frame < 0)
        return false;
    if (frame == m_current)
        return true;
    if (frame != m_current + 1) {
        const bool jumped = m_exactJumps && frame < m_count && m_reader->jumpToImage(frame);
        if (!jumped && (frame != 0 || !rewind()))
            return false;
    }
    return read(frame);
}

int QStdMovie::currentFrameNumber()
{
    return isValid() ? m_current : 0;
}

int QStdMovie::nextFrameDelay()
{
    if (!isValid())
        return kDefaultDelay;
    return m_delay == 0 ? kDefaultDelay : m_delay;
}

int QStdMovie::loopCount()
{
    // The viewer decides whether to repeat; a loaded source always may.
    return isValid() ? -1 : 0;
}

int QStdMovie::frameCount()
{
    return isValid() ? m_count : 0;
}

bool QStdMovie::jumpToNextFrame()
{
    return isValid() && jumpToFrame(m_current + 1);
}

QString QStdMovie::lastErrorString()
{
    return isValid() ? m_reader->errorString() : QString();
}
