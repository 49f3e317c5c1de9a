/*
 * Support for the GUI benchmarks: an application set up in an isolated environment, reproducible
 * test pictures, memory figures read from /proc, and measures of how long the GUI thread's event
 * loop stays busy. LoopTurns listens to the event dispatcher's awake and aboutToBlock signals to
 * find where each loop pass begins and ends, and TimedApplication reports every event delivery to
 * it through activeTurns, so each turn's time can be split among the deliveries that ran in it.
 * Heartbeat measures the same from outside with a 10 ms timer, and StallSampler optionally records
 * stacks of turns that run long.
 */
#include "BenchSupport.h"

#include "IQThumbsViewer.h"
#include "LocalTimeZone.h"
#include "TestSupport.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMetaEnum>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace BenchSupport {

namespace {

// Set only between LoopTurns::start and stop; while null, notify passes events through untouched.
LoopTurns* activeTurns = nullptr;

qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    // Example: 2 s and 500 ns give 2,000,000,500.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

qint64 threadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}

qint64 monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

// Reports every event delivery to the running LoopTurns.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    // Each delivery is bracketed by beginEvent and endEvent, nested deliveries included, so
    // LoopTurns sees them as a stack.
    bool notify(QObject* receiver, QEvent* event) override
    {
        LoopTurns* turns = activeTurns;
        if (!turns)
            return QApplication::notify(receiver, event);
        turns->beginEvent(receiver, event);
        const bool done = QApplication::notify(receiver, event);
        // The delivery may have ended the measurement.
        if (turns == activeTurns)
            turns->endEvent();
        return done;
    }
};

QString deliveryLabel(QObject* receiver, QEvent* event)
{
    // Example: a timer event for an object named poll of class QTimer whose parent is a QWidget
    // gives Timer>QTimer/QWidget(poll); an event type with no enum key prints as its number.
    const char* type = QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type());
    QString label = type ? QString::fromLatin1(type) : QString::number(int(event->type()));
    label += QLatin1Char('>');
    label += QString::fromLatin1(receiver->metaObject()->className());
    // For timer events the parent's class is added, since the receiver alone, often a bare timer,
    // does not say whose timer fired.
    if (event->type() == QEvent::Timer && receiver->parent())
        label += QLatin1Char('/') + QString::fromLatin1(receiver->parent()->metaObject()->className());
    if (!receiver->objectName().isEmpty())
        label += QLatin1Char('(') + receiver->objectName() + QLatin1Char(')');
    return label;
}

// The stacks the sampler's signal handler took in the current turn.
constexpr int kStallSamples = 256;
constexpr int kStallDepth = 40;
void* stallFrames[kStallSamples][kStallDepth];
int stallDepths[kStallSamples];
std::atomic<int> stallCount{0};

// Runs as the signal handler on the GUI thread; the atomic counter gives each signal its own slot,
// and signals past the 256th only raise the count, which turnEnds caps.
void takeStallSample(int)
{
    const int i = stallCount.fetch_add(1);
    if (i < kStallSamples)
        stallDepths[i] = backtrace(stallFrames[i], kStallDepth);
}

QString frameName(void* address)
{
    Dl_info info{};
    // Addresses outside any loaded object print as "?".
    if (!dladdr(address, &info) || !info.dli_fname)
        return QStringLiteral("?");
    QString name = QString::fromLocal8Bit(info.dli_fname).section(QLatin1Char('/'), -1);
    // Example: an address 0x1a2b past the load base of libfoo.so prints as libfoo.so+0x1a2b, then
    // the demangled symbol when one is known, or the raw symbol when demangling fails.
    name += QStringLiteral("+0x%1").arg(quintptr(address) - quintptr(info.dli_fbase), 0, 16);
    if (info.dli_sname) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        name += QLatin1Char(' ') + QString::fromLatin1(status == 0 && demangled ? demangled : info.dli_sname);
        std::free(demangled);
    }
    return name;
}

} // namespace

