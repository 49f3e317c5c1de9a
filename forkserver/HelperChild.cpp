/*
 * Starts a helper's fork server and asks it for one child per file, then carries that child's
 * traffic. ForkServer launches the helper with vfork and execve, keeping one end of a
 * SOCK_SEQPACKET pair as its control socket. Each request passes the child's socket end as a
 * descriptor and waits for a ForkReply. The mutex guards the server's socket, pid and program
 * path, and every method named Locked expects it held. HelperChild makes a stream pair per file,
 * gives one end to spawn and keeps the other. Each send and receive is bounded by pollUntil, and
 * two flags record why the last one failed, which failure() reads back.
 */
#include "HelperChild.h"

#include "PassedDescriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>

using namespace ForkServerProtocol;

namespace Helpers {

namespace {

// What the child of vfork needs, made before it: it shares this process's
// memory until exec and only makes system calls.
struct ChildPlan {
    // The server's end of the control pair; it goes onto descriptor 3 in the helper.
    int socket;
    // One past the highest descriptor closed one by one when close_range is refused.
    int descriptorBound;
    // Built before vfork, so the child only reads it.
    char** argv;
    char** envp;
};

// Runs in the vfork child, which shares the parent's memory, so it only makes system calls and
// leaves by _exit. On failure it ends with 127.
[[noreturn]] void execHelper(const ChildPlan* plan)
{
    // The copy lands at 10 or above and lacks the pair's close-on-exec flag, so the dup2 onto 3
    // always moves it to another number. Even if the pair's end was 3 itself, dup2(3, 3) would
    // keep close-on-exec and exec would close it.
    const int socketCopy = fcntl(plan->socket, F_DUPFD, 10);
    if (socketCopy < 0 || dup2(socketCopy, kSocketDescriptor) != kSocketDescriptor)
        _exit(127);
    close(0);
    // Output goes to the program's stderr; if that fails, 1 is left closed rather than pointing at
    // whatever it was.
    if (dup2(2, 1) != 1)
        close(1);
    // This also closes the copy made above, leaving only 1, 2 and 3 open.
    if (close_range(kSocketDescriptor + 1, ~0U, 0) != 0) {
        // A kernel without close_range: one by one.
        for (int fd = kSocketDescriptor + 1; fd < plan->descriptorBound; ++fd)
            close(fd);
    }
    // _exit follows rather than exit, so no atexit handler or stdio buffer of the shared parent
    // runs in the child.
    execve(plan->argv[0], plan->argv, plan->envp);
    _exit(127);
}

// Retries a wait cut short by a signal. Gives the pid, or -1 when the wait failed otherwise.
pid_t reap(pid_t pid, int* status)
{
    pid_t waited;
    while ((waited = waitpid(pid, status, 0)) < 0 && errno == EINTR) {
    }
    return waited;
}

} // namespace

// The wait left is taken again on each turn, so a poll cut short by a signal never stretches the
// deadline. It is cut to whole milliseconds, so 0.4 ms left counts as passed and gives 0. A
// hang-up or error counts as ready, so the next read or send sees it.
int pollUntil(int fd, short events, Clock::time_point until)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return 0;
        pollfd ready{fd, events, 0};
        const int polled = poll(&ready, 1, int(left < INT_MAX ? left : INT_MAX));
        if (polled < 0 && errno == EINTR)
            continue;
        return polled > 0 ? 1 : polled;
    }
}

// The deadline is shared by both attempts, so restarting a server does not lengthen the wait.
pid_t ForkServer::spawn(const std::string& program, const ForkRequest& request, int socket,
                        std::chrono::milliseconds wait, int* error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counted from here: a request that waited for its turn behind others
    // has not waited on the server.
    const Clock::time_point until = Clock::now() + wait;
    *error = 0;
    // If a server has died since its last request, the send fails, it is replaced, and the request
    // is sent once more. If that also fails, the result is -1 with *error still 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_control < 0 || m_program != program) {
            stopLocked();
            if (!startLocked(program))
                return -1;
        }
        bool answered = false;
        const pid_t pid = requestLocked(request, socket, until, &answered, error);
        // A server that answered with a failed fork is kept and not retried.
        if (answered)
            return pid;
        stopLocked();
    }
    return -1;
}

pid_t ForkServer::pid()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pid;
}

