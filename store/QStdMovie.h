#pragma once

#include "QMovieProxy.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class DecodeHelperClient;
class QThread;

// An animation source over the readers of the decode helper, stepped the
// way QMovie steps them, that decodes to images only: its frames are
// decoded one at a time in a helper process of its own, which holds the
// file's bytes and the reader's canvas under its share of the decode
// budget, and ends with the source. It may be stepped on any one thread at
// a time (the viewer steps it on a worker of its own), and only
// currentPixmap(), which makes a pixmap, belongs to the GUI thread. Each
// frame is held in the format a pixmap takes it in, so that showing it
// copies nothing. Each pass from frame 0 runs in a fresh helper process,
// so that its CPU-time limit counts one pass, not the whole playing.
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
    // reader's hint within the format the bytes are (ListedFormats), and
    // stand on frame 0. The source is valid afterwards whatever the bytes
    // hold: bytes that do not decode, are no listed format or would take
    // more than the image allocation limit give no frames. A second load
    // replaces the first.
    // `name` is the file's, as a warning names it.
    bool loadFromData(const QByteArray& data, const QByteArray& format, const QString& name = QString());
    bool loadFromFile(const QString& fileName, const QByteArray& format);

    // The thread that steps it; null before a load.
    QThread* thread() const;

private:
    void load(const QByteArray& data, const QByteArray& format, const QString& name);
    void release();
    // A helper process for a pass from frame 0.
    bool startPass();
    bool read(int frame);

    std::unique_ptr<DecodeHelperClient> m_client;
    QThread* m_thread = nullptr;
    bool m_loaded = false;
    QByteArray m_bytes;
    QByteArray m_format; // the reader's; empty when nothing reads the bytes
    QString m_name;
    qint64 m_reservation = 0;
    bool m_animation = false;
    bool m_exactJumps = false;
    int m_count = 0;
    int m_current = -1;
    int m_delay = 0;
    QImage m_image;
};
