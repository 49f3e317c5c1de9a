#pragma once

#include "GraphicsImageViewer.h"
#include "QMovieProxy.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QMutex>
#include <QPixmap>
#include <QScrollBar>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace ViewerTest {

const QColor kBackground(34, 34, 34);

inline std::unique_ptr<QPixmap> solidPixmap(int width, int height, const QColor& colour = QColor(200, 60, 60))
{
    auto pixmap = std::make_unique<QPixmap>(width, height);
    pixmap->fill(colour);
    return pixmap;
}

inline QColor frameColour(int frame)
{
    return QColor::fromHsv((frame * 36) % 360, 220, 230);
}

// A scripted animation source: frame i is a solid frameColour(i). It logs
// every step, so tests see how the viewer walks through the frames. The
// view steps it on a worker thread: once it is handed over, the test reads
// and changes it through the locked calls at the end only.
class ScriptedMovie : public QMovieProxy
{
public:
    explicit ScriptedMovie(int frames, int delayMs = 10, QSize size = QSize(40, 30))
        : count(frames)
        , delay(delayMs)
        , frameSize(size)
    {
    }
    ~ScriptedMovie() override
    {
        if (deleted)
            *deleted = true;
    }

    QRect frameRect() override
    {
        const QMutexLocker lock(&mutex);
        return QRect(QPoint(0, 0), sizeOf(current));
    }
    QImage currentImage() override
    {
        const QMutexLocker lock(&mutex);
        if (!valid || nullFrames.contains(current))
            return QImage();
        QImage image(sizeOf(current), QImage::Format_RGB32);
        image.fill(frameColour(current));
        return image;
    }
    QPixmap currentPixmap() override { return QPixmap::fromImage(currentImage()); }
    bool jumpToFrame(int frame) override
    {
        const QMutexLocker lock(&mutex);
        log << QStringLiteral("jump %1").arg(frame);
        if (!valid || frame < 0 || frame >= count)
            return false;
        // Like a reader that lays each frame over the last: no jumps.
        if (stepsOnly && frame != 0 && frame != current && frame != current + 1)
            return false;
        current = frame;
        return true;
    }
    int currentFrameNumber() override
    {
        const QMutexLocker lock(&mutex);
        return current;
    }
    int nextFrameDelay() override
    {
        const QMutexLocker lock(&mutex);
        return delays.value(current, delay);
    }
    int loopCount() override { return 0; }
    int frameCount() override { return count; }
    bool isValid() override { return valid; }
    bool jumpToNextFrame() override
    {
        const QMutexLocker lock(&mutex);
        log << QStringLiteral("next");
        if (!valid || current + 1 >= count)
            return false;
        if (current != stuckAt)
            ++current;
        return true;
    }
    QString lastErrorString() override { return QString(); }

    QSize sizeOf(int frame) const { return sizes.value(frame, frameSize); }

    int count;
    int delay;
    QSize frameSize;
    int current = 0;
    bool valid = true;
    bool stepsOnly = false; // only frame 0 and the next one are reached directly
    int stuckAt = -1;       // jumpToNextFrame answers true but stays here
    QList<int> nullFrames;  // frames without a picture
    QList<QSize> sizes;     // per-frame sizes (default frameSize)
    QList<int> delays;      // per-frame delays (default delay)
    QStringList log;
    std::atomic<bool>* deleted = nullptr; // set where the source is deleted

    // For the test once the view holds the source.
    int at() const
    {
        const QMutexLocker lock(&mutex);
        return current;
    }
    QStringList steps() const
    {
        const QMutexLocker lock(&mutex);
        return log;
    }
    void edit(const std::function<void(ScriptedMovie&)>& change)
    {
        const QMutexLocker lock(&mutex);
        change(*this);
    }

private:
    mutable QMutex mutex;
};

// Waits until the view reports `frame` shown: frames come from a worker.
inline bool waitForFrame(QSignalSpy& frames, int frame, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (frames.isEmpty() || frames.last().at(0).toInt() != frame) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !frames.wait(int(left)))
            return false;
    }
    return true;
}

// Pointer events delivered the way the application delivers them (through
// QApplication, so that ignored events travel on to the parents).
inline void sendMouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void press(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(target, QEvent::MouseButtonPress, pos, button, button);
}

inline void move(QWidget* target, const QPoint& pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    sendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

inline void release(QWidget* target, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void wheel(QWidget* target, const QPoint& pos, int delta, Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, phase, false);
    QApplication::sendEvent(target, &event);
}

// A shown window holding one viewer of the given size.
struct ViewerHost {
    explicit ViewerHost(QSize size = QSize(800, 600))
    {
        host.resize(size + QSize(40, 40));
        viewer = new GraphicsImageViewer(&host);
        viewer->setGeometry(QRect(QPoint(20, 20), size));
        host.show();
        viewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }

    QWidget* viewport() const { return viewer->viewport(); }
    QScrollBar* hbar() const { return viewer->horizontalScrollBar(); }
    QScrollBar* vbar() const { return viewer->verticalScrollBar(); }

    void show(std::unique_ptr<QPixmap> pixmap)
    {
        QVERIFY(viewer->showImage(pixmap));
        QVERIFY(!pixmap);
    }

    QWidget host;
    GraphicsImageViewer* viewer = nullptr;
};

} // namespace ViewerTest
