#include "ForkServer.h"

#include "ForkServerProtocol.h"
#include "PassedDescriptor.h"

#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace ForkServerProtocol;

namespace {

const int kSocket = kSocketDescriptor;

bool setLimit(int resource, uint64_t value)
{
    const rlimit limit{rlim_t(value), rlim_t(value)};
    return setrlimit(resource, &limit) == 0;
}

// The child of one request, before its session: the limits first, then
// the file's socket in place of the control socket and nothing else open.
int runChild(const ForkRequest& request, int socket, ForkServer::Session session)
{
    // A hard limit one second above the soft one: the soft one's signal
    // ends it, the hard one kills what ignores that.
    const rlimit cpu{rlim_t(request.cpuSeconds), rlim_t(request.cpuSeconds) + 1};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0)
        return 127;
    if (request.addressSpace > 0) {
        const rlimit space{
            rlim_t(request.addressSpace),
            rlim_t(request.addressSpaceHard > request.addressSpace ? request.addressSpaceHard : request.addressSpace)};
        if (setrlimit(RLIMIT_AS, &space) != 0)
            return 127;
    }
    // Its memory holds a decrypted picture: no core file of it, and no
    // other process of the user's may read it.
    if (!setLimit(RLIMIT_CORE, 0) || prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        return 127;
    if (dup2(socket, kSocket) != kSocket)
        return 127;
    // It came on the lowest free descriptor, which may be 0.
    if (socket != kSocket)
        close(socket);
    close_range(kSocket + 1, ~0U, 0);
    return session(request.session, sizeof request.session);
}

// A request and the one descriptor it carries; 1 when one came, 0 at the
// end of the control socket, -1 on a failure of it. A message of another
// size or with other than one descriptor is a malformed request: it comes
// back with `*socket` at -1.
int receiveRequest(ForkRequest* request, int* socket)
{
    *socket = -1;
    for (;;) {
        PassedDescriptor::Message message;
        PassedDescriptor::prepareReceive(message, request, sizeof *request);
        const ssize_t got = recvmsg(kSocket, &message.header, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Every descriptor that came is closed unless it is the one.
        size_t count = 0;
        const int passed = PassedDescriptor::take(message, got, &count);
        if (got <= 0) {
            if (passed >= 0)
                close(passed);
            return got == 0 ? 0 : -1;
        }
        const bool whole = size_t(got) == sizeof *request
                           && !(message.header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) && request->magic == kForkMagic;
        if (whole && count == 1)
            *socket = passed;
        else if (passed >= 0)
            close(passed);
        return 1;
    }
}

bool sendReply(int32_t pid, int32_t error)
{
    const ForkReply reply{kForkMagic, pid, error};
    return ForkServer::sendAll(&reply, sizeof reply);
}

// A child for each request, until the program closes the control socket.
// A child made here skips the loader and the libraries' start-up; it gets
// this process's memory as it stands, which holds no file's bytes (a
// child's are its own), and its parent is the program. glibc's fork()
// cannot give it that parent, so the child comes from the system call,
// without glibc's fork handlers: this process runs one thread and holds no
// lock, so there is nothing for them to do; the child leaves with _exit,
// which runs no handler either.
int serve(ForkServer::Session session)
{
    for (;;) {
        ForkRequest request{};
        int socket = -1;
        const int got = receiveRequest(&request, &socket);
        if (got <= 0)
            return got == 0 ? 0 : 1;
        if (socket < 0) {
            if (!sendReply(-1, EINVAL))
                return 1;
            continue;
        }
        const long pid = syscall(SYS_clone, CLONE_PARENT | SIGCHLD, nullptr, nullptr, nullptr, nullptr);
        if (pid == 0)
            _exit(runChild(request, socket, session));
        const int error = errno;
        close(socket);
        if (!sendReply(pid > 0 ? int32_t(pid) : -1, pid > 0 ? 0 : error))
            return 1;
    }
}

} // namespace

namespace ForkServer {

bool sendAll(const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t sent = send(kSocket, at, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        at += sent;
        size -= size_t(sent);
    }
    return true;
}

bool sendWithDescriptor(const void* data, size_t size, int fd)
{
    if (size == 0)
        return false;
    PassedDescriptor::Message message;
    PassedDescriptor::prepareSend(message, data, size, fd);
    ssize_t sent;
    while ((sent = sendmsg(kSocket, &message.header, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    if (sent <= 0)
        return false;
    return sendAll(static_cast<const char*>(data) + sent, size - size_t(sent));
}

bool receiveWithDescriptor(void* data, size_t size, int* fd)
{
    *fd = -1;
    char* at = static_cast<char*>(data);
    while (size > 0) {
        PassedDescriptor::Message message;
        PassedDescriptor::prepareReceive(message, at, size);
        const ssize_t got = recvmsg(kSocket, &message.header, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR)
            continue;
        const int passed = PassedDescriptor::take(message, got);
        if (passed >= 0 && *fd < 0)
            *fd = passed;
        else if (passed >= 0)
            close(passed);
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool receiveAll(void* data, size_t size)
{
    char* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = recv(kSocket, at, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= size_t(got);
    }
    return true;
}

bool sendFrame(uint32_t magic, uint32_t kind, const void* body, size_t size)
{
    const ForkServerProtocol::FrameHeader header{magic, kind, size};
    return sendAll(&header, sizeof header) && (size == 0 || sendAll(body, size));
}

int run(int argc, char* argv[], void (*prepare)(), Session session)
{
    // The program blocked every signal while it started this process.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (argc != 2 || std::strcmp(argv[1], kServeArgument) != 0)
        return 2;
    // The program closed everything else already; this keeps it so should
    // the helper ever be started some other way.
    close_range(kSocket + 1, ~0U, 0);
    if (prepare)
        prepare();
    return serve(session);
}

} // namespace ForkServer
