#include "BenchSupport.h"

#include "IQThumbsViewer.h"
#include "LocalTimeZone.h"
#include "TestSupport.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace BenchSupport {

int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare, const std::function<void()>& finish)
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

BenchApplication::BenchApplication(int& argc, char** argv, const char* tag)
    : m_root(QDir::tempPath() + QStringLiteral("/bench-%1-XXXXXX").arg(QLatin1String(tag)))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("data"))));
    qputenv("TARVELO_DEPLOYMENT_INI", QFile::encodeName(m_root.filePath(QStringLiteral("none.ini"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
}

BenchApplication::~BenchApplication() = default;

QImage photoLikePicture(QSize size, int hue, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor::fromHsv(hue % 360, 160, 230));
    sky.setColorAt(1, QColor::fromHsv((hue + 120) % 360, 200, 90));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(seed);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 180, 200, 160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(size.width()), random.bounded(size.height())),
                            random.bounded(50, 600), random.bounded(50, 600));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.generate() & 15) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                           qBound(0, qBlue(p) + grain, 255));
        }
    }
    return image;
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
