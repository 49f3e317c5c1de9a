#pragma once

#include <QString>

#include <cstddef>

// What the program's clients of its helper programs take from the
// environment alike: the helpers' time limits and paths, which tests move,
// and a test fault for a child's session.
namespace HelperPrograms {

struct TimeLimits {
    int cpuSeconds;
    int waitSeconds;
};

// The CPU time a child may take, `cpuSeconds` unless `secondsVariable`
// holds a positive count, and the wait for any of its answers, longer than
// that limit unless `waitVariable` holds one: a child that spins is ended
// by the limit, one that waits by the wait.
TimeLimits timeLimits(const char* secondsVariable, const char* waitVariable, int cpuSeconds);

// The helper program `fileName` beside the application's, or the one
// `variable` names.
QString path(const char* variable, const char* fileName);

// The test fault `variable` names into a zeroed session field of
// `length` bytes, cut so that it stays NUL-terminated.
void copyFault(const char* variable, char* field, size_t length);

} // namespace HelperPrograms
