#include "BenchSupport.h"

#include "IQThumbsViewer.h"
#include "LocalTimeZone.h"
#include "TestSupport.h"

#include <QApplication>

#include <QFile>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace BenchSupport {

int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare,
                     const std::function<void()>& finish)
{
    pinLocalTimeZone(); // as the application's main does
    TestSupport::isolateEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
    const bool ready = !prepare || prepare();
    if (ready) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (finish)
        finish();
    return ready ? 0 : 1;
}

QImage photoLikeImage(int seed)
{
    QImage image(120, 90, QImage::Format_RGB32);
    QRandomGenerator noise(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(noise.bounded(24));
            image.setPixel(x, y, qRgb((x * 2 + seed * 13) % 232 + n, (y * 2 + seed * 7) % 232 + n, (x + y) % 232 + n));
        }
    }
    return image;
}

qint64 procStatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool allDecoded(const IQThumbsViewer& grid)
{
    const QStandardItemModel* model = grid.itemModel();
    for (int r = model->rowCount() - 1; r >= 0; --r) {
        if (!model->item(r)->data(ThumbnailLoadedRole).toBool())
            return false;
    }
    return true;
}

Heartbeat::Heartbeat()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
}

void Heartbeat::start()
{
    m_clock.start();
    m_last = m_clock.nsecsElapsed();
    m_timer.start();
}

void Heartbeat::stop()
{
    m_timer.stop();
}

void Heartbeat::mark()
{
    m_marked = true;
}

void Heartbeat::beat()
{
    const qint64 now = m_clock.nsecsElapsed();
    const qint64 gap = now - m_last;
    qint64& longest = m_marked ? m_longestAfter : m_longestBefore;
    longest = qMax(longest, gap);
    if (gap > 50'000'000)
        ++m_over50;
    m_last = now;
}

QuietStdout::QuietStdout()
{
    fflush(stdout);
    saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
}

QuietStdout::~QuietStdout()
{
    fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
}

} // namespace BenchSupport
