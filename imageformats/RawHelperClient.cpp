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
#include <cstring>
#include <mutex>
#include <new>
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

std::atomic<int> g_started{0};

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
    execve(plan->argv[0], plan->argv, plan->envp);
    _exit(127);
}

// Waits until `fd` is ready for `events`; 1 when it is, 0 once `until` has
// passed, -1 when the poll failed.
int pollUntil(int fd, short events, std::chrono::steady_clock::time_point until)
{
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return 0;
        pollfd ready{fd, events, 0};
        const int polled = poll(&ready, 1, int(qMin<qint64>(left, INT_MAX)));
        if (polled < 0 && errno == EINTR)
            continue;
        return polled > 0 ? 1 : polled;
    }
}

// The helper's fork server (RawHelperProtocol.h), one for the process,
// started with the first read and shared by every reader's thread: a
// request and its answer at a time. A server that is gone, or answers
// wrongly, is ended and started again once for the same request; one of
// another helper path is replaced. It ends with this process, when its
// control socket closes.
class ForkServer
{
public:
    static ForkServer& instance()
    {
        // Never destroyed: readers may still run while statics are.
        static ForkServer* server = new ForkServer;
        return *server;
    }

    // A child for one file, with `socket` as its end of the file's socket
    // pair; its pid (a child of this process), or -1 with `*error` the
    // server's errno of the failed fork, or 0 when no server answered.
    pid_t spawn(const QByteArray& program, const ForkRequest& request, int socket,
                std::chrono::steady_clock::time_point until, int* error)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        *error = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_control < 0 || m_program != program) {
                stopLocked();
                if (!startLocked(program))
                    return -1;
            }
            bool answered = false;
            const pid_t pid = requestLocked(request, socket, until, &answered, error);
            if (answered)
                return pid;
            stopLocked();
        }
        return -1;
    }

    pid_t pid()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pid;
    }

private:
    bool startLocked(const QByteArray& program)
    {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
            return false;
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(kServeArgument), nullptr};
        char* envp[] = {nullptr};
        rlimit files{};
        const ChildPlan plan{
            pair[1],
            getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? int(files.rlim_cur) : 65536,
            argv,
            envp,
        };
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
        close(pair[1]);
        if (pid < 0) {
            close(pair[0]);
            return false;
        }
        m_pid = pid;
        m_control = pair[0];
        m_program = program;
        return true;
    }

    void stopLocked()
    {
        if (m_control >= 0)
            close(m_control);
        m_control = -1;
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        m_pid = -1;
    }

    // `*answered` is false when the server did not answer in time or in
    // form: the caller then replaces it.
    pid_t requestLocked(const ForkRequest& request, int socket, std::chrono::steady_clock::time_point until,
                        bool* answered, int* error)
    {
        *answered = false;
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        iovec part{const_cast<ForkRequest*>(&request), sizeof request};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &socket, sizeof socket);
        ssize_t sent;
        while ((sent = sendmsg(m_control, &message, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
        }
        if (sent != ssize_t(sizeof request))
            return -1;
        ForkReply reply{};
        for (;;) {
            if (pollUntil(m_control, POLLIN, until) <= 0)
                return -1;
            const ssize_t got = recv(m_control, &reply, sizeof reply, MSG_DONTWAIT);
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (got != ssize_t(sizeof reply) || reply.magic != kForkMagic)
                return -1;
            break;
        }
        *answered = true;
        if (reply.pid <= 0) {
            *error = reply.error > 0 ? reply.error : EINVAL;
            return -1;
        }
        return reply.pid;
    }

    std::mutex m_mutex;
    QByteArray m_program;
    int m_control = -1;
    pid_t m_pid = -1;
};

} // namespace

RawHelperClient::RawHelperClient(qint64 capBytes)
    : m_cap(capBytes)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TARVELO_RAWHELPER_SECONDS", &ok);
    if (ok && seconds > 0)
        m_cpuSeconds = seconds;
    // Longer than the CPU-time limit: a helper that spins is ended by the
    // limit, one that waits by this.
    m_waitSeconds = m_cpuSeconds + qMax(1, m_cpuSeconds / 2);
    const int wait = qEnvironmentVariableIntValue("TARVELO_RAWHELPER_WAIT_SECONDS", &ok);
    if (ok && wait > 0)
        m_waitSeconds = wait;
}

