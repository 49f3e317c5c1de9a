#pragma once

#include <QImage>
#include <QMetaType>
#include <QPixmap>
#include <QRect>
#include <QString>

class QThread;

// An animation source that the viewer steps on its own timer: it asks for
// the current picture, the delay before the next frame, and to step.
class QMovieProxy
{
public:
    virtual ~QMovieProxy() = default;

    virtual QRect frameRect() = 0;
    virtual QImage currentImage() = 0;
    virtual QPixmap currentPixmap() = 0;
    virtual bool jumpToFrame(int frame) = 0;
    virtual int currentFrameNumber() = 0;
    // Milliseconds; 100 when the source gives none.
    virtual int nextFrameDelay() = 0;
    virtual int loopCount() = 0;
    virtual int frameCount() = 0;
    virtual bool isValid() = 0;
    virtual bool jumpToNextFrame() = 0;
    virtual QString lastErrorString() = 0;
    // Hands whatever objects the source holds to `thread`, which uses it
    // from then on; called on the thread that holds them now.
    virtual void moveToThread(QThread* thread) { Q_UNUSED(thread); }
};

Q_DECLARE_METATYPE(QMovieProxy*)