// Samples the GUI thread's stack while a turn runs past the threshold.
class LoopTurns::StallSampler
{
public:
    // Installs the handler process-wide for one real-time signal and starts the watcher thread;
    // the handler stays installed after the sampler is destroyed.
    explicit StallSampler(qint64 thresholdNs)
        : m_threshold(thresholdNs)
        , m_gui(pthread_self())
        , m_created(monotonicNs())
    {
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder outside the handler
        struct sigaction action {};
        action.sa_handler = takeStallSample;
        // Lets system calls that a sample interrupts resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGRTMIN + 5, &action, nullptr);
        m_watcher = std::thread([this] { watch(); });
    }
    ~StallSampler()
    {
        // The watcher sees the flag after at most one 1 ms sleep, so the join waits about that
        // long.
        m_quit = true;
        m_watcher.join();
    }
    void turnBegins()
    {
        // Samples of the previous turn are discarded, so each turn's report holds only its own
        // stacks.
        stallCount = 0;
        m_turnStart = monotonicNs();
    }
    void turnEnds(qint64 ns, const QString& label)
    {
        // Set first, so the watcher stops signalling before the stacks are read and printed.
        m_turnStart = -1;
        const int taken = qMin(stallCount.load(), kStallSamples);
        // A turn that never passed the threshold prints nothing.
        if (taken == 0)
            return;
        std::fprintf(stderr, "stall at %.3f s: %.1f ms, %d samples: %s\n", double(monotonicNs() - m_created) / 1e9,
                     double(ns) / 1e6, taken, qPrintable(label));
        for (int i = 0; i < taken; ++i) {
            QStringList frames;
            for (int f = 2; f < stallDepths[i]; ++f) // past the handler and the signal frame
                frames << frameName(stallFrames[i][f]);
            std::fprintf(stderr, "  %s\n", qPrintable(frames.join(QStringLiteral(" < "))));
        }
    }

private:
    void watch()
    {
        // Every millisecond the watcher checks the running turn; once it is older than the
        // threshold each check signals the GUI thread, so a 30 ms threshold and a 100 ms turn
        // yield roughly 70 samples.
        while (!m_quit) {
            const timespec period{0, 1'000'000};
            nanosleep(&period, nullptr);
            const qint64 start = m_turnStart;
            if (start >= 0 && monotonicNs() - start > m_threshold)
                pthread_kill(m_gui, SIGRTMIN + 5);
        }
    }

    const qint64 m_threshold;
    const pthread_t m_gui;
    const qint64 m_created;
    // -1 while no turn runs; written by the GUI thread and read by the watcher, hence atomic.
    std::atomic<qint64> m_turnStart{-1};
    std::atomic<bool> m_quit{false};
    std::thread m_watcher;
};

// Returns 1 without running any benchmark when prepare returns false; a null prepare counts as
// success, and finish runs in either case.
int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare, const std::function<void()>& finish)
{
    pinLocalTimeZone(); // as the application's main does
    TestSupport::isolateEnvironment();
    // The offscreen platform lets the benchmarks run without a display; a platform already chosen
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // This application reports every delivery, so LoopTurns can measure inside these benchmarks.
    TimedApplication app(argc, argv);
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

// Points the data folder and the deployment settings file into a fresh folder under the temp path,
// before the application object is made, so both resolve inside it.
BenchApplication::BenchApplication(int& argc, char** argv, const char* tag)
    : m_root(QDir::tempPath() + QStringLiteral("/bench-%1-XXXXXX").arg(QLatin1String(tag)))
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("data"))));
    qputenv("TARVELO_DEPLOYMENT_INI", QFile::encodeName(m_root.filePath(QStringLiteral("none.ini"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmarks do not sit beside the program.
    if (qEnvironmentVariableIsEmpty("TARVELO_DECODEHELPER"))
        qputenv("TARVELO_DECODEHELPER", TARVELO_DECODEHELPER_BUILT);
    m_app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));
}

BenchApplication::~BenchApplication() = default;

QImage photoLikePicture(QSize size, int hue, quint32 seed)
{
    // The same size, hue and seed give the same picture: the ellipses and the grain both come from
    // the seeded generator.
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
        // Radii run from 50 to 599 pixels.
        painter.drawEllipse(QPoint(random.bounded(size.width()), random.bounded(size.height())),
                            random.bounded(50, 600), random.bounded(50, 600));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Grain from -8 to 7, added to all three channels alike and clamped to 0..255.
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
            // Each channel is below 232 before the noise of 0 to 23 is added, so it peaks at 254
            // and never needs clamping.
            image.setPixel(x, y, qRgb((x * 2 + seed * 13) % 232 + n, (y * 2 + seed * 7) % 232 + n, (x + y) % 232 + n));
        }
    }
    return image;
}

