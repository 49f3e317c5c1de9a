#include "LibRawGuard.h"

#include <cstring>

namespace {

constexpr quint16 kRepeatPatternDim = 33421;
constexpr quint16 kCfaPattern = 33422;
constexpr quint16 kKodakPattern = 64777;
constexpr int kEntrySize = 12;

quint16 get16(const uchar* p, bool little)
{
    return little ? quint16(p[0] | p[1] << 8) : quint16(p[0] << 8 | p[1]);
}

quint32 get32(const uchar* p, bool little)
{
    return little ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                  : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// Whether the entry at `entry` (kEntrySize bytes) is one LibRaw cannot
// take, with `start` the first byte of the content.
bool unsafeEntry(const uchar* start, const uchar* entry, bool little)
{
    const quint16 tag = get16(entry, little);
    if (tag != kCfaPattern && tag != kKodakPattern)
        return false;
    if (get32(entry + 4, little) != 36)
        return false;
    if (tag == kKodakPattern)
        return true;
    if (entry - start < kEntrySize)
        return true;
    const uchar* before = entry - kEntrySize;
    return !(get16(before, little) == kRepeatPatternDim && get16(before + 2, little) == 3
             && get32(before + 4, little) == 2 && get16(before + 8, little) == 6 && get16(before + 10, little) == 6);
}

} // namespace

bool hasUnsafeCfaPattern(const QByteArray& content)
{
    const auto* start = reinterpret_cast<const uchar*>(content.constData());
    const qsizetype size = content.size();
    // Every entry with a count of 36 holds the byte 36 in its count field:
    // the last count byte in big-endian order, the first in little-endian.
    // The three other count bytes are zero, which turns most hits away at
    // once.
    qsizetype from = 0;
    while (from < size) {
        const void* hit = std::memchr(start + from, 36, size_t(size - from));
        if (!hit)
            break;
        const qsizetype at = static_cast<const uchar*>(hit) - start;
        const uchar* p = start + at;
        // Little-endian: the count starts at `at`, the entry 4 bytes before.
        if (at >= 4 && at + 8 <= size && p[1] == 0 && p[2] == 0 && p[3] == 0 && unsafeEntry(start, p - 4, true))
            return true;
        // Big-endian: the count ends at `at`, the entry 7 bytes before.
        if (at >= 7 && at + 5 <= size && p[-1] == 0 && p[-2] == 0 && p[-3] == 0 && unsafeEntry(start, p - 7, false))
            return true;
        from = at + 1;
    }
    return false;
}
