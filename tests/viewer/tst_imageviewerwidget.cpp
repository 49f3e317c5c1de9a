/*
 * Exercises ImageViewerWidget inside a margin-free 800 x 600 window. It reaches the widget's inner
 * GraphicsImageViewer and its cursor timer through findChild, so the tests can check what the
 * widget forwards. Each slot builds its own WidgetHost, so no state carries between tests. The
 * slots cover ownership of pixmaps and movies, relayed playback signals, zoom and fit commands
 * reaching the viewer, silence while hidden, and the cursor timer driven by pointer events and
 * full-screen mode. Pixmap sizes are chosen so the fitted scale comes out as a round number.
 */
#include "GraphicsImageViewer.h"
#include "ImageViewerWidget.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"

#include <QSignalSpy>
#include <QVBoxLayout>

using namespace ViewerTest;

namespace {
// Shared fixture: the window is sized, shown and exposed before the children are looked up, so the
// viewer already has its laid-out size when tests compare it.
struct WidgetHost {
    WidgetHost()
    {
        window.resize(800, 600);
        auto* layout = new QVBoxLayout(&window);
        // Zero margins let the widget, and through it the viewer, fill the whole window, which the
        // size comparison in takesWhatItShows relies on.
        layout->setContentsMargins(0, 0, 0, 0);
        widget = new ImageViewerWidget(&window);
        layout->addWidget(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        viewer = widget->findChild<GraphicsImageViewer*>();
        QVERIFY(viewer);
        // Only a direct child named cursorTimer counts, so a timer of that name deeper in the
        // viewer is not picked up.
        timer = widget->findChild<QTimer*>(QStringLiteral("cursorTimer"), Qt::FindDirectChildrenOnly);
        QVERIFY(timer);
    }

    QWidget window;
    ImageViewerWidget* widget = nullptr;
    GraphicsImageViewer* viewer = nullptr;
    QTimer* timer = nullptr;
};
} // namespace

class TestImageViewerWidget : public QObject
{
    Q_OBJECT

private slots:
    void takesWhatItShows()
    {
        WidgetHost host;
        QCOMPARE(host.viewer->size(), host.widget->size());
        QVERIFY(host.viewer->isVisible());

        std::unique_ptr<QPixmap> missing;
        // An empty holder is refused and leaves nothing displayed.
        QVERIFY(!host.widget->showImage(missing));
        QVERIFY(!host.widget->isDisplaying());

        auto pixmap = solidPixmap(1600, 1200);
        QVERIFY(host.widget->showImage(pixmap));
        // On success the widget takes ownership, emptying the caller's pointer.
        QVERIFY(!pixmap);
        QVERIFY(host.widget->isDisplaying());
        QCOMPARE(host.widget->sourceSize(), QSize(1600, 1200));
        // Fitting 1600 x 1200 into 800 x 600 gives 800/1600 = 600/1200 = 0.5.
        QCOMPARE(float(host.widget->scale()), 0.5f);
        QCOMPARE(host.widget->image().pixelColor(0, 0), QColor(200, 60, 60));
        // Showing a picture starts the cursor timer; closeImage at the end stops it again.
        QVERIFY(host.timer->isActive());

        // A null pixmap empties the view and stays with the caller.
        auto null = std::make_unique<QPixmap>();
        QVERIFY(!host.widget->showImage(null));
        QVERIFY(null);
        QVERIFY(!host.widget->isDisplaying());

        QVERIFY(host.widget->showQImage(QImage(QSize(100, 100), QImage::Format_RGB32)));
        QVERIFY(host.widget->isDisplaying());
        host.widget->closeImage();
        QVERIFY(!host.widget->isDisplaying());
        QVERIFY(!host.timer->isActive());
    }

    void refusedMoviesAreDeletedAndThePictureStays()
    {
        WidgetHost host;
        auto pixmap = solidPixmap(400, 300, Qt::green);
        QVERIFY(host.widget->showImage(pixmap));

        std::atomic<bool> deleted{false};
        auto* script = new ScriptedMovie(10);
        script->valid = false;
        script->deleted = &deleted;
        std::unique_ptr<QMovieProxy> holder(script);
        // A movie marked invalid is still taken (true, holder emptied) but destroyed at once, as
        // the deleted flag shows, and the green picture shown before stays.
        QVERIFY(host.widget->showAnimation(holder));
        QVERIFY(!holder);
        QVERIFY(deleted);
        QCOMPARE(host.widget->image().pixelColor(0, 0), QColor(Qt::green));

        std::unique_ptr<QMovieProxy> missing;
        QVERIFY(!host.widget->showAnimation(missing));
    }

