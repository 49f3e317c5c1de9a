#pragma once

#include "ForkServerProtocol.h"

#include <cstddef>
#include <cstdint>

// The decode helper's protocol. The helper runs as a fork server
// (ForkServerProtocol.h): each file gets a child of its own, given a
// Session in its request, with its socket on descriptor 3 and nothing else.
//
// The program first sends the file's bytes, exactly `fileSize` of them (or,
// with kFileDescriptor, a descriptor of a file of that size). The
// child reads them with the one reader of `format` (no other reader is
// tried, whatever the bytes hold) and answers:
// - Thumbnail: the picture upright, scaled into the square of `side`, as
//   one Picture, or Failed. Then it ends.
// - Still: the picture at full size in its display form (32-bit, opaque or
//   premultiplied), not turned, with the file's orientation beside it, as
//   one Picture, or Failed. Then it ends. With kBaseline a multi-scan JPEG
//   is first written again as one baseline scan (JpegTranscode).
// - Animation: Opened, then for each command the program sends (kNext,
//   kJump with the frame's number after it as an int32_t) one Picture (the
//   frame, in its display form, with its delay) or Failed (no such frame:
//   the child lives on). The end of the socket ends it.
// Every answer is a FrameHeader and `length` bytes. The program trusts no
// length or size in them: each is checked like a file's. A Picture's rows
// follow its PictureHead, or (a length of the head alone) lie in a memory
// file passed beside it (SCM_RIGHTS), sealed against shrinking, which the
// program maps rather than copies.
namespace DecodeHelperProtocol {

constexpr uint32_t kMagic = 0x32484454; // "TDH2"
constexpr size_t kFormatLength = 16;
constexpr size_t kFaultLength = 16;

enum Mode : uint32_t { Thumbnail = 1, Still = 2, Animation = 3 };
// kFileDescriptor: the file comes as a read-only descriptor of it, passed
// beside one byte, instead of its bytes (a file on disk, as an import's).
enum Flags : uint32_t { kBaseline = 1, kFileDescriptor = 2 };
enum : char { kNext = 'n', kJump = 'j' };
enum Kind : uint32_t { Failed = 2, Picture = 3, Opened = 4 };

// What one file's child is given in its fork request.
struct Session {
    uint32_t mode;
    uint32_t flags;
    int32_t side;           // Thumbnail: the square's side in pixels
    int32_t allocationMB;   // the image allocation limit its readers keep to (0: none)
    uint64_t fileSize;
    char format[kFormatLength]; // the reader's format name, NUL-terminated
    char fault[kFaultLength];   // a test fault below, NUL-terminated; empty for none
};
static_assert(sizeof(Session) <= ForkServerProtocol::kSessionBytes, "a session fits its fork request");

using ForkServerProtocol::FrameHeader;

// Picture: this, then (or in its memory file) `height` rows of
// `bytesPerLine` bytes, Qt's own stride for the width and format. The
// format is a QImage::Format of 8 or more bits a pixel without a colour
// table.
struct PictureHead {
    int32_t width;
    int32_t height;
    int32_t format;
    int32_t bytesPerLine;
    int32_t transformation; // QImageIOHandler::Transformations of the file (Still)
    int32_t delay;          // Animation: milliseconds before the next frame
};

// Opened: what an animation's reader says of it.
struct OpenedBody {
    int32_t frameCount;
    int32_t animated;   // the reader steps frames itself
    int32_t exactJumps; // any frame decodes without the ones before it
};

// Test faults, given in the session: abort in the middle of sending a
// picture; spin on the CPU, or sleep, instead of answering; announce a
// picture larger than any limit; allocate without end; answer with the
// child's own dumpable flag and core-file limit as the picture's width and
// height (1 x 1 pixels otherwise); send a picture without its memory file,
// with one left unsealed, or with one a row shorter than its head says.
constexpr const char* kFaultAbort = "abort";
constexpr const char* kFaultSpin = "spin";
constexpr const char* kFaultSleep = "sleep";
constexpr const char* kFaultHuge = "huge";
constexpr const char* kFaultGrow = "grow";
constexpr const char* kFaultReport = "report";
constexpr const char* kFaultNoRows = "norows";
constexpr const char* kFaultUnsealed = "unsealed";
constexpr const char* kFaultShortRows = "shortrows";

} // namespace DecodeHelperProtocol
