#pragma once

#include "QMovieProxy.h"

#include <QByteArray>
#include <QString>

class QBuffer;
class QImageReader;

// An animation source over a multi-image QImageReader: frames are the
// reader's images, each shown for 100 ms.
class QHEICMovie : public QMovieProxy
{
public:
    QHEICMovie();
    ~QHEICMovie() override;
    QHEICMovie(const QHEICMovie&) = delete;
    QHEICMovie& operator=(const QHEICMovie&) = delete;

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

    // Valid when the reader can read and holds at least one image. The
    // format is found from the content.
    bool loadFromFile(const QString& fileName);
    // The same over the bytes themselves (a copy is kept).
    bool loadFromData(const QByteArray& data);

private:
    bool finishLoad();
    void release();

    QImageReader* m_reader = nullptr;
    int m_index = 0;
    bool m_valid = false;
    QBuffer* m_buffer = nullptr; // the reader's device when loaded from bytes
};
