#pragma once

#include "AnimationWorker.h"
#include "ImageViewerTypes.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointF>

#include <memory>
#include <optional>
#include <vector>

class QGestureEvent;
class QGraphicsScene;
class QMovieProxy;
class QScrollBar;
class QTimeLine;
class QTimer;

// The zoomable view of one picture: a still image or an animation that it
// steps on its own timer. Images and movies are handed over in the caller's
// holder: a call that takes the object empties the holder, one that refuses
// it leaves it there.
//
// The item is scaled around its own centre, which stays on the scene centre;
// the view's transform is always the identity, so one scene unit is one
// logical viewport pixel.
class GraphicsImageViewer : public QGraphicsView
{
    Q_OBJECT

public:
    // Called with each animation frame before it is shown; may change it.
    using FrameCallback = void (*)(QPixmap& frame, void* data);

    explicit GraphicsImageViewer(QWidget* parent = nullptr);
    ~GraphicsImageViewer() override;

    virtual ImageFitMode fitMode() const;
    // The image on screen in viewport coordinates; right() and bottom() are
    // one past the last pixel.
    virtual QRect imageRect() const;
    virtual double currentScale() const;
    // The pixmap's size in device pixels; empty while nothing is displayed.
    virtual QSize sourceSize() const;
    // Clears what is shown, then takes the pixmap unless it is missing or
    // null. Returns whether it was taken.
    virtual bool showImage(std::unique_ptr<QPixmap>& pixmap);
    // Swaps the drawn pixmap in place (scale, position and fit stay).
    virtual bool replacePixmap(std::unique_ptr<QPixmap>& pixmap);
    // Like showImage, but keeps a running movie and scroll.
    virtual bool resetAndShowImage(std::unique_ptr<QPixmap>& pixmap);
    // Takes a valid movie whose first frame is a picture and starts playing
    // it; anything else is refused and the display is unchanged.
    virtual bool showAnimation(std::unique_ptr<QMovieProxy>& movie);
    virtual bool isDisplaying() const;
    // Whether the image at scale 1.0 fits the viewport (true when empty).
    virtual bool imageFits() const;
    virtual ScalingFilter scalingFilter() const;
    virtual QWidget* widget();

    bool hasMovie() const;
    double minScale() const;
    double maxScale() const;
    QPixmap currentPixmap() const;
    QImage currentImage() const;
    void enableInput();
    void disableInput();
    void setBackgroundColor(const QColor& color);
    void setFrameCallback(FrameCallback callback, void* data);
    void pauseResume();
    // Scroll bar values; used to keep two views in step.
    void scrollTo(int x, int y);
    void scrollBy(int dx, int dy);

signals:
    void scalingRequested(QSize size, ScalingFilter filter);
    void scaleChanged(double scale);
    void scaleRangeChanged(double minimum, double maximum);
    // Each new image or animation frame of another size.
    void sourceSizeChanged(QSize size);
    // Declared for owners that track the drawn area; not emitted.
    void imageAreaChanged(QRect area);
    void draggedOut();
    void playbackFinished();
    void animationPaused(bool paused);
    void frameChanged(int frame, QImage image);
    void durationChanged(int delay, int frames);
    void positionChanged(int x, int y);

public slots:
    virtual void setFitMode(ImageFitMode mode);
    virtual void setFitOriginal();
    virtual void setFitWidth();
    virtual void setFitWindow();
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void zoomInCursor();
    virtual void zoomOutCursor();
    virtual void zoom(float scale);
    virtual void readSettings();
    virtual void scrollUp();
    virtual void scrollDown();
    virtual void scrollLeft();
    virtual void scrollRight();
    virtual void startAnimation();
    virtual void stopAnimation();
    virtual void closeImage();
    virtual void setExpandImage(bool mode);
    virtual void show();
    virtual void hide();
    virtual void setFilterNearest();
    virtual void setFilterBilinear();
    virtual void setScalingFilter(ScalingFilter filter);
    void setLoopPlayback(bool mode);
    void nextFrame();
    void prevFrame();
    bool showAnimationFrame(int frame);
    void onFullscreenModeChanged(bool mode);
    void toggleLockZoom();
    bool lockZoomEnabled();
    void toggleLockView();
    bool lockViewEnabled();
    void setZoomStep(double step);
    void setZoomStep();
    ImageScrolling imageScrolling();
    bool nativeMagnifyEvent(float delta, float deltaX, float deltaY);
    bool nativeSmartMagnifyEvent(float delta, float deltaX, float deltaY);
    bool nativeSwipeEvent(float delta, float deltaX, float deltaY);

protected slots:
    void onAnimationTimer();

private slots:
    void requestScaling();
    void scrollToX(int x);
    void scrollToY(int y);
    void onScrollTimelineFinished();

protected:
    virtual bool pinchGesture(QGestureEvent* event);
    virtual void setScale(float scale);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum MouseMode { MouseIdle = 0, MouseDragOut = 1, MousePan = 3, MouseZoomDrag = 4, MouseWheelZoom = 5 };

