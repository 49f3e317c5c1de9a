/*
 * Shows one pixmap or animation in a graphics scene and lets the user fit, zoom, pan and
 * smooth-scroll it. Still images enter through showImage, replacePixmap or resetAndShowImage. Each
 * goes to placePixmap, which centres the item in a fixed scene. New images then pass through
 * setPixmapInternal, which recomputes the scale range, applies a lock or fit mode and asks for
 * rescaled pixels. Zoom is the item's own scale, clamped by setScale to
 * minimumScale..maximumScale. The scroll bars are hidden but still hold the view position.
 * Animations run through an AnimationWorker: the timer or a seek calls requestFrame, decoded
 * frames come back to onFrameDecoded, and presentFrame puts them on screen.
 */
#include "GraphicsImageViewer.h"

#include "QMovieProxy.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEasingCurve>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QScrollBar>
#include <QTimeLine>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {
// One flag for every viewer of the process: a press that the base view did
// not take, until the next release anywhere.
bool g_mouseButtonHeld = false;

// The brush that onFullscreenModeChanged applies again, so a colour from setBackgroundColor lasts
// only until that slot next runs.
const QColor kBackground(34, 34, 34);
// The scene is this fixed square and placePixmap puts the image at its centre, so centring on
// sceneRect().center() centres the image.
constexpr qreal kSceneSize = 200000.0;
// resizeEvent restarts scaleTimer on every resize, so requestScaling runs once, 80 ms after the
// last resize of a burst.
constexpr int kScaleRequestDelay = 80;

// Qt gives mouse positions as reals; rounding to whole viewport pixels keeps threshold tests and
// scrollBy deltas in ints.
QPoint roundedPosition(const QPointF& position)
{
    return QPoint(qRound(position.x()), qRound(position.y()));
}
} // namespace

GraphicsImageViewer::GraphicsImageViewer(QWidget* parent)
    : QGraphicsView(parent)
{
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // The scene background paints every viewport pixel, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setAcceptDrops(false);
    // Pinch events arrive as QEvent::Gesture, which event() hands to pinchGesture.
    grabGesture(Qt::PinchGesture);

    // The device pixel ratio as a real, e.g. 1.5 on a 150% screen. It converts between the
    // pixmap's device pixels and the viewport's logical pixels everywhere below.
    pixelRatio = metric(QPaintDevice::PdmDevicePixelRatioScaled) / QPaintDevice::devicePixelRatioFScale();

    // One timeline per axis, so both directions animate independently; the frames are scroll bar
    // values.
    horizontalTimeline = new QTimeLine(timelineDuration, this);
    verticalTimeline = new QTimeLine(timelineDuration, this);
    for (QTimeLine* timeline : {horizontalTimeline, verticalTimeline}) {
        timeline->setEasingCurve(QEasingCurve::OutSine);
        timeline->setUpdateInterval(timelineInterval);
        connect(timeline, &QTimeLine::finished, this, &GraphicsImageViewer::onScrollTimelineFinished);
    }
    connect(horizontalTimeline, &QTimeLine::frameChanged, this, &GraphicsImageViewer::scrollToX);
    connect(verticalTimeline, &QTimeLine::frameChanged, this, &GraphicsImageViewer::scrollToY);

    animationTimer = new QTimer(this);
    animationTimer->setSingleShot(true);
    // Single shot: presentFrame and startAnimation restart it with each frame's own delay.
    connect(animationTimer, &QTimer::timeout, this, &GraphicsImageViewer::onAnimationTimer, Qt::UniqueConnection);
    scaleTimer = new QTimer(this);
    scaleTimer->setSingleShot(true);
    scaleTimer->setInterval(kScaleRequestDelay);
    connect(scaleTimer, &QTimer::timeout, this, &GraphicsImageViewer::requestScaling);

    // Four logical pixels in device pixels; mouseMoveEvent divides by pixelRatio again. At ratio 2
    // the threshold is 8, tested as 8 / 2 = 4 viewport pixels.
    zoomDragThreshold = int(pixelRatio * 4);
    pixmapItem.setTransformationMode(Qt::SmoothTransformation);
    pixmapItem.setScale(1.0);
    // Hit tests on a mask shape would scan the whole pixmap.
    pixmapItem.setShapeMode(QGraphicsPixmapItem::BoundingRectShape);

    // The bars stay hidden but still hold the view position that scrollTo, the timelines and
    // positionChanged use.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    imageScene = new QGraphicsScene(0, 0, kSceneSize, kSceneSize, this);
    imageScene->setBackgroundBrush(kBackground);
    // pixmapItem is a member added by address, which is why the destructor removes it again.
    imageScene->addItem(&pixmapItem);
    setFrameShape(QFrame::NoFrame);
    setScene(imageScene);

    // Both values go out on a change of either axis, so a diagonal move emits twice.
    auto emitPosition = [this] { emit positionChanged(horizontalScrollBar()->value(), verticalScrollBar()->value()); };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, emitPosition);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, emitPosition);

    // Runs before any image exists, so the image-dependent steps inside it do nothing here.
    readSettings();
}

GraphicsImageViewer::~GraphicsImageViewer()
{
    // Timers stop first so no frame or scroll slot runs while members are torn down.
    animationTimer->stop();
    stopTimelines();
    // The item is a member: take it out before the scene would delete it.
    imageScene->removeItem(&pixmapItem);
    // Waits for the workers: none may deliver to a view that is gone.
    movie.reset();
    // Retired workers that had not finished yet are released here as well.
    retiredMovies.clear();
}

// ---------------------------------------------------------------- queries

ImageFitMode GraphicsImageViewer::fitMode() const
{
    return activeFitMode;
}

QRect GraphicsImageViewer::imageRect() const
{
    const QRectF r = pixmapItem.sceneBoundingRect();
    // Corners mapped to viewport coordinates; they may lie outside it, e.g. a negative left edge
    // when scrolled right.
    return QRect(mapFromScene(r.topLeft()), mapFromScene(r.bottomRight()));
}

double GraphicsImageViewer::currentScale() const
{
    return pixmapItem.scale();
}