    void relaysPlayback()
    {
        WidgetHost host;
        // Spies are attached before showAnimation so the signals sent while the movie is taken are
        // caught.
        QSignalSpy durations(host.widget, &ImageViewerWidget::durationChanged);
        QSignalSpy frames(host.widget, &ImageViewerWidget::frameChanged);
        QSignalSpy paused(host.widget, &ImageViewerWidget::animationPaused);
        auto* script = new ScriptedMovie(10, 5);
        std::unique_ptr<QMovieProxy> holder(script);
        QVERIFY(host.widget->showAnimation(holder));
        QVERIFY(!holder);
        // Taking the movie reports its duration once, starts at frame 0 and reports playing.
        QCOMPARE(durations.count(), 1);
        QCOMPARE(frames.first().at(0).toInt(), 0);
        QCOMPARE(paused.last().at(0).toBool(), false);

        // Seeking stops the playback and shows the frame.
        QTRY_VERIFY(frames.count() > 2);
        // Waiting for more than two frames first proves playback runs, so the seek has something
        // to stop.
        host.widget->seek(5);
        QCOMPARE(paused.last().at(0).toBool(), true);
        QVERIFY(waitForFrame(frames, 5));
        QCOMPARE(host.widget->image().pixel(0, 0), frameColour(5).rgb());
        const int shown = frames.count();
        // A frame count that holds steady after the seek shows no later frame arrives once paused
        // at 5.
        EXPECT_NOTHING_FOR(30, "a frame after a seek", [&] { return frames.count() != shown; });
        QCOMPARE(frames.count(), shown);

        host.widget->frameStep();
        QVERIFY(waitForFrame(frames, 6));
        // Two steps back at once: each counts from where the last goes.
        host.widget->frameStepBack();
        // Traced: from 6 the first step aims at 5 and the second at 4, so the wait below looks for
        // 4, not 5.
        host.widget->frameStepBack();
        QVERIFY(waitForFrame(frames, 4));
        QCOMPARE(host.widget->image().pixel(0, 0), frameColour(4).rgb());

        // Pause/resume toggles the paused state back to playing; stop and start then set it
        // outright.
        host.widget->pauseResumePlayback();
        QCOMPARE(paused.last().at(0).toBool(), false);
        host.widget->stopPlayback();
        QCOMPARE(paused.last().at(0).toBool(), true);
        host.widget->startPlayback();
        QCOMPARE(paused.last().at(0).toBool(), false);

        QSignalSpy finished(host.widget, &ImageViewerWidget::playbackFinished);
        // Turning looping off lets the movie reach its end, and playbackFinished fires exactly
        // once.
        host.widget->setLoopPlayback(false);
        QVERIFY(finished.wait());
        QCOMPARE(finished.count(), 1);
    }

    // With only a still picture shown, every playback command is ignored: no animationPaused
    // signal, and the picture stays.
    void playbackCommandsWithoutMovieDoNothing()
    {
        WidgetHost host;
        auto pixmap = solidPixmap(400, 300);
        QVERIFY(host.widget->showImage(pixmap));
        QSignalSpy paused(host.widget, &ImageViewerWidget::animationPaused);
        host.widget->seek(3);
        host.widget->frameStep();
        host.widget->frameStepBack();
        host.widget->pauseResumePlayback();
        host.widget->startPlayback();
        host.widget->stopPlayback();
        QCOMPARE(paused.count(), 0);
        QVERIFY(host.widget->isDisplaying());
    }

    void commandsReachTheViewer()
    {
        WidgetHost host;
        auto pixmap = solidPixmap(1600, 1200);
        QVERIFY(host.widget->showImage(pixmap));
        QSignalSpy scales(host.widget, &ImageViewerWidget::scaleChanged);

        // Zooming in then out returns exactly to the fitted 0.5, and the fit mode stays FitWindow.
        host.widget->slotZoomIn();
        QCOMPARE(float(host.widget->scale()), 0.6f);
        QCOMPARE(float(scales.last().at(0).toDouble()), 0.6f);
        host.widget->slotZoomOut();
        QCOMPARE(float(host.widget->scale()), 0.5f);
        QCOMPARE(host.widget->fitMode(), FitWindow);
        // An explicit zoom switches the mode to FitFree.
        host.widget->slotZoom(2.0);
        QCOMPARE(host.widget->scale(), 2.0);
        QCOMPARE(host.widget->fitMode(), FitFree);

        host.widget->setFitMode(FitFree); // changes nothing
        QCOMPARE(host.widget->scale(), 2.0);
        QCOMPARE(host.widget->fitMode(), FitFree);
        // FitOriginal shows the picture at 1:1; FitWindow afterwards restores the first fit's 0.5.
        host.widget->setFitMode(FitOriginal);
        QCOMPARE(host.widget->scale(), 1.0);
        QCOMPARE(host.widget->fitMode(), FitOriginal);
        host.widget->setFitMode(FitWidth);
        QCOMPARE(host.widget->fitMode(), FitWidth);
        host.widget->setFitMode(FitWindow);
        QCOMPARE(float(host.widget->scale()), 0.5f);

        // These are emitted on the widget itself, checking that its own signals are wired through
        // to the viewer.
        emit host.widget->toggleLockZoom();
        QVERIFY(host.widget->lockZoomEnabled());
        emit host.widget->setFilterNearest();
        QCOMPARE(host.widget->scalingFilter(), FilterNearest);
        host.widget->setZoomStep(0.5);
        emit host.widget->zoomInCursor();
        // With step 0.5 from the fitted 0.5, the cursor zoom lands at 0.75, that is 0.5 × (1 +
        // 0.5), even with zoom lock on.
        QCOMPARE(float(host.widget->scale()), 0.75f);

        QSignalSpy dragged(host.widget, &ImageViewerWidget::draggedOut);
        // A drag-out from the viewer is relayed as the widget's own draggedOut.
        emit host.viewer->draggedOut();
        QCOMPARE(dragged.count(), 1);
        QSignalSpy ranges(host.widget, &ImageViewerWidget::scaleRangeChanged);
        // Changing expandImage changes the allowed scale range, which is reported once.
        host.widget->setExpandImage(false);
        QCOMPARE(ranges.count(), 1);
    }

