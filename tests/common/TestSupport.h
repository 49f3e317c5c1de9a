#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>
#include <memory>

namespace TestSupport {

// Points HOME, the XDG folders and TMPDIR at a fresh temporary folder, and
// the deployment settings at a file that does not exist (the defaults), so
// that no test touches the real home or the machine's configuration.
void isolateEnvironment();
QString isolatedRoot();

// Application-data folder of the test process (AppDataLocation).
QString appDataDir();

// Removes everything under the isolated home and makes the folders again.
void resetAppData();

// Captures what the process writes to standard output between start()
// and stop().
class StdoutCapture
{
public:
    StdoutCapture();
    ~StdoutCapture();
    void start();
    QByteArray stop();

private:
    int m_saved = -1;
    QString m_path;
};

// Keeps standard output quiet while it lives, for code that logs every
// step (the vault routines, the catalogue).
class SilentStdout
{
public:
    SilentStdout() { m_capture.start(); }
    ~SilentStdout() { m_capture.stop(); }
    SilentStdout(const SilentStdout&) = delete;
    SilentStdout& operator=(const SilentStdout&) = delete;

private:
    StdoutCapture m_capture;
};

// `work()`, with standard output quiet while it runs; its result. A check
// made on the result afterwards reports where it can be seen.
template <typename Work>
auto silently(Work&& work)
{
    SilentStdout quiet;
    return work();
}

// Records Qt warnings (and worse) while alive; tests assert it stayed empty.
class WarningRecorder
{
public:
    WarningRecorder();
    ~WarningRecorder();
    QStringList messages() const;
    // Removes the first message that starts with `prefix`, for a warning a
    // test expects; false when there is none.
    bool take(const QString& prefix);
};

// `messages` without the offscreen platform's notices ("This plugin does
// not support ..."), which message boxes, fixed dialogs and menus give.
QStringList withoutPlatformNotices(const QStringList& messages);

// Runs the event loop for `ms` while `happened` stays false: true when it
// never held, false as soon as it does. See EXPECT_NOTHING_FOR.
bool nothingHappensFor(int ms, const std::function<bool()>& happened);

QByteArray randomBytes(qsizetype size, quint32 seed = 1);
bool writeFile(const QString& path, const QByteArray& bytes);
// A new file named in the bytes the file system keeps, which need not be
// text (QFile takes names in text): made with `bytes` in it, removed when
// the object goes, since neither QFile nor QTemporaryDir can remove it.
class FileNamedInBytes
{
public:
    FileNamedInBytes(const QByteArray& path, const QByteArray& bytes);
    ~FileNamedInBytes();
    FileNamedInBytes(const FileNamedInBytes&) = delete;
    FileNamedInBytes& operator=(const FileNamedInBytes&) = delete;

    bool made() const { return m_made; }
    // The path as Qt gives it: U+FFFD for the bytes that are no text.
    QString pathInText() const;

private:
    QByteArray m_path;
    bool m_made = false;
};
QByteArray readFile(const QString& path);

// The file's permission bits (e.g. 0600).
int modeOf(const QString& path);

// Whether the process runs; one that only waits to be reaped counts as gone
// (nothing need reap a detached process's child).
bool processRunning(qint64 pid);

// The processes whose parent is `pid` now, read from /proc.
QList<qint64> childrenOf(qint64 pid);

// /proc/<pid>/<name> whole; empty when it cannot be read.
QByteArray readProc(qint64 pid, const char* name);
// One row of /proc/<pid>/limits as read: its soft limit (`column` 0) or
// its hard one (1); empty when the row is not there.
QByteArray procLimit(const QByteArray& limits, const QByteArray& row, int column = 0);
// A size in bytes from /proc/<pid>/status ("VmHWM", "RssAnon"); -1 when it
// is not there (the process is gone, or a zombie).
qint64 procStatusBytes(qint64 pid, const char* field);

// The folder and every entry under it, sorted: its path, mode, change time
// and, for a file, a digest of its bytes. A chmod changes the change time
// even when it sets the mode there was.
QStringList folderState(const QString& folder);

// What `pid` and its children (a program's helpers and their servers, whose
// parent is the program) hold, each shared page counted once: the sum of
// their proportional sets.
qint64 familyPssBytes(qint64 pid);

// The highest `measure()` from now until stop() (or the end of this),
// sampled every `intervalMs` on a thread of its own.
class PeakWatch
{
public:
    explicit PeakWatch(std::function<qint64()> measure, int intervalMs = 5);
    ~PeakWatch();
    PeakWatch(const PeakWatch&) = delete;
    PeakWatch& operator=(const PeakWatch&) = delete;
    void stop();
    qint64 peak() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The highest familyPssBytes(pid) while this lives.
class FamilyPeakWatch : public PeakWatch
{
public:
    explicit FamilyPeakWatch(qint64 pid)
        : PeakWatch([pid] { return familyPssBytes(pid); })
    {
    }
};

// Sets an environment variable for a scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_saved;
};

} // namespace TestSupport

// Proves that something did not happen: gives it `ms` of running event loop
// in which to happen anyway (a queued call, a timer, a late dialog) and
// fails at once, naming `reason`, if `happened` turns true meanwhile.
#define EXPECT_NOTHING_FOR(ms, reason, happened)                                                                       \
    QVERIFY2(TestSupport::nothingHappensFor(ms, happened),                                                             \
             qPrintable(QStringLiteral("happened within %1 ms: %2").arg(ms).arg(QLatin1String(reason))))

// QTEST_MAIN with an isolated environment and the application's name.
#define TARVELO_TEST_MAIN(TestObject)                                                                                  \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TestSupport::isolateEnvironment();                                                                             \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QApplication app(argc, argv);                                                                                  \
        QApplication::setApplicationName(QStringLiteral("Tarvelo Callowmere"));                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

namespace TestSupport {
// While alive, file access is checked as the unprivileged user "nobody"
// when the test runs as root (root would pass every permission check).
class ScopedUnprivilegedFiles
{
public:
    ScopedUnprivilegedFiles();
    ~ScopedUnprivilegedFiles();
    bool active() const { return m_active; }

private:
    bool m_active = false;
};
} // namespace TestSupport