QSize GraphicsImageViewer::sourceSize() const
{
    return pixmap ? pixmap->size() : QSize(0, 0);
}

bool GraphicsImageViewer::isDisplaying() const
{
    return pixmap != nullptr;
}

bool GraphicsImageViewer::imageFits() const
{
    if (!isDisplaying())
        return true;
    // Compares at scale 1 in device pixels. At ratio 2 an 800×600 viewport holds 1600×1200, so a
    // 1600×1000 pixmap fits. True when nothing is shown.
    return pixelRatio * viewport()->width() >= pixmap->width() && pixelRatio * viewport()->height() >= pixmap->height();
}

ScalingFilter GraphicsImageViewer::scalingFilter() const
{
    return activeFilter;
}

QWidget* GraphicsImageViewer::widget()
{
    return this;
}

bool GraphicsImageViewer::hasMovie() const
{
    return movie != nullptr;
}

double GraphicsImageViewer::minScale() const
{
    return minimumScale;
}

double GraphicsImageViewer::maxScale() const
{
    return maximumScale;
}

QPixmap GraphicsImageViewer::currentPixmap() const
{
    return pixmap ? *pixmap : QPixmap();
}

QImage GraphicsImageViewer::currentImage() const
{
    return pixmap ? pixmap->toImage() : QImage();
}

void GraphicsImageViewer::enableInput()
{
    inputEnabled = true;
}

void GraphicsImageViewer::disableInput()
{
    inputEnabled = false;
}

void GraphicsImageViewer::setBackgroundColor(const QColor& color)
{
    imageScene->setBackgroundBrush(color);
    viewport()->update();
}

void GraphicsImageViewer::setFrameCallback(FrameCallback callback, void* data)
{
    frameCallback = callback;
    frameCallbackData = data;
}

ImageScrolling GraphicsImageViewer::imageScrolling()
{
    return ScrollingFree;
}

// --------------------------------------------------------------- geometry

bool GraphicsImageViewer::hasViewport() const
{
    // Empty while the view sits in a hidden layout; scale computations divide by the viewport size
    // and check this first.
    return !viewport()->size().isEmpty();
}

QPoint GraphicsImageViewer::viewportCenter() const
{
    // Index of the middle pixel: width 801 gives 400, width 800 gives 399.
    return QPoint((viewport()->width() - 1) / 2, (viewport()->height() - 1) / 2);
}

QPointF GraphicsImageViewer::visibleCenter() const
{
    return mapToScene(viewport()->rect()).boundingRect().center();
}

QSize GraphicsImageViewer::scaledImageSize() const
{
    const QRectF r = pixmapItem.sceneBoundingRect();
    // Scene size including the item scale; this code never scales the view itself, so it equals
    // viewport pixels.
    return QSize(qRound(r.width()), qRound(r.height()));
}

bool GraphicsImageViewer::fitsOnScreen() const
{
    const QSize size = scaledImageSize();
    // Tests the current scaled size, unlike imageFits, which tests scale 1.
    return size.width() <= viewport()->width() && size.height() <= viewport()->height();
}

// -------------------------------------------------------- transformation

Qt::TransformationMode GraphicsImageViewer::filterMode() const
{
    return activeFilter == FilterBilinear ? Qt::SmoothTransformation : Qt::FastTransformation;
}

// forceFastTransform, set during a right-drag zoom, overrides everything. Animations follow
// smoothAnimation, and smoothUpscale only when enlarged. Stills need smoothUpscale when enlarged
// and the bilinear filter, so a still at scale 2 with the nearest filter draws fast.
bool GraphicsImageViewer::wantsSmoothTransform() const
{
    if (forceFastTransform)
        return false;
    const bool enlarged = currentScale() > 1.0;
    if (movie) {
        if (!smoothAnimation)
            return false;
        return enlarged ? smoothUpscale : true;
    }
    if (enlarged && !smoothUpscale)
        return false;
    return activeFilter == FilterBilinear;
}

void GraphicsImageViewer::applyTransformMode()
{
    pixmapItem.setTransformationMode(wantsSmoothTransform() ? Qt::SmoothTransformation : Qt::FastTransformation);
}

// -------------------------------------------------------------- content

bool GraphicsImageViewer::showImage(std::unique_ptr<QPixmap>& image)
{
    // Runs before the check, so a null image still clears the view and returns false.
    stopAndReset();
    if (!image || image->isNull())
        return false;
    setPixmapInternal(std::move(image));
    return true;
}

bool GraphicsImageViewer::replacePixmap(std::unique_ptr<QPixmap>& image)
{
    if (!image || image->isNull())
        return false;
    if (!isDisplaying()) {
        // Nothing to swap with: place and fit it like a new image.
        setPixmapInternal(std::move(image));
        return true;
    }
    // Scale, offset, range and fit stay as they were; only the drawn pixels change, and no
    // sourceSizeChanged is emitted.
    pixmap = std::shared_ptr<QPixmap>(std::move(image));
    pixmap->setDevicePixelRatio(pixelRatio);
    pixmapItem.setPixmap(*pixmap);
    viewport()->update();
    return true;
}

bool GraphicsImageViewer::resetAndShowImage(std::unique_ptr<QPixmap>& image)
{
    // Unlike showImage, it checks first and so leaves the view untouched on null input. It also
    // does not stop timelines or retire an animation worker.
    if (!image || image->isNull())
        return false;
    clearItem();
    centerOn(sceneRect().center());
    viewport()->update();
    setPixmapInternal(std::move(image));
    return true;
}

