#pragma once

#include <QImage>
#include <QtGlobal>

#include <functional>

class IQThumbsViewer;

// Helpers shared by the benchmarks that fill the library grid.
namespace BenchSupport {

// Runs the registered benchmarks as the tests run: the home and data
// folders isolated, the offscreen platform unless another is set, the
// application's name. `prepare` runs once the application exists; when
// it returns false nothing runs and the exit code is 1.
int runGuiBenchmarks(int argc, char** argv, const std::function<bool()>& prepare = {});

// A photo-like thumbnail (gradient and noise, so that its PNG is as large
// and as slow to decode as an imported picture's).
QImage photoLikeImage(int seed);

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), -1 if absent.
qint64 procStatusKb(const char* field);
// Starts the peak resident size (VmHWM) afresh from the current size.
void resetPeakMemory();

// Every row of the grid shows its own thumbnail.
bool allDecoded(const IQThumbsViewer& grid);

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
