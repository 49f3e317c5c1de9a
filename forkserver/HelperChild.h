#pragma once

#include "ForkServerProtocol.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

// The program's side of the fork server (ForkServerProtocol.h), free of Qt.
//
// A ForkServer is one helper program's server, started with the first
// child asked of it and shared by every thread: a request and its answer
// at a time. A server that is gone, or answers wrongly, is ended and
// started again once for the same request; one of another program path is
// replaced. It ends with this process, when its control socket closes.
//
// A HelperChild is one file's process: its socket, every wait on it
// bounded by a deadline, and its end, which kills it and reaps it; a
// failed one is reaped at once so that its cause can be told.
namespace Helpers {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's shadow memory needs terabytes of address space: a helper
// built with one (as this program and its helpers then are) cannot run
// under an address-space limit.
constexpr bool kAddressSpaceLimit = false;
#else
constexpr bool kAddressSpaceLimit = true;
#endif

// Waits until `fd` is ready for `events`; 1 when it is, 0 once `until` has
// passed, -1 when the poll failed.
int pollUntil(int fd, short events, Clock::time_point until);

class ForkServer
{
public:
    ForkServer() = default;
    ForkServer(const ForkServer&) = delete;
    ForkServer& operator=(const ForkServer&) = delete;

    // A child of `program` for one file, with `socket` as its end of the
    // file's socket pair; its pid (a child of this process), or -1 with
    // `*error` the server's errno of the failed fork, or with 0 when no
    // server answered. The wait for the answer starts once this request's
    // turn has come, not while other threads' requests are served.
    pid_t spawn(const std::string& program, const ForkServerProtocol::ForkRequest& request, int socket,
                std::chrono::milliseconds wait, int* error);

    // The server's pid, -1 while there is none.
    pid_t pid();

private:
    bool startLocked(const std::string& program);
    void stopLocked();
    pid_t requestLocked(const ForkServerProtocol::ForkRequest& request, int socket, Clock::time_point until,
                        bool* answered, int* error);

    std::mutex m_mutex;
    std::string m_program;
    int m_control = -1;
    pid_t m_pid = -1;
};

class HelperChild
{
public:
    // Why a child is ended: its work is done (or it refused the file), or
    // a read failed, which is told with its cause.
    enum class End { Done, Gone, TimedOut, RefusedSize, OutOfTurn };

    HelperChild() = default;
    ~HelperChild();
    HelperChild(const HelperChild&) = delete;
    HelperChild& operator=(const HelperChild&) = delete;

    // Starts one child of `program` through `server`, with its socket's
    // buffers at `buffer` bytes; false with `*error` as ForkServer::spawn
    // gives it.
    bool start(ForkServer& server, const std::string& program, const ForkServerProtocol::ForkRequest& request,
               int buffer, std::chrono::milliseconds wait, int* error);
    bool running() const { return m_socket >= 0; }
    pid_t pid() const { return m_pid; }
    int socket() const { return m_socket; }

    bool sendAll(const void* data, size_t size, Clock::time_point until);
    // `data` with the descriptor `fd` passed beside its first byte.
    bool sendWithDescriptor(const void* data, size_t size, int fd, Clock::time_point until);
    bool receive(void* data, size_t size, Clock::time_point until);
    // The same, with the one descriptor the child passed beside these bytes
    // in `*fd` (-1 when it passed none; any further one is closed). The
    // descriptor is the caller's to close.
    bool receiveWithDescriptor(void* data, size_t size, int* fd, Clock::time_point until);
    // A frame's header (ForkServerProtocol::FrameHeader) of the protocol
    // whose magic is `magic`; another magic marks the answer out of form.
    bool receiveHeader(uint32_t magic, uint32_t* kind, uint64_t* length, Clock::time_point until);
    // Marks the answer out of form: the end that follows says so.
    void setOutOfTurn() { m_badFrame = true; }

    // Why the last send or receive failed.
    End failure() const;

    // Sets the child's address-space limit, soft and hard, to `bytes`: its
    // program may lower a child's limits and raise the soft one up to the
    // hard one. False when it could not.
    bool limitAddressSpace(uint64_t bytes);

    // Ends the child (killed; one that ended by itself keeps its status
    // through that). A child that is Done is reaped off the caller's path;
    // any other is reaped here, and its wait status returned (-1 when it
    // is unknown or the child was Done). `reaped` runs once the child is
    // gone and its memory given back (on the reaping thread, or here), or
    // at once when there was no child.
    int stop(End end = End::Done, std::function<void()> reaped = {});

    // What a failed child's end tells: the signal that ended it, its
    // CPU-time limit, the wait that ran out, a refused size, an answer out
    // of turn, or its exit status. `refused` names the size refused.
    static std::string cause(End end, int status, int cpuSeconds, int waitSeconds, const std::string& refused);

private:
    bool waitFor(short events, Clock::time_point until);

    int m_socket = -1;
    pid_t m_pid = -1;
    bool m_timedOut = false;
    bool m_badFrame = false;
};

} // namespace Helpers
