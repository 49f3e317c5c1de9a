/*
 * Holds two GraphicsImageViewer panes in one box layout and keeps their zoom and scroll position
 * in step while syncEnabled is set. sameSizes enables sync only when both panes show sources of
 * the same size. init sets up each pane once: filters are relayed, scale and position signals go
 * to onScaleChanged and onPositionChanged, and this widget's command signals are forwarded to both
 * panes. detachViewers closes and hides both panes, and showPair brings them back. Most queries
 * only forward to mainViewer, whose state stands for the pair.
 */
#include "BAImageViewerWidget.h"

#include "ViewerRelay.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

BAImageViewerWidget::BAImageViewerWidget(QWidget* parent)
    : QWidget(parent)
{
    compareViewer = new GraphicsImageViewer(this);
    mainViewer = new GraphicsImageViewer(this);
    init();
}

BAImageViewerWidget::BAImageViewerWidget(GraphicsImageViewer* compare, GraphicsImageViewer* main, QWidget* parent)
    : QWidget(parent)
    , mainViewer(main)
    , compareViewer(compare)
{
    // The panes are reparented, so the layout and this widget's destructor manage them.
    compareViewer->setParent(this);
    mainViewer->setParent(this);
    init();
}

BAImageViewerWidget::~BAImageViewerWidget()
{
    // Deleting a child removes it from its parent's children, so QWidget's destructor does not
    // delete these panes a second time.
    delete compareViewer;
    compareViewer = nullptr;
    delete mainViewer;
    mainViewer = nullptr;
}

void BAImageViewerWidget::init()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    comparisonLayout.setContentsMargins(1, 1, 1, 1);
    comparisonLayout.setSpacing(1);
    setLayout(&comparisonLayout);
    comparisonLayout.addWidget(compareViewer);
    setUpViewer(compareViewer);
    comparisonLayout.addWidget(mainViewer);
    setUpViewer(mainViewer);
    comparisonLayout.setStretchFactor(compareViewer, 1);
    comparisonLayout.setStretchFactor(mainViewer, 1);
    // The panes are shown here only if the widget is detached at this point, and the compare pane
    // only when compareMode is on.
    attachViewers(compareMode);
    connectCommands();
}

void BAImageViewerWidget::setUpViewer(GraphicsImageViewer* viewer)
{
    viewer->setExpandImage(false);
    relayViewerFilters(this, viewer);
    connect(viewer, &GraphicsImageViewer::scaleChanged, this, &BAImageViewerWidget::onScaleChanged);
    connect(viewer, &GraphicsImageViewer::scaleRangeChanged, this, &BAImageViewerWidget::onScaleRangeChanged);
    connectPosition(viewer);
    // Each pane stays hidden until attachViewers shows it.
    viewer->hide();
}

void BAImageViewerWidget::connectPosition(GraphicsImageViewer* viewer)
{
    // The handle is stored per pane so that onPositionChanged can drop the connection and restore
    // it.
    QMetaObject::Connection& c = viewer == mainViewer ? mainPosition : comparePosition;
    c = connect(viewer, &GraphicsImageViewer::positionChanged, this, &BAImageViewerWidget::onPositionChanged);
}

// ------------------------------------------------------------ attachment

void BAImageViewerWidget::attachViewers(bool showCompare)
{
    if (!detached)
        return;
    mainViewer->show();
    if (showCompare)
        compareViewer->show();
    detached = false;
}

void BAImageViewerWidget::detachViewers()
{
    if (detached)
        return;
    detached = true;
    // The images are closed too, so a detached pair keeps nothing on show.
    for (GraphicsImageViewer* viewer : {mainViewer, compareViewer}) {
        viewer->closeImage();
        viewer->hide();
    }
}

void BAImageViewerWidget::connectCommands()
{
    for (GraphicsImageViewer* viewer : {mainViewer, compareViewer}) {
        // The connections are collected so that disconnectCommands can drop them all. The zoom
        // value is narrowed from double to float for the pane.
        commandConnections << connectViewerCommands(this, viewer)
                           << connect(this, &BAImageViewerWidget::zoom, viewer,
                                      [viewer](double scale) { viewer->zoom(float(scale)); });
        viewer->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        viewer->enableInput();
    }
    commandsConnected = true;
}

void BAImageViewerWidget::disconnectCommands()
{
    if (!commandsConnected)
        return;
    // The guard keeps a second call from dropping the connections twice. While disconnected, the
    // panes let mouse events pass through.
    dropConnections(commandConnections);
    for (GraphicsImageViewer* viewer : {mainViewer, compareViewer}) {
        viewer->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        viewer->disableInput();
    }
    commandsConnected = false;
}