// Both ends are close-on-exec so the program's end never reaches the helper.
bool ForkServer::startLocked(const std::string& program)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    // The argument and environment arrays are built before vfork, since the child may not
    // allocate. vfork holds this thread until exec or _exit, so these stack arrays outlive the
    // child's use of them.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(kServeArgument), nullptr};
    char* envp[] = {nullptr};
    rlimit files{};
    const ChildPlan plan{
        pair[1],
        getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < 65536 ? int(files.rlim_cur) : 65536,
        argv,
        envp,
    };
    // Nothing may run a handler in the child while it shares this
    // process's memory: every signal is blocked until exec, and the helper
    // unblocks them.
    sigset_t all, saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t pid = vfork();
    if (pid == 0)
        execHelper(&plan);
    // Restored only in the parent; the helper starts with every signal blocked.
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    // The helper has its own copy, and this one is no longer needed.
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

// Closing the control socket comes first. The server is then killed and reaped, so no zombie is
// left, and this blocks until it is gone.
void ForkServer::stopLocked()
{
    if (m_control >= 0)
        close(m_control);
    m_control = -1;
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        reap(m_pid, nullptr);
    }
    m_pid = -1;
}

// `*answered` is false when the server did not answer in time or in form:
// the caller then replaces it.
pid_t ForkServer::requestLocked(const ForkRequest& request, int socket, Clock::time_point until, bool* answered,
                                int* error)
{
    *answered = false;
    PassedDescriptor::Message message;
    PassedDescriptor::prepareSend(message, &request, sizeof request, socket);
    ssize_t sent;
    // MSG_NOSIGNAL turns a dead server into an error, not SIGPIPE. A seqpacket send goes whole or
    // not at all, so a short count is a failure.
    while ((sent = sendmsg(m_control, &message.header, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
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
        // A wrong length or magic leaves *answered false, so the server is replaced.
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

HelperChild::~HelperChild()
{
    stop();
}

// Fails with *error 0 when a child is already running.
bool HelperChild::start(ForkServer& server, const std::string& program, const ForkRequest& request, int buffer,
                        std::chrono::milliseconds wait, int* error)
{
    *error = 0;
    if (running())
        return false;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return false;
    const int child = pair[1];
    // Fewer turns while large parts go over (the kernel caps it).
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(pair[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    setsockopt(child, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    setsockopt(child, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    const pid_t pid = server.spawn(program, request, child, wait, error);
    // The child's copy is in the server's hands. Once this one is closed, the stream ends when the
    // child does.
    close(child);
    if (pid < 0) {
        close(pair[0]);
        return false;
    }
    m_pid = pid;
    m_socket = pair[0];
    // These are cleared so an earlier child's failure is not reported for this one.
    m_timedOut = false;
    m_badFrame = false;
    return true;
}

// Only a deadline sets m_timedOut. A failed poll leaves it, so failure() says Gone.
bool HelperChild::waitFor(short events, Clock::time_point until)
{
    const int ready = pollUntil(m_socket, events, until);
    if (ready == 0)
        m_timedOut = true;
    return ready > 0;
}

bool HelperChild::sendAll(const void* data, size_t size, Clock::time_point until)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        if (!waitFor(POLLOUT, until))
            return false;
        const ssize_t sent = send(m_socket, at, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A send of 0 bytes is taken as the end of the connection.
        if (sent <= 0)
            return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

bool HelperChild::sendWithDescriptor(const void* data, size_t size, int fd, Clock::time_point until)
{
    // The descriptor travels beside the first byte, so at least one is needed.
    if (size == 0)
        return false;
    PassedDescriptor::Message message;
    PassedDescriptor::prepareSend(message, data, size, fd);
    for (;;) {
        if (!waitFor(POLLOUT, until))
            return false;
        const ssize_t sent = sendmsg(m_socket, &message.header, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (sent <= 0)
            return false;
        // The first sendmsg may take only part of the bytes. The descriptor went with it, and the
        // rest is sent plainly.
        return sendAll(static_cast<const char*>(data) + sent, size - size_t(sent), until);
    }
}

bool HelperChild::receive(void* data, size_t size, Clock::time_point until)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        if (!waitFor(POLLIN, until))
            return false;
        const ssize_t got = recv(m_socket, at, size, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // The end of the stream: the child is gone.
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool HelperChild::receiveHeader(uint32_t magic, uint32_t* kind, uint64_t* length, Clock::time_point until)
{
    ForkServerProtocol::FrameHeader header{};
    if (!receive(&header, sizeof header, until))
        return false;
    // The magic is wrong, so failure() will say OutOfTurn unless the deadline also ran out.
    if (header.magic != magic) {
        setOutOfTurn();
        return false;
    }
    *kind = header.kind;
    *length = header.length;
    return true;
}

bool HelperChild::receiveWithDescriptor(void* data, size_t size, int* fd, Clock::time_point until)
{
    *fd = -1;
    char* at = static_cast<char*>(data);
    while (size > 0) {
        if (!waitFor(POLLIN, until))
            break;
        PassedDescriptor::Message message;
        PassedDescriptor::prepareReceive(message, at, size);
        // Received descriptors are close-on-exec, so they are never inherited across an exec.
        const ssize_t got = recvmsg(m_socket, &message.header, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Each message may bring descriptors. The first one kept stays, and any from later
        // messages are closed.
        const int passed = PassedDescriptor::take(message, got);
        if (passed >= 0 && *fd < 0)
            *fd = passed;
        else if (passed >= 0)
            close(passed);
        if (got <= 0)
            break;
        at += got;
        size -= size_t(got);
    }
    if (size == 0)
        return true;
    // On failure the kept descriptor is closed, so the caller owns nothing.
    if (*fd >= 0) {
        close(*fd);
        *fd = -1;
    }
    return false;
}

// A timeout outranks a bad frame, which outranks Gone.
HelperChild::End HelperChild::failure() const
{
    if (m_timedOut)
        return End::TimedOut;
    return m_badFrame ? End::OutOfTurn : End::Gone;
}

bool HelperChild::limitAddressSpace(uint64_t bytes)
{
    if (m_pid <= 0)
        return false;
    // Soft and hard are both set to `bytes`. For example, 2 GiB leaves no room to raise the soft
    // limit later.
    const rlimit space{rlim_t(bytes), rlim_t(bytes)};
    return prlimit(m_pid, RLIMIT_AS, &space, nullptr) == 0;
}

int HelperChild::stop(End end, std::function<void()> reaped)
{
    const auto done = [&reaped] {
        if (reaped)
            reaped();
    };
    // The socket is closed first, so the child's blocked reads and writes end.
    if (m_socket >= 0) {
        close(m_socket);
        m_socket = -1;
    }
    if (m_pid <= 0) {
        done();
        return -1;
    }
    kill(m_pid, SIGKILL);
    const pid_t pid = m_pid;
    // Cleared before any reaping, so pid() and a second stop see no child.
    m_pid = -1;
    if (end != End::Done) {
        // A failed read is rare: its status is waited for here, so that
        // its cause is known.
        int status = 0;
        const pid_t waited = reap(pid, &status);
        done();
        return waited == pid ? status : -1;
    }
    // Its end takes a few milliseconds (its memory is given back): it is
    // waited for off the caller's path.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
        done();
        return -1;
    }
    // The thread copies pid and reaped, since this object may be gone before the child is reaped.
    // If the thread can't be made, the child is reaped here.
    try {
        std::thread([pid, reaped] {
            reap(pid, nullptr);
            if (reaped)
                reaped();
        }).detach();
    } catch (const std::system_error&) {
        reap(pid, nullptr);
        done();
    }
    return -1;
}

// An unknown status (-1) is never decoded. A child that timed out and was killed by SIGKILL
// reports the wait (for example "gave no answer within 30 s"), not signal 9, because `end` is
// checked before the signal.
std::string HelperChild::cause(End end, int status, int cpuSeconds, int waitSeconds, const std::string& refused)
{
    const bool signalled = status >= 0 && WIFSIGNALED(status);
    const int signal = signalled ? WTERMSIG(status) : 0;
    if (signalled && signal == SIGXCPU) {
        // The limit ends it whatever the reader was waiting for.
        return "ran into its CPU-time limit of " + std::to_string(cpuSeconds) + " s (signal "
               + std::to_string(signal) + ")";
    }
    if (end == End::TimedOut)
        return "gave no answer within " + std::to_string(waitSeconds) + " s and was killed";
    if (end == End::RefusedSize)
        return "announced a picture of " + refused + " pixels, refused as over the allocation limit";
    if (end == End::OutOfTurn)
        return "answered out of turn and was killed";
    if (signalled)
        return "was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    if (status >= 0 && WIFEXITED(status))
        return "ended with exit status " + std::to_string(WEXITSTATUS(status));
    return "ended";
}

} // namespace Helpers
