/*
 * Drives GraphicsImageViewer's animation playback through QMovieProxy sources. Most sources are
 * ScriptedMovie objects whose frames, delays, sizes, missing pictures and step logs the tests
 * control; others are real GIF, WebP and AVIF data loaded through QStdMovie. Each test hands a
 * unique_ptr to showAnimation(), which empties it only when it accepts the movie. The tests then
 * watch frameChanged, durationChanged, animationPaused and playbackFinished through spies. Frames
 * arrive asynchronously, since movies are deleted on a worker's thread, so checks wait with QTRY
 * or waitForFrame and use EXPECT_NOTHING_FOR to show that nothing further arrives. The last test
 * also bounds the GUI thread's longest event-loop turn while hostile files play and seek.
 */
#include "../updater/LongestTurn.h"
#include "GraphicsImageViewer.h"
#include "HeifAvifFixtures.h"
#include "HostileImages.h"
#include "ImageFixtures.h"
#include "QStdMovie.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

using namespace ViewerTest;

namespace {
std::unique_ptr<QMovieProxy> holderOf(ScriptedMovie* movie)
{
    // The test keeps the raw ScriptedMovie pointer for inspection while the holder passes
    // ownership to the viewer.
    return std::unique_ptr<QMovieProxy>(movie);
}

QList<int> framesOf(const QSignalSpy& spy)
{
    // The frame index, the first argument of each frameChanged, in the order emitted.
    QList<int> frames;
    for (const QList<QVariant>& call : spy)
        frames << call.at(0).toInt();
    return frames;
}
} // namespace

class TestViewerPlayback : public QObject
{
    Q_OBJECT

private slots:
    void playsAndLoops()
    {
        TestSupport::WarningRecorder warnings;
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 5);
        std::atomic<bool> deleted{false};
        script->deleted = &deleted;
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QSignalSpy durations(view.viewer, &GraphicsImageViewer::durationChanged);
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        QSignalSpy finished(view.viewer, &GraphicsImageViewer::playbackFinished);
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        QVERIFY(!holder);
        QVERIFY(view.viewer->hasMovie());
        QCOMPARE(durations.count(), 1);
        // durationChanged carries the first frame's delay (5) and then the frame count (10).
        QCOMPARE(durations.first().at(0).toInt(), 5);
        QCOMPARE(durations.first().at(1).toInt(), 10);
        // false means playing: playback starts as soon as the movie is shown.
        QVERIFY(!paused.isEmpty());
        QCOMPARE(paused.last().at(0).toBool(), false);
        QCOMPARE(frames.first().at(0).toInt(), 0);

