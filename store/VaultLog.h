#pragma once

// Console logger of the vault routines: one printf-style line per step on
// standard output, "[LEVEL][<ctime>] message". DEBUG lines stay off unless
// switched on.

void logPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void logDebug(const char* message);
void logDebug(const char* first, const char* second);
void logInfo(const char* message);
void logInfo(const char* first, const char* second);
void logWarn(const char* message);
void logWarn(const char* first, const char* second);
void logError(const char* message);
void logError(const char* first, const char* second);

void setDebugLogging(bool on);
bool debugLoggingEnabled();

// Size of the buffer the two-string forms join into (the message is cut
// one byte short of it).
constexpr int kLogJoinBufferSize = 4096;
