#include "RawHelperClient.h"

#include "RawHelperProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <system_error>
#include <thread>

using namespace RawHelperProtocol;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's shadow memory needs terabytes of address space: a helper
// built with one (as this reader is) cannot run under an address-space
// limit.
constexpr bool kAddressSpaceLimit = false;
#else
constexpr bool kAddressSpaceLimit = true;
#endif

// Room for the helper's code, LibRaw's tables and its stacks beside the
// decode it is allowed.
constexpr qint64 kCodeMargin = qint64(256) * 1024 * 1024;

void warnOnce(const QString& path)
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        qWarning("The camera raw helper %s cannot be started: camera raw files cannot be read.", qPrintable(path));
}

// What the child of vfork needs, made before it: it shares this process's
// memory until exec and only makes system calls.
struct ChildPlan {
    int socket;
    int descriptorBound;
    rlimit space;
    rlimit cpu;
    char** argv;
    char** envp;
};

[[noreturn]] void execHelper(const ChildPlan* plan)
{
    const int socketCopy = fcntl(plan->socket, F_DUPFD, 10);
    if (socketCopy < 0 || dup2(socketCopy, kSocketDescriptor) != kSocketDescriptor)
        _exit(127);
    close(0);
    if (dup2(2, 1) != 1)
        close(1);
    if (close_range(kSocketDescriptor + 1, ~0U, 0) != 0) {
        // A kernel without close_range: one by one.
        for (int fd = kSocketDescriptor + 1; fd < plan->descriptorBound; ++fd)
            close(fd);
    }
    if ((kAddressSpaceLimit && setrlimit(RLIMIT_AS, &plan->space) != 0) || setrlimit(RLIMIT_CPU, &plan->cpu) != 0)
        _exit(127);
    execve(plan->argv[0], plan->argv, plan->envp);
    _exit(127);
}

} // namespace

RawHelperClient::RawHelperClient(qint64 capBytes)
    : m_cap(capBytes)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TARVELO_RAWHELPER_SECONDS", &ok);
    if (ok && seconds > 0)
        m_cpuSeconds = seconds;
}

RawHelperClient::~RawHelperClient()
{
    stop();
}

QString RawHelperClient::helperPath()
{
    const QString overridden = qEnvironmentVariable("TARVELO_RAWHELPER");
    if (!overridden.isEmpty())
        return overridden;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tarvelo-callowmere-rawhelper");
}

