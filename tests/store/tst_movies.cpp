/*
 * Tests two animation sources, QStdMovie and QHEICMovie, through the QMovieProxy interface and
 * their own load calls. Frames come from GIFs that animatedGif builds in memory over solidFrames,
 * with a delay per frame; the file cases write such a GIF into the temporary directory first. The
 * cases cover what an empty source answers, stepping and jumping between frames, loop counts,
 * declared delays, replacing one load with another, and what a failed load leaves behind.
 */
#include "TestSupport.h"

#include "ImageFixtures.h"
#include "QHEICMovie.h"
#include "QStdMovie.h"

using namespace TestSupport;
using namespace ImageFixtures;

class TestMovies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptySourcesAnswerTheirFallbacks();
    void stdMovieStepsAndLoops();
    void stdMovieOverBytesThatAreNoAnimation();
    void stdMovieLoadsFromAFile();
    void heicMovieWrapsAround();
    void heicMovieReadsTheBytesNotAPathMadeOfThem();
    void heicMovieOverAnUnreadablePath();

private:
    QTemporaryDir m_dir;
};

void TestMovies::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Load the GIF reader before anything is timed.
    QVERIFY(!QImage::fromData(animatedGif(solidFrames(1, QSize(2, 2)), {1}), "gif").isNull());
}

void TestMovies::emptySourcesAnswerTheirFallbacks()
{
    QStdMovie movie;
    QMovieProxy& std = movie;
    QVERIFY(!std.isValid());
    // An empty QStdMovie answers a 100 ms delay and a loop count of 0, whereas an empty QHEICMovie
    // answers a loop count of -1.
    QCOMPARE(std.nextFrameDelay(), 100);
    QCOMPARE(std.loopCount(), 0);
    QCOMPARE(std.frameCount(), 0);
    QCOMPARE(std.currentFrameNumber(), 0);
    QVERIFY(!std.jumpToFrame(0));
    QVERIFY(!std.jumpToNextFrame());
    QVERIFY(std.frameRect().isNull());
    QCOMPARE(std.frameRect(), QRect(0, 0, 0, 0));
    QVERIFY(std.currentImage().isNull());
    QVERIFY(std.currentPixmap().isNull());
    QVERIFY(std.lastErrorString().isEmpty());
    QVERIFY(!movie.thread());

    QHEICMovie heic;
    QMovieProxy& multi = heic;
    QVERIFY(!multi.isValid());
    QCOMPARE(multi.nextFrameDelay(), 100);
    QCOMPARE(multi.loopCount(), -1);
    QCOMPARE(multi.frameCount(), 0);
    QVERIFY(!multi.jumpToFrame(0));
    QVERIFY(!multi.jumpToNextFrame());
    QVERIFY(multi.frameRect().isNull());
    QVERIFY(multi.currentImage().isNull());
    QVERIFY(multi.lastErrorString().isEmpty());
}

void TestMovies::stdMovieStepsAndLoops()
{
    // The file declares three plays; the source still answers -1.
    QStdMovie movie;
    // The delays given to animatedGif are in hundredths of a second, as GIF stores them, so 30
    // reads back as 300 ms and 70 as 700 ms.
    QVERIFY(movie.loadFromData(animatedGif(solidFrames(4, QSize(10, 6)), {0, 30, 70, 0}, 3), "gif"));
    QVERIFY(movie.isValid());
    QCOMPARE(movie.loopCount(), -1);
    QCOMPARE(movie.frameCount(), 4);
    QCOMPARE(movie.currentFrameNumber(), 0); // loading stands on frame 0
    // The delays the file declares; a 0 delay reads as 100 ms.
    const QList<int> declared{100, 300, 700, 100};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(movie.nextFrameDelay(), declared.at(i));
        // The last frame is not stepped past, so the loop ends standing on frame 3.
        if (i < 3)
            QVERIFY(movie.jumpToNextFrame());
    }
    // Each frame is laid over the last: no jump past the next frame.
    QVERIFY(!movie.jumpToFrame(1));
    // The refused jump leaves the current frame where it was.
    QCOMPARE(movie.currentFrameNumber(), 3);
    // Back to the start and forward again, as the viewer reaches a frame.
    QVERIFY(movie.jumpToFrame(0));
    QVERIFY(movie.jumpToNextFrame());
    QCOMPARE(movie.currentFrameNumber(), 1);
    // solidFrames fills frame 1 green; frame 0 is red, as the later cases check.
    QCOMPARE(movie.currentImage().pixelColor(1, 1), QColor(Qt::green));
    // A second load replaces the first.
    QVERIFY(movie.loadFromData(animatedGif(solidFrames(2, QSize(5, 5)), {1, 1}), "gif"));
    QCOMPARE(movie.frameCount(), 2);
    // frameRect follows the new 5 x 5 frames.
    QCOMPARE(movie.frameRect(), QRect(0, 0, 5, 5));
}