    struct ZoomAnchor {
        QPointF itemPoint;
        QPoint viewportPoint;
    };

    bool hasViewport() const;
    QPoint viewportCenter() const;
    QPointF visibleCenter() const;
    QSize scaledImageSize() const;
    bool fitsOnScreen() const;
    Qt::TransformationMode filterMode() const;
    bool wantsSmoothTransform() const;
    void applyTransformMode();

    void setPixmapInternal(std::unique_ptr<QPixmap> pixmap);
    void placePixmap(std::unique_ptr<QPixmap> pixmap);
    void updateFramePixmap(std::unique_ptr<QPixmap> pixmap);
    void clearItem();
    void stopAndReset();
    void applyLockOrFit();
    void applyFitMode(ImageFitMode mode);
    void applyFitWindow();
    void applyFitWidth();
    void applyFitOriginal(double scale);
    void updateFitWindowScale();
    void updateScaleRange();
    void setZoomAnchor(const QPoint& viewportPoint);
    void doZoom(float scale);
    void zoomAt(const QPoint& anchor, double target);
    void settleFitModeAfterZoom();

    void centerIfSmaller();
    void boundView();
    void stopTimelines();
    void smoothScroll(int dx, int dy);
    void smoothScrollAxis(QTimeLine* timeline, QScrollBar* bar, int direction);
    void scrollToValue(QScrollBar* bar, int value);
    void saveViewPosition();
    void restoreViewPosition();

    void requestFrame(int frame, bool seek, bool due);
    void onFrameDecoded(const AnimationWorker::Frame& frame);
    void presentFrame(const AnimationWorker::Frame& frame, bool sizeTest);
    void prefetchNextFrame();
    int targetFrame() const;
    void retireMovie();

    QGraphicsScene* imageScene = nullptr;
    std::shared_ptr<QPixmap> pixmap;
    // The animation; its source decodes on the worker's thread, and the
    // view keeps what it needs to step it.
    std::unique_ptr<AnimationWorker> movie;
    // Workers of earlier animations, ending after the frame they decode.
    std::vector<std::unique_ptr<AnimationWorker>> retiredMovies;
    int movieFrames = 0;
    int shownFrame = 0;
    int shownDelay = 100;
    quint64 lastRequest = 0;
    // The request whose frame is wanted (0: none), the frame asked for, and
    // whether it is a seek (which shows the frame it reaches) or a step of
    // playback (which stops when the step fails).
    quint64 awaitedRequest = 0;
    int awaitedFrame = -1;
    bool awaitedSeek = false;
    // Show the awaited frame as soon as it arrives.
    bool frameDue = false;
    bool playing = false;
    std::optional<AnimationWorker::Frame> readyFrame;
    QGraphicsPixmapItem pixmapItem;
    QTimer* animationTimer = nullptr;
    QTimer* scaleTimer = nullptr;
    QPoint lastMousePos;
    QPoint pressPos;
    bool expandImage = true;
    bool smoothAnimation = true;
    bool smoothUpscale = true;
    bool forceFastTransform = false;
    bool loopPlayback = true;
    bool fullscreenMode = false;
    int mouseMode = MouseIdle;
    int timelineInterval = 7;
    int scrollStep = 220;
    double scrollAcceleration = 1.3;
    int timelineDuration = 150;
    float scalingThreshold = 1.0f;
    int fastTransformArea = 2073600;
    int zoomDragThreshold = 4;
    int dragOutThreshold = 10;
    double zoomStep = 0.05;
    double pixelRatio = 1.0;
    double minimumScale = 0.01;
    double maximumScale = 10.0;
    double fitWindowScale = 0.125;
    double expandLimit = 4.0;
    double lockScale = 0.0;
    QPointF savedViewPos;
    ViewLockMode lockMode = LockNone;
    FrameCallback frameCallback = nullptr;
    void* frameCallbackData = nullptr;
    ZoomAnchor zoomAnchor;
    ImageFitMode activeFitMode = FitWindow;
    ImageFitMode defaultFitMode = FitWindow;
    ScalingFilter activeFilter = FilterBilinear;
    bool inputEnabled = true;
    QTimeLine* horizontalTimeline = nullptr;
    QTimeLine* verticalTimeline = nullptr;
};