        // 23 frames pass the end of 10 frames twice, so the wrap from 9 back to 0 is checked by i
        // % 10.
        QTRY_VERIFY(frames.count() >= 23);
        const QList<int> seen = framesOf(frames);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), i % 10);
        QCOMPARE(finished.count(), 0);
        // The picture on screen is the frame last reported.
        const int last = seen.last();
        QCOMPARE(frames.last().at(1).value<QImage>().pixel(0, 0), frameColour(last).rgb());

        view.viewer->closeImage();
        QVERIFY(!view.viewer->hasMovie());
        // On the worker's thread, once it has finished the frame it decodes.
        QTRY_VERIFY(deleted);
        // Closing stops playback and reports paused.
        QCOMPARE(paused.last().at(0).toBool(), true);
        QCOMPARE(warnings.messages(), QStringList());
    }

    void withoutLoopingFinishesOnce()
    {
        ViewerHost view;
        view.viewer->setLoopPlayback(false);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        QSignalSpy finished(view.viewer, &GraphicsImageViewer::playbackFinished);
        auto holder = holderOf(new ScriptedMovie(10, 5));
        QVERIFY(view.viewer->showAnimation(holder));
        // Waits for the single playbackFinished after frame 9.
        QVERIFY(finished.wait());
        QCOMPARE(framesOf(frames), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(paused.last().at(0).toBool(), true);
        // Several frame delays later: still finished once, last frame shown.
        EXPECT_NOTHING_FOR(60, "playback after its end", [&] { return finished.count() != 1 || frames.count() != 10; });
        QCOMPARE(finished.count(), 1);
        QCOMPARE(frames.count(), 10);
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), frameColour(9).rgb());

        // Looping again restarts from the frame shown: frame 0 follows.
        view.viewer->setLoopPlayback(true);
        QTRY_VERIFY(frames.count() >= 12);
        QCOMPARE(frames.at(10).at(0).toInt(), 0);
        QCOMPARE(frames.at(11).at(0).toInt(), 1);
    }

    void seekingBackRestartsFromTheFirstFrame_data()
    {
        QTest::addColumn<bool>("stepsOnly");
        QTest::addColumn<QStringList>("steps");
        // Here a jump alone does not compose frame 3 from 7: the viewer jumps to 0 and steps
        // forward three times, 0 to 1 to 2 to 3.
        QTest::newRow("laid over the frames before") << true << QStringList({"jump 3", "jump 0", "next", "next", "next"});
        QTest::newRow("each frame whole") << false << QStringList({"jump 3"});
    }

    void seekingBackRestartsFromTheFirstFrame()
    {
        QFETCH(bool, stepsOnly);
        QFETCH(QStringList, steps);
        ViewerHost view;
        // A 1000 ms delay keeps playback from advancing before it is stopped.
        auto* script = new ScriptedMovie(10, 1000);
        script->stepsOnly = stepsOnly;
        auto holder = holderOf(script);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QVERIFY(view.viewer->showAnimationFrame(7));
        QVERIFY(waitForFrame(frames, 7));
        QCOMPARE(script->at(), 7);

        frames.clear();
        // Only the steps of the seek from 7 to 3 are left in the log.
        script->edit([](ScriptedMovie& s) { s.log.clear(); });
        QVERIFY(view.viewer->showAnimationFrame(3));
        QVERIFY(waitForFrame(frames, 3));
        QCOMPARE(script->steps(), steps);
        QCOMPARE(frames.count(), 1);
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), frameColour(3).rgb());

        // The frame already shown: nothing is drawn again.
        QVERIFY(view.viewer->showAnimationFrame(3));
        // Outside the movie: refused, nothing changes.
        QVERIFY(!view.viewer->showAnimationFrame(-1));
        QVERIFY(!view.viewer->showAnimationFrame(10));
        // Neither the repeated seek to 3 nor the refused ones produced a frame.
        EXPECT_NOTHING_FOR(30, "a frame after seeks refused", [&] { return frames.count() != 1; });
        QCOMPARE(frames.count(), 1);
        QCOMPARE(script->at(), 3);
    }

    // Seeks asked for while one is under way: the last one is shown, and
    // one back to the frame on screen drops the seek.
    void seeksCoalesce()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 1000);
        auto holder = holderOf(script);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QVERIFY(view.viewer->showAnimationFrame(8));
        // Two seeks back to back: whatever happens to 8, frame 2 must be the last one shown and
        // stay so.
        QVERIFY(view.viewer->showAnimationFrame(2));
        QVERIFY(waitForFrame(frames, 2));
        EXPECT_NOTHING_FOR(30, "a frame overtaken", [&] { return frames.last().at(0).toInt() != 2; });
        QCOMPARE(frames.last().at(0).toInt(), 2);

        // Frame count noted so the watch below can show that nothing more is emitted.
        const qsizetype shown = frames.count();
        QVERIFY(view.viewer->showAnimationFrame(6));
        QVERIFY(view.viewer->showAnimationFrame(2));
        EXPECT_NOTHING_FOR(30, "a seek dropped", [&] { return frames.count() != shown; });
        QCOMPARE(frames.count(), shown);
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), frameColour(2).rgb());
    }

    void nextAndPreviousWrap()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 1000);
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        // From frame 0, previous wraps to 9; the next two calls wrap 9 to 0 and then reach 1.
        view.viewer->prevFrame();
        QVERIFY(waitForFrame(frames, 9));
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 0));
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 1));
        QCOMPARE(framesOf(frames), QList<int>({9, 0, 1}));
        QCOMPARE(script->at(), 1);
    }

    void aSourceThatNeverArrivesStopsTheSeek()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 1000);
        script->stepsOnly = true;
        // The source cannot get past frame 2, so a seek to 8 can only reach 2.
        script->stuckAt = 2;
        auto holder = holderOf(script);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QVERIFY(view.viewer->showAnimationFrame(8));
        // The frame reached is shown.
        QVERIFY(waitForFrame(frames, 2));
        // At most 12 "next" steps for 10 frames: the viewer gives up instead of stepping for ever.
        QVERIFY(script->steps().count(QStringLiteral("next")) <= 12);
        QCOMPARE(script->at(), 2);

        // Backwards from a frame it can reach, stepping is bounded as well.
        script->edit([](ScriptedMovie& s) {
            s.stuckAt = 4;
            s.current = 9;
            s.log.clear();
        });
        QVERIFY(view.viewer->showAnimationFrame(6));
        QVERIFY(waitForFrame(frames, 4));
        const QStringList steps = script->steps();
        QCOMPARE(steps.mid(0, 2), QStringList({"jump 6", "jump 0"}));
        QVERIFY(steps.count(QStringLiteral("next")) <= 10);
    }

    void refusedMoviesLeaveThePicture_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("nullFirstFrame");
        QTest::newRow("invalid") << false << false;
        QTest::newRow("first frame without picture") << true << true;
    }

    void refusedMoviesLeaveThePicture()
    {
        QFETCH(bool, valid);
        QFETCH(bool, nullFirstFrame);
        ViewerHost view;
        view.show(solidPixmap(400, 300, Qt::green));
        const double scale = view.viewer->currentScale();
        auto* script = new ScriptedMovie(10);
        script->valid = valid;
        // Frame 0 comes without a picture, which also refuses the movie.
        if (nullFirstFrame)
            script->nullFrames << 0;
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        QSignalSpy durations(view.viewer, &GraphicsImageViewer::durationChanged);
        auto holder = holderOf(script);
        QVERIFY(!view.viewer->showAnimation(holder));
        QVERIFY(holder); // still the caller's
        QVERIFY(!view.viewer->hasMovie());
        QVERIFY(view.viewer->isDisplaying());
        QCOMPARE(view.viewer->currentImage().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(view.viewer->currentScale(), scale);
        // A refused movie emits no signals and does not change the picture or scale.
        QCOMPARE(paused.count(), 0);
        QCOMPARE(durations.count(), 0);

        // An empty holder is refused as well.
        std::unique_ptr<QMovieProxy> missing;
        QVERIFY(!view.viewer->showAnimation(missing));
        QVERIFY(view.viewer->isDisplaying());
    }

    void aFrameWithoutPictureKeepsTheLastOne()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(4, 1000);
        // Frame 2 has no picture: frameChanged still reports it, but frame 1 stays on screen at
        // the same scale.
        script->nullFrames << 2;
        auto holder = holderOf(script);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        const double scale = view.viewer->currentScale();
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 1));
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 2));
        QCOMPARE(script->at(), 2);
        QVERIFY(view.viewer->isDisplaying());
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), frameColour(1).rgb());
        QCOMPARE(view.viewer->currentScale(), scale);
    }

    void oneFrameIsShownButNotTimed()
    {
        ViewerHost view;
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        QSignalSpy durations(view.viewer, &GraphicsImageViewer::durationChanged);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        // One frame with a delay of 5.
        auto holder = holderOf(new ScriptedMovie(1, 5));
        QVERIFY(view.viewer->showAnimation(holder));
        QCOMPARE(durations.count(), 1);
        QCOMPARE(durations.first().at(0).toInt(), 5);
        QCOMPARE(durations.first().at(1).toInt(), 1);
        // A one-frame animation never reports playing, not even after pauseResume().
        QVERIFY(!paused.contains(QList<QVariant>{false}));
        view.viewer->pauseResume();
        QVERIFY(!paused.contains(QList<QVariant>{false}));
        EXPECT_NOTHING_FOR(30, "a frame of a one-frame animation", [&] { return frames.count() != 1; });
        QCOMPARE(frames.count(), 1);
    }

    void pauseAndResume()
    {
        ViewerHost view;
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        auto holder = holderOf(new ScriptedMovie(10, 5));
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->pauseResume();
        QCOMPARE(paused.last().at(0).toBool(), true);
        const int shown = frames.count();
        // The count taken at pause must not grow while paused.
        EXPECT_NOTHING_FOR(40, "a frame while paused", [&] { return frames.count() != shown; });
        QCOMPARE(frames.count(), shown);
        view.viewer->pauseResume();
        QCOMPARE(paused.last().at(0).toBool(), false);
        // After resuming, more frames must arrive.
        QTRY_VERIFY(frames.count() > shown + 2);
    }

    void framesOfAnotherSizeRefit()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(2, 1000, QSize(1600, 1200));
        script->sizes = {QSize(1600, 1200), QSize(3200, 2400)};
        auto holder = holderOf(script);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        // The first 1600 by 1200 frame is fitted at scale 0.5.
        QCOMPARE(float(view.viewer->currentScale()), 0.5f);
        view.viewer->zoom(2.0f);
        QCOMPARE(view.viewer->fitMode(), FitFree);
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 1));
        QCOMPARE(view.viewer->sourceSize(), QSize(3200, 2400));
        // Frame 1 is twice as large, so the fit falls to 0.25; the new size also overrides the
        // user's zoom of 2 and returns the view to FitWindow.
        QCOMPARE(float(view.viewer->currentScale()), 0.25f);
        QCOMPARE(view.viewer->fitMode(), FitWindow);

        // Same size: scale and fit stay as the user left them.
        view.viewer->zoom(1.0f);
        // With 2 frames the next step wraps to frame 0, now the same size as frame 1.
        script->edit([](ScriptedMovie& s) { s.sizes = {QSize(3200, 2400), QSize(3200, 2400)}; });
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 0));
        QCOMPARE(view.viewer->currentScale(), 1.0);
        QCOMPARE(view.viewer->fitMode(), FitFree);
    }

    void frameCallbackSeesEachFrame()
    {
        ViewerHost view;
        // The lambda captures nothing, so the call count lives in a static and the colour arrives
        // through the data pointer.
        static int calls = 0;
        calls = 0;
        auto paint = [](QPixmap& frame, void* data) {
            ++calls;
            frame.fill(*static_cast<QColor*>(data));
        };
        QColor colour(Qt::yellow);
        view.viewer->setFrameCallback(paint, &colour);
        auto* script = new ScriptedMovie(3, 1000);
        auto holder = holderOf(script);
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        view.viewer->nextFrame();
        QVERIFY(waitForFrame(frames, 1));
        // Two calls: the first frame shown and frame 1.
        QCOMPARE(calls, 2);
        // Both the emitted image and the picture on screen carry the callback's colour, so it runs
        // before either is taken.
        QCOMPARE(frames.last().at(1).value<QImage>().pixel(0, 0), colour.rgb());
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), colour.rgb());
    }

    void theNextContentDeletesTheMovie()
    {
        ViewerHost view;
        std::atomic<bool> deleted{false};
        auto* script = new ScriptedMovie(10, 5);
        script->deleted = &deleted;
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        // Showing a still pixmap replaces the movie; its deletion comes later, hence the wait.
        view.show(solidPixmap(400, 300));
        QTRY_VERIFY(deleted);
        // Exactly one pause, raised when the movie was replaced.
        QCOMPARE(paused.count(), 1);
        QCOMPARE(paused.first().at(0).toBool(), true);
        QVERIFY(!view.viewer->hasMovie());

        std::atomic<bool> secondDeleted{false};
        auto* second = new ScriptedMovie(3, 5);
        second->deleted = &secondDeleted;
        auto secondHolder = holderOf(second);
        QVERIFY(view.viewer->showAnimation(secondHolder));
        std::atomic<bool> thirdDeleted{false};
        auto* third = new ScriptedMovie(3, 5);
        third->deleted = &thirdDeleted;
        auto thirdHolder = holderOf(third);
        QVERIFY(view.viewer->showAnimation(thirdHolder));
        // A movie replaced by another is deleted; the one now shown is not.
        QTRY_VERIFY(secondDeleted);
        QVERIFY(!thirdDeleted);
    }

    // A GIF written by the test plays its frames in order with the delays
    // stored in it, and seeks to the frame asked for.
    void gifPlaysWithItsOwnDelays()
    {
        const QList<int> delays = {30, 150, 60};
        QList<QImage> images;
        for (int i = 0; i < 3; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            // Frame i is filled with frameColour(i * 3); the checks below expect the same colours.
            image.fill(frameColour(i * 3));
            images << image;
        }
        // GIF delays are stored in hundredths of a second: 3, 15 and 6 give the 30, 150 and 60 ms
        // above.
        const QByteArray gif = ImageFixtures::animatedGif(images, {3, 15, 6});
        QVERIFY(!gif.isEmpty());

        ViewerHost view;
        QSignalSpy durations(view.viewer, &GraphicsImageViewer::durationChanged);
        QList<qint64> shownAt;
        QList<int> shownFrames;
        QList<QRgb> shownColours;
        QElapsedTimer clock;
        clock.start();
        connect(view.viewer, &GraphicsImageViewer::frameChanged, this, [&](int frame, const QImage& image) {
            shownAt << clock.elapsed();
            shownFrames << frame;
            shownColours << image.pixel(10, 10);
        });
        auto* source = new QStdMovie;
        QVERIFY(source->loadFromData(gif, "gif"));
        std::unique_ptr<QMovieProxy> holder(source);
        QVERIFY(view.viewer->showAnimation(holder));
        QCOMPARE(durations.count(), 1);
        // The first frame's own delay.
        QCOMPARE(durations.first().at(0).toInt(), 30);
        // The second value is the frame count.
        QCOMPARE(durations.first().at(1).toInt(), 3);
        QCOMPARE(view.viewer->sourceSize(), QSize(64, 48));

        // Five frames cross the end of three, so the loop back to frame 0 is checked.
        QTRY_VERIFY(shownFrames.size() >= 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shownFrames.at(i), i % 3);
            QCOMPARE(shownColours.at(i), frameColour((i % 3) * 3).rgb());
        }
        // Each frame stays at least its own delay (timers may fire a few
        // per cent early): the next one is decoded while it is shown.
        for (int i = 1; i < 5; ++i) {
            const qint64 stayed = shownAt.at(i) - shownAt.at(i - 1);
            // Interval i is how long frame i - 1 stayed, so it is held to that frame's delay.
            const int expected = delays.at((i - 1) % 3);
            // 85 per cent as integer arithmetic: the 150 ms frame must stay at least 127 ms.
            QVERIFY2(stayed >= expected * 85 / 100,
                     qPrintable(QStringLiteral("frame %1 stayed %2 ms, not %3").arg(i - 1).arg(stayed).arg(expected)));
        }

        // Seeks forward and back land on the frame asked for.
        view.viewer->stopAnimation();
        for (const int frame : {2, 1, 0, 2}) {
            // A seek to the frame already shown emits nothing, so waiting for a new frame would
            // time out.
            if (shownFrames.last() != frame) {
                const qsizetype before = shownFrames.size();
                QVERIFY(view.viewer->showAnimationFrame(frame));
                QTRY_VERIFY(shownFrames.size() > before);
            }
            QCOMPARE(shownFrames.last(), frame);
            QCOMPARE(shownColours.last(), frameColour(frame * 3).rgb());
            QCOMPARE(view.viewer->currentImage().pixel(10, 10), frameColour(frame * 3).rgb());
        }
    }

    // Files whose frames take a second each to compose, or that claim
    // millions of frames: while they play and while they seek, the window's
    // loop keeps coming round. Left on the GUI thread, one frame of the
    // large canvases takes a second or more, and a seek through them
    // minutes.
    void hostileAnimationsKeepTheWindowTurning_data()
    {
        // Each row gives the file bytes, the format to read them as, and a far frame and a nearer
        // frame to seek to.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("farFrame");
        QTest::addColumn<int>("nearFrame");
        QTest::newRow("gif 8000² × 2000 frames") << HostileImages::gifCanvas(8000, 2000) << QByteArray("gif") << 1000
                                                 << 2;
        // A legitimate one, whose seeks took most of a second.
        QTest::newRow("gif 2000² × 50 whole frames")
            << ImageFixtures::solidGif(QSize(2000, 2000), 50, {Qt::red, Qt::blue}, 10) << QByteArray("gif") << 49 << 20;
        QList<QImage> pixels;
        for (int i = 0; i < 12; ++i) {
            QImage pixel(1, 1, QImage::Format_RGB32);
            pixel.fill(frameColour(i));
            pixels << pixel;
        }
        QTest::newRow("webp 9000² × 12 frames")
            << HostileImages::webpCanvas(ImageFixtures::animatedWebp(pixels, 100), 9000) << QByteArray("webp") << 11
            << 5;
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        const QByteArray sequence = HeifAvifFixtures::avifEncode({small, small}, 25);
        // A seek from 2,000,000 to 1,250,000: both are far from the start.
        QTest::newRow("avif of 2.5 million key frames")
            << HostileImages::avifFrameCount(sequence, 2500000) << QByteArray("avif") << 2000000 << 1250000;
        // Every frame decoded from the first: a far seek is made of steps,
        // which a nearer seek overtakes.
        QTest::newRow("avif of 2.5 million frames, one key frame")
            << HostileImages::avifFrameCount(sequence, 2500000, false) << QByteArray("avif") << 2000000 << 2;
    }

    void hostileAnimationsKeepTheWindowTurning()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(int, farFrame);
        QFETCH(int, nearFrame);
        QVERIFY(!bytes.isEmpty());
        // As the program applies it at start-up.
        const int limit = QImageReader::allocationLimit();
        // QImageReader's limit is in megabytes; the scope guard restores the old value for later
        // rows and tests.
        QImageReader::setAllocationLimit(1024);
        auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });

        // Loaded as the item thread does, before the view takes it.
        auto* source = new QStdMovie;
        QVERIFY(source->loadFromData(bytes, format));
        // The far frame must exist, or the seek would be refused and prove nothing.
        QVERIFY(source->frameCount() > farFrame);
        std::unique_ptr<QMovieProxy> holder(source);

        ViewerHost view;
        QList<int> shown;
        connect(view.viewer, &GraphicsImageViewer::frameChanged, this,
                [&](int frame, const QImage& image) {
                    // Only frames that carry a picture are counted.
                    if (!image.isNull())
                        shown << frame;
                });
        // The GUI thread's own time in one turn: far below the second of
        // work a frame took there (and the minutes of a seek), well above
        // the few milliseconds a turn takes, and untouched by a machine busy
        // with other work, which stretches the wall time instead.
        const double boundMs = 300;
        {
            // Each LongestTurn is scoped to its block, so playing and seeking are measured apart.
            const LongestTurn turn;
            QVERIFY(view.viewer->showAnimation(holder));
            // Up to a minute of wall time for four frames on a slow or busy machine; only the
            // per-turn CPU time is bounded.
            QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 4, 60000);
            qInfo("%s: longest turn while playing: %.0f ms of work", QTest::currentDataTag(), turn.longestCpuMs());
            QVERIFY2(turn.longestCpuMs() < boundMs, qPrintable(QString::number(turn.longestCpuMs())));
        }
        // The first four frames arrive in order, none skipped.
        QCOMPARE(shown.mid(0, 4), QList<int>({0, 1, 2, 3}));
        {
            const LongestTurn turn;
            view.viewer->stopAnimation();
            // A seek far in, overtaken by one nearer: the second is shown.
            QVERIFY(view.viewer->showAnimationFrame(farFrame));
            QVERIFY(view.viewer->showAnimationFrame(nearFrame));
            QTRY_VERIFY_WITH_TIMEOUT(shown.last() == nearFrame, 60000);
            qInfo("%s: longest turn while seeking: %.0f ms of work", QTest::currentDataTag(), turn.longestCpuMs());
            QVERIFY2(turn.longestCpuMs() < boundMs, qPrintable(QString::number(turn.longestCpuMs())));
        }
        // The movie is closed while the view still exists.
        view.viewer->closeImage();
    }
};

TARVELO_TEST_MAIN(TestViewerPlayback)
#include "tst_viewerplayback.moc"
