/*
 * Isolates the test process's files and environment under one temporary root, and provides scoped
 * helpers that redirect standard output, record Qt warnings, read /proc, sample peak memory and
 * set environment variables or file-access IDs. isolateEnvironment() must run first: it sets
 * g_root, which makeFolders() and isolatedRoot() rely on, and it points TMPDIR into that root,
 * where StdoutCapture later creates its file. WarningRecorder instances share one warning list and
 * one installed message handler, counted and guarded by g_warningMutex. PeakWatch samples on its
 * own thread until stop() joins it.
 */
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestSupport {

namespace {
// Null until the first isolateEnvironment(); while null, isolatedRoot() answers an empty string.
QTemporaryDir* g_root = nullptr; // set once by isolateEnvironment()
QMutex g_warningMutex;
QStringList g_warnings;
// Saved by the first live WarningRecorder and put back by the last; g_recorders counts the live
// ones, and both are guarded by g_warningMutex.
QtMessageHandler g_previousHandler = nullptr;
int g_recorders = 0;

// mkpath also creates missing parents, so the root's sub-folders appear in one pass; the runtime
// folder gets 0700, the mode the XDG base-directory spec asks of it.
void makeFolders()
{
    const QString root = g_root->path();
    for (const char* sub : {"home", "data", "config", "cache", "runtime", "tmp"}) {
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    }
    ::chmod(QFile::encodeName(root + QStringLiteral("/runtime")).constData(), 0700);
}

// Keeps warnings, criticals and fatals but still forwards every message to the previous handler,
// so the test output looks the same as without a recorder.
void recordingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker lock(&g_warningMutex);
        g_warnings << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

void isolateEnvironment()
{
    // A second call returns at once, so the environment is set only once per process.
    if (g_root)
        return;
    // Function-static: removed when the process exits.
    static QTemporaryDir rootDir(QDir::tempPath() + QStringLiteral("/tarvelo-test-XXXXXX"));
    g_root = &rootDir;
    makeFolders();
    const QString root = g_root->path();
    qputenv("HOME", QFile::encodeName(root + QStringLiteral("/home")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    // Names a file in the fresh root that nothing here creates.
    qputenv("TARVELO_DEPLOYMENT_INI", QFile::encodeName(root + QStringLiteral("/no-deployment.ini")));
    // Test executables do not sit beside the program: the readers are told
    // where their helpers were built.
    if (qEnvironmentVariableIsEmpty("TARVELO_RAWHELPER"))
        qputenv("TARVELO_RAWHELPER", TARVELO_RAWHELPER_BUILT);
    // A value the caller already set wins over the built-in path.
    if (qEnvironmentVariableIsEmpty("TARVELO_DECODEHELPER"))
        qputenv("TARVELO_DECODEHELPER", TARVELO_DECODEHELPER_BUILT);
}

QString isolatedRoot()
{
    return g_root ? g_root->path() : QString();
}

QString appDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void resetAppData()
{
    QDir(appDataDir()).removeRecursively();
}

StdoutCapture::StdoutCapture() = default;

StdoutCapture::~StdoutCapture()
{
    // m_saved is non-negative only between start() and stop(), so a capture that was never stopped
    // still gives fd 1 back.
    if (m_saved >= 0)
        stop();
}

void StdoutCapture::start()
{
    // Flushes first, so output buffered before the capture reaches the real standard output and
    // not the file.
    fflush(stdout);
    m_path = QDir::tempPath() + QStringLiteral("/stdout-%1.txt").arg(QRandomGenerator::global()->generate());
    int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // m_saved keeps the original fd 1; after dup2 fd 1 is the file, and closing fd leaves the file
    // open through fd 1.
    m_saved = ::dup(1);
    ::dup2(fd, 1);
    ::close(fd);
}

QByteArray StdoutCapture::stop()
{
    // Flushes before restoring, so all buffered output lands in the file.
    fflush(stdout);
    ::dup2(m_saved, 1);
    ::close(m_saved);
    m_saved = -1;
    // Reads the whole capture, then deletes the file.
    QByteArray text = readFile(m_path);
    QFile::remove(m_path);
    return text;
}

WarningRecorder::WarningRecorder()
{
    QMutexLocker lock(&g_warningMutex);
    // Only the outermost recorder clears the list and installs the handler, so nested recorders
    // see the same messages gathered since the first one began.
    if (g_recorders++ == 0) {
        g_warnings.clear();
        g_previousHandler = qInstallMessageHandler(recordingHandler);
    }
}

WarningRecorder::~WarningRecorder()
{
    QMutexLocker lock(&g_warningMutex);
    // The last recorder to go puts the saved handler back.
    if (--g_recorders == 0)
        qInstallMessageHandler(g_previousHandler);
}

QStringList WarningRecorder::messages() const
{
    QMutexLocker lock(&g_warningMutex);
    return g_warnings;
}

// Removes only the first match: a test expecting two warnings that start "QFile" calls
// take("QFile") twice.
bool WarningRecorder::take(const QString& prefix)
{
    QMutexLocker lock(&g_warningMutex);
    for (qsizetype i = 0; i < g_warnings.size(); ++i) {
        if (g_warnings.at(i).startsWith(prefix)) {
            g_warnings.removeAt(i);
            return true;
        }
    }
    return false;
}

QStringList withoutPlatformNotices(const QStringList& messages)
{
    QStringList kept;
    for (const QString& message : messages) {
        // The offscreen platform's notices: propagateSizeHints() for
        // fixed-size windows, raise() and keyboard grabs for menus.
        if (!message.startsWith(QLatin1String("This plugin does not support ")))
            kept << message;
    }
    return kept;
}

bool nothingHappensFor(int ms, const std::function<bool()>& happened)
{
    // qWaitFor returns true as soon as `happened` holds; negating it gives false then, and true if
    // `ms` pass without it.
    return !QTest::qWaitFor(happened, ms);
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // A fixed seed gives the same bytes on every run; each byte is the low 8 bits of one 32-bit
    // draw.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xff);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncates an existing file; true only when every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

FileNamedInBytes::FileNamedInBytes(const QByteArray& path, const QByteArray& bytes)
    : m_path(path)
{
    // O_EXCL makes this fail when the path already exists, and made() then stays false.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    // A failing close also counts, since a write error may surface only there.
    m_made = (::close(fd) == 0) && written;
}

FileNamedInBytes::~FileNamedInBytes()
{
    ::unlink(m_path.constData());
}

QString FileNamedInBytes::pathInText() const
{
    return QFile::decodeName(m_path);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

int modeOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Keeps the permission bits together with the setuid, setgid and sticky bits, and drops the
    // file type.
    return int(st.st_mode & 07777);
}

bool processRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // The state follows the parenthesised command name.
    const QByteArray line = stat.readAll();
    // Uses the last ')' because the command name may itself contain one: in "12 (a) b) S 1", the
    // state 'S' sits two bytes after it; 'Z' (zombie) counts as not running.
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) != "Z";
}

QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    const QByteArray parent = QByteArray::number(pid);
    // Non-numeric entries such as "self" are skipped, and so is a process that exits between the
    // listing and the open.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 child = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold spaces, not ')'.
        const QByteArray line = stat.readAll();
        // After ") " the fields are state, ppid, and so on; index 1 is the parent pid, compared as
        // decimal text.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1) == parent)
            children << child;
    }
    return children;
}

QByteArray readProc(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray procLimit(const QByteArray& limits, const QByteArray& row, int column)
{
    // Takes the first line that starts with `row` (e.g. "Max open files") and splits what follows
    // on single spaces; value() gives an empty array when the column is missing.
    for (const QByteArray& line : limits.split('\n')) {
        if (line.startsWith(row))
            return line.mid(row.size()).simplified().split(' ').value(column);
    }
    return QByteArray();
}

qint64 procStatusBytes(qint64 pid, const char* field)
{
    // The trailing ':' stops a field name from matching a longer name that starts with it; the kB
    // figure is multiplied by 1024.
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : readProc(pid, "status").split('\n')) {
        if (line.startsWith(name))
            return line.mid(name.size()).simplified().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

QStringList folderState(const QString& folder)
{
    // lstat records a symlink itself rather than its target; the line holds the mode in octal, the
    // change time as seconds.nanoseconds and, for a regular file, the SHA-256 of its bytes in hex.
    auto entry = [](const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return path + QStringLiteral(" missing");
        QString line = QStringLiteral("%1 %2 %3.%4")
                           .arg(path)
                           .arg(st.st_mode, 0, 8)
                           .arg(qint64(st.st_ctim.tv_sec))
                           .arg(qint64(st.st_ctim.tv_nsec));
        QFile file(path);
        if (S_ISREG(st.st_mode) && file.open(QIODevice::ReadOnly))
            line += QLatin1Char(' ') + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        return line;
    };
    QStringList state{entry(folder)};
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        state << entry(entries.next());
    // Sorting makes the list independent of the directory iterator's order.
    state.sort();
    return state;
}

qint64 familyPssBytes(qint64 pid)
{
    // An unreadable rollup (the process is gone) adds 0 rather than failing the sum.
    auto pssOf = [](qint64 process) -> qint64 {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(process));
        if (!rollup.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                return line.mid(4).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return 0;
    };
    qint64 total = pssOf(pid);
    // Adds only direct children, not their descendants.
    for (const qint64 child : childrenOf(pid))
        total += pssOf(child);
    return total;
}

// The thread reaches this through a raw pointer; the unique_ptr keeps it alive until stop() has
// joined the thread.
struct PeakWatch::State {
    std::atomic<bool> stop{false};
    std::atomic<qint64> peak{0};
    std::thread thread;
};

PeakWatch::PeakWatch(std::function<qint64()> measure, int intervalMs)
    : m_state(std::make_unique<State>())
{
    State* state = m_state.get();
    state->thread = std::thread([state, measure = std::move(measure), intervalMs] {
        // The flag is checked once per interval, so stop() can wait up to one interval plus one
        // measure().
        while (!state->stop) {
            const qint64 now = measure();
            if (now > state->peak)
                state->peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        }
    });
}

PeakWatch::~PeakWatch()
{
    stop();
}

void PeakWatch::stop()
{
    m_state->stop = true;
    // The joinable check makes a second stop(), such as the destructor's after an explicit one, do
    // nothing.
    if (m_state->thread.joinable())
        m_state->thread.join();
}

qint64 PeakWatch::peak() const
{
    return m_state->peak;
}

// m_had tells an unset variable apart from one set to an empty value, so the destructor either
// restores the old value or unsets the name.
ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : m_name(name)
    , m_had(qEnvironmentVariableIsSet(name))
    , m_saved(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_had)
        qputenv(m_name, m_saved);
    else
        qunsetenv(m_name);
}

} // namespace TestSupport

#include <sys/fsuid.h>

namespace TestSupport {
// setfsuid and setfsgid change only the IDs used for file-access checks, not the process's other
// IDs.
ScopedUnprivilegedFiles::ScopedUnprivilegedFiles()
{
    if (::geteuid() == 0) {
        ::setfsgid(65534);
        ::setfsuid(65534);
        m_active = true;
    }
}

ScopedUnprivilegedFiles::~ScopedUnprivilegedFiles()
{
    // Sets both file-access IDs back to root's, in the reverse order.
    if (m_active) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
}
} // namespace TestSupport
