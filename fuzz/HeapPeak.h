#pragma once

#include <cstdint>

// The heap a decode holds at its highest, counted by the address
// sanitizer's allocator hooks (every malloc, calloc, realloc and aligned
// allocation of the process, decoders' threads and plugins included), and
// the check that keeps the estimate honest: a decode the program admits
// holds no more than its estimate allows. A build without the sanitizer's
// allocator counts nothing, and its checks are skipped, not faked.
namespace HeapPeak {

// Whether this build counts.
bool counts();

// The estimate allows 15 % more than itself (its figures are measured
// within that) and a fixed slack for what no estimate of a picture counts:
// the readers' and libraries' own state (libjpeg's tables and row buffers,
// a PNG reader's zlib window, libheif's and libavif's parse of the boxes,
// dav1d's and libde265's contexts and threads), a few megabytes whatever
// the picture.
constexpr double kFactor = 1.15;
constexpr int64_t kSlackBytes = int64_t(8) << 20;

// Counts from its making: peak() is the most the heap held above what it
// held then.
class Span
{
public:
    Span();
    int64_t peak() const;

private:
    int64_t m_start = 0;
};

// Aborts, naming `what`, when `peak` passes what `estimate` allows; nothing
// when this build does not count.
void require(int64_t peak, int64_t estimate, const char* what);

} // namespace HeapPeak
