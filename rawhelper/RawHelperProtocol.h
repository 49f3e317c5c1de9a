#pragma once

#include <cstddef>
#include <cstdint>

// The camera raw helper's protocol. The reader starts the helper once, as
// a fork server, with an empty environment:
//     <helper> --serve
// with its control socket (a datagram-like SOCK_SEQPACKET socket) on
// descriptor 3, the reader's stderr on 1 and 2, and no other descriptor
// open. The server never sees a file's bytes. For each file the reader
// sends a ForkRequest carrying one descriptor (SCM_RIGHTS), its end of a
// fresh socket pair; the server makes a child whose parent is the reader
// itself (CLONE_PARENT), so that the reader kills it and reads its exit
// status as its own, and answers with a ForkReply. The child, before it
// reads anything, takes the request's address-space and CPU-time limits
// and puts that socket on descriptor 3 in place of the control socket,
// with nothing else open but 1 and 2. It then runs one file's session:
//
// The child opens the file and sends Opened or Failed. Then, for each
// command byte the reader sends (kPreview, kDevelopment), it sends Picture
// or Failed. The end of the socket ends it. Every frame is a FrameHeader
// and `length` bytes; numbers are in the machine's order (both ends run on
// it). The reader trusts no length: each is checked against the cap.
//
// The file's bytes are not sent whole: before any answer the helper may
// send Fetch frames, each naming a part of the file it is about to read
// (whole blocks, as LibRaw first reaches them), which the reader answers
// with exactly those bytes, after checking the part against the file's
// size; it reads no more of the file than it is asked for. A preview so
// costs the few blocks of the directories and the preview, not the sensor
// data.
namespace RawHelperProtocol {

constexpr uint32_t kMagic = 0x31485254; // "TRH1"
constexpr int kSocketDescriptor = 3;

enum : char { kPreview = 'p', kDevelopment = 'd' };

enum Kind : uint32_t { Opened = 1, Failed = 2, Picture = 3, Fetch = 4 };

struct FrameHeader {
    uint32_t magic;
    uint32_t kind;
    uint64_t length;
};

// Opened: the sizes after opening.
struct OpenedBody {
    int32_t width;
    int32_t height;
    int32_t flip;
    int32_t previewWidth;
    int32_t previewHeight;
};

// Fetch: the part of the file wanted, within its size.
struct FetchBody {
    uint64_t offset;
    uint64_t length;
};

// Picture: this, then width x height pixels of 0xffRRGGBB, rows packed.
struct PictureHead {
    int32_t width;
    int32_t height;
};

// The server's one argument.
constexpr const char* kServeArgument = "--serve";

constexpr uint32_t kForkMagic = 0x31465254; // "TRF1"
constexpr size_t kFaultLength = 16;

// One file's child: its limits and what its session gets. An address
// space of 0 sets no limit there (a sanitizer's build).
struct ForkRequest {
    uint32_t magic;
    uint32_t cpuSeconds;
    int64_t cap;
    uint64_t fileSize;
    uint64_t addressSpace;
    char fault[kFaultLength]; // a test fault below, NUL-terminated; empty for none
};

// The child's pid, or -1 and the errno of the failed fork.
struct ForkReply {
    uint32_t magic;
    int32_t pid;
    int32_t error;
};

// Test faults, given in the request: abort in the middle
// of sending a picture; spin on the CPU or sleep instead of answering a
// command; claim a picture larger than any cap; ask for a part of the file
// that runs past its end before opening it.
constexpr const char* kFaultAbort = "abort";
constexpr const char* kFaultSpin = "spin";
constexpr const char* kFaultSleep = "sleep";
constexpr const char* kFaultHuge = "huge";
constexpr const char* kFaultFetch = "fetch";

} // namespace RawHelperProtocol