// --------------------------------------------------------------- content

bool BAImageViewerWidget::sameSizes() const
{
    // Both panes must be displaying, so two empty panes never count as the same size.
    return mainViewer->isDisplaying() && compareViewer->isDisplaying()
           && mainViewer->sourceSize() == compareViewer->sourceSize();
}

bool BAImageViewerWidget::showPair(std::unique_ptr<QPixmap>& first, std::unique_ptr<QPixmap>& second)
{
    // If either pixmap is missing or null, false is returned and neither pane changes.
    if (!first || !second || first->isNull() || second->isNull())
        return false;
    // Sync follows the pixmap sizes: 800x600 with 800x600 turns it on, while 800x600 with 1024x768
    // turns it off.
    syncEnabled = first->size() == second->size();
    if (detached)
        attachViewers(compareMode);
    mainViewer->showImage(second);
    // The compare pane receives a copy made with QPixmap::copy rather than first itself.
    auto copy = std::make_unique<QPixmap>(first->copy());
    compareViewer->showImage(copy);
    return true;
}

void BAImageViewerWidget::setMainImage(std::unique_ptr<QPixmap>& pixmap, bool reset)
{
    if (!pixmap)
        return;
    if (reset)
        mainViewer->showImage(pixmap);
    else
        mainViewer->replacePixmap(pixmap);
    // Sync is recomputed after each change, and it can turn back on here without the realignment
    // that setSyncEnabled performs.
    syncEnabled = sameSizes();
}

void BAImageViewerWidget::setCompareImage(std::unique_ptr<QPixmap>& pixmap, bool reset)
{
    if (!pixmap)
        return;
    if (reset)
        compareViewer->showImage(pixmap);
    else
        compareViewer->replacePixmap(pixmap);
    syncEnabled = sameSizes();
}

void BAImageViewerWidget::setSyncEnabled(bool enabled)
{
    if (enabled == syncEnabled)
        return;
    // Enabling aligns the main pane to the compare pane's scale and scroll position. If the sizes
    // differ, the request leaves sync off.
    if (enabled && sameSizes()) {
        syncEnabled = true;
        mainViewer->zoom(float(compareViewer->currentScale()));
        mainViewer->scrollTo(compareViewer->horizontalScrollBar()->value(),
                             compareViewer->verticalScrollBar()->value());
        return;
    }
    syncEnabled = false;
}

void BAImageViewerWidget::setCompareMode(bool on)
{
    // Ignored while detached; compareMode is not updated then either.
    if (detached)
        return;
    mainViewer->show();
    if (on)
        compareViewer->show();
    else
        compareViewer->hide();
    // A pane shown again is scrolled to the main pane's position, but only while synced.
    if (on && syncEnabled)
        compareViewer->scrollTo(mainViewer->horizontalScrollBar()->value(), mainViewer->verticalScrollBar()->value());
    compareMode = on;
}

// --------------------------------------------------------------- queries

double BAImageViewerWidget::scale() const
{
    // While detached, the scale reads 1.0 and the size and rectangle below read as empty.
    return detached ? 1.0 : mainViewer->currentScale();
}

double BAImageViewerWidget::minScale() const
{
    return mainViewer->minScale();
}

double BAImageViewerWidget::maxScale() const
{
    return mainViewer->maxScale();
}

QSize BAImageViewerWidget::sourceSize() const
{
    return detached ? QSize() : mainViewer->sourceSize();
}

QRect BAImageViewerWidget::imageRect() const
{
    return detached ? QRect() : mainViewer->imageRect();
}

ImageFitMode BAImageViewerWidget::fitMode() const
{
    return mainViewer->fitMode();
}

bool BAImageViewerWidget::lockZoomEnabled() const
{
    return mainViewer->lockZoomEnabled();
}

bool BAImageViewerWidget::lockViewEnabled() const
{
    return mainViewer->lockViewEnabled();
}

ScalingFilter BAImageViewerWidget::scalingFilter() const
{
    return mainViewer->scalingFilter();
}

bool BAImageViewerWidget::isCommandsConnected() const
{
    return commandsConnected;
}

bool BAImageViewerWidget::isSyncEnabled() const
{
    return syncEnabled;
}

bool BAImageViewerWidget::isCompareMode() const
{
    return compareMode;
}

QImage BAImageViewerWidget::mainImage() const
{
    return mainViewer->currentImage();
}

QImage BAImageViewerWidget::compareImage() const
{
    return compareViewer->currentImage();
}