    void hiddenChangesAreNotReported()
    {
        WidgetHost host;
        auto pixmap = solidPixmap(1600, 1200);
        QVERIFY(host.widget->showImage(pixmap));
        QSignalSpy scales(host.widget, &ImageViewerWidget::scaleChanged);
        QSignalSpy ranges(host.widget, &ImageViewerWidget::scaleRangeChanged);
        // While hidden, neither a zoom nor a new picture emits scaleChanged or scaleRangeChanged,
        // yet the viewer still computes a positive scale. Once shown, the next zoom is reported
        // again.
        host.widget->hide();
        host.widget->slotZoom(0.8);
        auto next = solidPixmap(3200, 2400);
        QVERIFY(host.widget->showImage(next));
        QCOMPARE(scales.count(), 0);
        QCOMPARE(ranges.count(), 0);
        QVERIFY(host.viewer->currentScale() > 0);
        host.widget->show();
        host.widget->slotZoom(0.9);
        QCOMPARE(scales.count(), 1);
    }

    void cursorTimerFollowsThePointer()
    {
        WidgetHost host;
        auto pixmap = solidPixmap(4000, 3000);
        QVERIFY(host.widget->showImage(pixmap));
        QWidget* vp = host.viewer->viewport();

        // A hover move restarts the timer.
        host.timer->stop();
        move(vp, QPoint(200, 200), Qt::NoButton);
        QVERIFY(host.timer->isActive());
        // A hover restarts the timer with a 1000 ms interval, the idle time before the cursor may
        // hide.
        QCOMPARE(host.timer->interval(), 1000);

        // A drag does not.
        host.timer->stop();
        press(vp, QPoint(200, 200));
        move(vp, QPoint(150, 150));
        QVERIFY(!host.timer->isActive());
        release(vp, QPoint(150, 150));

        // A click without a drag restarts it on release.
        host.timer->stop();
        press(vp, QPoint(200, 200));
        release(vp, QPoint(200, 200));
        // A press and release at one point counts as a click, which restarts the timer.
        QVERIFY(host.timer->isActive());

        host.timer->stop();
        press(vp, QPoint(200, 200), Qt::RightButton);
        move(vp, QPoint(200, 260), Qt::RightButton);
        // A right-button drag, like a left one, leaves the timer stopped.
        QVERIFY(!host.timer->isActive());
        release(vp, QPoint(200, 260), Qt::RightButton);

        // hideCursorTimed starts the timer directly, and showCursor stops it, apart from any
        // pointer event.
        host.widget->hideCursorTimed(false);
        QVERIFY(host.timer->isActive());
        host.widget->showCursor();
        QVERIFY(!host.timer->isActive());
    }

    void idleCursorHidesInFullScreenOnly()
    {
        WidgetHost host;
        host.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host.window));
        auto pixmap = solidPixmap(400, 300);
        QVERIFY(host.widget->showImage(pixmap));

        host.widget->hideCursor();
        // Outside full screen, a direct hideCursor leaves the arrow cursor.
        QCOMPARE(host.widget->cursor().shape(), Qt::ArrowCursor);

        host.widget->onFullscreenModeChanged(true);
        host.widget->hideCursorTimed(true);
        // Only once full-screen mode is on does the timed hide blank the cursor. QTRY waits for
        // the timer to fire, and a pointer move then brings the arrow back at once.
        QTRY_COMPARE(host.widget->cursor().shape(), Qt::BlankCursor);
        move(host.viewer->viewport(), QPoint(100, 100), Qt::NoButton);
        QCOMPARE(host.widget->cursor().shape(), Qt::ArrowCursor);
    }

    void keysStopHere()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* widget = new ImageViewerWidget(&window);
        layout->addWidget(widget);
        window.show();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QApplication::sendEvent(widget, &key);
        // A Left key with nothing shown is accepted by the widget, so it does not travel on to the
        // parent window.
        QVERIFY(key.isAccepted());
    }
};

TARVELO_TEST_MAIN(TestImageViewerWidget)
#include "tst_imageviewerwidget.moc"
