/*
 * Writes one timestamped, level-tagged line per call to standard output and flushes at once, so
 * lines from different routines come out whole and in order. The two-string forms first join their
 * parts in a fixed stack buffer. DEBUG output depends on one atomic flag that every debug call
 * reads.
 */
#include "VaultLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Atomic, so setDebugLogging on one thread and logging on another need no lock.
std::atomic<bool> g_debugLogging{false};

// ctime form of the local time without its line feed, e.g.
// "Mon Dec 14 18:59:00 2026". ctime_r keeps this thread-safe.
void currentTimeText(char* out, size_t size)
{
    time_t now = time(nullptr);
    char buffer[64] = {};
    // On failure the time shows as "?" rather than leaving the line without one.
    if (!ctime_r(&now, buffer)) {
        snprintf(out, size, "?");
        return;
    }
    size_t len = strlen(buffer);
    if (len > 0 && buffer[len - 1] == '\n')
        buffer[len - 1] = '\0';
    snprintf(out, size, "%s", buffer);
}

void printLine(const char* format, const char* message)
{
    char timeText[64];
    currentTimeText(timeText, sizeof timeText);
    printf(format, timeText, message);
    fflush(stdout);
}

void join(char* buffer, const char* first, const char* second)
{
    buffer[0] = '\0';
    // Each strncat is bounded by the space left, so the result is cut at kLogJoinBufferSize − 1
    // characters and always terminated; a null part counts as empty. Example: with 4000 and 200
    // characters, all of the first and 95 of the second are kept.
    strncat(buffer, first ? first : "", kLogJoinBufferSize - 1);
    size_t used = strlen(buffer);
    strncat(buffer, second ? second : "", kLogJoinBufferSize - 1 - used);
}

} // namespace

void logPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    fflush(stdout);
}

void logDebug(const char* message)
{
    if (g_debugLogging.load())
        printLine("\x1b[34m[DEBUG][%s] %s\n\x1b[0m", message);
}

void logDebug(const char* first, const char* second)
{
    // Returns before the join, so a disabled debug line costs no copying.
    if (!g_debugLogging.load())
        return;
    char buffer[kLogJoinBufferSize];
    join(buffer, first, second);
    logDebug(buffer);
}

void logInfo(const char* message)
{
    printLine("[ INFO][%s] %s\n", message);
}

void logInfo(const char* first, const char* second)
{
    char buffer[kLogJoinBufferSize];
    join(buffer, first, second);
    logInfo(buffer);
}

void logWarn(const char* message)
{
    printLine("\x1b[33m[ WARN][%s] %s\n\x1b[0m", message);
}

void logWarn(const char* first, const char* second)
{
    char buffer[kLogJoinBufferSize];
    join(buffer, first, second);
    logWarn(buffer);
}

void logError(const char* message)
{
    printLine("\x1b[31m[ERROR][%s] %s\n\x1b[0m", message);
}

void logError(const char* first, const char* second)
{
    char buffer[kLogJoinBufferSize];
    join(buffer, first, second);
    logError(buffer);
}

void setDebugLogging(bool on)
{
    logInfo("Enabling DEBUG logging");
    g_debugLogging.store(on);
}

bool debugLoggingEnabled()
{
    return g_debugLogging.load();
}
