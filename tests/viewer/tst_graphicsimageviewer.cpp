/*
 * Tests GraphicsImageViewer through its public calls and synthetic input: the fit modes, zoom
 * limits, zoom and view locks, scaling requests, refusal of null pixmaps, pixmap replacement,
 * refitting on resize, wheel, drag, pinch and native gestures, animated scroll commands, closing,
 * and the pixmap item's transformation mode. Every slot builds its own ViewerHost, so no viewer
 * state carries from one test to the next. The private checkPlacement helper holds the placement
 * rule that most tests end on. It checks the rule once against imageRect and once against a grab
 * of the painted viewport. The expected scales assume an 800x600 viewport, so a 4000x3000 picture
 * fits at 800/4000 = 0.2.
 */
#include "GraphicsImageViewer.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"

#include <QCursor>
#include <QGestureEvent>
#include <QPinchGesture>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimeLine>

#include <algorithm>

#include <cmath>

using namespace ViewerTest;

// Lets QList<QSize> be held in a QVariant, as QTest data columns and signal spies need.
Q_DECLARE_METATYPE(QList<QSize>)

namespace {
// A pixel counts as the viewer's background when each channel is within 2 of 34. For example,
// 36,33,35 matches and 37,34,34 does not. The solid test pixmaps use other colours, so they never
// match.
bool isBackground(QRgb pixel)
{
    return qAbs(qRed(pixel) - 34) <= 2 && qAbs(qGreen(pixel) - 34) <= 2 && qAbs(qBlue(pixel) - 34) <= 2;
}

// The image point (in source pixels) under a viewport point.
QPointF sourcePointAt(GraphicsImageViewer* viewer, const QPoint& viewportPoint)
{
    // Subtracts the image's top-left in viewport coordinates, then divides by the scale. For
    // example, with the image's left at -400 and scale 0.5, viewport x 200 maps to source x (200 +
    // 400) / 0.5 = 1200.
    const QRect r = viewer->imageRect();
    const double scale = viewer->currentScale();
    return QPointF((viewportPoint.x() - r.left()) / scale, (viewportPoint.y() - r.top()) / scale);
}
} // namespace

// Each data-driven slot takes its rows from the matching _data slot. Other slots set up their own
// pixmap and viewer and check one behaviour.
class TestGraphicsImageViewer : public QObject
{
    Q_OBJECT

private:
    // The image on screen has no gap on an axis where it is larger than the
    // viewport, and is centred on an axis where it is smaller; checked both
    // on the viewer's geometry and on the pixels it paints.
    void checkPlacement(GraphicsImageViewer* viewer, const QString& step)
    {
        // The 1e-6 margin allows for floating rounding at the exact minimum or maximum scale. A
        // NaN or infinite scale fails at once.
        const double scale = viewer->currentScale();
        QVERIFY2(std::isfinite(scale) && scale >= viewer->minScale() - 1e-6 && scale <= viewer->maxScale() + 1e-6,
                 qPrintable(step));
        const QRect r = viewer->imageRect();
        const int width = viewer->viewport()->width();
        const int height = viewer->viewport()->height();
        const QString where = QStringLiteral("%1: image %2,%3 - %4,%5 in %6x%7 at %8")
                                  .arg(step)
                                  .arg(r.left())
                                  .arg(r.top())
                                  .arg(r.right())
                                  .arg(r.bottom())
                                  .arg(width)
                                  .arg(height)
                                  .arg(scale);
        // An image at least as wide as the viewport must reach past both edges. Otherwise left +
        // right must equal the width within 1 pixel, which is centring. For example, a 300-wide
        // image in 800 sits at 250..550, and 250 + 550 = 800.
        if (r.right() - r.left() >= width)
            QVERIFY2(r.left() <= 0 && r.right() >= width, qPrintable(where));
        else
            QVERIFY2(qAbs(r.left() + r.right() - width) <= 1, qPrintable(where));
        // The same rule down the height: overlap both edges when tall enough, or centre within 1
        // pixel.
        if (r.bottom() - r.top() >= height)
            QVERIFY2(r.top() <= 0 && r.bottom() >= height, qPrintable(where));
        else
            QVERIFY2(qAbs(r.top() + r.bottom() - height) <= 1, qPrintable(where));

        // What the user sees: along the middle row and column inside the
        // image, background shows only beside an image smaller than the view.
        const QImage shot = viewer->viewport()->grab().toImage();
        // Samples the middle of the image's visible span, clamped into the viewport, so the row
        // lies on the image even when it hangs off screen. For example, top -100 and bottom 400 in
        // a 600-high view give row (0 + 400) / 2 = 200.
        const int row = qBound(0, (qMax(r.top(), 0) + qMin(r.bottom(), height)) / 2, height - 1);
        const int column = qBound(0, (qMax(r.left(), 0) + qMin(r.right(), width)) / 2, width - 1);
        // The +1 margin skips the edge case where the image is within a pixel of the viewport
        // width. Such a one-pixel rounding sliver at the border would be reported as a gap.
        if (r.right() - r.left() > width + 1) {
            QVERIFY2(!isBackground(shot.pixel(0, row)), qPrintable(where + QStringLiteral(" (left gap)")));
            QVERIFY2(!isBackground(shot.pixel(width - 1, row)), qPrintable(where + QStringLiteral(" (right gap)")));
        }
        if (r.bottom() - r.top() > height + 1) {
            QVERIFY2(!isBackground(shot.pixel(column, 0)), qPrintable(where + QStringLiteral(" (top gap)")));
            QVERIFY2(!isBackground(shot.pixel(column, height - 1)),
                     qPrintable(where + QStringLiteral(" (bottom gap)")));
        }
        // Only a clearly narrower image is checked this way. The test counts background pixels
        // from the left and from the right along the sampled row, and the two margins must agree
        // within 2 pixels.
        if (r.right() - r.left() < width - 4) {
            int first = 0;
            while (first < width && isBackground(shot.pixel(first, row)))
                ++first;
            int last = width - 1;
            while (last >= 0 && isBackground(shot.pixel(last, row)))
                --last;
            QVERIFY2(qAbs(first - (width - 1 - last)) <= 2,
                     qPrintable(where + QStringLiteral(" (not centred across)")));
        }
        // The same scan down the sampled column compares the top and bottom margins of a clearly
        // shorter image.
        if (r.bottom() - r.top() < height - 4) {
            int first = 0;
            while (first < height && isBackground(shot.pixel(column, first)))
                ++first;
            int last = height - 1;
            while (last >= 0 && isBackground(shot.pixel(column, last)))
                --last;
            QVERIFY2(qAbs(first - (height - 1 - last)) <= 2, qPrintable(where + QStringLiteral(" (not centred down)")));
        }
    }

private slots:
    // Each row opens an image, runs the space-separated steps, then expects the final scale,
    // minScale and fit mode. Steps are "in", "out", "width", "original" and "zoom:x". Numbers for
    // the 800x600 view: 4000x3000 fits at 0.2. "in" multiplies by 1.2, giving 0.24. A tall
    // 1000x4000 image fits its width at 800/1000 = 0.8, with minimum 600/4000 = 0.15.
    void fitAndZoom_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<int>("fitMode");

