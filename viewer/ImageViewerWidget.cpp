/*
 * Hosts a GraphicsImageViewer child and stands between it and its users. Commands such as fit,
 * zoom in and zoom out leave as this widget's signals and reach the viewer through the connections
 * that connectViewerCommands returns. The viewer's playback signals come back out through relays
 * that attachViewer makes and detachViewer cuts. Each content call goes through prepareForContent
 * first, and a timer hides the pointer over a full-screen picture once it has been idle.
 */
#include "ImageViewerWidget.h"

#include "QMovieProxy.h"
#include "ViewerRelay.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

ImageViewerWidget::ImageViewerWidget(QWidget* parent)
    : QWidget(parent)
    , cursorTimer(this)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent needs to show the
    // pointer and restart the hide timer.
    setAttribute(Qt::WA_MouseTracking);
    viewerLayout.setContentsMargins(0, 0, 0, 0);
    viewerLayout.setSpacing(0);
    setLayout(&viewerLayout);

    viewer = new GraphicsImageViewer(this);
    viewerLayout.addWidget(viewer);
    viewer->hide();

    relayViewerFilters(this, viewer);
    connect(viewer, &GraphicsImageViewer::scaleChanged, this, &ImageViewerWidget::onScaleChanged);
    connect(viewer, &GraphicsImageViewer::scaleRangeChanged, this, &ImageViewerWidget::onScaleRangeChanged);
    connect(viewer, &GraphicsImageViewer::playbackFinished, this, &ImageViewerWidget::onAnimationPlaybackFinished);
    attachViewer();
    connectCommands();

    cursorTimer.setObjectName(QStringLiteral("cursorTimer"));
    connect(&cursorTimer, &QTimer::timeout, this, &ImageViewerWidget::hideCursor);
}

ImageViewerWidget::~ImageViewerWidget()
{
    cursorTimer.stop();
    // Deleting a child removes it from this widget's children, so the QWidget destructor does not
    // delete it a second time.
    delete viewer;
    viewer = nullptr;
}

// ------------------------------------------------------------ attachment

void ImageViewerWidget::attachViewer()
{
    // Kept so that detachViewer can cut them; they are made again on each reattach.
    playbackRelays << connect(viewer, &GraphicsImageViewer::durationChanged, this, &ImageViewerWidget::durationChanged)
                   << connect(viewer, &GraphicsImageViewer::frameChanged, this, &ImageViewerWidget::frameChanged)
                   << connect(viewer, &GraphicsImageViewer::animationPaused, this, &ImageViewerWidget::animationPaused);
    viewer->show();
    detached = false;
}

void ImageViewerWidget::detachViewer()
{
    // Repeated detaches do nothing.
    if (detached)
        return;
    detached = true;
    viewer->closeImage();
    viewer->hide();
    dropConnections(playbackRelays);
}

void ImageViewerWidget::connectCommands()
{
    commandConnections = connectViewerCommands(this, viewer);
    viewer->enableInput();
    commandsConnected = true;
}

void ImageViewerWidget::disconnectCommands()
{
    if (!commandsConnected)
        return;
    dropConnections(commandConnections);
    viewer->disableInput();
    commandsConnected = false;
}

// --------------------------------------------------------------- content

void ImageViewerWidget::prepareForContent()
{
    // A detached viewer is attached again; a movie still playing is stopped before the new content
    // replaces it.
    if (detached)
        attachViewer();
    else if (viewer->hasMovie())
        viewer->stopAnimation();
}

bool ImageViewerWidget::showImage(std::unique_ptr<QPixmap>& pixmap)
{
    // Only a missing holder is refused here; a holder with a null pixmap goes on to the viewer.
    if (!pixmap)
        return false;
    prepareForContent();
    const bool taken = viewer->showImage(pixmap);
    startCursorTimerIfIdle();
    return taken;
}

bool ImageViewerWidget::showAnimation(std::unique_ptr<QMovieProxy>& movie)
{
    if (!movie)
        return false;
    prepareForContent();
    // Returns true even when the viewer refuses the movie, which is then deleted here; the result
    // only says that a movie was given.
    if (!viewer->showAnimation(movie))
        movie.reset();
    startCursorTimerIfIdle();
    return true;
}

