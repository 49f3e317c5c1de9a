#pragma once

#include "GraphicsImageViewer.h"
#include "ImageViewerTypes.h"

#include <QBoxLayout>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <memory>

// Two still images side by side (before and after). While both have the same
// size the two views keep the same scale and scroll position.
class BAImageViewerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit BAImageViewerWidget(QWidget* parent = nullptr);
    // Uses two existing viewers and takes them over.
    BAImageViewerWidget(GraphicsImageViewer* compare, GraphicsImageViewer* main, QWidget* parent = nullptr);
    ~BAImageViewerWidget() override;

    // The main view takes second (its holder is emptied); the compare view
    // gets a copy of first, which stays with the caller. False, and nothing
    // changes, when either is missing or null.
    bool showPair(std::unique_ptr<QPixmap>& first, std::unique_ptr<QPixmap>& second);
    // reset: show as a new image; otherwise swap the drawn pixmap in place.
    void setMainImage(std::unique_ptr<QPixmap>& pixmap, bool reset);
    void setCompareImage(std::unique_ptr<QPixmap>& pixmap, bool reset);
    void setSyncEnabled(bool enabled);
    void setCompareMode(bool on);

    double scale() const;
    double minScale() const;
    double maxScale() const;
    QSize sourceSize() const;
    QRect imageRect() const;
    ImageFitMode fitMode() const;
    bool lockZoomEnabled() const;
    bool lockViewEnabled() const;
    ScalingFilter scalingFilter() const;
    bool isCommandsConnected() const;
    bool isSyncEnabled() const;
    bool isCompareMode() const;
    QImage mainImage() const;
    QImage compareImage() const;

    void setZoomStep(double step);
    void setViewerDirection(QBoxLayout::Direction direction);
    void setLayoutMargins(int left, int top, int right, int bottom);

signals:
    void scalingRequested(QSize size, ScalingFilter filter);
    void zoom(double scale);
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

private slots:
    void onScaleChanged(double scale);
    void onScaleRangeChanged(double minimum, double maximum);
    void onPositionChanged(int x, int y);

public slots:
    void setFitMode(ImageFitMode mode);
    void closeImage();
    void slotZoomIn();
    void slotZoomOut();
    void slotZoom(double scale);
    void showContextMenu();
    void hideContextMenu();
    void showContextMenu(QPoint pos);
    void onFullscreenModeChanged(bool mode);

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
    void init();
    void setUpViewer(GraphicsImageViewer* viewer);
    void connectPosition(GraphicsImageViewer* viewer);
    void attachViewers(bool showCompare);
    void detachViewers();
    void connectCommands();
    void disconnectCommands();
    void mouseEventHandler(QMouseEvent* event);
    bool sameSizes() const;

    QHBoxLayout comparisonLayout;
    GraphicsImageViewer* mainViewer = nullptr;
    GraphicsImageViewer* compareViewer = nullptr;
    bool detached = true;
    bool commandsConnected = false;
    bool fullscreenMode = false;
    bool compareMode = false;
    bool syncEnabled = false;
    QList<QMetaObject::Connection> commandConnections;
    QMetaObject::Connection mainPosition;
    QMetaObject::Connection comparePosition;
};