int RawHelperClient::startCount()
{
    return g_started.load();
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

bool RawHelperClient::open(size_t size, PartReader read, RawInfo* info)
{
    if (m_read || size == 0 || !read)
        return false;
    m_read = std::move(read);
    m_size = size;
    if (!start()) {
        m_read = nullptr;
        return false;
    }
    const Clock::time_point until = deadline();
    uint32_t kind = 0;
    uint64_t length = 0;
    OpenedBody body{};
    if (!receiveAnswer(&kind, &length, until)) {
        stop(failure());
        return false;
    }
    // Not a file LibRaw opens: an answer, not a failed read (the reader
    // may be probing any file).
    if (kind == Failed && length == 0) {
        stop();
        return false;
    }
    if (kind != Opened || length != sizeof body) {
        stop(End::OutOfTurn);
        return false;
    }
    if (!receive(&body, sizeof body, until)) {
        stop(failure());
        return false;
    }
    // LibRaw may open a file of no size; a read of it then fails.
    if (body.width < 0 || body.height < 0 || body.previewWidth < 0 || body.previewHeight < 0) {
        stop(End::OutOfTurn);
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
        stop(End::Gone);
        return false;
    }
    const Clock::time_point until = deadline();
    uint32_t kind = 0;
    uint64_t length = 0;
    if (!receiveAnswer(&kind, &length, until)) {
        stop(failure());
        return false;
    }
    if (kind == Failed && length == 0) {
        // LibRaw failed or the decoder refused a size; the helper lives on.
        qWarning("A camera raw file cannot be read: the camera raw helper could not make its %s (damaged, or over "
                 "the allocation limit).",
                 preview ? "preview" : "development");
        return false;
    }
    PictureHead head{};
    if (kind != Picture || length < sizeof head) {
        stop(End::OutOfTurn);
        return false;
    }
    if (!receive(&head, sizeof head, until)) {
        stop(failure());
        return false;
    }
    // The helper's word on the size is checked like a file's.
    const qint64 bytes = qint64(head.width) * head.height * 4;
    if (head.width <= 0 || head.height <= 0 || length - sizeof head != quint64(qMax<qint64>(bytes, 0))) {
        stop(End::OutOfTurn);
        return false;
    }
    uint32_t* pixels = bytes > INT_MAX || (m_cap >= 0 && bytes > m_cap) ? nullptr : allocate(head.width, head.height);
    if (!pixels) {
        m_refused = QStringLiteral("%1 x %2").arg(head.width).arg(head.height);
        stop(End::RefusedSize);
        return false;
    }
    if (!receive(pixels, size_t(bytes), until)) {
        stop(failure());
        return false;
    }
    return true;
}

RawHelperClient::Clock::time_point RawHelperClient::deadline() const
{
    return Clock::now() + std::chrono::seconds(m_waitSeconds);
}

RawHelperClient::End RawHelperClient::failure() const
{
    // The reader's own refusal of a part: an answer, as a refused file
    // has always been.
    if (m_partRefused)
        return End::Done;
    if (m_timedOut)
        return End::TimedOut;
    return m_badFrame ? End::OutOfTurn : End::Gone;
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
    const int child = pair[1];
    // Fewer turns while the file goes over (the kernel caps it).
    const int buffer = 4 << 20;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(child, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);

    ForkRequest request{};
    request.magic = kForkMagic;
    request.cpuSeconds = uint32_t(m_cpuSeconds);
    request.cap = m_cap;
    request.fileSize = m_size;
    request.addressSpace =
        kAddressSpaceLimit && m_cap >= 0 ? uint64_t(m_cap) + uint64_t(m_size) + uint64_t(kCodeMargin) : 0;
    const QByteArray fault = qgetenv("TARVELO_RAWHELPER_FAULT");
    std::memcpy(request.fault, fault.constData(), size_t(qMin<qsizetype>(fault.size(), kFaultLength - 1)));

    int error = 0;
    const pid_t pid = ForkServer::instance().spawn(program, request, child, deadline(), &error);
    close(child);
    if (pid < 0) {
        close(pair[0]);
        if (error != 0)
            qWarning("A camera raw file cannot be read: the camera raw helper could not start a process for it (%s).",
                     strerror(error));
        else
            warnOnce(path);
        return false;
    }
    m_pid = pid;
    m_socket = pair[0];
    g_started.fetch_add(1);
    return true;
}

qint64 RawHelperClient::serverPid()
{
    return ForkServer::instance().pid();
}

void RawHelperClient::stop(End end)
{
    m_read = nullptr;
    m_part = std::vector<char>();
    if (m_socket >= 0) {
        close(m_socket);
        m_socket = -1;
    }
    if (m_pid > 0) {
        // A helper that ended by itself keeps its status through this.
        kill(m_pid, SIGKILL);
        const pid_t pid = m_pid;
        m_pid = -1;
        if (end != End::Done) {
            // A failed read is rare: its status is waited for here, so
            // that its cause is known.
            int status = 0;
            pid_t reaped;
            while ((reaped = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
            }
            warnFailed(end, reaped == pid ? status : -1);
            return;
        }
        // Its end takes a few milliseconds (its memory is given back): it
        // is waited for off the reader's path.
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

void RawHelperClient::warnFailed(End end, int status) const
{
    QByteArray cause;
    const bool signalled = status >= 0 && WIFSIGNALED(status);
    const int signal = signalled ? WTERMSIG(status) : 0;
    if (signalled && signal == SIGXCPU) {
        // The limit ends it whatever the reader was waiting for.
        cause = QByteArray("ran into its CPU-time limit of ") + QByteArray::number(m_cpuSeconds) + " s (signal "
                + QByteArray::number(signal) + ")";
    } else if (end == End::TimedOut) {
        cause = QByteArray("gave no answer within ") + QByteArray::number(m_waitSeconds) + " s and was killed";
    } else if (end == End::RefusedSize) {
        cause = QByteArray("announced a picture of ") + m_refused.toLatin1()
                + " pixels, refused as over the allocation limit";
    } else if (end == End::OutOfTurn) {
        cause = "answered out of turn and was killed";
    } else if (signalled) {
        cause = QByteArray("was ended by signal ") + QByteArray::number(signal) + " (" + strsignal(signal) + ")";
    } else if (status >= 0 && WIFEXITED(status)) {
        cause = QByteArray("ended with exit status ") + QByteArray::number(WEXITSTATUS(status));
    } else {
        cause = "ended";
    }
    qWarning("A camera raw file cannot be read: the camera raw helper %s.", cause.constData());
}

bool RawHelperClient::waitFor(short events, Clock::time_point until)
{
    const int ready = pollUntil(m_socket, events, until);
    if (ready == 0)
        m_timedOut = true;
    return ready > 0;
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
    if (!receive(&header, sizeof header, until))
        return false;
    if (header.magic != kMagic) {
        m_badFrame = true;
        return false;
    }
    *kind = header.kind;
    *length = header.length;
    return true;
}

bool RawHelperClient::receiveAnswer(uint32_t* kind, uint64_t* length, Clock::time_point until)
{
    for (;;) {
        if (!receiveHeader(kind, length, until))
            return false;
        if (*kind != Fetch)
            return true;
        FetchBody body{};
        if (*length != sizeof body) {
            m_badFrame = true;
            return false;
        }
        if (!receive(&body, sizeof body, until))
            return false;
        // A part of the file, or out of turn.
        if (!m_read || body.length == 0 || body.offset > m_size || body.length > m_size - body.offset) {
            m_badFrame = true;
            return false;
        }
        // Within the file's size, which is within the cap.
        try {
            m_part.resize(size_t(body.length));
        } catch (const std::bad_alloc&) {
            m_partRefused = true;
            return false;
        }
        if (!m_read(size_t(body.offset), size_t(body.length), m_part.data())) {
            m_partRefused = true;
            return false;
        }
        if (!sendAll(m_part.data(), m_part.size(), until))
            return false;
    }
}
