#pragma once

#include <cstdint>

// The camera raw helper's protocol. The reader starts the helper with an
// empty environment, under an address-space and a CPU-time limit, as
//     <helper> <cap in bytes> <file size> [fault]
// with one end of a socket pair on descriptor 3, the reader's stderr on 1
// and 2, and no other descriptor open. It sends the file's bytes first.
//
// The helper opens the bytes and sends Opened or Failed. Then, for each
// command byte the reader sends (kPreview, kDevelopment), it sends Picture
// or Failed. The end of the socket ends it. Every frame is a FrameHeader
// and `length` bytes; numbers are in the machine's order (both ends run on
// it). The reader trusts no length: each is checked against the cap.
namespace RawHelperProtocol {

constexpr uint32_t kMagic = 0x31485254; // "TRH1"
constexpr int kSocketDescriptor = 3;

enum : char { kPreview = 'p', kDevelopment = 'd' };

enum Kind : uint32_t { Opened = 1, Failed = 2, Picture = 3 };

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

// Picture: this, then width x height pixels of 0xffRRGGBB, rows packed.
struct PictureHead {
    int32_t width;
    int32_t height;
};

// Test faults, given as the helper's second argument: abort in the middle
// of sending a picture; spin on the CPU or sleep instead of answering a
// command; claim a picture larger than any cap.
constexpr const char* kFaultAbort = "abort";
constexpr const char* kFaultSpin = "spin";
constexpr const char* kFaultSleep = "sleep";
constexpr const char* kFaultHuge = "huge";

} // namespace RawHelperProtocol
