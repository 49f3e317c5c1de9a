// The camera raw helper: a fork server whose children run LibRaw, one
// child for each file, in processes that hold no key, open no data folder
// and live under the limits their reader set, so that a fault in LibRaw is
// a failed read and nothing more. Protocol: RawHelperProtocol.h.
#include "RawDecoder.h"
#include "RawHelperProtocol.h"

#include <malloc.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <ctime>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator ignores mallopt: the same zeroed blocks
// through its own options.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=4294967295:malloc_fill_byte=0";
}
#endif

using namespace RawHelperProtocol;

namespace {

const int kSocket = kSocketDescriptor;
const size_t kHugePage = size_t(2) << 20;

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

bool sendFrame(Kind kind, const void* body, size_t size)
{
    const FrameHeader header{kMagic, kind, size};
    return sendAll(&header, sizeof header) && (size == 0 || sendAll(body, size));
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

// Anonymous memory in whole huge pages, where the kernel has them: a new
// process pays for each small page it touches, and on some machines (a
// virtual one that shadows the page tables) dearly. Released with the
// object, or when it maps again.
class HugeMapping
{
public:
    HugeMapping() = default;
    HugeMapping(const HugeMapping&) = delete;
    HugeMapping& operator=(const HugeMapping&) = delete;
    ~HugeMapping() { release(); }

    // Null when the memory cannot be had.
    void* map(size_t size)
    {
        release();
        const size_t huge = kHugePage;
        if (size == 0 || size > SIZE_MAX - 2 * huge)
            return nullptr;
        // One huge page more, so that the start can be put on a boundary.
        const size_t length = (size + huge - 1) / huge * huge + huge;
        void* at = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED)
            return nullptr;
        m_base = at;
        m_length = length;
        const uintptr_t start = (reinterpret_cast<uintptr_t>(at) + huge - 1) / huge * huge;
        void* aligned = reinterpret_cast<void*>(start);
        madvise(aligned, length - (start - reinterpret_cast<uintptr_t>(at)), MADV_HUGEPAGE);
        return aligned;
    }

    void release()
    {
        if (m_base)
            munmap(m_base, m_length);
        m_base = nullptr;
        m_length = 0;
    }

private:
    void* m_base = nullptr;
    size_t m_length = 0;
};

// The heap on huge pages too: LibRaw's processor alone is 0.7 MB of
// fields it clears, and its buffers come from the heap. The heap is
// grown now by more than a preview's decoding needs, blocks up to 32 MB
// stay in it, and what lies past the next huge-page boundary is marked for
// huge pages (the part before it cannot have one). Called before the
// allocations are set to start zeroed, so the filler stays untouched.
void heapOnHugePages()
{
#if !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
    // The first block comes from the top of the heap, which grows by the
    // pad; a filler takes the rest up to the boundary, so that the blocks
    // after it lie on huge pages.
    void* volatile probe = malloc(64);
    const uintptr_t at = reinterpret_cast<uintptr_t>(probe);
    if (!probe)
        return;
    const uintptr_t boundary = (at + kHugePage - 1) / kHugePage * kHugePage;
    void* volatile filler = boundary - at > 4096 ? malloc(boundary - at - 4096) : nullptr;
    (void)filler;
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (end > boundary)
        madvise(reinterpret_cast<void*>(boundary), end - boundary, MADV_HUGEPAGE);
#endif
}

void spin()
{
    // Until the CPU-time limit or the reader ends it.
    volatile uint64_t counter = 0;
    for (;;)
        counter = counter + 1;
}

// One file's session over the socket on kSocket; the child's exit status.
int runSession(int64_t cap, uint64_t fileSize, const char* fault)
{
    if (fileSize == 0 || fileSize > SIZE_MAX || (cap >= 0 && fileSize > uint64_t(cap)))
        return 2;

    // Fewer faults as the bytes arrive, and a quicker end; only the
    // blocks LibRaw reads are asked for and touched.
    const size_t size = size_t(fileSize);
    HugeMapping file;
    char* bytes = static_cast<char*>(file.map(size));
    if (!bytes)
        return 1;
    const auto fetch = [bytes](size_t offset, size_t length) {
        const FetchBody body{offset, length};
        return sendFrame(Fetch, &body, sizeof body) && receiveAll(bytes + offset, length);
    };

    // The mapping has room past the end for the one byte too many.
    if (std::strcmp(fault, kFaultFetch) == 0 && !fetch(size - 1, 2))
        return 1;

    RawDecoder decoder(cap);
    RawInfo info;
    if (!decoder.open(bytes, size, &info, fetch))
        return sendFrame(Failed, nullptr, 0) ? 0 : 1;
    const OpenedBody opened{info.width, info.height, info.flip, info.previewWidth, info.previewHeight};
    if (!sendFrame(Opened, &opened, sizeof opened))
        return 1;

    for (;;) {
        char command = 0;
        const ssize_t got = recv(kSocket, &command, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0;
        if (command != kPreview && command != kDevelopment)
            return 2;
        if (std::strcmp(fault, kFaultSpin) == 0)
            spin();
        if (std::strcmp(fault, kFaultSleep) == 0) {
            for (;;)
                pause();
        }
        if (std::strcmp(fault, kFaultHuge) == 0) {
            const PictureHead head{65535, 65535};
            const uint64_t length = sizeof head + uint64_t(65535) * 65535 * 4;
            const FrameHeader header{kMagic, Picture, length};
            if (!sendAll(&header, sizeof header) || !sendAll(&head, sizeof head))
                return 1;
            continue;
        }

        HugeMapping picture;
        uint32_t* pixels = nullptr;
        PictureHead head{0, 0};
        const bool ok = decoder.picture(command == kPreview, [&](int width, int height) -> uint32_t* {
            // The decoder checked the size against the cap.
            pixels = static_cast<uint32_t*>(picture.map(size_t(width) * size_t(height) * sizeof(uint32_t)));
            if (pixels)
                head = PictureHead{width, height};
            return pixels;
        });
        if (!ok) {
            if (!sendFrame(Failed, nullptr, 0))
                return 1;
            continue;
        }
        const size_t pixelBytes = size_t(head.width) * size_t(head.height) * sizeof(uint32_t);
        const FrameHeader header{kMagic, Picture, sizeof head + pixelBytes};
        if (!sendAll(&header, sizeof header) || !sendAll(&head, sizeof head))
            return 1;
        if (std::strcmp(fault, kFaultAbort) == 0) {
            // Half the picture, then the crash.
            sendAll(pixels, pixelBytes / 2);
            abort();
        }
        if (!pixels || !sendAll(pixels, pixelBytes))
            return 1;
    }
}

// The child of one request, before its session: the limits first, then
// the file's socket in place of the control socket and nothing else open.
int runChild(const ForkRequest& request, int socket)
{
    const rlimit cpu{rlim_t(request.cpuSeconds), rlim_t(request.cpuSeconds) + 1};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0)
        return 127;
    if (request.addressSpace > 0) {
        const rlimit space{rlim_t(request.addressSpace), rlim_t(request.addressSpace)};
        if (setrlimit(RLIMIT_AS, &space) != 0)
            return 127;
    }
    if (dup2(socket, kSocket) != kSocket)
        return 127;
    // It came on the lowest free descriptor, which may be 0.
    if (socket != kSocket)
        close(socket);
    close_range(kSocket + 1, ~0U, 0);
    return runSession(request.cap, request.fileSize, request.fault);
}

// A request and the one descriptor it carries; 1 when one came, 0 at the
// end of the control socket, -1 on a failure of it. A message of another
// size or with other than one descriptor is a malformed request: it comes
// back with `*socket` at -1.
int receiveRequest(ForkRequest* request, int* socket)
{
    *socket = -1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    for (;;) {
        iovec part{request, sizeof *request};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t got = recvmsg(kSocket, &message, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? 0 : -1;
        // Every descriptor that came is closed unless it is the one.
        int passed[4];
        size_t count = 0;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level != SOL_SOCKET || header->cmsg_type != SCM_RIGHTS)
                continue;
            const size_t n = (header->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < n && count < 4; ++i)
                std::memcpy(&passed[count++], CMSG_DATA(header) + i * sizeof(int), sizeof(int));
        }
        const bool whole = size_t(got) == sizeof *request && !(message.msg_flags & (MSG_TRUNC | MSG_CTRUNC))
                           && request->magic == kForkMagic && request->fault[kFaultLength - 1] == '\0';
        if (whole && count == 1) {
            *socket = passed[0];
        } else {
            for (size_t i = 0; i < count; ++i)
                close(passed[i]);
        }
        return 1;
    }
}

bool sendReply(int32_t pid, int32_t error)
{
    const ForkReply reply{kForkMagic, pid, error};
    return sendAll(&reply, sizeof reply);
}

// The fork server: a child for each request, until the reader closes the
// control socket. A child made here skips the loader and LibRaw's start-up;
// it gets this process's memory as it stands, which holds no file's bytes
// (a child's are its own), and its parent is the reader. glibc's fork()
// cannot give it that parent, so the child comes from the system call,
// without glibc's fork handlers: this process runs one thread and holds no
// lock, so there is nothing for them to do; the child leaves with _exit,
// which runs no handler either.
int serve()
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
            _exit(runChild(request, socket));
        const int error = errno;
        close(socket);
        if (!sendReply(pid > 0 ? int32_t(pid) : -1, pid > 0 ? 0 : error))
            return 1;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // The reader blocked every signal while it started this process.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (argc != 2 || std::strcmp(argv[1], kServeArgument) != 0)
        return 2;
    // The reader closed everything else already; this keeps it so should
    // the helper ever be started some other way.
    close_range(kSocket + 1, ~0U, 0);
    // Once, for every child: they inherit the allocator's settings and
    // the heap's marks.
    heapOnHugePages();
    zeroFillAllocations();
    return serve();
}
