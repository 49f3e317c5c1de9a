#pragma once

#include "GraphicsImageViewer.h"
#include "ImageViewerTypes.h"

#include <QHBoxLayout>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <memory>

class QMovieProxy;

// The zoomable image view as a plain widget: it owns one GraphicsImageViewer,
// hands it images and animations, turns its own command signals into the
// viewer's slots and relays the viewer's signals.
class ImageViewerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ImageViewerWidget(QWidget* parent = nullptr);
    ~ImageViewerWidget() override;

    // Content. Each takes the object out of the caller's holder when it
    // accepts it. A missing pixmap is refused with false and changes nothing;
    // a null pixmap empties the view and is refused (it stays with the
    // caller).
    bool showImage(std::unique_ptr<QPixmap>& pixmap);
    // true for any movie given; one that the viewer refuses (invalid, or no
    // first picture) is deleted here and the previous picture stays.
    bool showAnimation(std::unique_ptr<QMovieProxy>& movie);
    bool replacePixmap(std::unique_ptr<QPixmap>& pixmap);
    bool resetAndShowImage(std::unique_ptr<QPixmap>& pixmap);
    bool showQImage(const QImage& image);

    double scale() const;
    double minScale() const;
    double maxScale() const;
    QSize sourceSize() const;
    QRect imageRect() const;
    ImageFitMode fitMode() const;
    bool isDisplaying() const;
    bool lockZoomEnabled() const;
    bool lockViewEnabled() const;
    ScalingFilter scalingFilter() const;
    QImage image() const;
    void setExpandImage(bool mode);
    void setZoomStep(double step);
    void setFrameCallback(GraphicsImageViewer::FrameCallback callback, void* data);

signals:
    void scalingRequested(QSize size, ScalingFilter filter);
    void zoomIn();
    void zoomOut();
    void zoomInCursor();
    void zoomOutCursor();
    void scrollUp();
    void scrollDown();
    void scrollLeft();
    void scrollRight();
    void fitWindow();
    void fitWidth();
    void fitOriginal();
    void toggleTransparencyGrid();
    void draggedOut();
    void setFilterNearest();
    void setFilterBilinear();
    void playbackFinished();
    void toggleLockZoom();
    void toggleLockView();
    void scaleChanged(double scale);
    void scaleRangeChanged(double minimum, double maximum);
    void animationPaused(bool paused);
    void frameChanged(int frame, QImage image);
    void durationChanged(int delay, int frames);

private slots:
    void onScaleChanged(double scale);
    void onScaleRangeChanged(double minimum, double maximum);
    void onAnimationPlaybackFinished();

public slots:
    void stopPlayback();
    void setFitMode(ImageFitMode mode);
    void closeImage();
    void hideCursor();
    void showCursor();
    void hideCursorTimed(bool restartTimer);
    void slotZoomIn();
    void slotZoomOut();
    void slotZoom(double scale);
    void pauseResumePlayback();
    void frameStep();
    void frameStepBack();
    void seek(int pos);
    void startPlayback();
    void showContextMenu();
    void hideContextMenu();
    void showContextMenu(QPoint pos);
    void onFullscreenModeChanged(bool mode);
    void setLoopPlayback(bool mode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void attachViewer();
    void detachViewer();
    void connectCommands();
    void disconnectCommands();
    void prepareForContent();
    void startCursorTimerIfIdle();

    QHBoxLayout viewerLayout;
    GraphicsImageViewer* viewer = nullptr;
    bool detached = true;
    bool commandsConnected = false;
    QTimer cursorTimer;
    int cursorHideDelay = 1000;
    bool fullscreenMode = false;
    QList<QMetaObject::Connection> playbackRelays;
    QList<QMetaObject::Connection> commandConnections;
};