// field must include its colon: "VmHWM:" on the line "VmHWM:   20480 kB" gives 20480. Returns -1
// when the file cannot be read or no line starts with field.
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
    // Writing 5 resets the process's peak resident size, so a later VmHWM reading covers only what
    // follows; a failure to open is ignored.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool allDecoded(const IQThumbsViewer& grid)
{
    const QStandardItemModel* model = grid.itemModel();
    // True for an empty model; false at the first row whose item lacks the loaded flag.
    for (int r = model->rowCount() - 1; r >= 0; --r) {
        if (!model->item(r)->data(ThumbnailLoadedRole).toBool())
            return false;
    }
    return true;
}

// The gaps between the timer's own ticks show the loop's stalls: a gap well over 10 ms means the
// loop was busy elsewhere.
Heartbeat::Heartbeat()
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
}

void Heartbeat::start()
{
    m_clock.start();
    // The first gap is measured from start, not from construction.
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
    // Gaps before mark and after it are kept apart.
    qint64& longest = m_marked ? m_longestAfter : m_longestBefore;
    longest = qMax(longest, gap);
    // Example: a tick held up by a 120 ms turn gives a gap of about 120 ms and counts once here.
    if (gap > 50'000'000)
        ++m_over50;
    m_last = now;
}

LoopTurns::LoopTurns()
{
    // BENCH_STALL_STACKS gives the threshold in ms; unset, 0 or not a number leaves the sampler
    // off, and 40 samples turns longer than 40,000,000 ns.
    const int thresholdMs = qEnvironmentVariableIntValue("BENCH_STALL_STACKS");
    if (thresholdMs > 0)
        m_sampler = std::make_unique<StallSampler>(qint64(thresholdMs) * 1'000'000);
}

LoopTurns::~LoopTurns()
{
    stop();
}

void LoopTurns::start()
{
    // Only one LoopTurns may run at a time, since notify reports to a single active one.
    Q_ASSERT(!activeTurns);
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Every pass of the loop, nested ones included, tells one of the two
    // before it looks for events: a pass that waits, aboutToBlock; one
    // that does not, awake (for the glib and the Unix dispatcher alike).
    m_awake = QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] {
        loopLooks();
        turnBegins(m_clock.nsecsElapsed());
    });
    m_aboutToBlock = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
        loopLooks();
        m_turnStart = -1; // the turn starts when something wakes the loop
    });
    // Every time in a turn is relative to this clock, restarted on each start.
    m_clock.start();
    m_running = true;
    activeTurns = this;
}

void LoopTurns::stop()
{
    if (!m_running)
        return;
    // Closes the turn in progress first, so it is counted.
    loopLooks();
    QObject::disconnect(m_awake);
    QObject::disconnect(m_aboutToBlock);
    m_running = false;
    // Open deliveries are forgotten; once activeTurns is cleared notify no longer calls into this
    // object.
    m_stack.clear();
    if (activeTurns == this)
        activeTurns = nullptr;
}

void LoopTurns::mark()
{
    m_marked = true;
}

void LoopTurns::turnBegins(qint64 now)
{
    m_turnStart = now;
    // CPU time and context-switch counts are taken at the start so loopLooks can report each
    // turn's share.
    m_turnCpuStart = threadCpuNs();
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    // ru_nvcsw counts voluntary switches (waits), ru_nivcsw involuntary ones (preemptions).
    m_turnWaitsStart = usage.ru_nvcsw;
    m_turnPreemptsStart = usage.ru_nivcsw;
    if (m_sampler)
        m_sampler->turnBegins();
}

void LoopTurns::beginEvent(QObject* receiver, QEvent* event)
{
    const qint64 now = m_clock.nsecsElapsed();
    // An event delivered before any awake in this turn starts the turn itself.
    if (m_turnStart < 0)
        turnBegins(now);
    // A nested delivery says inside which outermost one it ran.
    QString label = deliveryLabel(receiver, event);
    // The outermost label is cut at its first space, so a Paint inside a Timer delivery reads
    // "Paint>... in Timer>QTimer".
    if (!m_stack.empty())
        label += QStringLiteral(" in ") + m_stack.front().label.section(QLatin1Char(' '), 0, 0);
    m_stack.push_back({label, now, 0});
}

void LoopTurns::endEvent()
{
    if (m_stack.empty())
        return;
    const qint64 now = m_clock.nsecsElapsed();
    const Delivery delivery = m_stack.back();
    m_stack.pop_back();
    consider(delivery, now);
    // The parent's own time leaves out the child's, so each delivery is charged only for its own
    // code.
    if (!m_stack.empty())
        m_stack.back().childrenNs += withinTurn(delivery, now);
}

