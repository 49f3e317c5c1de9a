#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>

#include <functional>
#include <memory>

class QApplication;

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
