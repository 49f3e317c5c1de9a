// Paint cost of the image view: a 50-megapixel image at the fit scale with
// smooth and with fast transformation, and one frame of a smooth scroll
// (the scroll timeline ticks every 7 ms). Run: build/bench/bench_viewer
#include "GraphicsImageViewer.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kImageWidth = 8192;
constexpr int kImageHeight = 6144; // 50.3 megapixels
const QSize kViewport(1920, 1080);

std::unique_ptr<QPixmap> makeImage()
{
    QImage image(kImageWidth, kImageHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kImageWidth, kImageHeight);
    gradient.setColorAt(0, QColor(250, 120, 20));
    gradient.setColorAt(0.5, QColor(20, 90, 240));
    gradient.setColorAt(1, QColor(30, 200, 80));
    painter.fillRect(image.rect(), gradient);
    for (int x = 0; x < kImageWidth; x += 64)
        painter.fillRect(x, 0, 8, kImageHeight, Qt::white);
    painter.end();
    return std::make_unique<QPixmap>(QPixmap::fromImage(image));
}

// One shown view holding the image; made once, it costs a second or two.
struct Fixture {
    Fixture()
    {
        host.resize(kViewport);
        viewer = new GraphicsImageViewer(&host);
        viewer->setGeometry(QRect(QPoint(0, 0), kViewport));
        host.show();
        viewer->show();
        (void)QTest::qWaitForWindowExposed(&host);
        auto image = makeImage();
        viewer->showImage(image);
        QCoreApplication::processEvents();
    }

    static Fixture& instance()
    {
        static Fixture fixture;
        return fixture;
    }

    QWidget host;
    GraphicsImageViewer* viewer = nullptr;
};

void paintAtFit(benchmark::State& state, ScalingFilter filter)
{
    Fixture& f = Fixture::instance();
    f.viewer->setFitWindow();
    f.viewer->setScalingFilter(filter);
    for (auto _ : state)
        f.viewer->viewport()->repaint();
    state.counters["scale"] = f.viewer->currentScale();
    f.viewer->setScalingFilter(FilterBilinear);
}

void BM_PaintFitSmooth(benchmark::State& state)
{
    paintAtFit(state, FilterBilinear);
}

void BM_PaintFitFast(benchmark::State& state)
{
    paintAtFit(state, FilterNearest);
}

// One timeline frame: set the scroll bar, bound the view, repaint, process
// events; the step is what a 220 px scroll over 150 ms moves per 7 ms frame.
// fullRepaint: also redraw the whole viewport each frame, the yardstick for
// drawing only the strip that scrolls into sight.
void scrollFrame(benchmark::State& state, float scale, bool fullRepaint)
{
    Fixture& f = Fixture::instance();
    f.viewer->zoom(scale);
    const int start = f.viewer->horizontalScrollBar()->value();
    int step = 0;
    for (auto _ : state) {
        const int phase = step++ % 20;
        const int x = start + 11 * (phase < 10 ? phase : 20 - phase);
        if (fullRepaint)
            f.viewer->viewport()->update();
        QMetaObject::invokeMethod(f.viewer, "scrollToX", Qt::DirectConnection, Q_ARG(int, x));
    }
    state.counters["scale"] = f.viewer->currentScale();
    f.viewer->setFitWindow();
}

void BM_ScrollFrameActualSize(benchmark::State& state)
{
    scrollFrame(state, 1.0f, false);
}

void BM_ScrollFrameHalfSize(benchmark::State& state)
{
    scrollFrame(state, 0.5f, false);
}

void BM_ScrollFrameHalfSizeFullRepaint(benchmark::State& state)
{
    scrollFrame(state, 0.5f, true);
}

} // namespace

BENCHMARK(BM_PaintFitSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFitFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFrameActualSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFrameHalfSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollFrameHalfSizeFullRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
