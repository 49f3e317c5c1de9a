#include "QStdMovie.h"

#include "DecodeHelperClient.h"
#include "DecodePeak.h"
#include "ListedFormats.h"
#include "UntrustedDecode.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QThread>

#include <sodium.h>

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
    m_client.reset();
    if (!m_bytes.isEmpty())
        sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
    m_bytes = QByteArray();
    m_format.clear();
    m_image = QImage();
    m_loaded = false;
    m_current = -1;
    m_count = 0;
    m_delay = 0;
    m_animation = false;
    m_exactJumps = false;
}

void QStdMovie::load(const QByteArray& data, const QByteArray& format, const QString& name)
{
    release();
    m_loaded = true;
    m_thread = QThread::currentThread();
    m_name = name.isEmpty() ? QStringLiteral("animation") : name;
    if (data.isEmpty())
        return;
    const ListedFormats::Choice choice = ListedFormats::choose(data, QString(), format);
    if (choice.reader != ListedFormats::Reader::Helper) {
        if (choice.reader == ListedFormats::Reader::None)
            UntrustedDecode::warnUnlisted(m_name);
        return;
    }
    // The canvas and frames an animation holds are bounded like a
    // picture's decode: one that would take more is not played.
    const DecodePeak::Admission admission = DecodePeak::admit(data);
    if (!admission) {
        UntrustedDecode::warnOverLimit(m_name, admission);
        return;
    }
    m_bytes = data;
    m_format = choice.format;
    m_reservation = admission.bytes;
    if (startPass())
        read(0);
}

bool QStdMovie::startPass()
{
    m_client.reset();
    if (m_format.isEmpty())
        return false;
    auto client = std::make_unique<DecodeHelperClient>();
    DecodeHelperClient::Request request;
    request.mode = DecodeHelperProtocol::Animation;
    request.format = m_format;
    request.fileSize = m_bytes.size();
    request.reservation = m_reservation;
    request.name = m_name;
    DecodeHelperProtocol::OpenedBody opened{};
    if (!client->start(request) || !client->send(m_bytes.constData(), m_bytes.size())
        || !client->receiveOpened(&opened))
        return false;
    m_client = std::move(client);
    m_count = opened.frameCount;
    m_animation = opened.animated != 0;
    m_exactJumps = opened.exactJumps != 0;
    m_current = -1;
    return true;
}

bool QStdMovie::loadFromData(const QByteArray& data, const QByteArray& format, const QString& name)
{
    load(data, format, name);
    return true;
}

bool QStdMovie::loadFromFile(const QString& fileName, const QByteArray& format)
{
    // A FIFO would block the read: only a regular file is read.
    QFile file(fileName);
    const bool readable = QFileInfo(fileName).isFile() && file.open(QIODevice::ReadOnly);
    load(readable ? file.readAll() : QByteArray(), format, QFileInfo(fileName).fileName());
    return true;
}

void QStdMovie::moveToThread(QThread* thread)
{
    if (m_loaded)
        m_thread = thread;
}

QThread* QStdMovie::thread() const
{
    return m_loaded ? m_thread : nullptr;
}

// Reads `frame`: the next one, or one the reader decodes by itself.
bool QStdMovie::read(int frame)
{
    if (!m_client)
        return false;
    const bool next = frame == m_current + 1;
    if (!m_client->command(next ? DecodeHelperProtocol::kNext : DecodeHelperProtocol::kJump, frame)) {
        m_client.reset();
        return false;
    }
    QImage image;
    int delay = 0;
    // A frame is held within the share of the budget the source took.
    const DecodeHelperClient::Answer answer = m_client->receivePicture(&image, nullptr, &delay);
    if (answer == DecodeHelperClient::Answer::Failed)
        m_client.reset();
    if (answer != DecodeHelperClient::Answer::Picture)
        return false;
    m_image = std::move(image);
    m_current = frame;
    m_delay = delay;
    return true;
}

bool QStdMovie::isValid()
{
    return m_loaded;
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
    if (frame == 0) {
        // Each pass from the start in a process of its own.
        if (!startPass())
            return false;
        return read(0);
    }
    if (frame != m_current + 1 && !(m_exactJumps && frame < m_count))
        return false;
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
    return QString();
}
