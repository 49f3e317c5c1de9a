#pragma once

#include "QMovieProxy.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;
class QImageReader;
class QThread;

// An animation source over Qt's image readers, stepped the way QMovie steps
// them, that decodes to images only: it may decode on any one thread at a
// time (the viewer decodes on a worker of its own), and only
// currentPixmap(), which makes a pixmap, belongs to the GUI thread. Each
// frame is held in the format a pixmap takes it in, so that showing it
// copies nothing.
class QStdMovie : public QMovieProxy
{
public:
    QStdMovie();
    ~QStdMovie() override;
    QStdMovie(const QStdMovie&) = delete;
    QStdMovie& operator=(const QStdMovie&) = delete;

    QRect frameRect() override;
    QImage currentImage() override;
    QPixmap currentPixmap() override;
    // Frame 0, the frame shown, the next one, or a frame the reader can
    // decode by itself (not laid over the frames before it); false for
    // any other, which is reached from frame 0 step by step.
    bool jumpToFrame(int frame) override;
    int currentFrameNumber() override;
    int nextFrameDelay() override;
    int loopCount() override;
    int frameCount() override;
    bool isValid() override;
    bool jumpToNextFrame() override;
    QString lastErrorString() override;
    // Hands the device to `thread` (call it on the thread that owns it).
    void moveToThread(QThread* thread) override;

    // Load over a copy of `data` (or over the file), with `format` as the
    // reader's hint, and stand on frame 0. The source is valid afterwards
    // whatever the bytes hold: bytes that do not decode give no frames. A
    // second load replaces the first.
    bool loadFromData(const QByteArray& data, const QByteArray& format);
    bool loadFromFile(const QString& fileName, const QByteArray& format);

    // The thread the device belongs to; null before a load.
    QThread* thread() const;

private:
    void load(QIODevice* device, const QByteArray& format);
    void release();
    bool rewind();
    bool read(int frame);

    QIODevice* m_device = nullptr;
    QImageReader* m_reader = nullptr;
    QByteArray m_format;
    qint64 m_start = 0;
    bool m_animation = false;
    bool m_exactJumps = false;
    int m_count = 0;
    int m_current = -1;
    int m_delay = 0;
    QImage m_image;
};
