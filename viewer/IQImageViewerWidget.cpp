/*
 * Puts a bar under the zoomable view and keeps the two in step: the zoom slider drives the view's
 * zoom, and the view's scale and range changes move the slider back with its signals blocked, so
 * neither echoes the other. The animation controls are wired only while a movie is shown.
 * keptImage follows what is on screen, and showAnimation learns whether the view took a movie by
 * counting the duration reports that arrive here.
 */
#include "IQImageViewerWidget.h"

#include "ImageViewerWidget.h"
#include "QMovieProxy.h"
#include "ToolbarLook.h"
#include "ui_IQImageViewerWidget.h"

#include <QPixmap>

#include <cmath>

namespace {

// Swapped onto the play/pause button by onMoviePaused: the play icon while the movie is paused or
// not yet started, the pause icon while it plays.
const QString kPlayIcon = QStringLiteral(":/tcx/icon/play24.png");
const QString kPauseIcon = QStringLiteral(":/tcx/icon/pause24.png");

} // namespace

IQImageViewerWidget::IQImageViewerWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::IQImageViewerWidget)
{
    ui->setupUi(this);
    init();
}

IQImageViewerWidget::~IQImageViewerWidget()
{
    delete ui;
}

void IQImageViewerWidget::init()
{
    // The slider's value is the scale itself (1.0 = 100 %).
    connect(ui->zoomSlider, qOverload<double>(&QDoubleSlider::valueChanged), ui->imageWidget,
            &ImageViewerWidget::slotZoom);

    ui->fitButton->setStyleSheet(toolButtonStyle());
    ui->actualButton->setStyleSheet(toolButtonStyle());
    connect(ui->fitButton, &QToolButton::clicked, this, &IQImageViewerWidget::setFitWindow);
    connect(ui->actualButton, &QToolButton::clicked, this, &IQImageViewerWidget::setFitOriginal);

    // A picture smaller than the view keeps its own size.
    ui->imageWidget->setExpandImage(false);

    // Both scaleChanged connections run in the order they are made, so the slider has moved before
    // the frame hears the new scale.
    connect(ui->imageWidget, &ImageViewerWidget::scaleChanged, this, &IQImageViewerWidget::onScaleChanged);
    connect(ui->imageWidget, &ImageViewerWidget::scaleRangeChanged, this, &IQImageViewerWidget::onScaleRangeChanged);
    connect(ui->imageWidget, &ImageViewerWidget::scaleChanged, this, &IQImageViewerWidget::scaleChanged);

    // The button starts in the paused look and the bar starts hidden; the first duration report
    // shows the bar.
    ui->playPauseButn->setPixmap(QPixmap(kPlayIcon));
    ui->playPauseButn->setFlat(true);
    ui->playPauseButn->setFocusPolicy(Qt::NoFocus);
    ui->playControl->hide();
}

void IQImageViewerWidget::connectAnimation()
{
    // Made only once: a second set would run every slot twice, and one click would then pause and
    // resume at once.
    if (!animationConnections.isEmpty())
        return;
    animationConnections
        << connect(ui->imageWidget, &ImageViewerWidget::durationChanged, this,
                   &IQImageViewerWidget::onMovieDurationChanged)
        << connect(ui->imageWidget, &ImageViewerWidget::frameChanged, this, &IQImageViewerWidget::onMovieFrameChanged)
        << connect(ui->imageWidget, &ImageViewerWidget::animationPaused, this, &IQImageViewerWidget::onMoviePaused)
        << connect(ui->seekBar, &VideoSlider::sliderMovedX, ui->imageWidget, &ImageViewerWidget::seek)
        << connect(ui->playPauseButn, &QPushButton::clicked, ui->imageWidget, &ImageViewerWidget::pauseResumePlayback);
}

void IQImageViewerWidget::disconnectAnimation()
{
    for (const QMetaObject::Connection& connection : std::as_const(animationConnections))
        disconnect(connection);
    animationConnections.clear();
}

