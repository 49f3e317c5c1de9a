#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QObject;

class IQThumbsViewer;

// Helpers shared by the benchmarks.
namespace BenchSupport {

// Runs the registered benchmarks as the tests run: the home and data
// folders isolated, the offscreen platform unless another is set, the
// application's name. `prepare` runs once the application exists; when
// it returns false nothing runs and the exit code is 1. `finish` runs last,
// while the application still exists: widgets that a benchmark keeps must
// go there, not with the statics after main.
int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare = {},
                     const std::function<void()>& finish = {});

// The start-up of a benchmark with a main of its own: a temporary folder
// that holds the data folder (and so the vault) and is removed at the end,
// the deployment settings at a file that does not exist (the defaults),
// the offscreen platform unless another is set, and the application with
// the program's name. HOME and TMPDIR stay as they are: photo folders kept
// between runs stay where the scripts look for them.
class BenchApplication
{
public:
    // `tag` names the temporary folder ("bench-<tag>-XXXXXX").
    BenchApplication(int& argc, char** argv, const char* tag);
    ~BenchApplication();
    BenchApplication(const BenchApplication&) = delete;
    BenchApplication& operator=(const BenchApplication&) = delete;

    // A path inside the temporary folder.
    QString filePath(const QString& name) const { return m_root.filePath(name); }

private:
    QTemporaryDir m_root;
    std::unique_ptr<QApplication> m_app;
};

// A photo of `size` with gradients, shapes and grain, so that an encoder
// has real work: the gradient runs from `hue` to `hue` + 120, and `seed`
// places the shapes and the grain.
QImage photoLikePicture(QSize size, int hue, quint32 seed);

// A photo-like thumbnail (gradient and noise, so that its PNG is as large
// and as slow to decode as an imported picture's).
QImage photoLikeImage(int seed);

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), -1 if absent.
qint64 procStatusKb(const char* field);
// Starts the peak resident size (VmHWM) afresh from the current size.
void resetPeakMemory();

// Every row of the grid shows its own thumbnail.
bool allDecoded(const IQThumbsViewer& grid);

// A 10 ms timer on the GUI thread and the gaps between its beats: how long
// the event loop was kept from running, at worst. mark() splits the run
// in two phases (before it, and from it on).
class Heartbeat
{
public:
    Heartbeat();
    // Starts the clock and the beats.
    void start();
    void stop();
    void mark();

    qint64 elapsedNs() const { return m_clock.nsecsElapsed(); }
    bool marked() const { return m_marked; }
    double longestMs() const { return double(qMax(m_longestBefore, m_longestAfter)) / 1e6; }
    double longestBeforeMarkMs() const { return double(m_longestBefore) / 1e6; }
    double longestAfterMarkMs() const { return double(m_longestAfter) / 1e6; }
    int gapsOver50Ms() const { return m_over50; }

private:
    void beat();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_longestBefore = 0;
    qint64 m_longestAfter = 0;
    int m_over50 = 0;
    bool m_marked = false;
};

// The turns of the GUI thread's event loop, each timed on its own (the
// heartbeat's gaps add the timer's own period and merge turns that follow
// each other). A turn starts with the first event after the loop woke up,
// or where a call that does not wait starts, and ends where the loop next
// looks for events, nested loops included. Each turn is named by the event
// delivery that took most of it: the event's type and its receiver's class
// (a timer's by its parent); a delivery that started in an earlier turn
// and runs a nested loop is marked "(resumed)". Works while
// runGuiBenchmarks' application runs; one at a time. mark() splits the
// figures in two phases as the heartbeat's does.
// With BENCH_STALL_STACKS=<ms> set, a turn that runs past that many
// milliseconds has the GUI thread's stack sampled every millisecond from
// then on; each such turn's samples go to standard error as
// "module+offset" frames (addr2line -f -C -e <module> turns them into
// names).
class LoopTurns
{
public:
    LoopTurns();
    ~LoopTurns();
    LoopTurns(const LoopTurns&) = delete;
    LoopTurns& operator=(const LoopTurns&) = delete;

    void start();
    void stop();
    void mark();
    // Ends the current turn here: the caller's own checks between passes
    // of the loop are no part of any turn.
    void endTurn() { loopLooks(); }

    double longestBeforeMarkMs() const { return double(m_longestBefore) / 1e6; }
    double longestAfterMarkMs() const { return double(m_longestAfter) / 1e6; }
    int turnsOver16Ms() const { return m_over16; }
    qint64 turns() const { return m_turns; }
    // The `count` longest turns, longest first, with the thread's CPU time
    // in each (less than the turn: the thread waited or was not scheduled):
    // "23.1 ms (cpu 22.8) MetaCall>IQLibraryFrame [listing]; ...".
    QString longestTurns(int count) const;

    // Called by the application around every event delivery.
    void beginEvent(QObject* receiver, QEvent* event);
    void endEvent();

private:
    struct Delivery
    {
        QString label;
        qint64 start;
        qint64 childrenNs; // of the current turn
    };
    struct Turn
    {
        qint64 ns;
        qint64 cpuNs; // the thread's own CPU time in it
        long waits;    // times the thread blocked
        long preempts; // times the scheduler took it off the CPU
        QString label;
        bool afterMark;
    };
    void loopLooks();
    void consider(const Delivery& delivery, qint64 now);
    qint64 withinTurn(const Delivery& delivery, qint64 now) const;

    QElapsedTimer m_clock;
    bool m_running = false;
    bool m_marked = false;
    qint64 m_turnStart = -1;
    qint64 m_turnCpuStart = 0;
    long m_turnWaitsStart = 0;
    long m_turnPreemptsStart = 0;
    void turnBegins(qint64 now);
    std::vector<Delivery> m_stack;
    // The three deliveries that took most of the current turn, most first.
    std::vector<std::pair<qint64, QString>> m_turnParts;
    qint64 m_longestBefore = 0;
    qint64 m_longestAfter = 0;
    int m_over16 = 0;
    qint64 m_turns = 0;
    std::vector<Turn> m_top;
    QMetaObject::Connection m_awake;
    QMetaObject::Connection m_aboutToBlock;
    class StallSampler;
    std::unique_ptr<StallSampler> m_sampler;
};

// Sends standard output to /dev/null while alive: the vault routines log
// every decryption there.
class QuietStdout
{
public:
    QuietStdout();
    ~QuietStdout();
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int saved;
};

} // namespace BenchSupport
