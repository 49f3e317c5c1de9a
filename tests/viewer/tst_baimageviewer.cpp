/*
 * Tests BAImageViewerWidget, which holds a compare viewer and a main viewer and keeps their zoom
 * and scroll in step. ComparisonHost builds a shown window with the widget filling a margin-free
 * layout. Its pair method loads a blue pixmap for the compare side and a red one for the main side
 * through showPair. The tests cover the layout of compare mode and sync in both directions without
 * an echo. They also check that sync only holds when both images are the same size and that
 * refused pixmaps leave the widget as it was. Range and scale signals must come from the main
 * view, or from the compare view only while it is visible.
 */
#include "BAImageViewerWidget.h"
#include "GraphicsImageViewer.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"

#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ViewerTest;

namespace {
struct ComparisonHost {
    ComparisonHost()
    {
        window.resize(1203, 603);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        compare = new GraphicsImageViewer;
        main = new GraphicsImageViewer;
        widget = new BAImageViewerWidget(compare, main, &window);
        layout->addWidget(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // True only when showPair accepted the pair, kept the first pixmap with the caller and took
    // the second; the two colours let mainImage and compareImage be told apart.
    bool pair(QSize first, QSize second)
    {
        auto a = solidPixmap(first.width(), first.height(), Qt::blue);
        auto b = solidPixmap(second.width(), second.height(), Qt::red);
        if (!widget->showPair(a, b))
            return false;
        // The first stays with the caller, the second is taken.
        return a && !b;
    }

    // Scroll position as the two scroll bar values, used to compare where both viewers look.
    QPoint position(GraphicsImageViewer* viewer) const
    {
        return QPoint(viewer->horizontalScrollBar()->value(), viewer->verticalScrollBar()->value());
    }

    QWidget window;
    BAImageViewerWidget* widget = nullptr;
    GraphicsImageViewer* compare = nullptr;
    GraphicsImageViewer* main = nullptr;
};
} // namespace

class TestBAImageViewer : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheMainViewOnly()
    {
        ComparisonHost host;
        QVERIFY(host.main->isVisible());
        QVERIFY(!host.compare->isVisible());
        QVERIFY(host.widget->isCommandsConnected());
        QVERIFY(!host.widget->isSyncEnabled());
        QVERIFY(!host.widget->isCompareMode());
        QCOMPARE(host.widget->scale(), 1.0);

        host.widget->setCompareMode(true);
        QVERIFY(host.compare->isVisible());
        QVERIFY(host.widget->isCompareMode());
        // Side by side, the compare view first, each half of the width.
        QVERIFY(host.compare->geometry().right() < host.main->geometry().left());
        // One pixel of slack for a width that does not split evenly.
        QVERIFY(qAbs(host.compare->width() - host.main->width()) <= 1);

        host.widget->setViewerDirection(QBoxLayout::TopToBottom);
        // Polled, since the new direction may only take effect after the layout runs again.
        QTRY_VERIFY(host.compare->geometry().bottom() < host.main->geometry().top());
    }

