/*
 * Tests the image panel over a real view together with its controls: the photo bar, the animation
 * bar, the zoom slider and the fit buttons. Each test gets a fresh 900 by 700 host window holding
 * the panel from init(). cleanup() destroys that window and fails the test if any warning was
 * recorded, unless the test removed it itself. Tests reach the panel's inner widgets by object
 * name through child(), so a renamed widget stops the run rather than crashing it. Animations come
 * from ScriptedMovie, or from GIF bytes built by gifMovie(), and are handed over as a unique_ptr
 * that the panel takes.
 */
#include "IQImageViewerWidget.h"
#include "ImageFixtures.h"
#include "ImageViewerWidget.h"
#include "PixmapButton.h"
#include "QDoubleSlider.h"
#include "QStdMovie.h"
#include "TestSupport.h"
#include "VideoSlider.h"
#include "ViewerTestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

using namespace ViewerTest;

namespace {

// A real animation source over a GIF made here: frame i is a solid colour.
std::unique_ptr<QMovieProxy> gifMovie(int frames, int delayCs = 2, QSize size = QSize(48, 36))
{
    auto movie = std::make_unique<QStdMovie>();
    QList<int> delays;
    for (int i = 0; i < frames; ++i)
        delays << delayCs;
    const QByteArray gif = ImageFixtures::animatedGif(ImageFixtures::solidFrames(frames, size), delays);
    // A load failure returns null, which each caller's QVERIFY(movie) catches.
    if (!movie->loadFromData(gif, "gif"))
        return nullptr;
    // The QStdMovie holder converts to the QMovieProxy holder that showAnimation takes.
    return movie;
}

QImage iconImage(const QString& path)
{
    // Both sides of an icon comparison pass through here or playIcon(), so they are compared in
    // the same 32-bit format.
    return QPixmap(path).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The panel over the real view and the shared controls: the animation bar,
// the zoom slider in step with the scale, and the kept picture.
class TestViewerPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formAtRest();
    void stillImageAndEmpty();
    void keptImageIsTheViewsOwn_data();
    void keptImageIsTheViewsOwn();
    void animationBar();
    void oneFrameAnimation();
    void seekStopsAndShowsTheFrame();
    void zoomSliderInStep();
    void threeAnimationsOnePress();
    void fitState_data();
    void fitState();
    void refusedMovieKeepsPicture();

private:
    template <typename T>
    T* child(const char* name) const
    {
        // Widgets are looked up by object name anywhere under the panel, not only among its direct
        // children.
        T* widget = panel->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    ImageViewerWidget* view() const { return child<ImageViewerWidget>("imageWidget"); }
    // The play/pause button's current picture, reduced to ARGB32 so it can be compared with
    // iconImage().
    QImage playIcon() const
    {
        return child<PixmapButton>("playPauseButn")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Owns the window; the panel is its child, so destroying host also deletes the panel.
    std::unique_ptr<QWidget> host;
    // Not owning: cleared in cleanup() once host has deleted it.
    IQImageViewerWidget* panel = nullptr;
    std::unique_ptr<TestSupport::WarningRecorder> warnings;
};

void TestViewerPanel::init()
{
    // Created before the widgets so that warnings raised while building the panel are caught too.
    warnings = std::make_unique<TestSupport::WarningRecorder>();
    host = std::make_unique<QWidget>();
    host->resize(900, 700);
    panel = new IQImageViewerWidget(host.get());
    panel->setGeometry(0, 0, 900, 700);
    host->show();
    // Checks on visibility and size below hold only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
}

void TestViewerPanel::cleanup()
{
    // Teardown comes before the warning check, so warnings raised while destroying the panel also
    // fail the test.
    host.reset();
    panel = nullptr;
    QVERIFY2(warnings->messages().isEmpty(), qPrintable(warnings->messages().join('\n')));
    warnings.reset();
}

void TestViewerPanel::formAtRest()
{
    QVERIFY(panel->image().isNull());
    QVERIFY(!view()->isDisplaying());
    QVERIFY(!child<QWidget>("playControl")->isVisible());
    QCOMPARE(child<QWidget>("photoControl")->height(), 32);
    // The 32-pixel photo bar takes its height from the 700-pixel panel, leaving 668 for the view.
    QCOMPARE(view()->height(), 700 - 32);
    QCOMPARE(child<QToolButton>("fitButton")->size(), QSize(24, 24));
    QCOMPARE(child<QToolButton>("actualButton")->size(), QSize(24, 24));
    QCOMPARE(child<PixmapButton>("playPauseButn")->fixedSize(), QSize(20, 20));
    QCOMPARE(child<PixmapButton>("playPauseButn")->accessibleName(), QStringLiteral("Button"));
    QCOMPARE(child<VideoSlider>("seekBar")->minimumSize(), QSize(120, 20));
    QCOMPARE(child<VideoSlider>("seekBar")->maximumSize(), QSize(120, 20));
    QCOMPARE(child<QLabel>("positionLabel")->maximumWidth(), 32);
    QCOMPARE(child<QLabel>("durationLabel")->maximumWidth(), 32);
    QCOMPARE(child<QLabel>("separatorLabel")->text(), QStringLiteral("/"));
    QVERIFY(child<QDoubleSlider>("zoomSlider")->width() >= 80);
    // At rest the button offers play.
    QCOMPARE(playIcon(), iconImage(QStringLiteral(":/tcx/icon/play24.png")));
}

void TestViewerPanel::stillImageAndEmpty()
{
    const QImage image = ImageFixtures::quadrants(QSize(300, 200));
    panel->showImage(image);
    QCOMPARE(panel->image(), image);
    QVERIFY(view()->isDisplaying());
    QCOMPARE(view()->sourceSize(), QSize(300, 200));
    // Smaller than the view: shown at its own size, not enlarged.
    QCOMPARE(view()->scale(), 1.0);
    QVERIFY(!child<QWidget>("playControl")->isVisible());

    // A null image clears the panel just as closeImage() does.
    panel->showImage(QImage());
    QVERIFY(panel->image().isNull());
    QVERIFY(!view()->isDisplaying());

    panel->showImage(image);
    panel->closeImage();
    QVERIFY(panel->image().isNull());
    QVERIFY(!view()->isDisplaying());
}

// The kept image is the view's pixmap, not a second copy of the picture
// beside it, also when the pixmap is made in another format.
void TestViewerPanel::keptImageIsTheViewsOwn_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("opaque 32-bit") << int(QImage::Format_RGB32);
    QTest::newRow("32-bit, not premultiplied") << int(QImage::Format_ARGB32);
    QTest::newRow("16-bit") << int(QImage::Format_RGBA64);
    QTest::newRow("grey") << int(QImage::Format_Grayscale8);
}

void TestViewerPanel::keptImageIsTheViewsOwn()
{
    QFETCH(int, format);
    QImage image = ImageFixtures::quadrants(QSize(90, 60)).convertToFormat(QImage::Format(format));
    // The half-transparent pixel at (1, 1) lies away from the four sample points, so only the
    // formats with alpha carry it.
    if (image.hasAlphaChannel())
        image.setPixelColor(1, 1, QColor(255, 0, 0, 128));
    panel->showImage(image);
    QCOMPARE(panel->image().size(), image.size());
    // The same bits pointer means one shared pixel buffer, not equal copies.
    QCOMPARE(panel->image().constBits(), view()->image().constBits());
    for (QPoint p : {QPoint(10, 10), QPoint(80, 10), QPoint(10, 50), QPoint(80, 50)})
        QCOMPARE(panel->image().pixel(p), image.convertToFormat(QImage::Format_RGB32).pixel(p));
}

void TestViewerPanel::animationBar()
{
    // Frames of a quarter second: long enough to see each one.
    auto movie = gifMovie(12, 25);
    QVERIFY(movie);
    QVERIFY(panel->showAnimation(movie));
    // A movie that is accepted is taken, leaving the caller's holder empty.
    QVERIFY(!movie);

    auto* position = child<QLabel>("positionLabel");
    auto* seek = child<VideoSlider>("seekBar");
    QVERIFY(child<QWidget>("playControl")->isVisible());
    QCOMPARE(child<QLabel>("durationLabel")->text(), QStringLiteral("12"));
    // The position label stays empty until playback has stepped.
    QCOMPARE(position->text(), QString());
    QCOMPARE(seek->minimum(), 0);
    // The bar counts frames from 0, so 12 frames run from 0 to 11; the labels count from 1.
    QCOMPARE(seek->maximum(), 11);
    QCOMPARE(seek->value(), 0);
    QCOMPARE(playIcon(), iconImage(QStringLiteral(":/tcx/icon/pause24.png")));
    // The kept picture is the frame on screen.
    QCOMPARE(panel->image().size(), QSize(48, 36));
    const QList<QImage> frames = ImageFixtures::solidFrames(12, QSize(48, 36));
    QCOMPARE(panel->image().pixel(5, 5), frames.at(0).pixel(5, 5));

    // Playback steps the bar along.
    QTRY_COMPARE(position->text(), QStringLiteral("2"));
    // The label reads "2" on reaching frame index 1, so the bar may still be catching up and is
    // awaited separately.
    QTRY_VERIFY(seek->value() >= 2);
    const int shown = seek->value();
    // Label and bar agree once both are read at the same moment: bar value 2 shows as "3".
    QCOMPARE(position->text(), QString::number(shown + 1));
    QCOMPARE(panel->image().pixel(5, 5), frames.at(shown).pixel(5, 5));

    // A still image after it hides the bar.
    panel->showImage(ImageFixtures::quadrants(QSize(40, 40)));
    QVERIFY(!child<QWidget>("playControl")->isVisible());
}

void TestViewerPanel::oneFrameAnimation()
{
    auto movie = gifMovie(1);
    QVERIFY(movie);
    // A single frame still shows the bar and its count.
    QVERIFY(panel->showAnimation(movie));
    QVERIFY(child<QWidget>("playControl")->isVisible());
    QCOMPARE(child<QLabel>("durationLabel")->text(), QStringLiteral("1"));
    // No playback: the icon stays as it was.
    QCOMPARE(playIcon(), iconImage(QStringLiteral(":/tcx/icon/play24.png")));
}

void TestViewerPanel::seekStopsAndShowsTheFrame()
{
    // ScriptedMovie(10, 15, …) has 10 frames; script stays a plain pointer so its step log can be
    // read while the panel owns it.
    auto* script = new ScriptedMovie(10, 15, QSize(60, 40));
    std::unique_ptr<QMovieProxy> movie(script);
    QVERIFY(panel->showAnimation(movie));
    auto* seek = child<VideoSlider>("seekBar");
    QSignalSpy seeks(seek, &VideoSlider::sliderMovedX);

    // A press near the right end of the bar jumps there.
    QTest::mouseClick(seek, Qt::LeftButton, Qt::NoModifier, QPoint(seek->width() - 2, seek->height() / 2));
    QCOMPARE(seeks.count(), 1);
    const int chosen = seeks.first().at(0).toInt();
    QVERIFY(chosen >= 8);
    // A seek stops playback, so the button goes back to offering play.
    QCOMPARE(playIcon(), iconImage(QStringLiteral(":/tcx/icon/play24.png")));
    QTRY_COMPARE(child<QLabel>("positionLabel")->text(), QString::number(chosen + 1));
    QCOMPARE(seek->value(), chosen);
    QCOMPARE(panel->image().pixel(3, 3), frameColour(chosen).rgb());
    // Stopped: the frame stays however long the frames take.
    const qsizetype steps = script->steps().size();
    // The step count is taken before the watch; any frame step while stopped would change it.
    EXPECT_NOTHING_FOR(60, "a frame step while stopped", [&] { return script->steps().size() != steps; });
    QCOMPARE(script->steps().size(), steps);
    // The bar's own update asked for no second seek.
    QCOMPARE(seeks.count(), 1);
}

void TestViewerPanel::zoomSliderInStep()
{
    panel->showImage(ImageFixtures::quadrants(QSize(2000, 1500)));
    auto* slider = child<QDoubleSlider>("zoomSlider");
    // The slider counts in steps of 1/10000.
    QVERIFY(qAbs(slider->doubleMinimum() - view()->minScale()) < 1e-3);
    QVERIFY(qAbs(slider->doubleMaximum() - view()->maxScale()) < 1e-3);
    QVERIFY(qAbs(slider->doubleValue() - view()->scale()) < 1e-3);

    // Moving the slider zooms the view once.
    QSignalSpy scales(panel, &IQImageViewerWidget::scaleChanged);
    // Setting the slider value produces exactly one scaleChanged from the panel.
    slider->setValue(0.75);
    QCOMPARE(scales.count(), 1);
    QVERIFY(qAbs(view()->scale() - 0.75) < 1e-3);
    QVERIFY(qAbs(slider->doubleValue() - 0.75) < 1e-3);

    // Zooming the view moves the slider without a zoom request from it.
    QSignalSpy requests(slider, qOverload<double>(&QDoubleSlider::valueChanged));
    scales.clear();
    panel->zoomIn();
    QCOMPARE(scales.count(), 1);
    QCOMPARE(requests.count(), 0);
    QVERIFY(view()->scale() > 0.75);
    QVERIFY(qAbs(slider->doubleValue() - view()->scale()) < 1e-3);

    // One wheel notch backwards, delivered to the inner graphics viewport, zooms the view; the
    // slider follows without a request.
    wheel(view()->findChild<GraphicsImageViewer*>()->viewport(), QPoint(100, 100), -120);
    QCOMPARE(requests.count(), 0);
    QVERIFY(qAbs(slider->doubleValue() - view()->scale()) < 1e-3);

    // The fit buttons.
    QTest::mouseClick(child<QToolButton>("actualButton"), Qt::LeftButton);
    QCOMPARE(view()->fitMode(), FitOriginal);
    QVERIFY(qAbs(slider->doubleValue() - 1.0) < 1e-3);
    QTest::mouseClick(child<QToolButton>("fitButton"), Qt::LeftButton);
    QCOMPARE(view()->fitMode(), FitWindow);
    // Neither fit button made the slider ask for a zoom.
    QCOMPARE(requests.count(), 0);
}

void TestViewerPanel::threeAnimationsOnePress()
{
    // Three animations in a row, with a still image after the first: connections left behind by an
    // earlier movie would make one press act more than once.
    for (int i = 0; i < 3; ++i) {
        auto movie = gifMovie(6);
        QVERIFY(panel->showAnimation(movie));
        if (i == 0) {
            // A still image between them drops the bar's connections.
            panel->showImage(ImageFixtures::quadrants(QSize(40, 40)));
        }
    }
    QCOMPARE(playIcon(), iconImage(QStringLiteral(":/tcx/icon/pause24.png")));
    QSignalSpy paused(view(), &ImageViewerWidget::animationPaused);
    QTest::mouseClick(child<PixmapButton>("playPauseButn"), Qt::LeftButton);
    // Exactly one pause, and it reports paused (true).
    QCOMPARE(paused.count(), 1);
    QCOMPARE(paused.first().at(0).toBool(), true);
    QCOMPARE(playIcon(), iconImage(QStringLiteral(":/tcx/icon/play24.png")));
    const QString position = child<QLabel>("positionLabel")->text();
    // The label taken just after the press must not move while paused.
    EXPECT_NOTHING_FOR(100, "the position moving while paused",
                       [&] { return child<QLabel>("positionLabel")->text() != position; });
    QCOMPARE(child<QLabel>("positionLabel")->text(), position);
}

void TestViewerPanel::fitState_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QSize>("size");
    // The panel's fitState() code: 0 fit window, 1 actual size, 2 fit width or free zoom in
    // between, 3 free zoom at the maximum, 4 free zoom at the minimum.
    QTest::addColumn<int>("expected");
    const QSize large(2400, 1600);
    QTest::newRow("fit window") << "fitWindow" << large << 0;
    QTest::newRow("actual size") << "actual" << large << 1;
    QTest::newRow("fit width") << "fitWidth" << large << 2;
    QTest::newRow("free zoom at the maximum") << "max" << large << 3;
    // A picture that fits: its smallest scale is 1, below the fit scale.
    QTest::newRow("free zoom at the minimum") << "min" << QSize(200, 150) << 4;
    QTest::newRow("free zoom between") << "between" << large << 2;
}

void TestViewerPanel::fitState()
{
    QFETCH(QString, action);
    QFETCH(QSize, size);
    QFETCH(int, expected);
    panel->showImage(ImageFixtures::quadrants(size));
    ImageViewerWidget* v = view();
    if (action == "fitWindow")
        panel->setFitWindow();
    else if (action == "actual")
        panel->setFitOriginal();
    else if (action == "fitWidth")
        v->setFitMode(FitWidth);
    else if (action == "max")
        v->slotZoom(v->maxScale());
    else if (action == "min") {
        // A 200 by 150 picture opens at scale 1, which is already its minimum; zooming in first
        // makes the zoom back to the minimum a real change.
        v->slotZoomIn();
        v->slotZoom(v->minScale());
    } else
        v->slotZoom((v->minScale() + v->maxScale()) / 2);
    // Only the free-zoom rows must have left the fit modes.
    if (action == "max" || action == "min" || action == "between")
        QCOMPARE(v->fitMode(), FitFree);
    QCOMPARE(panel->fitState(), expected);
}

void TestViewerPanel::refusedMovieKeepsPicture()
{
    const QImage image = ImageFixtures::quadrants(QSize(120, 80));
    panel->showImage(image);

    auto* invalid = new ScriptedMovie(5);
    // ScriptedMovie reports itself invalid, so showAnimation refuses it.
    invalid->valid = false;
    std::atomic<bool> deleted{false};
    // The movie sets this flag when it is destroyed, so the test can see whether it was deleted.
    invalid->deleted = &deleted;
    std::unique_ptr<QMovieProxy> movie(invalid);
    // Unlike GraphicsImageViewer::showAnimation, which leaves a refused movie with the caller, the
    // panel takes it anyway and destroys it.
    QVERIFY(!panel->showAnimation(movie));
    QVERIFY(!movie);
    QVERIFY(deleted);
    // The still image shown before is left untouched.
    QCOMPARE(panel->image(), image);
    QCOMPARE(view()->sourceSize(), QSize(120, 80));

    // Bytes that are no animation (a GIF's signature, then nothing of one):
    // a source without frames.
    auto empty = std::make_unique<QStdMovie>();
    // Loading the bytes succeeds; the trouble only shows once frames are read.
    QVERIFY(empty->loadFromData(QByteArray("GIF89a, and then not a gif at all"), "gif"));
    // Its screen, read from the text, is far past the limit: refused, and told.
    QVERIFY(warnings->take(QStringLiteral("\"animation\" cannot be read: decoding it would hold")));
    std::unique_ptr<QMovieProxy> noFrames(empty.release());
    // Refused, with the earlier picture and the hidden bar left as they were.
    QVERIFY(!panel->showAnimation(noFrames));
    QCOMPARE(panel->image(), image);
    QVERIFY(!child<QWidget>("playControl")->isVisible());
}

TARVELO_TEST_MAIN(TestViewerPanel)
#include "tst_viewerpanel.moc"
