#pragma once

#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <memory>

class QMovieProxy;

namespace Ui {
class IQImageViewerWidget;
}

// The full view's picture: the zoomable view with a bar under it (the
// animation controls, the fit buttons and the zoom slider). It keeps the
// picture on screen, which the full view turns when rotating: for a still
// image the view's own pixmap, not a second copy beside it.
class IQImageViewerWidget : public QWidget
{
    Q_OBJECT

public:
    explicit IQImageViewerWidget(QWidget* parent = nullptr);
    ~IQImageViewerWidget() override;

    // A null image empties the view.
    void showImage(const QImage& image);
    // Always takes the movie out of the holder. True when the view plays
    // it; a movie the view refuses (invalid, or no first picture) is
    // deleted and the previous picture stays.
    bool showAnimation(std::unique_ptr<QMovieProxy>& movie);
    void closeImage();

    // The still image last shown, or the frame last shown of an animation.
    const QImage& image() const { return keptImage; }

    // For the zoom actions: 0 fit window, 1 actual size, 3 free zoom at the
    // largest scale, 4 free zoom at the smallest, 2 anything else.
    int fitState() const;

    void zoomIn();
    void zoomOut();
    void setFitWindow();
    void setFitOriginal();

signals:
    void scaleChanged(double scale);

public slots:
    void onScaleChanged(double scale);
    void onScaleRangeChanged(double minimum, double maximum);
    void onMoviePaused(bool paused);
    void onMovieFrameChanged(int frame, QImage image);
    void onMovieDurationChanged(int nextFrameDealy, int frames);

private:
    void init();
    void connectAnimation();
    void disconnectAnimation();

    QImage keptImage;
    Ui::IQImageViewerWidget* ui;
    // The five connections that drive the animation bar; made once however
    // many animations follow each other, dropped for a still image.
    QList<QMetaObject::Connection> animationConnections;
    // Counts the duration reports: the view reports one for every movie it
    // takes, so a movie that was refused leaves it unchanged.
    int durationReports = 0;
};
