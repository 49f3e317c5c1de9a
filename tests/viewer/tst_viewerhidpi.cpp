/*
 * Checks that GraphicsImageViewer keeps logical and device pixels apart when they differ. Each
 * test builds its own ViewerHost, shows a solid pixmap, and reads back the image rectangle, the
 * scaling request it emits, or the scale after a right-button drag.
 */
#include "GraphicsImageViewer.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"

#include <QSignalSpy>

using namespace ViewerTest;

// Runs at a device pixel ratio of 1.5 (QT_SCALE_FACTOR, set by CTest): the
// view works in logical pixels, the image in device pixels.
class TestViewerHiDpi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ViewerHost view(QSize(300, 200));
        // Every expectation below is worked out for a ratio of 1.5, so the run stops here if the
        // environment did not set it.
        QCOMPARE(view.viewer->devicePixelRatioF(), 1.5);
    }

    void actualSizeIsOneImagePixelPerDevicePixel()
    {
        ViewerHost view;
        view.show(solidPixmap(1200, 900));
        QVERIFY(view.viewer->imageFits());
        view.viewer->setFitOriginal();
        const QRect r = view.viewer->imageRect();
        // At actual size the image covers 1200 / 1.5 = 800 by 900 / 1.5 = 600 logical pixels.
        QCOMPARE(r.right() - r.left(), 800);
        QCOMPARE(r.bottom() - r.top(), 600);
    }

    void scalingIsRequestedInDevicePixels()
    {
        ViewerHost view(QSize(300, 200));
        view.show(solidPixmap(1200, 900));
        QSignalSpy requests(view.viewer, &GraphicsImageViewer::scalingRequested);
        view.viewer->zoom(0.5f);
        QCOMPARE(requests.count(), 1);
        // Half of 1200 by 900 is asked for as 600 by 450 device pixels, not the 400 by 300 logical
        // pixels it covers.
        QCOMPARE(requests.first().at(0).toSize(), QSize(600, 450));
        QCOMPARE(requests.first().at(1).value<ScalingFilter>(), FilterBilinear);
    }

    void zoomDragCountsLogicalPixels()
    {
        ViewerHost view;
        view.show(solidPixmap(4000, 3000));
        view.viewer->zoom(1.0f);
        QWidget* vp = view.viewport();
        press(vp, QPoint(300, 300), Qt::RightButton);
        move(vp, QPoint(300, 296), Qt::RightButton);
        // A drag of 4 logical pixels leaves the scale at 1; a drag of 10 reaches 1.045.
        QCOMPARE(view.viewer->currentScale(), 1.0);
        move(vp, QPoint(300, 290), Qt::RightButton);
        QCOMPARE(float(view.viewer->currentScale()), 1.045f);
        release(vp, QPoint(300, 290), Qt::RightButton);
    }
};

TARVELO_TEST_MAIN(TestViewerHiDpi)
#include "tst_viewerhidpi.moc"
