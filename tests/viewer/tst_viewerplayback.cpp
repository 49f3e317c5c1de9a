#include "GraphicsImageViewer.h"
#include "ImageFixtures.h"
#include "QStdMovie.h"
#include "TestSupport.h"
#include "ViewerTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace ViewerTest;

namespace {
std::unique_ptr<QMovieProxy> holderOf(ScriptedMovie* movie)
{
    return std::unique_ptr<QMovieProxy>(movie);
}

QList<int> framesOf(const QSignalSpy& spy)
{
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
        bool deleted = false;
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
        QCOMPARE(durations.first().at(0).toInt(), 5);
        QCOMPARE(durations.first().at(1).toInt(), 10);
        QVERIFY(!paused.isEmpty());
        QCOMPARE(paused.last().at(0).toBool(), false);
        QCOMPARE(frames.first().at(0).toInt(), 0);

        QTRY_VERIFY(frames.count() >= 23);
        const QList<int> seen = framesOf(frames);
        for (int i = 0; i < seen.size(); ++i)
            QCOMPARE(seen.at(i), i % 10);
        QCOMPARE(finished.count(), 0);
        // The picture on screen is the frame last reported.
        const int last = seen.last();
        QCOMPARE(frames.last().at(1).value<QImage>().pixel(0, 0), frameColour(last).rgb());

        view.viewer->closeImage();
        QVERIFY(deleted);
        QVERIFY(!view.viewer->hasMovie());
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

    void seekingBackRestartsFromTheFirstFrame()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 1000);
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QVERIFY(view.viewer->showAnimationFrame(7));
        QCOMPARE(script->current, 7);

        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        script->log.clear();
        QVERIFY(view.viewer->showAnimationFrame(3));
        QCOMPARE(script->log, QStringList({"jump 0", "next", "next", "next"}));
        QCOMPARE(frames.count(), 1);
        QCOMPARE(frames.first().at(0).toInt(), 3);
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), frameColour(3).rgb());

        // The frame already shown: nothing is drawn again.
        QVERIFY(view.viewer->showAnimationFrame(3));
        QCOMPARE(frames.count(), 1);
        // Outside the movie: refused, nothing changes.
        QVERIFY(!view.viewer->showAnimationFrame(-1));
        QVERIFY(!view.viewer->showAnimationFrame(10));
        QCOMPARE(frames.count(), 1);
        QCOMPARE(script->current, 3);
    }

    void nextAndPreviousWrap()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 1000);
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QSignalSpy frames(view.viewer, &GraphicsImageViewer::frameChanged);
        view.viewer->prevFrame();
        QCOMPARE(script->current, 9);
        view.viewer->nextFrame();
        QCOMPARE(script->current, 0);
        view.viewer->nextFrame();
        QCOMPARE(script->current, 1);
        QCOMPARE(framesOf(frames), QList<int>({9, 0, 1}));
    }

    void aSourceThatNeverArrivesStopsTheSeek()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(10, 1000);
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        script->stuckAt = 2;
        script->log.clear();
        QVERIFY(view.viewer->showAnimationFrame(8));
        QVERIFY(script->log.count(QStringLiteral("next")) <= 10);
        QCOMPARE(script->current, 2);

        // Backwards from a frame it can reach, stepping is bounded as well.
        script->stuckAt = 4;
        script->current = 9;
        script->log.clear();
        QVERIFY(view.viewer->showAnimationFrame(6));
        QCOMPARE(script->log.first(), QStringLiteral("jump 0"));
        QVERIFY(script->log.count(QStringLiteral("next")) <= 10);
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
        QCOMPARE(paused.count(), 0);
        QCOMPARE(durations.count(), 0);

        std::unique_ptr<QMovieProxy> missing;
        QVERIFY(!view.viewer->showAnimation(missing));
        QVERIFY(view.viewer->isDisplaying());
    }

    void aFrameWithoutPictureKeepsTheLastOne()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(4, 1000);
        script->nullFrames << 2;
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        const double scale = view.viewer->currentScale();
        view.viewer->nextFrame();
        view.viewer->nextFrame();
        QCOMPARE(script->current, 2);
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
        auto holder = holderOf(new ScriptedMovie(1, 5));
        QVERIFY(view.viewer->showAnimation(holder));
        QCOMPARE(durations.count(), 1);
        QCOMPARE(durations.first().at(0).toInt(), 5);
        QCOMPARE(durations.first().at(1).toInt(), 1);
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
        EXPECT_NOTHING_FOR(40, "a frame while paused", [&] { return frames.count() != shown; });
        QCOMPARE(frames.count(), shown);
        view.viewer->pauseResume();
        QCOMPARE(paused.last().at(0).toBool(), false);
        QTRY_VERIFY(frames.count() > shown + 2);
    }

    void framesOfAnotherSizeRefit()
    {
        ViewerHost view;
        auto* script = new ScriptedMovie(2, 1000, QSize(1600, 1200));
        script->sizes = {QSize(1600, 1200), QSize(3200, 2400)};
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        QCOMPARE(float(view.viewer->currentScale()), 0.5f);
        view.viewer->zoom(2.0f);
        QCOMPARE(view.viewer->fitMode(), FitFree);
        view.viewer->nextFrame();
        QCOMPARE(view.viewer->sourceSize(), QSize(3200, 2400));
        QCOMPARE(float(view.viewer->currentScale()), 0.25f);
        QCOMPARE(view.viewer->fitMode(), FitWindow);

        // Same size: scale and fit stay as the user left them.
        view.viewer->zoom(1.0f);
        script->sizes = {QSize(3200, 2400), QSize(3200, 2400)};
        view.viewer->nextFrame();
        QCOMPARE(view.viewer->currentScale(), 1.0);
        QCOMPARE(view.viewer->fitMode(), FitFree);
    }

    void frameCallbackSeesEachFrame()
    {
        ViewerHost view;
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
        QVERIFY(view.viewer->showAnimation(holder));
        view.viewer->stopAnimation();
        view.viewer->nextFrame();
        QCOMPARE(calls, 2);
        QCOMPARE(view.viewer->currentImage().pixel(0, 0), colour.rgb());
    }

    void theNextContentDeletesTheMovie()
    {
        ViewerHost view;
        bool deleted = false;
        auto* script = new ScriptedMovie(10, 5);
        script->deleted = &deleted;
        auto holder = holderOf(script);
        QVERIFY(view.viewer->showAnimation(holder));
        QSignalSpy paused(view.viewer, &GraphicsImageViewer::animationPaused);
        view.show(solidPixmap(400, 300));
        QVERIFY(deleted);
        QCOMPARE(paused.count(), 1);
        QCOMPARE(paused.first().at(0).toBool(), true);
        QVERIFY(!view.viewer->hasMovie());

        bool secondDeleted = false;
        auto* second = new ScriptedMovie(3, 5);
        second->deleted = &secondDeleted;
        auto secondHolder = holderOf(second);
        QVERIFY(view.viewer->showAnimation(secondHolder));
        bool thirdDeleted = false;
        auto* third = new ScriptedMovie(3, 5);
        third->deleted = &thirdDeleted;
        auto thirdHolder = holderOf(third);
        QVERIFY(view.viewer->showAnimation(thirdHolder));
        QVERIFY(secondDeleted);
        QVERIFY(!thirdDeleted);
    }

    // A GIF written by the test plays with the delays stored in it.
    void gifPlaysWithItsOwnDelays()
    {
        const QList<int> delays = {30, 150, 60};
        QList<QImage> images;
        for (int i = 0; i < 3; ++i) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(frameColour(i * 3));
            images << image;
        }
        const QByteArray gif = ImageFixtures::animatedGif(images, {3, 15, 6});
        QVERIFY(!gif.isEmpty());

        ViewerHost view;
        QSignalSpy durations(view.viewer, &GraphicsImageViewer::durationChanged);
        QList<qint64> shownAt;
        QList<int> left; // of the frame's delay, once it was read
        QList<int> shownFrames;
        QList<QRgb> shownColours;
        QElapsedTimer clock;
        clock.start();
        auto* source = new QStdMovie;
        QVERIFY(source->loadFromData(gif, "gif"));
        std::unique_ptr<QMovieProxy> holder(source);
        connect(view.viewer, &GraphicsImageViewer::frameChanged, this, [&](int frame, const QImage& image) {
            shownAt << clock.elapsed();
            left << source->nextFrameDelay();
            shownFrames << frame;
            shownColours << image.pixel(10, 10);
        });
        QVERIFY(view.viewer->showAnimation(holder));
        QCOMPARE(durations.count(), 1);
        // The movie's own first delay (the movie takes off what decoding took).
        QCOMPARE(durations.first().at(0).toInt(), source->nextFrameDelay());
        QCOMPARE(durations.first().at(1).toInt(), 3);
        QCOMPARE(view.viewer->sourceSize(), QSize(64, 48));

        QTRY_VERIFY(shownFrames.size() >= 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(shownFrames.at(i), i % 3);
            QCOMPARE(shownColours.at(i), frameColour((i % 3) * 3).rgb());
        }
        // Each frame has at least its own delay (timers may fire a few per
        // cent early). The movie takes the time a frame took to read off its
        // delay and says what is left: a frame's turn began that long before
        // it was shown. Counted from there, a read slowed by a busy machine
        // does not shorten the next frame's turn.
        const auto began = [&](int i) { return shownAt.at(i) - qMax(0, delays.at(i % 3) - left.at(i)); };
        for (int i = 1; i < 5; ++i) {
            const qint64 stayed = began(i) - began(i - 1);
            const int expected = delays.at((i - 1) % 3);
            QVERIFY2(stayed >= expected * 85 / 100,
                     qPrintable(QStringLiteral("frame %1 stayed %2 ms, not %3").arg(i - 1).arg(stayed).arg(expected)));
        }
    }
};

TARVELO_TEST_MAIN(TestViewerPlayback)
#include "tst_viewerplayback.moc"
