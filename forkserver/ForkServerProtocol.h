#pragma once

#include <cstddef>
#include <cstdint>

// The fork server that every decoding helper runs as. The program starts a
// helper once, with an empty environment:
//     <helper> --serve
// with its control socket (a datagram-like SOCK_SEQPACKET socket) on
// descriptor 3, the program's stderr on 1 and 2, and no other descriptor
// open. The server never sees a file's bytes. For each file the program
// sends a ForkRequest carrying one descriptor (SCM_RIGHTS), its end of a
// fresh socket pair; the server makes a child whose parent is the program
// itself (CLONE_PARENT), so that the program kills it and reads its exit
// status as its own, and answers with a ForkReply. The child, before it
// reads anything, takes the request's limits (CPU time, address space, no
// core file, not dumpable) and puts that socket on descriptor 3 in place of
// the control socket, with nothing else open but 1 and 2. It then runs the
// helper's session over that socket, given the request's session bytes.
// Numbers are in the machine's order: both ends run on it.
namespace ForkServerProtocol {

constexpr uint32_t kForkMagic = 0x33465254; // "TRF3"
constexpr int kSocketDescriptor = 3;
// The server's one argument.
constexpr const char* kServeArgument = "--serve";
constexpr size_t kSessionBytes = 64;

// What a helper's socket carries once its session runs, both ways: this
// header, then `length` bytes. Each helper's protocol has its own magic and
// kinds.
struct FrameHeader {
    uint32_t magic;
    uint32_t kind;
    uint64_t length;
};

// One file's child: its limits, and what its session is given. An address
// space of 0 sets no limit there (a sanitizer's build, whose shadow memory
// needs terabytes of it). Its hard limit may lie above the soft one, so
// that the program can raise the soft one later (prlimit) for a larger
// part of the child's work, up to that and no further; 0, or one below the
// soft limit, is the soft limit.
struct ForkRequest {
    uint32_t magic;
    uint32_t cpuSeconds;
    uint64_t addressSpace;
    uint64_t addressSpaceHard;
    unsigned char session[kSessionBytes]; // the helper's own, passed on as they came
};

// The child's pid, or -1 and the errno of the failed fork.
struct ForkReply {
    uint32_t magic;
    int32_t pid;
    int32_t error;
};

} // namespace ForkServerProtocol
