// The camera raw helper: a fork server whose children run LibRaw, one
// child for each file, in processes that hold no key, open no data folder
// and live under the limits their reader set, so that a fault in LibRaw is
// a failed read and nothing more. Protocol: RawHelperProtocol.h.
#include "ForkServer.h"
#include "RawDecoder.h"
#include "RawHelperProtocol.h"

#include <malloc.h>
#include <omp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

using ForkServer::receiveAll;
using ForkServer::sendAll;

const size_t kHugePage = size_t(2) << 20;

bool sendFrame(Kind kind, const void* body, size_t size)
{
    return ForkServer::sendFrame(kMagic, kind, body, size);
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

// The next command, or false at the end of the socket (or out of form:
// `*bad` then says so).
bool receiveCommand(RawRequest* request, bool* bad)
{
    *bad = false;
    FrameHeader header{};
    CommandBody body{};
    if (!receiveAll(&header, sizeof header))
        return false;
    if (header.magic != kMagic || header.kind != Command || header.length != sizeof body
        || !receiveAll(&body, sizeof body) || (body.picture != kPreview && body.picture != kDevelopment)
        || body.wantedWidth <= 0 || body.wantedHeight <= 0) {
        *bad = true;
        return false;
    }
    *request = RawRequest{body.picture == kPreview, body.wantedWidth, body.wantedHeight};
    return true;
}

// One file's session over its socket; the child's exit status.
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

    // The mapping has room past the end for the one byte too many; a part
    // larger than the bound is refused before a byte of it comes.
    if (std::strcmp(fault, kFaultFetch) == 0 && !fetch(size - 1, 2))
        return 1;
    if (std::strcmp(fault, kFaultLargePart) == 0 && !fetch(0, size_t(kPartBytes) + 1))
        return 1;

    RawDecoder decoder(cap);
    RawInfo info;
    if (!decoder.open(bytes, size, &info, fetch))
        return sendFrame(Failed, nullptr, 0) ? 0 : 1;
    if (!sendFrame(Opened, &info, sizeof info))
        return 1;

    for (;;) {
        RawRequest request;
        bool bad = false;
        if (!receiveCommand(&request, &bad))
            return bad ? 2 : 0;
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
        const bool ok = decoder.picture(request, [&](int width, int height) -> uint32_t* {
            // The decoder checked the size against the plan and the cap.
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

// One file's session, as its request gave it.
int session(const unsigned char* bytes, size_t size)
{
    RawSession raw{};
    if (size < sizeof raw)
        return 2;
    std::memcpy(&raw, bytes, sizeof raw);
    if (raw.fault[kFaultLength - 1] != '\0')
        return 2;
    return runSession(raw.cap, raw.fileSize, raw.fault);
}

// Once, for every child: they inherit the allocator's settings, the
// heap's marks and OpenMP's thread count. LibRaw's interpolation runs on at
// most RawPeak::kDevelopThreads threads, whose stacks and tiles its address
// space and plan count; their allocations come from the one heap, so that
// no thread reserves an arena of its own beside it.
void prepare()
{
    heapOnHugePages();
    zeroFillAllocations();
    mallopt(M_ARENA_MAX, 1);
    omp_set_num_threads(std::min(omp_get_max_threads(), RawPeak::kDevelopThreads));
}

} // namespace

int main(int argc, char* argv[])
{
    return ForkServer::run(argc, argv, prepare, session);
}
