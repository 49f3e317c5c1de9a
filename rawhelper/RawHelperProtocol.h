#pragma once

#include "ForkServerProtocol.h"
#include "RawPeak.h"
#include "RawSource.h"

#include <cstddef>
#include <cstdint>

// The camera raw helper's protocol. The helper runs as a fork server
// (ForkServerProtocol.h): each file gets a child of its own, given a
// RawSession in its request, with its socket on descriptor 3.
//
// The child opens the file and sends Opened or Failed. Then, for each
// Command the reader sends (the preview or the development, and the size
// the reader will deliver), it sends Picture or Failed. The end of the
// socket ends it. Every frame is a FrameHeader and `length` bytes; numbers
// are in the machine's order (both ends run on it). Neither end trusts a
// length: each is checked against what was asked and against the cap.
//
// Both ends plan a picture from the Opened facts and the command alike
// (RawPeak.h): the reader reserves the plan's memory and sets the child's
// address-space limit to it before it sends the command, and takes no
// picture larger than the plan's. A preview comes small: decoded by
// libjpeg at the smallest scale not below the wanted size, then averaged
// down in boxes where still far larger.
//
// The file's bytes are not sent whole: before any answer the helper may
// send Fetch frames, each naming a part of the file it is about to read
// (whole blocks, as LibRaw first reaches them, at most kPartBytes at a
// time), which the reader answers with exactly those bytes, after checking
// the part against the file's size and the part bound; it reads no more of
// the file than it is asked for. A preview so costs the few blocks of the
// directories and the preview, not the sensor data.
namespace RawHelperProtocol {

constexpr uint32_t kMagic = 0x32485254; // "TRH2"
enum : int32_t { kPreview = 'p', kDevelopment = 'd' };

enum Kind : uint32_t { Opened = 1, Failed = 2, Picture = 3, Fetch = 4, Command = 5 };

using ForkServerProtocol::FrameHeader;

// Opened: the facts of the open file, as RawInfo has them.
using OpenedBody = RawInfo;

// Command: which picture, at the size the reader delivers (upright).
struct CommandBody {
    int32_t picture; // kPreview or kDevelopment
    int32_t wantedWidth;
    int32_t wantedHeight;
};

// Fetch: the part of the file wanted, within its size, at most kPartBytes.
struct FetchBody {
    uint64_t offset;
    uint64_t length;
};
constexpr uint64_t kPartBytes = RawPeak::kPartBytes;

// Picture: this, then width x height pixels of 0xffRRGGBB, rows packed.
struct PictureHead {
    int32_t width;
    int32_t height;
};

constexpr size_t kFaultLength = 16;

// What one file's child is given in its fork request.
struct RawSession {
    int64_t cap;
    uint64_t fileSize;
    char fault[kFaultLength]; // a test fault below, NUL-terminated; empty for none
};
static_assert(sizeof(RawSession) <= ForkServerProtocol::kSessionBytes, "a raw session fits its fork request");

// Test faults, given in the request: abort in the middle of sending a
// picture; spin on the CPU or sleep instead of answering a command; claim
// a picture larger than any cap; ask for a part of the file that runs past
// its end before opening it, or a part larger than the bound.
constexpr const char* kFaultAbort = "abort";
constexpr const char* kFaultSpin = "spin";
constexpr const char* kFaultSleep = "sleep";
constexpr const char* kFaultHuge = "huge";
constexpr const char* kFaultFetch = "fetch";
constexpr const char* kFaultLargePart = "largepart";

} // namespace RawHelperProtocol