        // With expansion on, a 100x100 image would fit at min(800, 600) / 100 = 6. The expected
        // 4.0 shows that enlarging is capped there.
        QTest::newRow("large opens at the fit scale")
            << QSize(4000, 3000) << true << "" << 0.2 << 0.2 << int(FitWindow);
        QTest::newRow("zoom-out stops at the fit scale")
            << QSize(4000, 3000) << true << "in out out out" << 0.2 << 0.2 << int(FitWindow);
        QTest::newRow("zoom-in leaves the fit") << QSize(4000, 3000) << true << "in" << 0.24 << 0.2 << int(FitFree);
        QTest::newRow("small enlarged, capped") << QSize(100, 100) << true << "" << 4.0 << 1.0 << int(FitWindow);
        QTest::newRow("small at actual size") << QSize(100, 100) << false << "" << 1.0 << 1.0 << int(FitWindow);
        // Without expansion, a small image's minimum is 1, so zooming out cannot shrink it below
        // actual size.
        QTest::newRow("small never below 1") << QSize(100, 100) << false << "out" << 1.0 << 1.0 << int(FitFree);
        QTest::newRow("small zoom-in") << QSize(100, 100) << false << "in" << 1.2 << 1.0 << int(FitFree);
        QTest::newRow("small zoom-in twice") << QSize(100, 100) << false << "in in" << 1.44 << 1.0 << int(FitFree);
        // A zoom past 10 is clamped to maxScale. A zoom below the fit scale is clamped to it, and
        // the mode then reads FitWindow again.
        QTest::newRow("zoom above the maximum")
            << QSize(4000, 3000) << true << "zoom:12" << 10.0 << 0.2 << int(FitFree);
        QTest::newRow("zoom below the minimum")
            << QSize(4000, 3000) << true << "zoom:0.05" << 0.2 << 0.2 << int(FitWindow);
        QTest::newRow("fit width of a tall image")
            << QSize(1000, 4000) << true << "width" << 0.8 << 0.15 << int(FitWidth);
        // Fitting 400 wide to 800 would need a scale of 2. With expansion off it stays at 1.0,
        // while the minimum is still 600/3000 = 0.2.
        QTest::newRow("fit width never enlarges when off")
            << QSize(400, 3000) << false << "width" << 1.0 << 0.2 << int(FitWidth);
        QTest::newRow("actual size") << QSize(4000, 3000) << true << "original" << 1.0 << 0.2 << int(FitOriginal);
    }

    // Each row runs on a fresh host and checks placement at the end, with the row's tag naming any
    // failure.
    void fitAndZoom()
    {
        QFETCH(QSize, imageSize);
        QFETCH(bool, expand);
        QFETCH(QString, steps);
        QFETCH(double, scale);
        QFETCH(double, minimum);
        QFETCH(int, fitMode);

        ViewerHost view;
        view.viewer->setExpandImage(expand);
        QSignalSpy scales(view.viewer, &GraphicsImageViewer::scaleChanged);
        QSignalSpy sizes(view.viewer, &GraphicsImageViewer::sourceSizeChanged);
        view.show(solidPixmap(imageSize.width(), imageSize.height()));
        // Showing an image emits sourceSizeChanged exactly once, carrying the new size.
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(sizes.first().at(0).toSize(), imageSize);
        QCOMPARE(view.viewer->sourceSize(), imageSize);
        // Step words other than the five known ones are ignored. "zoom:" hands the rest of the
        // word to zoom() as a float.
        for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("in"))
                view.viewer->zoomIn();
            else if (step == QLatin1String("out"))
                view.viewer->zoomOut();
            else if (step == QLatin1String("width"))
                view.viewer->setFitWidth();
            else if (step == QLatin1String("original"))
                view.viewer->setFitOriginal();
            else if (step.startsWith(QLatin1String("zoom:")))
                view.viewer->zoom(step.mid(5).toFloat());
        }
        // Compared as floats, so products such as 1.2 * 1.2 match despite double rounding.
        QCOMPARE(float(view.viewer->currentScale()), float(scale));
        QCOMPARE(float(view.viewer->minScale()), float(minimum));
        QCOMPARE(int(view.viewer->fitMode()), fitMode);
        QCOMPARE(view.viewer->maxScale(), 10.0);
        // Rows whose steps never change the scale may leave the spy empty. Otherwise the last
        // emission carries the final scale.
        if (!scales.isEmpty())
            QCOMPARE(float(scales.last().at(0).toDouble()), float(scale));
        checkPlacement(view.viewer, QTest::currentDataTag());
    }

    // At scale 0.8 the 1000x4000 image is 3200 pixels tall. Fitting the width places its top at
    // the viewport's top rather than centring it vertically.
    void fitWidthShowsTheTop()
    {
        ViewerHost view;
        view.show(solidPixmap(1000, 4000));
        view.viewer->setFitWidth();
        const QRect r = view.viewer->imageRect();
        QCOMPARE(r.top(), 0);
        QCOMPARE(r.left(), 0);
        QCOMPARE(r.right(), 800);
    }

    // Zooming to the scale already shown emits neither scaleChanged nor scalingRequested, and
    // leaves both scroll bars alone. The mode stays FitFree.
    void zoomToTheCurrentScaleDoesNothing()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(0.5f);
        view.viewer->scrollBy(120, -40);
        const int x = view.hbar()->value();
        const int y = view.vbar()->value();
        QSignalSpy scales(view.viewer, &GraphicsImageViewer::scaleChanged);
        QSignalSpy requests(view.viewer, &GraphicsImageViewer::scalingRequested);
        view.viewer->zoom(0.5f);
        QCOMPARE(scales.count(), 0);
        QCOMPARE(requests.count(), 0);
        QCOMPARE(view.hbar()->value(), x);
        QCOMPARE(view.vbar()->value(), y);
        QCOMPARE(view.viewer->fitMode(), FitFree);

        // At the fit scale the mode goes back to FitWindow.
        view.viewer->zoom(0.2f);
        // Zooming to exactly the fit scale of 800/4000 = 0.2 counts as fitting the window again.
        QCOMPARE(view.viewer->fitMode(), FitWindow);
    }

    // With the zoom locked at 0.5, the next image keeps that scale even though it would fit at
    // 800/1000 = 0.8. minScale follows the locked scale.
    void zoomLockHoldsForTheNextImage()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(0.5f);
        view.viewer->toggleLockZoom();
        QVERIFY(view.viewer->lockZoomEnabled());

        view.show(solidPixmap(1000, 750)); // fits at 0.8
        QCOMPARE(float(view.viewer->currentScale()), 0.5f);
        QCOMPARE(float(view.viewer->minScale()), 0.5f);
        QCOMPARE(view.viewer->fitMode(), FitFree);
        checkPlacement(view.viewer, QStringLiteral("locked"));

        view.viewer->toggleLockZoom();
        QVERIFY(!view.viewer->lockZoomEnabled());
        // Unlocking leaves the current 0.5 in place. Only the next show refits, to 0.8.
        QCOMPARE(float(view.viewer->currentScale()), 0.5f); // leaving the lock keeps the scale
        view.show(solidPixmap(1000, 750));
        QCOMPARE(float(view.viewer->currentScale()), 0.8f);
    }

    // Toggling the view lock with nothing displayed leaves it off. The centre point is the middle
    // pixel of the 800x600 viewport.
    void viewLockKeepsTheRelativePosition()
    {
        ViewerHost view;
        view.viewer->toggleLockView(); // nothing displayed: no lock
        QVERIFY(!view.viewer->lockViewEnabled());

        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(1.0f);
        const QPoint center((800 - 1) / 2, (600 - 1) / 2);
        view.viewer->scrollBy(-1000, 800); // towards the lower left
        view.viewer->toggleLockView();
        QVERIFY(view.viewer->lockViewEnabled());
        // The locked view keeps the same fraction of the image under the centre. Source x / width
        // must match within 1% when the 4000x3000 image is replaced by a 2000x1500 one at the same
        // scale.
        const QPointF before = sourcePointAt(view.viewer, center);

        view.show(solidPixmap(2000, 1500));
        QCOMPARE(float(view.viewer->currentScale()), 1.0f);
        const QPointF after = sourcePointAt(view.viewer, center);
        QVERIFY2(qAbs(after.x() / 2000 - before.x() / 4000) < 0.01, qPrintable(QString::number(after.x())));
        QVERIFY2(qAbs(after.y() / 1500 - before.y() / 3000) < 0.01, qPrintable(QString::number(after.y())));
        checkPlacement(view.viewer, QStringLiteral("view lock"));
    }

    // Showing 4000x3000 at 0.2 asks for an 800x600 bilinear copy. Changing the filter repeats the
    // request with the new filter.
    void scalingIsRequestedOnlyBelowActualSize()
    {
        ViewerHost view;
        QSignalSpy requests(view.viewer, &GraphicsImageViewer::scalingRequested);
        view.show(solidPixmap(4000, 3000));
        QVERIFY(!requests.isEmpty());
        QCOMPARE(requests.last().at(0).toSize(), QSize(800, 600));
        QCOMPARE(requests.last().at(1).value<ScalingFilter>(), FilterBilinear);

        view.viewer->setFilterNearest();
        QCOMPARE(requests.last().at(1).value<ScalingFilter>(), FilterNearest);
        QCOMPARE(view.viewer->scalingFilter(), FilterNearest);

        // At scales 1.0 and 2.0, no new request is made. That holds for the zooms and for a filter
        // change.
        requests.clear();
        view.viewer->zoom(1.0f);
        view.viewer->zoom(2.0f);
        view.viewer->setFilterBilinear();
        QCOMPARE(requests.count(), 0);

        // A resize asks again once it has been quiet for a while.
        view.viewer->zoom(0.5f);
        requests.clear();
        view.viewer->resize(700, 500);
        QVERIFY(requests.wait());
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.last().at(0).toSize(), QSize(2000, 1500));
    }

    // An empty unique_ptr is refused, and the picture shown before is cleared anyway.
    void nullOrMissingPixmapIsRefused()
    {
        ViewerHost view;
        view.show(solidPixmap(400, 300));
        std::unique_ptr<QPixmap> missing;
        QVERIFY(!view.viewer->showImage(missing));
        QVERIFY(!view.viewer->isDisplaying()); // the previous content is cleared first

        view.show(solidPixmap(400, 300));
        // A null QPixmap is refused by showImage, replacePixmap and resetAndShowImage alike. The
        // unique_ptr stays filled, so ownership passes only on success, and no scale change is
        // signalled.
        auto null = std::make_unique<QPixmap>();
        QSignalSpy scales(view.viewer, &GraphicsImageViewer::scaleChanged);
        QVERIFY(!view.viewer->showImage(null));
        QVERIFY(null); // refused: still the caller's
        QVERIFY(!view.viewer->isDisplaying());
        QCOMPARE(view.viewer->sourceSize(), QSize(0, 0));
        QVERIFY(!view.viewer->replacePixmap(null));
        QVERIFY(!view.viewer->resetAndShowImage(null));
        QVERIFY(null);
        QCOMPARE(scales.count(), 0);
    }

    // replacePixmap takes ownership and empties the caller's pointer. It keeps the 0.5 scale and
    // the horizontal scroll, and the new pixels are shown, as the blue top-left pixel proves.
    void replaceKeepsScaleAndPlace()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(0.5f);
        view.viewer->scrollBy(100, 100);
        const int x = view.hbar()->value();
        auto other = solidPixmap(4000, 3000, Qt::blue);
        QVERIFY(view.viewer->replacePixmap(other));
        QVERIFY(!other);
        QCOMPARE(float(view.viewer->currentScale()), 0.5f);
        QCOMPARE(view.hbar()->value(), x);
        QCOMPARE(view.viewer->currentImage().pixelColor(0, 0), QColor(Qt::blue));

        // Nothing shown yet: it is placed and fitted like a new image.
        view.viewer->closeImage();
        auto fresh = solidPixmap(4000, 3000);
        QVERIFY(view.viewer->replacePixmap(fresh));
        QCOMPARE(float(view.viewer->currentScale()), 0.2f);
        checkPlacement(view.viewer, QStringLiteral("replace on empty"));
    }

    // The viewer starts with a 0x0 geometry. Every fit, zoom and lock call here must leave the
    // scale and minimum positive, in each emitted change as well as in the final values.
    void emptyViewportSkipsTheFit()
    {
        QWidget host;
        host.resize(840, 640);
        auto* viewer = new GraphicsImageViewer(&host);
        viewer->setGeometry(20, 20, 0, 0);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QSignalSpy scales(viewer, &GraphicsImageViewer::scaleChanged);
        auto pixmap = solidPixmap(4000, 3000);
        QVERIFY(viewer->showImage(pixmap));
        viewer->setFitWindow();
        viewer->setFitWidth();
        viewer->zoomOut();
        viewer->toggleLockView();
        for (const QList<QVariant>& change : std::as_const(scales))
            QVERIFY(change.at(0).toDouble() > 0);
        QVERIFY(viewer->currentScale() > 0);
        QVERIFY(viewer->minScale() > 0);
        // The second toggle undoes whatever the first one set before the viewer gets a real size.
        viewer->toggleLockView();

        viewer->setFitWindow();
        // The first real size, 800x600 in FitWindow mode, fits the image at 0.2 as usual.
        viewer->resize(800, 600);
        QCOMPARE(float(viewer->currentScale()), 0.2f);
        QCOMPARE(float(viewer->minScale()), 0.2f);
        checkPlacement(viewer, QStringLiteral("after the first real size"));
    }

    // In FitWindow mode, shrinking to 400x300 refits to 400/4000 = 0.1.
    void resizeRefits()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->resize(400, 300);
        QCOMPARE(float(view.viewer->currentScale()), 0.1f);
        checkPlacement(view.viewer, QStringLiteral("fit window after resize"));

        // In FitFree mode, a resize keeps the scale. The 2000x1500 image was scrolled to its
        // lower-right corner, and that corner stays on the viewport's lower-right corner after
        // growing to 800x600.
        view.viewer->zoom(0.5f);
        view.viewer->scrollBy(5000, 5000); // to the lower right corner
        view.viewer->resize(800, 600);
        QCOMPARE(float(view.viewer->currentScale()), 0.5f);
        QCOMPARE(view.viewer->fitMode(), FitFree);
        checkPlacement(view.viewer, QStringLiteral("free zoom after resize"));
        const QRect r = view.viewer->imageRect();
        QCOMPARE(r.right(), 800);
        QCOMPARE(r.bottom(), 600);
    }

    // Random pans, zooms, scrolls and resizes never open a gap beside an
    // image larger than the view and always centre a smaller one.
    void placementHoldsUnderRandomUse_data()
    {
        // Fixed seeds make each row replay the same 120 actions, so a failure reproduces with its
        // step number. The rows cover landscape, tall, wide, small and odd-sized images, with
        // expansion on or off.
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<bool>("expand");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("landscape") << QSize(1600, 1200) << true << 1u;
        QTest::newRow("tall") << QSize(300, 2400) << true << 2u;
        QTest::newRow("wide") << QSize(3000, 200) << false << 3u;
        QTest::newRow("small") << QSize(500, 400) << false << 4u;
        QTest::newRow("odd") << QSize(1237, 911) << true << 5u;
    }

    void placementHoldsUnderRandomUse()
    {
        QFETCH(QSize, imageSize);
        QFETCH(bool, expand);
        QFETCH(quint32, seed);

        TestSupport::WarningRecorder warnings;
        ViewerHost view;
        view.viewer->setExpandImage(expand);
        view.show(solidPixmap(imageSize.width(), imageSize.height()));
        QRandomGenerator random(seed);
        // Each action is one of nine, drawn uniformly. Action 8 (default) sets the fit mode with
        // value 0, 1 or 2.
        for (int i = 0; i < 120; ++i) {
            const int action = random.bounded(9);
            QWidget* vp = view.viewport();
            // bounded() needs a positive range. The resize action never makes the viewer smaller
            // than 120x90, so this point always lies inside the viewport.
            const QPoint at(random.bounded(vp->width()), random.bounded(vp->height()));
            QString step;
            switch (action) {
            case 0:
                view.viewer->zoomIn();
                step = QStringLiteral("zoom in");
                break;
            case 1:
                view.viewer->zoomOut();
                step = QStringLiteral("zoom out");
                break;
            case 2: {
                // Targets run from 0.05 to about 4.05, so some zooms are clamped at the minimum
                // and, for small images, near the cap.
                const float target = float(0.05 + random.generateDouble() * 4);
                view.viewer->zoom(target);
                step = QStringLiteral("zoom %1").arg(target);
                break;
            }
            case 3: {
                const QPoint to = at + QPoint(random.bounded(-400, 400), random.bounded(-300, 300));
                press(vp, at);
                move(vp, (at + to) / 2);
                move(vp, to);
                release(vp, to);
                step = QStringLiteral("pan");
                break;
            }
            case 4: {
                const QSize size(random.bounded(120, 1000), random.bounded(90, 800));
                // The host is grown 40 pixels each way so the resized viewer still fits inside it.
                view.host.resize(size + QSize(40, 40));
                view.viewer->resize(size);
                step = QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height());
                break;
            }
            case 5:
                wheel(vp, at, random.bounded(2) ? 120 : -120);
                step = QStringLiteral("wheel");
                break;
            case 6: {
                const QPoint to = at + QPoint(0, random.bounded(-60, 60));
                press(vp, at, Qt::RightButton);
                move(vp, to, Qt::RightButton);
                release(vp, to, Qt::RightButton);
                step = QStringLiteral("zoom drag");
                break;
            }
            case 7:
                view.viewer->scrollBy(random.bounded(-3000, 3000), random.bounded(-3000, 3000));
                step = QStringLiteral("scroll");
                break;
            default: {
                const ImageFitMode mode = ImageFitMode(random.bounded(3));
                view.viewer->setFitMode(mode);
                step = QStringLiteral("fit %1").arg(int(mode));
                break;
            }
            }
            // A failing QVERIFY2 returns only from checkPlacement, so the test checks for failure
            // itself and stops. Otherwise later steps would pile up reports.
            checkPlacement(view.viewer, QStringLiteral("step %1 (%2)").arg(i).arg(step));
            if (QTest::currentTestFailed())
                return;
        }
        // The recorder collects any Qt warnings from the run, and none are allowed.
        QCOMPARE(warnings.messages(), QStringList());
    }

    // One wheel event zooms one step, by 1.2 in or 0.8 out, whatever the size of its delta; +240
    // also gives 1.2. A zero delta, and events in the ScrollBegin or ScrollEnd phase, leave the
    // scale at 1.
    void wheelZoomsOneStepPerEvent_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("factor");
        QTest::newRow("+120") << 120 << int(Qt::NoScrollPhase) << 1.2;
        QTest::newRow("+240") << 240 << int(Qt::NoScrollPhase) << 1.2;
        QTest::newRow("-120") << -120 << int(Qt::NoScrollPhase) << 0.8;
        QTest::newRow("zero") << 0 << int(Qt::NoScrollPhase) << 1.0;
        QTest::newRow("scroll end") << 120 << int(Qt::ScrollEnd) << 1.0;
        QTest::newRow("scroll begin") << 120 << int(Qt::ScrollBegin) << 1.0;
    }

    void wheelZoomsOneStepPerEvent()
    {
        QFETCH(int, delta);
        QFETCH(int, phase);
        QFETCH(double, factor);

        ViewerHost view;
        view.show(solidPixmap(1600, 1200));
        view.viewer->zoom(1.0f);
        wheel(view.viewport(), QPoint(100, 100), delta, Qt::ScrollPhase(phase));
        QCOMPARE(float(view.viewer->currentScale()), float(factor));
    }

    // The cursor is moved over the point and WA_UnderMouse is awaited before the wheel is turned.
    // The zoom from 0.5 to 0.6 must then keep the same source point under it, within 3 source
    // pixels.
    void wheelZoomKeepsThePointUnderTheCursor()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(0.5f);
        const QPoint at(200, 150);
        QCursor::setPos(view.viewport()->mapToGlobal(at));
        QTRY_VERIFY(view.viewer->testAttribute(Qt::WA_UnderMouse));
        const QPointF before = sourcePointAt(view.viewer, at);
        wheel(view.viewport(), at, 120);
        QCOMPARE(float(view.viewer->currentScale()), 0.6f);
        const QPointF after = sourcePointAt(view.viewer, at);
        QVERIFY2(
            QLineF(before, after).length() < 3,
            qPrintable(QStringLiteral("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    }

    // The 300x200 image is not enlarged, so it fits inside 800x600. Moves to (405,300) and
    // (410,310) from the press at (400,300) emit nothing. The move to (411,300) emits draggedOut,
    // and so does each move after it. The scroll position never changes.
    void leftDragOverAFittingImageDragsOut()
    {
        ViewerHost view;
        view.viewer->setExpandImage(false);
        view.show(solidPixmap(300, 200));
        QSignalSpy dragged(view.viewer, &GraphicsImageViewer::draggedOut);
        const int x = view.hbar()->value();
        QWidget* vp = view.viewport();
        press(vp, QPoint(400, 300));
        move(vp, QPoint(405, 300));
        move(vp, QPoint(410, 310));
        QCOMPARE(dragged.count(), 0);
        move(vp, QPoint(411, 300));
        QCOMPARE(dragged.count(), 1);
        move(vp, QPoint(412, 300));
        QCOMPARE(dragged.count(), 2);
        release(vp, QPoint(412, 300));
        QCOMPARE(view.hbar()->value(), x);

        // Without a press first, a held button does nothing.
        move(vp, QPoint(480, 300));
        QCOMPARE(dragged.count(), 2);
    }

    // At actual size a left drag pans with the pointer. Moving 50 left and 30 up raises the scroll
    // bars by 50 and 30. The cursor is a closed hand during the drag and an arrow again after the
    // release.
    void leftDragPansALargeImage()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(1.0f);
        QSignalSpy dragged(view.viewer, &GraphicsImageViewer::draggedOut);
        const int x = view.hbar()->value();
        const int y = view.vbar()->value();
        QWidget* vp = view.viewport();
        press(vp, QPoint(400, 300));
        move(vp, QPoint(380, 290));
        QCOMPARE(view.viewport()->cursor().shape(), Qt::ClosedHandCursor);
        move(vp, QPoint(350, 270));
        release(vp, QPoint(350, 270));
        QCOMPARE(view.hbar()->value(), x + 50);
        QCOMPARE(view.vbar()->value(), y + 30);
        QCOMPARE(dragged.count(), 0);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // Right-drag zoom is anchored at the press point. Moves of 4 pixels either way change nothing.
    // Moving 10 up gives 1.03, and returning down to the press row multiplies by 0.97. The source
    // point under the press stays within 2 pixels.
    void rightDragZooms()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(1.0f);
        QSignalSpy scales(view.viewer, &GraphicsImageViewer::scaleChanged);
        QWidget* vp = view.viewport();
        const QPoint at(300, 300);
        const QPointF anchored = sourcePointAt(view.viewer, at);
        press(vp, at, Qt::RightButton);
        move(vp, QPoint(300, 296), Qt::RightButton);
        move(vp, QPoint(300, 304), Qt::RightButton);
        QCOMPARE(scales.count(), 0);
        QCOMPARE(view.viewer->currentScale(), 1.0);
        move(vp, QPoint(300, 290), Qt::RightButton);
        QCOMPARE(float(view.viewer->currentScale()), 1.03f);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::SizeVerCursor);
        QCOMPARE(view.viewer->fitMode(), FitFree);
        const QPointF after = sourcePointAt(view.viewer, at);
        QVERIFY(QLineF(anchored, after).length() < 2);
        // Down again: zooms out from there.
        move(vp, QPoint(300, 300), Qt::RightButton);
        QCOMPARE(float(view.viewer->currentScale()), float(float(1.03f) * (1.0 - 0.03)));
        release(vp, QPoint(300, 300), Qt::RightButton);
        QCOMPARE(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    }

    // While input is disabled, the wheel, right drag and native magnify do nothing, so the scale
    // stays at the fit of 0.2. Once enabled, a magnify of 0.5 still steps in once: 0.2 * 1.2 =
    // 0.24.
    void inputCanBeTurnedOff()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->disableInput();
        wheel(view.viewport(), QPoint(10, 10), 120);
        press(view.viewport(), QPoint(300, 300), Qt::RightButton);
        move(view.viewport(), QPoint(300, 200), Qt::RightButton);
        release(view.viewport(), QPoint(300, 200), Qt::RightButton);
        QCOMPARE(float(view.viewer->currentScale()), 0.2f);
        QVERIFY(!view.viewer->nativeMagnifyEvent(0.5f, 0, 0));
        view.viewer->enableInput();
        QVERIFY(view.viewer->nativeMagnifyEvent(0.5f, 0, 0));
        QCOMPARE(float(view.viewer->currentScale()), 0.24f);
        // Smart magnify toggles the mode. From FitFree it goes to FitWindow, and from FitWindow to
        // actual size, which is FitOriginal at scale 1.
        QVERIFY(view.viewer->nativeSmartMagnifyEvent(0, 0, 0)); // free -> window
        QCOMPARE(view.viewer->fitMode(), FitWindow);
        QVERIFY(view.viewer->nativeSmartMagnifyEvent(0, 0, 0)); // window -> actual size
        QCOMPARE(view.viewer->fitMode(), FitOriginal);
        QCOMPARE(view.viewer->currentScale(), 1.0);
    }

    void pinchZoomsOneStep()
    {
        ViewerHost view;
        view.show(solidPixmap(1600, 1200));
        view.viewer->zoom(1.0f);
        // Returns whether the viewer accepted the gesture event, since sendEvent reports
        // acceptance.
        auto pinch = [&](qreal factor, QPinchGesture::ChangeFlags flags) {
            QPinchGesture gesture;
            gesture.setTotalScaleFactor(factor);
            gesture.setChangeFlags(flags);
            QGestureEvent event({&gesture});
            return QApplication::sendEvent(view.viewer, &event);
        };
        // The pointer's place, as enter and leave events would set it (the
        // offscreen platform sends them only between windows).
        view.viewer->setAttribute(Qt::WA_UnderMouse, false);
        // Pinches are refused while the pointer is not over the viewer, and refused when only the
        // angle changed. A scale factor above 1 steps in by 1.2, below 1 steps out by 0.8, and
        // exactly 1 changes nothing.
        QVERIFY(!pinch(1.5, QPinchGesture::ScaleFactorChanged));
        view.viewer->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(!pinch(1.5, QPinchGesture::RotationAngleChanged));
        QCOMPARE(view.viewer->currentScale(), 1.0);
        QVERIFY(pinch(1.5, QPinchGesture::ScaleFactorChanged));
        QCOMPARE(float(view.viewer->currentScale()), 1.2f);
        QVERIFY(pinch(0.5, QPinchGesture::ScaleFactorChanged));
        QCOMPARE(float(view.viewer->currentScale()), float(1.2f * 0.8));
        QVERIFY(pinch(1.0, QPinchGesture::ScaleFactorChanged));
        QCOMPARE(float(view.viewer->currentScale()), float(1.2f * 0.8));
    }

    // Repeated scroll commands in one direction go further each time. One scroll moves 220 pixels;
    // two move 506 = 220 + 286; three move 792 = 506 + 286.
    void scrollCommandsAccelerate_data()
    {
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("distance");
        QTest::newRow("one") << 1 << 220;
        QTest::newRow("two") << 2 << 506;
        QTest::newRow("three") << 3 << 792;
    }

    void scrollCommandsAccelerate()
    {
        QFETCH(int, calls);
        QFETCH(int, distance);
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->setFitOriginal();
        const int start = view.hbar()->value();
        // positionChanged is counted because the scroll is animated. More than two emissions show
        // intermediate positions, and QTRY waits for the final one.
        QSignalSpy positions(view.viewer, &GraphicsImageViewer::positionChanged);
        for (int i = 0; i < calls; ++i)
            view.viewer->scrollRight();
        QTRY_COMPARE(view.hbar()->value(), start + distance);
        // The scroll is drawn in steps, not in one jump.
        QVERIFY(positions.count() > 2);
        checkPlacement(view.viewer, QStringLiteral("after scrolling"));
    }

    // The value is read straight after scrollDown starts. Scrolling up then ends exactly 220 above
    // that value: the base step, with no acceleration.
    void scrollCommandTheOtherWayDoesNotAccelerate()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->setFitOriginal();
        view.viewer->scrollDown();
        const int at = view.vbar()->value();
        view.viewer->scrollUp();
        QTRY_COMPARE(view.vbar()->value(), at - 220);
    }

    // A 600x3000 image at actual size has two timelines among the viewer's children. The test
    // waits until neither runs before reading the geometry.
    void scrollStopsAtTheImageEdge()
    {
        ViewerHost view;
        view.show(solidPixmap(600, 3000));
        view.viewer->setFitOriginal();
        const QList<QTimeLine*> timelines = view.viewer->findChildren<QTimeLine*>();
        QCOMPARE(timelines.size(), 2);
        auto idle = [&] {
            return std::all_of(timelines.begin(), timelines.end(),
                               [](QTimeLine* t) { return t->state() == QTimeLine::NotRunning; });
        };
        // Twelve upward scrolls would pass the top. The image stops with its top at the viewport's
        // top, and placement still holds.
        for (int i = 0; i < 12; ++i)
            view.viewer->scrollUp();
        QTRY_VERIFY(idle());
        QCOMPARE(view.viewer->imageRect().top(), 0);
        checkPlacement(view.viewer, QStringLiteral("scrolled to the top"));
        // The 600-wide image is narrower than the 800 view, so a left scroll must not move it off
        // centre.
        view.viewer->scrollLeft(); // narrower than the view: stays centred
        QTRY_VERIFY(idle());
        checkPlacement(view.viewer, QStringLiteral("scrolled across"));
    }

    // After closing, the centre shows background, and zoomIn is ignored while the scale reads 1.0.
    // The fullscreen switch still leaves background painted.
    void closeImageEmptiesTheView()
    {
        ViewerHost view;
        view.show(solidPixmap(400, 300));
        view.viewer->closeImage();
        QVERIFY(!view.viewer->isDisplaying());
        QVERIFY(view.viewer->currentImage().isNull());
        const QImage shot = view.viewport()->grab().toImage();
        QVERIFY(isBackground(shot.pixel(400, 300)));
        view.viewer->zoomIn(); // ignored while empty
        QCOMPARE(view.viewer->currentScale(), 1.0);
        view.viewer->onFullscreenModeChanged(true);
        QVERIFY(isBackground(view.viewport()->grab().toImage().pixel(10, 10)));
    }

    // The pixmap item is found by type among the scene's items. Bilinear at 0.2 uses smooth
    // transformation, nearest uses fast transformation, and bilinear again at 3.0 is smooth.
    void transformationFollowsScaleAndFilter()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        auto* item = [&]() -> QGraphicsPixmapItem* {
            for (QGraphicsItem* i : view.viewer->scene()->items())
                if (auto* p = dynamic_cast<QGraphicsPixmapItem*>(i))
                    return p;
            return nullptr;
        }();
        QVERIFY(item);
        QCOMPARE(item->transformationMode(), Qt::SmoothTransformation);
        view.viewer->setFilterNearest();
        QCOMPARE(item->transformationMode(), Qt::FastTransformation);
        view.viewer->setFilterBilinear();
        view.viewer->zoom(3.0f);
        QCOMPARE(item->transformationMode(), Qt::SmoothTransformation);
    }
};

TARVELO_TEST_MAIN(TestGraphicsImageViewer)
#include "tst_graphicsimageviewer.moc"
