#include "QStdMovie.h"

#include <QBuffer>
#include <QFile>
#include <QMovie>
#include <QThread>

namespace {
// Before the application object exists, so that queued signals can carry
// a source from the item thread.
[[maybe_unused]] const int kMovieProxyType = qRegisterMetaType<QMovieProxy*>("QMovieProxy*");
constexpr int kDefaultDelay = 100;
} // namespace

QStdMovie::QStdMovie() = default;

QStdMovie::~QStdMovie()
{
    release();
}

void QStdMovie::release()
{
    delete m_movie;
    m_movie = nullptr;
    delete m_device;
    m_device = nullptr;
}

void QStdMovie::load(QIODevice* device, const QByteArray& format)
{
    release();
    m_device = device;
    m_movie = new QMovie(m_device, format);
    m_movie->jumpToFrame(0);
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
    if (m_movie)
        m_movie->moveToThread(thread);
}

QThread* QStdMovie::thread() const
{
    return m_movie ? m_movie->thread() : nullptr;
}

bool QStdMovie::isValid()
{
    return m_movie != nullptr;
}

QRect QStdMovie::frameRect()
{
    return isValid() ? m_movie->frameRect() : QRect();
}

QImage QStdMovie::currentImage()
{
    return isValid() ? m_movie->currentImage() : QImage();
}

QPixmap QStdMovie::currentPixmap()
{
    return isValid() ? m_movie->currentPixmap() : QPixmap();
}

bool QStdMovie::jumpToFrame(int frame)
{
    return isValid() && m_movie->jumpToFrame(frame);
}

int QStdMovie::currentFrameNumber()
{
    return isValid() ? m_movie->currentFrameNumber() : 0;
}

int QStdMovie::nextFrameDelay()
{
    if (!isValid())
        return kDefaultDelay;
    const int delay = m_movie->nextFrameDelay();
    return delay == 0 ? kDefaultDelay : delay;
}

int QStdMovie::loopCount()
{
    // The viewer decides whether to repeat; a loaded source always may.
    return isValid() ? -1 : 0;
}

int QStdMovie::frameCount()
{
    return isValid() ? m_movie->frameCount() : 0;
}

bool QStdMovie::jumpToNextFrame()
{
    return isValid() && m_movie->jumpToNextFrame();
}

QString QStdMovie::lastErrorString()
{
    return isValid() ? m_movie->lastErrorString() : QString();
}
