/*
 * Reads settings for the helper programs from environment variables, each with a built-in
 * fallback, so tests can move time limits, helper paths and injected faults without a rebuild.
 */
#include "HelperPrograms.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cstring>

namespace HelperPrograms {

TimeLimits timeLimits(const char* secondsVariable, const char* waitVariable, int cpuSeconds)
{
    TimeLimits limits{cpuSeconds, 0};
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue(secondsVariable, &ok);
    if (ok && seconds > 0)
        limits.cpuSeconds = seconds;
    // The default wait is the CPU limit plus half of it, at least one more second: 10 seconds
    // gives 15, and 1 gives 2.
    limits.waitSeconds = limits.cpuSeconds + qMax(1, limits.cpuSeconds / 2);
    const int wait = qEnvironmentVariableIntValue(waitVariable, &ok);
    if (ok && wait > 0)
        limits.waitSeconds = wait;
    return limits;
}

QString path(const char* variable, const char* fileName)
{
    const QString overridden = qEnvironmentVariable(variable);
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
}

void copyFault(const char* variable, char* field, size_t length)
{
    if (length == 0)
        return;
    const QByteArray fault = qgetenv(variable);
    // Copies at most length - 1 bytes and writes no terminator itself, so the last byte of the
    // zeroed field stays NUL.
    std::memcpy(field, fault.constData(), qMin(size_t(fault.size()), length - 1));
}

} // namespace HelperPrograms