void GraphicsImageViewer::placePixmap(std::unique_ptr<QPixmap> image)
{
    // An animation's last frame goes back to its worker, which releases it.
    QImage previous = movie && pixmap ? pixmap->toImage() : QImage();
    pixmap = std::shared_ptr<QPixmap>(std::move(image));
    // With the ratio set, the item's logical size is the pixmap size divided by pixelRatio.
    pixmap->setDevicePixelRatio(pixelRatio);
    pixmapItem.setPixmap(*pixmap);
    pixmapItem.setVisible(true);
    const QRectF scene = sceneRect();
    // Centres the logical size in the scene: a 3000 px wide pixmap at ratio 1.5 is 2000 wide,
    // giving offset 100000 - 1000 = 99000.
    pixmapItem.setOffset(scene.width() / 2 - pixmap->width() / (2 * pixelRatio),
                         scene.height() / 2 - pixmap->height() / (2 * pixelRatio));
    // Scaling then grows around the item's centre, so the image stays centred in the scene at any
    // zoom.
    pixmapItem.setTransformOriginPoint(pixmapItem.boundingRect().center());
    // The old frame goes back only after the new one is drawn in its place.
    if (movie)
        movie->discard(std::move(previous));
}

void GraphicsImageViewer::setPixmapInternal(std::unique_ptr<QPixmap> image)
{
    placePixmap(std::move(image));
    emit sourceSizeChanged(pixmap->size());
    // setScale refines this through applyTransformMode, but only when the fit changes the scale.
    pixmapItem.setTransformationMode(filterMode());
    // The range must come first: the fits read fitWindowScale and minimumScale, and requestScaling
    // reads the final scale.
    updateScaleRange();
    applyLockOrFit();
    requestScaling();
    viewport()->update();
}

void GraphicsImageViewer::updateFramePixmap(std::unique_ptr<QPixmap> frame)
{
    // Same-size frames skip range and fit, so the user's zoom and position hold through playback.
    placePixmap(std::move(frame));
    viewport()->update();
}

void GraphicsImageViewer::applyLockOrFit()
{
    // Starts from the default mode, so a free zoom on the previous image does not carry over. A
    // lock overrides it: zoom lock restores lockScale around the centre, and view lock also
    // restores the saved relative position.
    activeFitMode = defaultFitMode;
    if (lockMode != LockNone) {
        activeFitMode = FitFree;
        applyFitOriginal(lockScale);
        if (lockMode == LockView)
            restoreViewPosition();
    } else {
        applyFitMode(activeFitMode);
    }
}

void GraphicsImageViewer::clearItem()
{
    pixmapItem.setPixmap(QPixmap());
    pixmapItem.setScale(1.0);
    pixmap.reset();
}

void GraphicsImageViewer::stopAndReset()
{
    stopTimelines();
    // Taken before clearItem drops the pixmap, so the frame can go back to its worker.
    const QImage shown = movie && pixmap ? pixmap->toImage() : QImage();
    clearItem();
    if (movie) {
        stopAnimation();
        movie->discard(shown);
        // retireMovie moves the worker away, so movie is null afterwards.
        retireMovie();
    }
    centerOn(sceneRect().center());
    viewport()->update();
}

void GraphicsImageViewer::closeImage()
{
    stopAndReset();
}

// ------------------------------------------------------------ scale range

void GraphicsImageViewer::updateFitWindowScale()
{
    // Requires a pixmap; callers check isDisplaying. Viewport 1000×800 at ratio 1 and pixmap
    // 2000×1000 give sx 0.5 and sy 0.8, so 0.5. With expansion on, a 100×100 image would get 10,
    // capped to expandLimit.
    const float sx = float(pixelRatio * viewport()->width() / pixmap->width());
    const float sy = float(pixelRatio * viewport()->height() / pixmap->height());
    fitWindowScale = std::min(sx, sy);
    if (expandImage && fitWindowScale > expandLimit)
        fitWindowScale = expandLimit;
}

void GraphicsImageViewer::updateScaleRange()
{
    // An empty viewport (a hidden layout) would give a fit scale of 0; the
    // next resize computes the range.
    if (!isDisplaying() || !hasViewport())
        return;
    updateFitWindowScale();
    // An image that fits at scale 1 cannot be zoomed below 1; a larger one can go down to its
    // fit-window scale. A lock lowers the minimum so that lockScale stays reachable.
    minimumScale = imageFits() ? 1.0 : fitWindowScale;
    if (lockMode != LockNone && minimumScale > lockScale)
        minimumScale = lockScale;
    emit scaleRangeChanged(minimumScale, maximumScale);
}

void GraphicsImageViewer::setScale(float scale)
{
    if (!isDisplaying())
        return;
    // E.g. asking 0.3 with a minimum of 0.5 gives 0.5, and scaleChanged reports 0.5.
    const float clamped = float(qBound(minimumScale, double(scale), maximumScale));
    pixmapItem.setScale(clamped);
    applyTransformMode();
    emit scaleChanged(clamped);
}

// ------------------------------------------------------------------- fits

void GraphicsImageViewer::applyFitMode(ImageFitMode mode)
{
    switch (mode) {
    case FitWindow:
        applyFitWindow();
        break;
    case FitWidth:
        applyFitWidth();
        break;
    case FitOriginal:
        applyFitOriginal(1.0);
        break;
    case FitFree:
        break;
    }
}

void GraphicsImageViewer::applyFitWindow()
{
    if (!isDisplaying() || !hasViewport())
        return;
    // With expansion off a fitting image is shown at 1.0; with it on, the fit scale may exceed 1,
    // up to expandLimit.
    if (imageFits() && !expandImage) {
        applyFitOriginal(1.0);
        return;
    }
    // Skipping an equal scale avoids an extra scaleChanged emit.
    if (currentScale() != fitWindowScale)
        setScale(float(fitWindowScale));
    centerOn(pixmapItem.sceneBoundingRect().center());
}

void GraphicsImageViewer::applyFitWidth()
{
    if (!isDisplaying() || !hasViewport())
        return;
    // Width only: viewport 1200 and pixmap 600 at ratio 1 give 2.0, which becomes 1.0 with
    // expansion off. The expandLimit cap applies either way.
    float scale = float(pixelRatio * viewport()->width() / pixmap->width());
    if (!expandImage && scale > 1.0f)
        scale = 1.0f;
    if (scale > expandLimit)
        scale = float(expandLimit);
    if (double(scale) != currentScale())
        setScale(scale);
    centerIfSmaller();
    // A tall image: centring on scene y 0 puts the view above the image, then boundView moves the
    // image top to the viewport top, so its top is shown.
    if (scaledImageSize().height() > viewport()->height())
        centerOn(QPointF(visibleCenter().x(), 0));
    boundView();
}