qint64 LoopTurns::withinTurn(const Delivery& delivery, qint64 now) const
{
    // A delivery that began in an earlier turn counts from this turn's start: begun at 100 ms,
    // turn at 130 ms, now 150 ms gives 20 ms.
    return now - (m_turnStart >= 0 ? qMax(delivery.start, m_turnStart) : delivery.start);
}

void LoopTurns::consider(const Delivery& delivery, qint64 now)
{
    // Resumed marks a delivery that started before this turn, one that ran a nested loop across
    // turns.
    const bool resumed = m_turnStart >= 0 && delivery.start < m_turnStart;
    const qint64 ns = withinTurn(delivery, now) - delivery.childrenNs;
    // The deliveries that spent most of the turn in their own code name it.
    if (m_turnParts.size() == 3 && ns <= m_turnParts.back().first)
        return;
    // Keeps the three largest parts, largest first.
    m_turnParts.emplace_back(ns, delivery.label + (resumed ? QStringLiteral(" (resumed)") : QString()));
    std::sort(m_turnParts.begin(), m_turnParts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (m_turnParts.size() > 3)
        m_turnParts.pop_back();
}

void LoopTurns::loopLooks()
{
    const qint64 now = m_clock.nsecsElapsed();
    // A turn is closed on every loop pass; with no turn running only the reset below applies.
    if (m_turnStart >= 0) {
        // Deliveries still running (they run this nested loop) took their
        // part of the turn too.
        for (size_t i = m_stack.size(); i-- > 0;) {
            // Innermost first, so each parent's childrenNs already holds its child's time when the
            // parent itself is considered.
            consider(m_stack[i], now);
            if (i > 0)
                m_stack[i - 1].childrenNs += withinTurn(m_stack[i], now);
        }
        const qint64 ns = now - m_turnStart;
        qint64& longest = m_marked ? m_longestAfter : m_longestBefore;
        longest = qMax(longest, ns);
        // Turns over 16 ms are counted apart.
        if (ns > 16'000'000)
            ++m_over16;
        ++m_turns;
        QStringList parts;
        for (const auto& [partNs, partLabel] : m_turnParts)
            parts << QStringLiteral("%1 %2").arg(double(partNs) / 1e6, 0, 'f', 1).arg(partLabel);
        const QString label = parts.isEmpty() ? QStringLiteral("(no event)") : parts.join(QStringLiteral(" + "));
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        // Keeps the eight longest turns, each with its CPU time, waits and preemptions.
        m_top.push_back({ns, threadCpuNs() - m_turnCpuStart, usage.ru_nvcsw - m_turnWaitsStart,
                         usage.ru_nivcsw - m_turnPreemptsStart, label, m_marked});
        std::sort(m_top.begin(), m_top.end(), [](const Turn& a, const Turn& b) { return a.ns > b.ns; });
        if (m_top.size() > 8)
            m_top.pop_back();
        if (m_sampler)
            m_sampler->turnEnds(ns, label);
    }
    // Open deliveries start the next turn with no children charged, since withinTurn counts them
    // only from that turn's start.
    for (Delivery& delivery : m_stack)
        delivery.childrenNs = 0;
    m_turnStart = -1;
    m_turnParts.clear();
}

QString LoopTurns::longestTurns(int count) const
{
    QStringList parts;
    for (int i = 0; i < count && i < int(m_top.size()); ++i) {
        const Turn& turn = m_top.at(size_t(i));
        // At most the 8 kept turns are listed whatever count asks for; turns before mark are
        // tagged listing, those after it decoding.
        parts << QStringLiteral("%1 ms (cpu %2, %3 waits, %4 preempted) [%5] %6")
                     .arg(double(turn.ns) / 1e6, 0, 'f', 1)
                     .arg(double(turn.cpuNs) / 1e6, 0, 'f', 1)
                     .arg(turn.waits)
                     .arg(turn.preempts)
                     .arg(turn.afterMark ? QStringLiteral("decoding") : QStringLiteral("listing"), turn.label);
    }
    return parts.join(QStringLiteral("; "));
}

QuietStdout::QuietStdout()
{
    // Flushes first so output already buffered still reaches the real standard output.
    fflush(stdout);
    // The saved descriptor keeps the real standard output open for the destructor to restore.
    saved = ::dup(1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::close(null);
}

QuietStdout::~QuietStdout()
{
    // What was printed while quiet is flushed into /dev/null before descriptor 1 comes back.
    fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
}

} // namespace BenchSupport
