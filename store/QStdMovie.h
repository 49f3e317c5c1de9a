#pragma once

#include "QMovieProxy.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class QMovie;
class QThread;

// An animation source over QMovie. The viewer steps it on its own timer;
// the movie's own timer never runs.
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
    bool jumpToFrame(int frame) override;
    int currentFrameNumber() override;
    int nextFrameDelay() override;
    int loopCount() override;
    int frameCount() override;
    bool isValid() override;
    bool jumpToNextFrame() override;
    QString lastErrorString() override;

    // Load over a copy of `data` (or over the file), with `format` as the
    // reader's hint, and stand on frame 0. The source is valid afterwards
    // whatever the bytes hold: bytes that do not decode give no frames. A
    // second load replaces the first.
    bool loadFromData(const QByteArray& data, const QByteArray& format);
    bool loadFromFile(const QString& fileName, const QByteArray& format);

    // Hands the movie and its device to `thread` (call it on the thread
    // that loaded them): a worker that made the source passes it to the
    // GUI thread that will play it.
    void moveToThread(QThread* thread);
    // The thread the movie belongs to; null before a load.
    QThread* thread() const;

private:
    void load(QIODevice* device, const QByteArray& format);
    void release();

    QIODevice* m_device = nullptr;
    QMovie* m_movie = nullptr;
};