void GraphicsImageViewer::applyFitOriginal(double scale)
{
    if (!isDisplaying())
        return;
    // Anchors the viewport centre so doZoom keeps the image point there fixed.
    setZoomAnchor(viewportCenter());
    doZoom(float(scale));
    centerIfSmaller();
    boundView();
}

void GraphicsImageViewer::setFitMode(ImageFitMode mode)
{
    // Pending rescale and scroll animations are stopped so they do not move the view after the
    // fit.
    if (scaleTimer->isActive())
        scaleTimer->stop();
    stopTimelines();
    activeFitMode = mode;
    applyFitMode(mode);
    requestScaling();
}

void GraphicsImageViewer::setFitOriginal()
{
    setFitMode(FitOriginal);
}

void GraphicsImageViewer::setFitWidth()
{
    setFitMode(FitWidth);
}

void GraphicsImageViewer::setFitWindow()
{
    setFitMode(FitWindow);
}

void GraphicsImageViewer::setExpandImage(bool mode)
{
    expandImage = mode;
    // fitWindowScale depends on expandImage, so the range is recomputed before refitting.
    if (isDisplaying())
        updateScaleRange();
    applyFitMode(activeFitMode);
    requestScaling();
}

// Fixed defaults. setScalingFilter does nothing if the filter is already bilinear. The fit comes
// last, after the range.
void GraphicsImageViewer::readSettings()
{
    expandLimit = 4.0;
    expandImage = true;
    smoothAnimation = true;
    smoothUpscale = true;
    zoomStep = 0.2;
    defaultFitMode = FitWindow;
    onFullscreenModeChanged(fullscreenMode);
    if (isDisplaying())
        updateScaleRange();
    setScalingFilter(FilterBilinear);
    setFitMode(defaultFitMode);
}

// ------------------------------------------------------------------- zoom

void GraphicsImageViewer::setZoomAnchor(const QPoint& viewportPoint)
{
    // Stored in item coordinates, so the point stays valid while the scale changes.
    zoomAnchor.itemPoint = pixmapItem.mapFromScene(mapToScene(viewportPoint));
    zoomAnchor.viewportPoint = viewportPoint;
}

// Same scale or no image: nothing. setScale may clamp, so the result can differ from the argument.
void GraphicsImageViewer::doZoom(float scale)
{
    if (double(scale) == currentScale() || !isDisplaying())
        return;
    QPointF center = visibleCenter();
    setScale(scale);
    // Moves the centre by the anchor's drift. If the anchor sits at viewport (100,100) and lands
    // at (130,120) after scaling, the centre moves by +30,+20 and the point returns under
    // (100,100).
    const QPoint p = mapFromScene(pixmapItem.mapToScene(zoomAnchor.itemPoint));
    center.rx() -= zoomAnchor.viewportPoint.x() - p.x();
    center.ry() -= zoomAnchor.viewportPoint.y() - p.y();
    centerOn(center);
    requestScaling();
}

void GraphicsImageViewer::settleFitModeAfterZoom()
{
    // Exact equality: a zoom that clamps at a minimum equal to the fit scale counts as FitWindow,
    // so the next resize refits.
    activeFitMode = currentScale() == fitWindowScale ? FitWindow : FitFree;
}

void GraphicsImageViewer::zoomAt(const QPoint& anchor, double target)
{
    if (!isDisplaying())
        return;
    setZoomAnchor(anchor);
    doZoom(float(target));
    centerIfSmaller();
    boundView();
    settleFitModeAfterZoom();
}

void GraphicsImageViewer::zoomIn()
{
    // Multiplicative: at step 0.2, 1.0 goes to 1.2 and 1.44, and zoomOut from 1.2 gives 0.96, so
    // in and out do not cancel.
    zoomAt(viewportCenter(), currentScale() * (1.0 + zoomStep));
}

void GraphicsImageViewer::zoomOut()
{
    zoomAt(viewportCenter(), currentScale() * (1.0 - zoomStep));
}

void GraphicsImageViewer::zoomInCursor()
{
    // If the cursor is not over the view, the zoom centres on the viewport instead.
    if (!testAttribute(Qt::WA_UnderMouse)) {
        zoomIn();
        return;
    }
    zoomAt(viewport()->mapFromGlobal(QCursor::pos()), currentScale() * (1.0 + zoomStep));
}

void GraphicsImageViewer::zoomOutCursor()
{
    if (!testAttribute(Qt::WA_UnderMouse)) {
        zoomOut();
        return;
    }
    zoomAt(viewport()->mapFromGlobal(QCursor::pos()), currentScale() * (1.0 - zoomStep));
}

void GraphicsImageViewer::zoom(float scale)
{
    // An absolute scale, still clamped by setScale.
    zoomAt(viewportCenter(), scale);
}

void GraphicsImageViewer::setZoomStep(double step)
{
    zoomStep = step;
}

void GraphicsImageViewer::setZoomStep()
{
    // The argument-less form sets 0.05, not readSettings' 0.2.
    zoomStep = 0.05;
}

// ---------------------------------------------------------------- filters

void GraphicsImageViewer::setScalingFilter(ScalingFilter filter)
{
    // An unchanged filter sends no new scaling request.
    if (filter == activeFilter)
        return;
    activeFilter = filter;
    applyTransformMode();
    requestScaling();
}

void GraphicsImageViewer::setFilterNearest()
{
    setScalingFilter(FilterNearest);
}

void GraphicsImageViewer::setFilterBilinear()
{
    setScalingFilter(FilterBilinear);
}

void GraphicsImageViewer::requestScaling()
{
    // Nothing for animations or at or above scalingThreshold. The size is in device pixels:
    // 800×600 logical at ratio 1.25 is requested as 1000×750, with the active filter.
    if (!isDisplaying() || movie || currentScale() >= scalingThreshold)
        return;
    const QSize size = scaledImageSize();
    emit scalingRequested(QSize(qRound(size.width() * pixelRatio), qRound(size.height() * pixelRatio)), activeFilter);
}

// ---------------------------------------------------------------- display