void BAImageViewerWidget::setZoomStep(double step)
{
    mainViewer->setZoomStep(step);
    compareViewer->setZoomStep(step);
}

void BAImageViewerWidget::setViewerDirection(QBoxLayout::Direction direction)
{
    comparisonLayout.setDirection(direction);
}

void BAImageViewerWidget::setLayoutMargins(int left, int top, int right, int bottom)
{
    comparisonLayout.setContentsMargins(left, top, right, bottom);
}

// ---------------------------------------------------------------- sync

void BAImageViewerWidget::onScaleChanged(double scale)
{
    // While this widget is hidden, there is no syncing and nothing is re-emitted.
    if (!isVisible())
        return;
    auto* source = qobject_cast<GraphicsImageViewer*>(sender());
    // Blocked, so that the follower's change does not come back here.
    const bool mainBlocked = mainViewer->blockSignals(true);
    const bool compareBlocked = compareViewer->blockSignals(true);
    if (syncEnabled) {
        GraphicsImageViewer* follower = source == mainViewer      ? compareViewer
                                        : source == compareViewer ? mainViewer
                                                                  : nullptr;
        if (follower) {
            follower->zoom(float(scale));
            follower->viewport()->update();
        }
    }
    mainViewer->blockSignals(mainBlocked);
    compareViewer->blockSignals(compareBlocked);
    // The compare pane's scale is passed on only while it is visible; the main pane's scale is
    // always passed on.
    if (source == mainViewer || (source == compareViewer && compareViewer->isVisible()))
        emit scaleChanged(scale);
}

void BAImageViewerWidget::onScaleRangeChanged(double minimum, double maximum)
{
    // Only the main pane's range is reported.
    if (isVisible() && sender() == mainViewer)
        emit scaleRangeChanged(minimum, maximum);
}

void BAImageViewerWidget::onPositionChanged(int x, int y)
{
    if (!isVisible())
        return;
    auto* source = qobject_cast<GraphicsImageViewer*>(sender());
    // Both position connections are dropped, so the follower's scroll does not come back here.
    // connectPosition then stores fresh handles.
    disconnect(mainPosition);
    disconnect(comparePosition);
    if (syncEnabled) {
        if (source == mainViewer)
            compareViewer->scrollTo(x, y);
        else if (source == compareViewer)
            mainViewer->scrollTo(x, y);
    }
    connectPosition(mainViewer);
    connectPosition(compareViewer);
}

// -------------------------------------------------------------- commands

void BAImageViewerWidget::setFitMode(ImageFitMode mode)
{
    // FitFree emits nothing.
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

void BAImageViewerWidget::closeImage()
{
    mainViewer->closeImage();
    compareViewer->closeImage();
}

void BAImageViewerWidget::slotZoomIn()
{
    emit zoomIn();
}

void BAImageViewerWidget::slotZoomOut()
{
    emit zoomOut();
}

void BAImageViewerWidget::slotZoom(double scale)
{
    emit zoom(scale);
}

void BAImageViewerWidget::onFullscreenModeChanged(bool mode)
{
    mainViewer->onFullscreenModeChanged(mode);
    compareViewer->onFullscreenModeChanged(mode);
    // The mode is passed to both panes, then stored.
    fullscreenMode = mode;
}

// The widget has no context menu.
void BAImageViewerWidget::showContextMenu()
{
    // The cursor position is mapped to local coordinates and passed to the overload, which does
    // nothing.
    showContextMenu(mapFromGlobal(QCursor::pos()));
}

void BAImageViewerWidget::hideContextMenu()
{
}

void BAImageViewerWidget::showContextMenu(QPoint)
{
}

// ---------------------------------------------------------------- events

void BAImageViewerWidget::mouseEventHandler(QMouseEvent* event)
{
    // Mouse events are ignored, so they pass on to the parent.
    event->ignore();
}

void BAImageViewerWidget::mousePressEvent(QMouseEvent* event)
{
    mouseEventHandler(event);
}

void BAImageViewerWidget::mouseReleaseEvent(QMouseEvent* event)
{
    mouseEventHandler(event);
}

void BAImageViewerWidget::mouseMoveEvent(QMouseEvent* event)
{
    mouseEventHandler(event);
}

void BAImageViewerWidget::keyPressEvent(QKeyEvent* event)
{
    // Keys are accepted here and so do not reach the parent.
    event->accept();
}

void BAImageViewerWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
}

void BAImageViewerWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
}

void BAImageViewerWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
}

bool BAImageViewerWidget::focusNextPrevChild(bool)
{
    // Returning false keeps Tab and Shift+Tab from moving focus between children.
    return false;
}