void TestMovies::stdMovieOverBytesThatAreNoAnimation()
{
    QStdMovie movie;
    // Bytes that are not a GIF still load and count as valid; only the frame count of 0 and the
    // null pixmap show that nothing is in them.
    QVERIFY(movie.loadFromData("no animation in here", "gif"));
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 0);
    QVERIFY(movie.currentPixmap().isNull());
    QCOMPARE(movie.loopCount(), -1);
}

void TestMovies::stdMovieLoadsFromAFile()
{
    const QString path = m_dir.filePath(QStringLiteral("f.gif"));
    QVERIFY(writeFile(path, animatedGif(solidFrames(3, QSize(8, 8)), {2, 2, 2})));
    QStdMovie movie;
    QVERIFY(movie.loadFromFile(path, "gif"));
    QCOMPARE(movie.frameCount(), 3);
    QCOMPARE(movie.currentPixmap().toImage().pixelColor(2, 2), QColor(Qt::red));
}

void TestMovies::heicMovieWrapsAround()
{
    QHEICMovie movie;
    QVERIFY(movie.loadFromData(animatedGif(solidFrames(3, QSize(12, 6)), {5, 5, 5})));
    QVERIFY(movie.isValid());
    QCOMPARE(movie.frameCount(), 3);
    QCOMPARE(movie.frameRect(), QRect(0, 0, 12, 6));
    QCOMPARE(movie.currentImage().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(movie.jumpToFrame(2));
    QCOMPARE(movie.currentFrameNumber(), 2);
    // Jumps outside 0 to 2 (here -1 and 3) fail and keep frame 2 current.
    QVERIFY(!movie.jumpToFrame(-1));
    QVERIFY(!movie.jumpToFrame(3));
    QCOMPARE(movie.currentFrameNumber(), 2);
    // Unlike QStdMovie, stepping on from the last frame wraps around to frame 0.
    QVERIFY(movie.jumpToNextFrame());
    QCOMPARE(movie.currentFrameNumber(), 0);
    QVERIFY(movie.jumpToNextFrame());
    QCOMPARE(movie.currentFrameNumber(), 1);
    // This source answers 100 here, not the delay the file declares.
    QCOMPARE(movie.nextFrameDelay(), 100);
    QCOMPARE(movie.loopCount(), -1);
}

void TestMovies::heicMovieReadsTheBytesNotAPathMadeOfThem()
{
    const QString path = m_dir.filePath(QStringLiteral("named.gif"));
    QVERIFY(writeFile(path, animatedGif(solidFrames(2, QSize(4, 4)), {5, 5})));
    QHEICMovie movie;
    // The bytes spell a real file's path; they are not an image themselves.
    QVERIFY(!movie.loadFromData(path.toUtf8()));
    QVERIFY(!movie.isValid());
    QCOMPARE(movie.frameCount(), 0);
    // A failed load does not stop the same object from loading real bytes afterwards.
    QVERIFY(movie.loadFromData(readFile(path)));
    QCOMPARE(movie.frameCount(), 2);
}

void TestMovies::heicMovieOverAnUnreadablePath()
{
    QHEICMovie movie;
    // A missing path fails the load, and every frame query then gives its empty fallback.
    QVERIFY(!movie.loadFromFile(m_dir.filePath(QStringLiteral("missing.heic"))));
    QVERIFY(!movie.isValid());
    QCOMPARE(movie.frameCount(), 0);
    QVERIFY(!movie.jumpToFrame(0));
    QVERIFY(!movie.jumpToNextFrame());
    QVERIFY(movie.currentImage().isNull());
    QVERIFY(movie.currentPixmap().isNull());
    QVERIFY(movie.frameRect().isNull());
    QCOMPARE(movie.currentFrameNumber(), 0);
    // A reader exists: its error text is passed on.
    QVERIFY(!movie.lastErrorString().isEmpty());

    const QString gif = m_dir.filePath(QStringLiteral("ok.gif"));
    QVERIFY(writeFile(gif, animatedGif(solidFrames(2, QSize(4, 4)), {5, 5})));
    // The same object loads a readable file after the failure.
    QVERIFY(movie.loadFromFile(gif));
    QCOMPARE(movie.frameCount(), 2);
}

TARVELO_TEST_MAIN(TestMovies)
#include "tst_movies.moc"