char* RawHelperClient::reserve(size_t size)
{
    if (m_bytes || size == 0)
        return nullptr;
    try {
        m_bytes.reset(new char[size]);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    m_size = size;
    // The helper starts up while the caller fills the bytes.
    if (!start()) {
        m_bytes.reset();
        return nullptr;
    }
    return m_bytes.get();
}

bool RawHelperClient::open(RawInfo* info)
{
    if (!m_bytes || m_pid < 0)
        return false;
    const Clock::time_point until = deadline();
    const bool sent = sendAll(m_bytes.get(), m_size, until);
    // The helper holds the bytes now.
    m_bytes.reset();
    uint32_t kind = 0;
    uint64_t length = 0;
    OpenedBody body{};
    if (!sent || !receiveHeader(&kind, &length, until) || kind != Opened || length != sizeof body
        || !receive(&body, sizeof body, until)) {
        stop();
        return false;
    }
    // LibRaw may open a file of no size; a read of it then fails.
    if (body.width < 0 || body.height < 0 || body.previewWidth < 0 || body.previewHeight < 0) {
        stop();
        return false;
    }
    *info = RawInfo{body.width, body.height, body.flip, body.previewWidth, body.previewHeight};
    return true;
}

bool RawHelperClient::picture(bool preview, const PixelAllocator& allocate)
{
    if (m_socket < 0)
        return false;
    const char command = preview ? kPreview : kDevelopment;
    if (send(m_socket, &command, 1, MSG_NOSIGNAL) != 1) {
        stop();
        return false;
    }
    const Clock::time_point until = deadline();
    uint32_t kind = 0;
    uint64_t length = 0;
    if (!receiveHeader(&kind, &length, until)) {
        stop();
        return false;
    }
    if (kind == Failed && length == 0)
        return false;
    PictureHead head{};
    if (kind != Picture || length < sizeof head || !receive(&head, sizeof head, until)) {
        stop();
        return false;
    }
    // The helper's word on the size is checked like a file's.
    const qint64 bytes = qint64(head.width) * head.height * 4;
    if (head.width <= 0 || head.height <= 0 || bytes > INT_MAX || (m_cap >= 0 && bytes > m_cap)
        || length - sizeof head != quint64(bytes)) {
        stop();
        return false;
    }
    uint32_t* pixels = allocate(head.width, head.height);
    if (!pixels || !receive(pixels, size_t(bytes), until)) {
        stop();
        return false;
    }
    return true;
}

RawHelperClient::Clock::time_point RawHelperClient::deadline() const
{
    // Longer than the CPU-time limit: a helper that spins is ended by the
    // limit, one that waits by this.
    return Clock::now() + std::chrono::seconds(m_cpuSeconds + qMax(1, m_cpuSeconds / 2));
}

bool RawHelperClient::start()
{
    const QString path = helperPath();
    const QByteArray program = QFile::encodeName(path);
    if (access(program.constData(), X_OK) != 0) {
        warnOnce(path);
        return false;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;

    const QByteArray cap = QByteArray::number(m_cap);
    const QByteArray size = QByteArray::number(qulonglong(m_size));
    const QByteArray fault = qgetenv("TARVELO_RAWHELPER_FAULT");
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(cap.constData()),
                    const_cast<char*>(size.constData()),
                    fault.isEmpty() ? nullptr : const_cast<char*>(fault.constData()), nullptr};
    char* envp[] = {nullptr};
    const rlim_t addressSpace =
        m_cap >= 0 ? rlim_t(m_cap) + rlim_t(m_size) + rlim_t(kCodeMargin) : RLIM_INFINITY;
    rlimit files{};
    const ChildPlan plan{
        pair[1],
        getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? int(files.rlim_cur) : 65536,
        {addressSpace, addressSpace},
        {rlim_t(m_cpuSeconds), rlim_t(m_cpuSeconds + 1)},
        argv,
        envp,
    };
    const int child = pair[1];
    // Fewer turns while the file goes over (the kernel caps it).
    const int buffer = 4 << 20;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(child, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);

    // Nothing may run a handler in the child while it shares this
    // process's memory: every signal is blocked until exec, and the
    // helper unblocks them.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t pid = vfork();
    if (pid == 0)
        execHelper(&plan);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    close(child);
    if (pid < 0) {
        close(pair[0]);
        return false;
    }
    m_pid = pid;
    m_socket = pair[0];
    return true;
}

void RawHelperClient::stop()
{
    if (m_socket >= 0) {
        close(m_socket);
        m_socket = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // Its end takes a few milliseconds (its memory is given back): it
        // is waited for off the reader's path.
        const pid_t pid = m_pid;
        m_pid = -1;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        try {
            std::thread([pid] {
                while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error&) {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
}

bool RawHelperClient::waitFor(short events, Clock::time_point until)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd ready{m_socket, events, 0};
        const int polled = poll(&ready, 1, int(qMin<qint64>(left, INT_MAX)));
        if (polled < 0 && errno == EINTR)
            continue;
        return polled > 0;
    }
}

bool RawHelperClient::sendAll(const void* data, size_t size, Clock::time_point until)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        if (!waitFor(POLLOUT, until))
            return false;
        const ssize_t sent = send(m_socket, at, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (sent <= 0)
            return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

bool RawHelperClient::receive(void* data, size_t size, Clock::time_point until)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        if (!waitFor(POLLIN, until))
            return false;
        const ssize_t got = recv(m_socket, at, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // The end of the stream: the helper is gone.
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool RawHelperClient::receiveHeader(uint32_t* kind, uint64_t* length, Clock::time_point until)
{
    FrameHeader header{};
    if (!receive(&header, sizeof header, until) || header.magic != kMagic)
        return false;
    *kind = header.kind;
    *length = header.length;
    return true;
}