bool ImageViewerWidget::replacePixmap(std::unique_ptr<QPixmap>& pixmap)
{
    if (!pixmap)
        return false;
    prepareForContent();
    const bool taken = viewer->replacePixmap(pixmap);
    startCursorTimerIfIdle();
    return taken;
}

bool ImageViewerWidget::resetAndShowImage(std::unique_ptr<QPixmap>& pixmap)
{
    if (!pixmap)
        return false;
    prepareForContent();
    const bool taken = viewer->resetAndShowImage(pixmap);
    startCursorTimerIfIdle();
    return taken;
}

bool ImageViewerWidget::showQImage(const QImage& image)
{
    // A null image gives a null pixmap in a real holder, so it still reaches the viewer rather
    // than being refused.
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    return showImage(pixmap);
}

// --------------------------------------------------------------- queries

double ImageViewerWidget::scale() const
{
    // A detached viewer reports scale 1.0 and empty sizes, while the range, fit-mode and lock
    // queries below still ask the viewer.
    return detached ? 1.0 : viewer->currentScale();
}

double ImageViewerWidget::minScale() const
{
    return viewer->minScale();
}

double ImageViewerWidget::maxScale() const
{
    return viewer->maxScale();
}

QSize ImageViewerWidget::sourceSize() const
{
    return detached ? QSize() : viewer->sourceSize();
}

QRect ImageViewerWidget::imageRect() const
{
    return detached ? QRect() : viewer->imageRect();
}

ImageFitMode ImageViewerWidget::fitMode() const
{
    return viewer->fitMode();
}

bool ImageViewerWidget::isDisplaying() const
{
    return !detached && viewer->isDisplaying();
}

bool ImageViewerWidget::lockZoomEnabled() const
{
    return viewer->lockZoomEnabled();
}

bool ImageViewerWidget::lockViewEnabled() const
{
    return viewer->lockViewEnabled();
}

ScalingFilter ImageViewerWidget::scalingFilter() const
{
    return viewer->scalingFilter();
}

QImage ImageViewerWidget::image() const
{
    return viewer->currentImage();
}

void ImageViewerWidget::setExpandImage(bool mode)
{
    viewer->setExpandImage(mode);
}

void ImageViewerWidget::setZoomStep(double step)
{
    viewer->setZoomStep(step);
}

void ImageViewerWidget::setFrameCallback(GraphicsImageViewer::FrameCallback callback, void* data)
{
    viewer->setFrameCallback(callback, data);
}

// --------------------------------------------------------------- relays

void ImageViewerWidget::onScaleChanged(double scale)
{
    // Listeners do not hear scale changes made while the widget is hidden.
    if (testAttribute(Qt::WA_WState_Visible))
        emit scaleChanged(scale);
}

void ImageViewerWidget::onScaleRangeChanged(double minimum, double maximum)
{
    if (testAttribute(Qt::WA_WState_Visible))
        emit scaleRangeChanged(minimum, maximum);
}

void ImageViewerWidget::onAnimationPlaybackFinished()
{
    // The end of a movie closed by detaching is not reported.
    if (!detached)
        emit playbackFinished();
}

// -------------------------------------------------------------- commands

void ImageViewerWidget::setFitMode(ImageFitMode mode)
{
    // The mode is not set here; the matching command signal goes to the viewer instead. FitFree
    // has no command, so asking for it does nothing, and free zoom comes only from zooming.
    switch (mode) {
    case FitWindow:
        emit fitWindow();
        break;
    case FitWidth:
        emit fitWidth();
        break;
    case FitOriginal:
        emit fitOriginal();
        break;
    case FitFree:
        break;
    }
}

void ImageViewerWidget::slotZoomIn()
{
    emit zoomIn();
}

void ImageViewerWidget::slotZoomOut()
{
    emit zoomOut();
}

void ImageViewerWidget::slotZoom(double scale)
{
    // This is the slider's path: the viewer is called directly rather than through a command
    // signal, with the scale narrowed to float.
    viewer->zoom(float(scale));
}