    void equalSizesFollowEachOtherWithoutEcho()
    {
        ComparisonHost host;
        host.widget->setCompareMode(true);
        QVERIFY(host.pair(QSize(1000, 800), QSize(1000, 800)));
        // Equal sizes turn sync on by themselves once the pair is shown.
        QVERIFY(host.widget->isSyncEnabled());
        QCOMPARE(host.widget->mainImage().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(host.widget->compareImage().pixelColor(0, 0), QColor(Qt::blue));

        QSignalSpy reported(host.widget, &BAImageViewerWidget::scaleChanged);
        QSignalSpy mainScales(host.main, &GraphicsImageViewer::scaleChanged);
        QSignalSpy compareScales(host.compare, &GraphicsImageViewer::scaleChanged);

        // Main to compare.
        host.main->zoom(2.0f);
        // The follower takes the scale and scroll position at once, within the zoom call.
        QCOMPARE(host.compare->currentScale(), 2.0);
        QCOMPARE(host.position(host.compare), host.position(host.main));
        QCOMPARE(mainScales.count(), 1);
        QCOMPARE(compareScales.count(), 0); // the follower does not answer back
        // The widget reports the main view's change once, not once per view.
        QCOMPARE(reported.count(), 1);

        QSignalSpy mainPositions(host.main, &GraphicsImageViewer::positionChanged);
        // A left-button drag across the main viewport pans it, and the compare view follows.
        press(host.main->viewport(), QPoint(300, 300));
        move(host.main->viewport(), QPoint(250, 220));
        release(host.main->viewport(), QPoint(250, 220));
        QCOMPARE(host.position(host.compare), host.position(host.main));
        const int mainMoves = mainPositions.count();
        QVERIFY(mainMoves > 0);

        // Compare to main.
        reported.clear();
        mainScales.clear();
        compareScales.clear();
        mainPositions.clear();
        host.compare->zoom(3.0f);
        QCOMPARE(host.main->currentScale(), 3.0);
        QCOMPARE(compareScales.count(), 1);
        QCOMPARE(mainScales.count(), 0);
        QCOMPARE(reported.count(), 1); // the compare view is visible
        QCOMPARE(host.position(host.main), host.position(host.compare));

        QSignalSpy comparePositions(host.compare, &GraphicsImageViewer::positionChanged);
        const QPoint before = host.position(host.compare);
        // At scale 3 the 1000 x 800 image is far larger than the view, so the scroll of -40, 25 is
        // not clamped and moves both bars that far.
        host.compare->scrollBy(-40, 25);
        QCOMPARE(host.position(host.compare), before + QPoint(-40, 25));
        QCOMPARE(host.position(host.main), host.position(host.compare));
        // Only the compare view's own scroll: nothing came back to it.
        QCOMPARE(comparePositions.count(), 2);

        // A command reaches both; the result is the same scale in both.
        host.widget->slotZoom(1.5);
        QCOMPARE(host.main->currentScale(), 1.5);
        QCOMPARE(host.compare->currentScale(), 1.5);
        // The fit mode reaches both views too, which end at the same scale.
        host.widget->setFitMode(FitWindow);
        QCOMPARE(host.main->currentScale(), host.compare->currentScale());
        QCOMPARE(host.main->fitMode(), FitWindow);
    }

    void differentSizesMoveIndependently()
    {
        ComparisonHost host;
        host.widget->setCompareMode(true);
        // 1000 x 800 against 1200 x 800: the sizes differ, so sync stays off and asking for it is
        // refused.
        QVERIFY(host.pair(QSize(1000, 800), QSize(1200, 800)));
        QVERIFY(!host.widget->isSyncEnabled());
        host.widget->setSyncEnabled(true);
        QVERIFY(!host.widget->isSyncEnabled());

        const double compareScale = host.compare->currentScale();
        const QPoint comparePosition = host.position(host.compare);
        // Neither the zoom nor the scroll of the main view reaches the compare view.
        host.main->zoom(2.0f);
        host.main->scrollBy(100, 100);
        QCOMPARE(host.compare->currentScale(), compareScale);
        QCOMPARE(host.position(host.compare), comparePosition);
    }

    void syncCanBeTurnedOnForEqualSizes()
    {
        ComparisonHost host;
        host.widget->setCompareMode(true);
        QVERIFY(host.pair(QSize(1000, 800), QSize(1000, 800)));
        // Sync off first, so the compare view can move alone.
        host.widget->setSyncEnabled(false);
        host.compare->zoom(2.5f);
        host.compare->scrollBy(60, -30);
        QVERIFY(host.main->currentScale() != 2.5);

        // Turning sync on copies the compare view's scale and position to the main view.
        host.widget->setSyncEnabled(true);
        QVERIFY(host.widget->isSyncEnabled());
        QCOMPARE(host.main->currentScale(), 2.5);
        QCOMPARE(host.position(host.main), host.position(host.compare));

        // One side empty: sync cannot be turned on.
        host.widget->setSyncEnabled(false);
        host.compare->closeImage();
        host.widget->setSyncEnabled(true);
        QVERIFY(!host.widget->isSyncEnabled());
        auto again = solidPixmap(1000, 800);
        // With a 1000 x 800 image back on the compare side, sync is on again; the pixmap is taken.
        host.widget->setCompareImage(again, true);
        QVERIFY(!again);
        QVERIFY(host.widget->isSyncEnabled());
    }

    void missingOrNullPixmapsAreRefused()
    {
        ComparisonHost host;
        QVERIFY(host.pair(QSize(400, 300), QSize(400, 300)));
        std::unique_ptr<QPixmap> first = solidPixmap(500, 500);
        std::unique_ptr<QPixmap> missing;
        // An empty pointer and a null pixmap are both refused and neither argument is taken; the
        // earlier 400 x 300 pair and its sync stay as they were.
        QVERIFY(!host.widget->showPair(first, missing));
        auto null = std::make_unique<QPixmap>();
        QVERIFY(!host.widget->showPair(first, null));
        QVERIFY(first);
        QVERIFY(null);
        QCOMPARE(host.widget->sourceSize(), QSize(400, 300));
        QVERIFY(host.widget->isSyncEnabled());
    }

    void onlyTheMainRangeIsReported()
    {
        ComparisonHost host;
        host.widget->setCompareMode(true);
        QSignalSpy ranges(host.widget, &BAImageViewerWidget::scaleRangeChanged);
        auto pixmap = solidPixmap(3000, 2000);
        // Loading the compare side alone emits no range.
        host.widget->setCompareImage(pixmap, true);
        QCOMPARE(ranges.count(), 0);
        auto mainPixmap = solidPixmap(3000, 2000);
        host.widget->setMainImage(mainPixmap, true);
        QCOMPARE(ranges.count(), 1);
        // The reported value is the main viewer's minimum scale.
        QCOMPARE(ranges.last().at(0).toDouble(), host.main->minScale());

        // While the compare view is hidden its scale changes are not reported.
        host.widget->setCompareMode(false);
        QSignalSpy reported(host.widget, &BAImageViewerWidget::scaleChanged);
        // Sync off so the zoom stays in the hidden compare view and reaches no visible view.
        host.widget->setSyncEnabled(false);
        host.compare->zoom(1.0f);
        QCOMPARE(reported.count(), 0);
    }
};

TARVELO_TEST_MAIN(TestBAImageViewer)
#include "tst_baimageviewer.moc"
