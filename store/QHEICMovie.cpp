/*
 * Plays a multi-image file as an animation by stepping a QImageReader through its images. Loading
 * builds the reader, over a buffer when given bytes. Each step jumps the reader to an index that
 * the next read() decodes.
 */
#include "QHEICMovie.h"

#include <QBuffer>
#include <QImageReader>

namespace {
constexpr int kFrameDelay = 100;
}

QHEICMovie::QHEICMovie() = default;

QHEICMovie::~QHEICMovie()
{
    release();
}

void QHEICMovie::release()
{
    m_valid = false;
    delete m_reader;
    m_reader = nullptr;
    delete m_buffer;
    m_buffer = nullptr;
}

bool QHEICMovie::finishLoad()
{
    // Valid only when the reader recognised the data and reports at least one image.
    m_valid = m_reader->canRead() && m_reader->imageCount() > 0;
    return m_valid;
}

bool QHEICMovie::loadFromFile(const QString& fileName)
{
    release();
    // An empty format makes the reader detect it from the content.
    m_reader = new QImageReader(fileName, QByteArray());
    return finishLoad();
}

bool QHEICMovie::loadFromData(const QByteArray& data)
{
    release();
    m_buffer = new QBuffer;
    m_buffer->setData(data);
    m_buffer->open(QIODevice::ReadOnly);
    m_reader = new QImageReader(m_buffer, QByteArray());
    return finishLoad();
}

bool QHEICMovie::isValid()
{
    return m_valid;
}

QRect QHEICMovie::frameRect()
{
    return isValid() ? QRect(QPoint(0, 0), m_reader->size()) : QRect();
}

QImage QHEICMovie::currentImage()
{
    // Decodes on every call from wherever the reader stands, rather than keeping the frame.
    return isValid() ? m_reader->read() : QImage();
}

QPixmap QHEICMovie::currentPixmap()
{
    return isValid() ? QPixmap::fromImage(currentImage()) : QPixmap();
}

bool QHEICMovie::jumpToFrame(int frame)
{
    if (!isValid() || frame < 0 || frame >= m_reader->imageCount())
        return false;
    m_reader->jumpToImage(frame);
    m_index = frame;
    return true;
}

int QHEICMovie::currentFrameNumber()
{
    return isValid() ? m_index : 0;
}

int QHEICMovie::nextFrameDelay()
{
    return kFrameDelay;
}

int QHEICMovie::loopCount()
{
    return -1;
}

int QHEICMovie::frameCount()
{
    return isValid() ? m_reader->imageCount() : 0;
}

bool QHEICMovie::jumpToNextFrame()
{
    if (!isValid())
        return false;
    const int count = frameCount();
    // Wraps to frame 0 after the last: with 3 frames, index 2 steps to 0.
    const int next = m_index + 1 >= count ? 0 : m_index + 1;
    return jumpToFrame(next);
}

QString QHEICMovie::lastErrorString()
{
    return m_reader ? m_reader->errorString() : QString();
}