void GraphicsImageViewer::show()
{
    setMouseTracking(false);
    QGraphicsView::show();
    setMouseTracking(true);
    // Hover moves must reach the viewport too, so that the owner sees them.
    viewport()->setMouseTracking(true);
}

void GraphicsImageViewer::hide()
{
    // Only the view's tracking is turned off; the viewport keeps tracking enabled in show.
    setMouseTracking(false);
    QGraphicsView::hide();
}

void GraphicsImageViewer::onFullscreenModeChanged(bool mode)
{
    fullscreenMode = mode;
    // The mode is stored, but the background is the same in both modes.
    imageScene->setBackgroundBrush(kBackground);
}

// ------------------------------------------------------------------ locks

void GraphicsImageViewer::toggleLockZoom()
{
    // Without an image nothing changes. From view lock it switches straight to zoom lock, fixing
    // the current scale. Turning it off leaves the fit mode at FitFree.
    if (!isDisplaying())
        return;
    if (lockMode == LockZoom) {
        lockMode = LockNone;
        return;
    }
    lockMode = LockZoom;
    lockScale = currentScale();
    activeFitMode = FitFree;
}

bool GraphicsImageViewer::lockZoomEnabled()
{
    return lockMode == LockZoom;
}

void GraphicsImageViewer::toggleLockView()
{
    if (!isDisplaying())
        return;
    if (lockMode == LockView) {
        lockMode = LockNone;
        return;
    }
    lockMode = LockView;
    lockScale = currentScale();
    activeFitMode = FitFree;
    // Records where the view stands so applyLockOrFit can return there for the next image.
    saveViewPosition();
}

bool GraphicsImageViewer::lockViewEnabled()
{
    return lockMode == LockView;
}

void GraphicsImageViewer::saveViewPosition()
{
    if (!isDisplaying())
        return;
    const QPointF p = mapToScene(viewportCenter());
    const QRectF r = pixmapItem.sceneBoundingRect();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // The centre as a 0..1 fraction of the scaled image, valid at any size. Image from x 1000 to
    // 3000 with centre 1999 gives (1999 + 1 - 1000) / 2000 = 0.5; the +1 undoes viewportCenter's
    // rounding down.
    savedViewPos =
        QPointF(qBound(0.0, (p.x() + 1 - r.x()) / r.width(), 1.0), qBound(0.0, (p.y() + 1 - r.y()) / r.height(), 1.0));
}

void GraphicsImageViewer::restoreViewPosition()
{
    if (!isDisplaying())
        return;
    const QRectF r = pixmapItem.sceneBoundingRect();
    // Maps the fraction back onto the image at its current scale, then keeps it centred and
    // bounded.
    centerOn(r.x() + r.width() * savedViewPos.x(), r.y() + r.height() * savedViewPos.y());
    centerIfSmaller();
    boundView();
}

// ------------------------------------------------------ centring, bounds

void GraphicsImageViewer::centerIfSmaller()
{
    if (!isDisplaying())
        return;
    QPointF center = visibleCenter();
    const QSize size = scaledImageSize();
    // Per axis: an image narrower than the viewport is centred on the scene centre, which is the
    // image centre.
    if (viewport()->width() >= size.width())
        center.setX(sceneRect().center().x());
    if (viewport()->height() >= size.height())
        center.setY(sceneRect().center().y());
    centerOn(center);
}

void GraphicsImageViewer::boundView()
{
    if (!isDisplaying())
        return;
    const QRect r = imageRect();
    const int width = viewport()->width();
    const int height = viewport()->height();
    QPointF center = visibleCenter();
    // Per axis, only when the image is at least as large as the viewport: closes a gap at either
    // edge. Viewport 800 with an image from -100 to 700: right 700 < 800, so the centre moves by
    // -100 and the image shifts to 0..800.
    if (r.right() - r.left() >= width) {
        if (r.left() > 0)
            center.rx() += r.left();
        else if (r.right() < width)
            center.rx() += r.right() - width;
    }
    if (r.bottom() - r.top() >= height) {
        if (r.top() > 0)
            center.ry() += r.top();
        else if (r.bottom() < height)
            center.ry() += r.bottom() - height;
    }
    centerOn(center);
}

// -------------------------------------------------------------- scrolling

void GraphicsImageViewer::stopTimelines()
{
    if (horizontalTimeline->state() == QTimeLine::Running)
        horizontalTimeline->stop();
    if (verticalTimeline->state() == QTimeLine::Running)
        verticalTimeline->stop();
}

void GraphicsImageViewer::scrollUp()
{
    smoothScroll(0, -scrollStep);
}

void GraphicsImageViewer::scrollDown()
{
    smoothScroll(0, scrollStep);
}

void GraphicsImageViewer::scrollLeft()
{
    smoothScroll(-scrollStep, 0);
}

void GraphicsImageViewer::scrollRight()
{
    smoothScroll(scrollStep, 0);
}

// Only the signs of dx and dy count; the distance is scrollStep. Under view lock the position is
// saved here and again when the timeline ends.
void GraphicsImageViewer::smoothScroll(int dx, int dy)
{
    if (!isDisplaying())
        return;
    if (dx != 0)
        smoothScrollAxis(horizontalTimeline, horizontalScrollBar(), dx > 0 ? 1 : -1);
    if (dy != 0)
        smoothScrollAxis(verticalTimeline, verticalScrollBar(), dy > 0 ? 1 : -1);
    if (lockMode == LockView)
        saveViewPosition();
}

void GraphicsImageViewer::smoothScrollAxis(QTimeLine* timeline, QScrollBar* bar, int direction)
{
    const int value = bar->value();
    const int end = timeline->endFrame();
    // A repeat press in the same direction while running extends from the pending end by
    // scrollStep × scrollAcceleration. A reversed press starts over from the current value.
    int target = value + direction * scrollStep;
    const bool sameWay = direction > 0 ? end >= value : end <= value;
    if (timeline->state() == QTimeLine::Running && sameWay)
        target = end + direction * int(scrollStep * scrollAcceleration);
    timeline->stop();
    // The range starts at the bar's current value, so a restarted animation does not jump.
    timeline->setFrameRange(value, target);
    timeline->start();
}

