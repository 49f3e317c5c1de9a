// Still PNGs read without a format name (probed by content, so through the
// animated PNG plugin) against Qt's own PNG reader on the same bytes, and
// the frame step of an animation against its frame delay.
// Run: build/bench/bench_apng
#include "ImageFixtures.h"
#include "QApngPlugin.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtPlugin>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// Gradient and noise, so that the file decodes like a photo.
QImage photoLike(QSize size, bool alpha, int seed)
{
    // Alpha selects ARGB32 so the encoder keeps a real alpha channel; otherwise RGB32, which
    // writes opaque pixels.
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Seeded generator: the same seed gives the same pixels, so each run encodes identical bytes.
    QRandomGenerator noise(seed);
    for (int y = 0; y < size.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int n = int(noise.bounded(24));
            // Each channel is a ramp modulo 232 plus noise of 0 to 23, so the largest value is 231
            // + 23 = 254 and stays within a byte. The seed shifts the ramps so stills differ, and
            // alpha varies with position only when requested.
            row[x] = qRgba((x + seed * 13) % 232 + n, (y + seed * 7) % 232 + n, (x + y) % 232 + n,
                           alpha ? (x * 3 + y) % 256 : 255);
        }
    }
    return image;
}

struct Still {
    const char* name;
    QByteArray png;
};

const QList<Still>& stills()
{
    // Encoded once, on the first call, so PNG encoding never falls inside a timed loop. Indices
    // match DenseRange(0, 3): 0 photo, 1 thumbnail, 2 icon, 3 palette.
    static const QList<Still> list = [] {
        QList<Still> out;
        out.append({"photo 1920x1080 RGB", ImageFixtures::encode(photoLike(QSize(1920, 1080), false, 1), "png")});
        out.append({"thumbnail 256x256 RGBA", ImageFixtures::encode(photoLike(QSize(256, 256), true, 2), "png")});
        out.append({"icon 32x32 RGBA", ImageFixtures::encode(photoLike(QSize(32, 32), true, 3), "png")});
        // Converting to Indexed8 first makes the encoder write a palette PNG.
        out.append({"palette 800x600",
                    ImageFixtures::encode(photoLike(QSize(800, 600), false, 4).convertToFormat(QImage::Format_Indexed8),
                                          "png")});
        return out;
    }();
    return list;
}

void readStill(benchmark::State& state, const QByteArray& format)
{
    // The still is chosen by the benchmark's argument and copied once, outside the loop.
    const QByteArray png = stills().at(int(state.range(0))).png;
    state.SetLabel(stills().at(int(state.range(0))).name);
    for (auto _ : state) {
        // Buffer and reader are rebuilt in each pass, so every timing includes opening and
        // choosing a handler, not only decoding.
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        // An empty format makes the reader choose a handler from the bytes; "png" names Qt's
        // reader directly.
        QImageReader reader(&buffer, format);
        QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("no image");
        // Keeps the decoded image alive so the read cannot be optimised away.
        benchmark::DoNotOptimize(image);
    }
}

void BM_StillQtPngReader(benchmark::State& state)
{
    readStill(state, QByteArrayLiteral("png"));
}

void BM_StillByContent(benchmark::State& state)
{
    readStill(state, QByteArray());
}

qint64 threadCpuNs()
{
    // Counts only this thread's CPU time, as seconds × 1e9 + nanoseconds, so waiting on other
    // processes adds nothing.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QImage readOnce(const QByteArray& png, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    return reader.read();
}

// Both readers in every iteration, in turns, on this thread's CPU clock:
// the ratio holds even on a busy machine.
void BM_StillRatio(benchmark::State& state)
{
    const QByteArray png = stills().at(int(state.range(0))).png;
    state.SetLabel(stills().at(int(state.range(0))).name);
    qint64 qt = 0;
    qint64 ours = 0;
    bool flip = false;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            // With flip false, turn 0 uses Qt's reader and turn 1 probes by content; with flip
            // true the order swaps. Neither reader therefore always runs first on data the other
            // has just touched.
            const bool byContent = (turn == 0) == flip;
            const qint64 start = threadCpuNs();
            QImage image = readOnce(png, byContent ? QByteArray() : QByteArrayLiteral("png"));
            (byContent ? ours : qt) += threadCpuNs() - start;
            if (image.isNull())
                state.SkipWithError("no image");
            benchmark::DoNotOptimize(image);
        }
        flip = !flip;
    }
    // Nanoseconds per iteration in microseconds: for example, 5,000,000 ns over 1,000 iterations
    // gives 5 µs.
    state.counters["qt_us"] = double(qt) / 1e3 / double(state.iterations());
    state.counters["by_content_us"] = double(ours) / 1e3 / double(state.iterations());
    // qMax guards against division by zero; a ratio above 1 means reading by content took more CPU
    // than Qt's reader.
    state.counters["ratio"] = double(ours) / double(qMax<qint64>(1, qt));
}

constexpr int kFrames = 50;
constexpr int kDelayMs = 40;

// 50 frames of 640 × 480: a full photo-like frame, then moving tiles
// blended over it.
const QByteArray& animation()
{
    static const QByteArray png = [] {
        QList<ImageFixtures::ApngFrame> frames;
        for (int i = 0; i < kFrames; ++i) {
            ImageFixtures::ApngFrame f;
            // Frame 0 is an opaque full canvas; every later frame is a 160 × 120 tile with alpha,
            // seeded by its index.
            f.image = i == 0 ? photoLike(QSize(640, 480), false, 5) : photoLike(QSize(160, 120), true, i);
            // x is at most 479 and y at most 359. For i = 1 the tile sits at (37, 23).
            f.offset = i == 0 ? QPoint() : QPoint((i * 37) % 480, (i * 23) % 360);
            // 40/1000 of a second per frame, the delay reported as delay_ms.
            f.delayNum = kDelayMs;
            f.delayDen = 1000;
            f.blend = 1;
            // Cycles the dispose value through 0, 1 and 2 across frames.
            f.dispose = quint8(i % 3);
            frames << f;
        }
        return ImageFixtures::assembleApng(QSize(640, 480), frames);
    }();
    return png;
}

void BM_AnimationFrameStep(benchmark::State& state)
{
    const QByteArray png = animation();
    qint64 frames = 0;
    // Wall-clock time over every iteration, buffer setup included; it is divided by the total
    // frame count below.
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(png);
        buffer.open(QIODevice::ReadOnly);
        // Names "apng" explicitly, so every frame goes through the animation reader.
        QImageReader reader(&buffer, "apng");
        for (int i = 0; i < kFrames; ++i) {
            QImage image = reader.read();
            if (image.isNull())
                state.SkipWithError("frame missing");
            benchmark::DoNotOptimize(image);
        }
        frames += kFrames;
    }
    // A frame_ms below delay_ms means decoding keeps pace with playback.
    state.counters["frame_ms"] = double(timer.nsecsElapsed()) / 1e6 / double(frames);
    state.counters["delay_ms"] = kDelayMs;
    state.SetLabel("640x480, 40 ms a frame");
}

} // namespace

BENCHMARK(BM_StillQtPngReader)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillByContent)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
// The longer minimum time gives the alternating reads more iterations to average over.
BENCHMARK(BM_StillRatio)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_AnimationFrameStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before the application exists, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