void IQImageViewerWidget::showImage(const QImage& image)
{
    disconnectAnimation();
    // One copy of the picture: the kept image is the view's pixmap itself,
    // and the previous picture goes with the view's reset.
    const QImage shown = image; // `image` may be the kept image itself
    // Released before the view takes the new pixmap, so the old picture's pixels can go with the
    // view's reset instead of living on here.
    keptImage = QImage();
    // A null pixmap empties the view; the holder keeps what is refused.
    auto pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(shown));
    // On refusal keptImage stays null, so a rotation finds nothing to turn.
    if (ui->imageWidget->showImage(pixmap))
        keptImage = ui->imageWidget->image();
    ui->playControl->hide();
}

bool IQImageViewerWidget::showAnimation(std::unique_ptr<QMovieProxy>& movie)
{
    // Moved out first so the caller's holder ends up empty on every path, the null one included.
    std::unique_ptr<QMovieProxy> taken = std::move(movie);
    if (!taken)
        return false;
    // Connected before the view takes the movie, because the duration report that the count below
    // waits for arrives while showAnimation runs.
    connectAnimation();
    // Shown again with the first duration report.
    ui->playControl->hide();
    // Example: with 3 reports before, a movie the view takes reports once and leaves 4, so the
    // result is true; a refused movie leaves 3, so it is false.
    const int reportsBefore = durationReports;
    // The view deletes a movie it refuses.
    ui->imageWidget->showAnimation(taken);
    return durationReports != reportsBefore;
}

void IQImageViewerWidget::closeImage()
{
    ui->imageWidget->closeImage();
    ui->playControl->hide();
    keptImage = QImage();
}

int IQImageViewerWidget::fitState() const
{
    // FitWidth has no code of its own and falls through to the default, 2.
    switch (ui->imageWidget->fitMode()) {
    case FitWindow:
        return 0;
    case FitOriginal:
        return 1;
    case FitFree: {
        const double scale = ui->imageWidget->scale();
        // Compared within 1e-6 because the scales are doubles. The largest scale is tested first,
        // so when the smallest and largest scales are equal the answer is 3.
        if (std::abs(scale - ui->imageWidget->maxScale()) < 1e-6)
            return 3;
        if (std::abs(scale - ui->imageWidget->minScale()) < 1e-6)
            return 4;
        return 2;
    }
    default:
        return 2;
    }
}

void IQImageViewerWidget::zoomIn()
{
    ui->imageWidget->slotZoomIn();
}

void IQImageViewerWidget::zoomOut()
{
    ui->imageWidget->slotZoomOut();
}

void IQImageViewerWidget::setFitWindow()
{
    ui->imageWidget->setFitMode(FitWindow);
}

void IQImageViewerWidget::setFitOriginal()
{
    ui->imageWidget->setFitMode(FitOriginal);
}

void IQImageViewerWidget::onScaleChanged(double scale)
{
    // Blocked: the slider follows the view without asking it to zoom.
    ui->zoomSlider->setValue(scale, true);
}

void IQImageViewerWidget::onScaleRangeChanged(double minimum, double maximum)
{
    // Blocked before the range: clamping the value would emit a zoom.
    ui->zoomSlider->blockSignals(true);
    ui->zoomSlider->setRange(minimum, maximum);
    // Set after the range, so the value read from the view lands inside it.
    ui->zoomSlider->setValue(ui->imageWidget->scale(), true);
    ui->zoomSlider->blockSignals(false);
}

void IQImageViewerWidget::onMoviePaused(bool paused)
{
    ui->playPauseButn->setPixmap(QPixmap(paused ? kPlayIcon : kPauseIcon));
}

void IQImageViewerWidget::onMovieFrameChanged(int frame, QImage image)
{
    // During playback a rotation turns this frame, the one on screen.
    keptImage = image;
    // Frames count from 0 here and from 1 on screen: frame 0 reads 1.
    ui->positionLabel->setText(QString::number(frame + 1));
    // Blocked: the bar following playback is no seek request.
    const bool wasBlocked = ui->seekBar->blockSignals(true);
    ui->seekBar->setValue(frame);
    ui->seekBar->blockSignals(wasBlocked);
}

void IQImageViewerWidget::onMovieDurationChanged(int nextFrameDealy, int frames)
{
    Q_UNUSED(nextFrameDealy)
    ++durationReports;
    // Example: 10 frames give a bar from 0 to 9 and a total of 10, so frame 9 reads 10 of 10.
    ui->seekBar->setRange(0, frames - 1);
    ui->durationLabel->setText(QString::number(frames));
    ui->positionLabel->clear();
    ui->playControl->show();
}