void ImageViewerWidget::closeImage()
{
    viewer->closeImage();
    // Closing also cancels a pending hide and brings back a blanked pointer.
    showCursor();
}

void ImageViewerWidget::stopPlayback()
{
    if (!detached && viewer->hasMovie())
        viewer->stopAnimation();
}

void ImageViewerWidget::startPlayback()
{
    if (!detached && viewer->hasMovie())
        viewer->startAnimation();
}

void ImageViewerWidget::pauseResumePlayback()
{
    if (viewer->hasMovie())
        viewer->pauseResume();
}

void ImageViewerWidget::seek(int pos)
{
    if (!viewer->hasMovie())
        return;
    // Stopped first so that playback does not carry on from the chosen frame; the movie stays
    // stopped afterwards, as it does after a frame step.
    viewer->stopAnimation();
    viewer->showAnimationFrame(pos);
}

void ImageViewerWidget::frameStep()
{
    if (!viewer->hasMovie())
        return;
    viewer->stopAnimation();
    viewer->nextFrame();
}

void ImageViewerWidget::frameStepBack()
{
    if (!viewer->hasMovie())
        return;
    viewer->stopAnimation();
    viewer->prevFrame();
}

void ImageViewerWidget::setLoopPlayback(bool mode)
{
    viewer->setLoopPlayback(mode);
}

void ImageViewerWidget::onFullscreenModeChanged(bool mode)
{
    viewer->onFullscreenModeChanged(mode);
    fullscreenMode = mode;
}

// The widget has no context menu.
void ImageViewerWidget::showContextMenu()
{
    showContextMenu(mapFromGlobal(QCursor::pos()));
}

void ImageViewerWidget::hideContextMenu()
{
}

void ImageViewerWidget::showContextMenu(QPoint)
{
}

// ---------------------------------------------------------------- cursor

void ImageViewerWidget::startCursorTimerIfIdle()
{
    // Not restarted while running, so repeated content does not push the hide back;
    // hideCursorTimed(true) does push it back.
    if (!cursorTimer.isActive())
        cursorTimer.start(cursorHideDelay);
}

void ImageViewerWidget::hideCursorTimed(bool restartTimer)
{
    if (restartTimer || !cursorTimer.isActive())
        cursorTimer.start(cursorHideDelay);
}

void ImageViewerWidget::showCursor()
{
    cursorTimer.stop();
    // Only a pointer blanked by hideCursor is restored; other shapes are left alone.
    if (cursor().shape() == Qt::BlankCursor)
        setCursor(Qt::ArrowCursor);
}

void ImageViewerWidget::hideCursor()
{
    cursorTimer.stop();
    // The timer is stopped first, so each start hides the pointer at most once. Nothing is hidden
    // when no picture is shown or the window is not active.
    if (detached || !viewer->isDisplaying() || !isActiveWindow())
        return;
    // Only over a full-screen picture does an idle pointer get in the way.
    if (fullscreenMode)
        setCursor(Qt::BlankCursor);
}

// ---------------------------------------------------------------- events

void ImageViewerWidget::mousePressEvent(QMouseEvent* event)
{
    // Ignored so that the press goes on to the parent widget.
    event->ignore();
}

void ImageViewerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    showCursor();
    startCursorTimerIfIdle();
    event->ignore();
}

void ImageViewerWidget::mouseMoveEvent(QMouseEvent* event)
{
    // While the left or right button is held, the pointer is left as it is; with commands cut,
    // moves never show it.
    if (commandsConnected && !(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
        showCursor();
        cursorTimer.start(cursorHideDelay);
    }
    event->ignore();
}

void ImageViewerWidget::keyPressEvent(QKeyEvent* event)
{
    // Accepted so that key presses stop here instead of reaching the parent.
    event->accept();
}

void ImageViewerWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
}

void ImageViewerWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

void ImageViewerWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

bool ImageViewerWidget::focusNextPrevChild(bool)
{
    // Tab and Backtab do not move focus onward from here.
    return false;
}