void GraphicsImageViewer::scrollToValue(QScrollBar* bar, int value)
{
    // The corrections below may move the bar off the timeline's frame value.
    bar->setValue(value);
    centerIfSmaller();
    boundView();
    // Draw every frame of the scroll now, even under a busy event queue.
    // The view has moved the drawn pixels already, so the pending update
    // covers only the strip that came into sight; a full repaint here would
    // redraw the whole image each frame.
    QCoreApplication::processEvents();
}

void GraphicsImageViewer::scrollToX(int x)
{
    scrollToValue(horizontalScrollBar(), x);
}

void GraphicsImageViewer::scrollToY(int y)
{
    scrollToValue(verticalScrollBar(), y);
}

void GraphicsImageViewer::onScrollTimelineFinished()
{
    if (lockMode == LockView)
        saveViewPosition();
}

void GraphicsImageViewer::scrollTo(int x, int y)
{
    // A running animation would otherwise overwrite these values on its next frame.
    stopTimelines();
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    centerIfSmaller();
    boundView();
    if (lockMode == LockView)
        saveViewPosition();
}

void GraphicsImageViewer::scrollBy(int dx, int dy)
{
    scrollTo(horizontalScrollBar()->value() + dx, verticalScrollBar()->value() + dy);
}

// ------------------------------------------------------------------ input

bool GraphicsImageViewer::event(QEvent* event)
{
    // Every gesture event goes to pinchGesture; false there means not handled.
    if (event->type() == QEvent::Gesture)
        return pinchGesture(static_cast<QGestureEvent*>(event));
    return QGraphicsView::event(event);
}

bool GraphicsImageViewer::pinchGesture(QGestureEvent* event)
{
    auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture));
    if (!pinch || !testAttribute(Qt::WA_UnderMouse) || !(pinch->changeFlags() & QPinchGesture::ScaleFactorChanged))
        return false;
    event->accept();
    // Only the direction is used: any total factor other than 1, e.g. 1.05 giving delta 0.05,
    // becomes one zoom step at the cursor per update.
    if (pinch->totalScaleFactor() != 1.0)
        nativeMagnifyEvent(float(pinch->totalScaleFactor() - 1.0), 0, 0);
    return true;
}

bool GraphicsImageViewer::nativeMagnifyEvent(float delta, float, float)
{
    if (!inputEnabled)
        return false;
    // Only the sign counts; delta 0 zooms nothing but still returns true.
    if (delta > 0)
        zoomInCursor();
    else if (delta < 0)
        zoomOutCursor();
    return true;
}

bool GraphicsImageViewer::nativeSmartMagnifyEvent(float, float, float)
{
    if (!inputEnabled)
        return false;
    // Toggles between fit-window and original size; FitWidth is left alone.
    switch (activeFitMode) {
    case FitOriginal:
    case FitFree:
        setFitWindow();
        break;
    case FitWindow:
        setFitOriginal();
        break;
    case FitWidth:
        break;
    }
    return true;
}

bool GraphicsImageViewer::nativeSwipeEvent(float, float, float)
{
    // Swipes are accepted and dropped.
    return true;
}

void GraphicsImageViewer::mousePressEvent(QMouseEvent* event)
{
    if (!isDisplaying() || !inputEnabled) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    QGraphicsView::mousePressEvent(event);
    // A press the base view accepted is not treated as a pan or zoom start.
    if (event->isAccepted())
        return;
    // Pan deltas are measured from the last move; drag-out and zoom thresholds from the press.
    lastMousePos = pressPos = roundedPosition(event->position());
    if (event->button() == Qt::RightButton)
        setZoomAnchor(pressPos);
    g_mouseButtonHeld = true;
}

void GraphicsImageViewer::mouseMoveEvent(QMouseEvent* event)
{
    if (!isDisplaying() || !inputEnabled) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
    const bool dragging = event->buttons() & (Qt::LeftButton | Qt::RightButton);
    if (!dragging) {
        // Hover moves go on to the owner (its cursor timer).
        event->ignore();
        return;
    }
    // Moves are skipped without a held press, which is a process-wide flag, or during a wheel
    // zoom.
    if (!g_mouseButtonHeld || mouseMode == MouseWheelZoom)
        return;
    const QPoint pos = roundedPosition(event->position());

    if (event->buttons() & Qt::LeftButton) {
        // The first move decides: an image that fits on screen is dragged out, a larger one is
        // panned.
        if (mouseMode == MouseIdle) {
            if (fitsOnScreen()) {
                mouseMode = MouseDragOut;
            } else {
                mouseMode = MousePan;
                if (viewport()->cursor().shape() != Qt::ClosedHandCursor)
                    viewport()->setCursor(Qt::ClosedHandCursor);
            }
        }
        if (mouseMode == MouseDragOut) {
            // Past dragOutThreshold on either axis, draggedOut is emitted and the mode goes back
            // to idle, so the next move decides again.
            if (qAbs(pressPos.x() - pos.x()) > dragOutThreshold || qAbs(pressPos.y() - pos.y()) > dragOutThreshold) {
                mouseMode = MouseIdle;
                emit draggedOut();
            }
        } else if (mouseMode == MousePan) {
            if (!fitsOnScreen()) {
                // Last minus current: dragging 10 px right scrolls 10 px left, so the image
                // follows the cursor.
                scrollBy(lastMousePos.x() - pos.x(), lastMousePos.y() - pos.y());
                lastMousePos = pos;
                if (lockMode == LockView)
                    saveViewPosition();
            }
        }
        return;
    }

    if (event->buttons() & Qt::RightButton) {
        // The zoom drag starts only past the vertical threshold; once started, every move counts.
        if (mouseMode != MouseZoomDrag && qAbs(pressPos.y() - pos.y()) <= double(zoomDragThreshold) / pixelRatio)
            return;
        if (viewport()->cursor().shape() != Qt::SizeVerCursor)
            viewport()->setCursor(Qt::SizeVerCursor);
        mouseMode = MouseZoomDrag;
        // A viewport larger than fastTransformArea draws fast during the drag; release restores
        // the mode.
        if (viewport()->width() * viewport()->height() > fastTransformArea)
            forceFastTransform = true;
        // Moving up 10 px gives step 0.03, so the scale grows by ×1.03 at ratio 1 or ×1.06 at
        // ratio 2. Moving down shrinks it.
        const float step = float(lastMousePos.y() - pos.y()) * 0.003f;
        const double target = (1.0 + double(step) * pixelRatio) * currentScale();
        activeFitMode = FitFree;
        lastMousePos = pos;
        doZoom(float(target));
        centerIfSmaller();
        boundView();
        if (currentScale() == fitWindowScale)
            activeFitMode = FitWindow;
    }
}

void GraphicsImageViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on any release, even with input disabled, so no viewer keeps panning.
    g_mouseButtonHeld = false;
    if (!inputEnabled) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    viewport()->unsetCursor();
    if (forceFastTransform) {
        forceFastTransform = false;
        applyTransformMode();
    }
    // A click without a drag, or one with no image, goes to the base and is ignored so the parent
    // still sees it.
    if (!isDisplaying() || mouseMode == MouseIdle) {
        QGraphicsView::mouseReleaseEvent(event);
        event->ignore();
    }
    mouseMode = MouseIdle;
}

void GraphicsImageViewer::wheelEvent(QWheelEvent* event)
{
    // Always accepted, so the wheel never reaches the parent or the scroll bars. Begin and end
    // phases carry no zoom.
    event->accept();
    if (event->phase() == Qt::ScrollBegin || event->phase() == Qt::ScrollEnd || !inputEnabled)
        return;
    // While this mode is set, mouseMoveEvent ignores moves. Only the sign of the vertical angle
    // counts; horizontal wheels do nothing.
    mouseMode = MouseWheelZoom;
    const int delta = event->angleDelta().y();
    if (delta > 0)
        zoomInCursor();
    else if (delta < 0)
        zoomOutCursor();
    mouseMode = MouseIdle;
}

void GraphicsImageViewer::keyPressEvent(QKeyEvent* event)
{
    // Accepting every key keeps QGraphicsView's own key scrolling from running.
    event->accept();
}

void GraphicsImageViewer::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    pressPos = viewport()->mapFromGlobal(QCursor::pos());
    // Inside a hidden parent the refit is skipped.
    if (parentWidget() && !parentWidget()->isVisible())
        return;
    stopTimelines();
    if (isDisplaying())
        updateScaleRange();
    // Each mode refits for the new size; free and original zoom keep their scale unless it fell
    // below the new minimum.
    switch (activeFitMode) {
    case FitOriginal:
    case FitFree:
        // A larger viewport can raise the minimum above the free scale;
        // left there, the next zoom-out would enlarge the image.
        if (isDisplaying() && currentScale() < minimumScale) {
            setZoomAnchor(viewportCenter());
            doZoom(float(minimumScale));
            settleFitModeAfterZoom();
        }
        centerIfSmaller();
        boundView();
        break;
    case FitWindow:
        applyFitWindow();
        break;
    case FitWidth:
        applyFitWidth();
        break;
    }
    viewport()->update();
    // Restarting it debounces rescale requests across a burst of resizes.
    scaleTimer->start();
    if (lockMode == LockView)
        saveViewPosition();
}

void GraphicsImageViewer::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // Let the layouts settle so that the viewport has its final size.
    QCoreApplication::processEvents();
    // Original size is reapplied because its centring used the size from before the layouts
    // settled.
    if (activeFitMode == FitOriginal)
        applyFitOriginal(1.0);
}

// --------------------------------------------------------------- playback

bool GraphicsImageViewer::showAnimation(std::unique_ptr<QMovieProxy>& source)
{
    // Checks come before stopAndReset: on false the current content stays and the caller keeps the
    // source.
    if (!source || !source->isValid())
        return false;
    // The source stands on frame 0 as it was loaded: nothing is decoded here.
    source->jumpToFrame(0);
    AnimationWorker::Frame first;
    first.image = source->currentImage();
    // A first frame without a picture would leave nothing to fit.
    if (first.image.isNull())
        return false;
    first.number = source->currentFrameNumber();
    first.delay = source->nextFrameDelay();
    // Read now, because the source moves into the worker below.
    const int frames = source->frameCount();
    // Retires any previous worker before the new one exists.
    stopAndReset();
    movie = std::make_unique<AnimationWorker>(std::move(source), pixelRatio, this,
                                              [this](const AnimationWorker::Frame& frame) { onFrameDecoded(frame); });
    movieFrames = frames;
    pixmapItem.setTransformationMode(smoothAnimation ? Qt::SmoothTransformation : Qt::FastTransformation);
    // sizeTest false only places the frame; the range and fit calls below size it.
    presentFrame(first, false);
    emit durationChanged(shownDelay, movieFrames);
    updateScaleRange();
    applyLockOrFit();
    // Plays only with more than one frame.
    startAnimation();
    return true;
}

// Requires a worker; callers check movie. A held frame goes back to it, and the worker stays in
// the list until it has finished. Each call prunes finished ones. The playback state returns to
// its defaults, with a 100 ms delay.
void GraphicsImageViewer::retireMovie()
{
    if (readyFrame)
        movie->discard(std::move(readyFrame->image));
    movie->retire();
    retiredMovies.push_back(std::move(movie));
    // Those that have ended are joined at once; the others when they have.
    retiredMovies.erase(std::remove_if(retiredMovies.begin(), retiredMovies.end(),
                                       [](const std::unique_ptr<AnimationWorker>& worker) { return worker->isFinished(); }),
                        retiredMovies.end());
    playing = false;
    frameDue = false;
    awaitedRequest = 0;
    awaitedFrame = -1;
    readyFrame.reset();
    movieFrames = 0;
    shownFrame = 0;
    shownDelay = 100;
}

// awaitedRequest 0 means nothing pending; ids only grow, so a late result for an older id is
// recognised in onFrameDecoded.
void GraphicsImageViewer::requestFrame(int frame, bool seek, bool due)
{
    awaitedSeek = seek;
    frameDue = due;
    if (awaitedRequest != 0 && awaitedFrame == frame) {
        // Already asked for; perhaps already here.
        if (due && readyFrame)
            presentFrame(*readyFrame, true);
        return;
    }
    // A different frame is wanted, so a held one is returned before the new request.
    if (readyFrame)
        movie->discard(std::move(readyFrame->image));
    readyFrame.reset();
    awaitedRequest = ++lastRequest;
    awaitedFrame = frame;
    movie->request(awaitedRequest, frame);
}

void GraphicsImageViewer::onFrameDecoded(const AnimationWorker::Frame& frame)
{
    if (!movie)
        return;
    // A stale result goes straight back to the worker.
    if (frame.request != awaitedRequest) {
        movie->discard(frame.image);
        return;
    }
    readyFrame = frame;
    // A frame that is not due yet is held until the timer asks for it.
    if (frameDue)
        presentFrame(frame, true);
}

// The next frame of playback is decoded while this one is shown.
void GraphicsImageViewer::prefetchNextFrame()
{
    // At the last frame it wraps to 0 when looping, otherwise nothing is fetched.
    const bool last = shownFrame + 1 >= movieFrames;
    if (!playing || (last && !loopPlayback))
        return;
    requestFrame(last ? 0 : shownFrame + 1, false, false);
}

void GraphicsImageViewer::presentFrame(const AnimationWorker::Frame& decoded, bool sizeTest)
{
    // A copy, because decoded may be *readyFrame, which the next line destroys.
    const AnimationWorker::Frame frame = decoded;
    readyFrame.reset();
    awaitedRequest = 0;
    awaitedFrame = -1;
    frameDue = false;
    // Outside a seek, an unreached frame stops playback; a seek shows whatever came.
    if (!frame.reached && !awaitedSeek) {
        // A step of playback that fails stops it; the picture stays.
        stopAnimation();
        return;
    }
    shownFrame = frame.number;
    shownDelay = frame.delay;
    QPixmap shown;
    // Skips scanning the image for alpha.
    if (!frame.image.isNull())
        shown = QPixmap::fromImage(frame.image, Qt::NoOpaqueDetection);
    if (frameCallback)
        frameCallback(shown, frameCallbackData);
    if (shown.isNull()) {
        // A frame that does not decode: the last picture stays.
        emit frameChanged(shownFrame, currentImage());
    } else {
        // With a callback, the signal carries the pixmap as it stands after the callback, not the
        // decoded image.
        emit frameChanged(shownFrame, frameCallback ? shown.toImage() : frame.image);
        auto copy = std::make_unique<QPixmap>(std::move(shown));
        // A same-size frame keeps the zoom; a new size, or no pixmap, takes the full path with a
        // refit.
        if (!sizeTest || (pixmap && copy->size() == pixmap->size()))
            updateFramePixmap(std::move(copy));
        else
            setPixmapInternal(std::move(copy));
    }
    if (playing) {
        // A negative delay counts as 0; the next frame is then fetched during this one's delay.
        animationTimer->start(std::max(0, shownDelay));
        prefetchNextFrame();
    }
}

// The frame the view stands on, or goes to when a seek is under way.
int GraphicsImageViewer::targetFrame() const
{
    // Steps during a seek go on from its target: showing 3 with 4 pending, nextFrame asks for 5.
    return awaitedRequest != 0 && awaitedSeek ? awaitedFrame : shownFrame;
}

void GraphicsImageViewer::startAnimation()
{
    if (!movie || movieFrames <= 1)
        return;
    // The timer restarts; listeners see paused(true) and then paused(false).
    stopAnimation();
    emit animationPaused(false);
    playing = true;
    animationTimer->start(std::max(0, shownDelay));
    prefetchNextFrame();
}

void GraphicsImageViewer::stopAnimation()
{
    if (!movie)
        return;
    emit animationPaused(true);
    animationTimer->stop();
    playing = false;
    // A frame already asked for is kept, but not shown when it comes.
    frameDue = false;
}

void GraphicsImageViewer::pauseResume()
{
    if (!movie)
        return;
    if (playing)
        stopAnimation();
    else
        startAnimation();
}

void GraphicsImageViewer::onAnimationTimer()
{
    if (!movie)
        return;
    const bool last = shownFrame + 1 >= movieFrames;
    // Without looping, the last frame ends playback and no frame is requested.
    if (last && !loopPlayback) {
        playing = false;
        emit animationPaused(true);
        emit playbackFinished();
        return;
    }
    // Shown now when it is decoded already, else as soon as it is.
    requestFrame(last ? 0 : shownFrame + 1, false, true);
}

bool GraphicsImageViewer::showAnimationFrame(int frame)
{
    // Outside 0..movieFrames-1 nothing happens.
    if (!movie || frame < 0 || frame >= movieFrames)
        return false;
    if (frame == shownFrame) {
        // Back to the frame on screen: a seek under way is dropped.
        if (awaitedRequest != 0 && awaitedSeek) {
            movie->cancel();
            awaitedRequest = 0;
            awaitedFrame = -1;
            if (readyFrame)
                movie->discard(std::move(readyFrame->image));
            readyFrame.reset();
            frameDue = false;
        }
        return true;
    }
    // A seek is due, so it shows as soon as it is decoded.
    requestFrame(frame, true, true);
    return true;
}

void GraphicsImageViewer::nextFrame()
{
    if (!movie)
        return;
    const int current = targetFrame();
    showAnimationFrame(current + 1 >= movieFrames ? 0 : current + 1);
}

void GraphicsImageViewer::prevFrame()
{
    if (!movie)
        return;
    const int current = targetFrame();
    // Frame 0 wraps to the last frame.
    showAnimationFrame(current == 0 ? movieFrames - 1 : current - 1);
}

void GraphicsImageViewer::setLoopPlayback(bool mode)
{
    // Runs before the flag changes, so at the last frame its prefetch does nothing; the timer's
    // request then wraps to 0.
    if (movie && mode && !loopPlayback)
        startAnimation();
    loopPlayback = mode;
}
