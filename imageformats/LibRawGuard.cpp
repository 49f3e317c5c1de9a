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

// Whether an entry that starts in [first, end) of `window` is unsafe, the
// window holding the entry before each such entry, or starting where the
// content does.
bool unsafeIn(const uchar* window, qsizetype size, qsizetype first, qsizetype end)
{
    first = qMax<qsizetype>(0, first);
    end = qMin(end, size);
    const auto unsafeAt = [&](const uchar* entry, bool little) {
        const qsizetype at = entry - window;
        if (at < first || at >= end)
            return false;
        // One with no entry before it in the window is judged as at the
        // content's start, which is where the callers' windows lack one.
        return unsafeEntry(window, entry, little);
    };
    // Every entry with a count of 36 holds the byte 36 in its count field:
    // the last count byte in big-endian order (7 bytes into the entry), the
    // first in little-endian (4 bytes in). The three other count bytes are
    // zero, which turns most hits away at once.
    qsizetype at = first + 4;
    const qsizetype stop = qMin(size, end + 7);
    while (at < stop) {
        const void* hit = std::memchr(window + at, 36, size_t(stop - at));
        if (!hit)
            break;
        at = static_cast<const uchar*>(hit) - window;
        const uchar* p = window + at;
        if (at >= 4 && at + 8 <= size && p[1] == 0 && p[2] == 0 && p[3] == 0 && unsafeAt(p - 4, true))
            return true;
        if (at >= 7 && at + 5 <= size && p[-1] == 0 && p[-2] == 0 && p[-3] == 0 && unsafeAt(p - 7, false))
            return true;
        ++at;
    }
    return false;
}

const uchar* bytesOf(const char* data)
{
    return reinterpret_cast<const uchar*>(data);
}

} // namespace

bool hasUnsafeCfaPattern(const QByteArray& content)
{
    return unsafeIn(bytesOf(content.constData()), content.size(), 0, content.size());
}

bool hasUnsafeCfaPatternInPart(const char* part, qsizetype length, const QByteArray& before, const QByteArray& after)
{
    // An entry needs the one before it and its own bytes: kEntrySize each
    // side of its start.
    static_assert(kCfaContext == kEntrySize, "the context is one entry");
    const qsizetype b = before.size();
    if (length <= 4 * kEntrySize) {
        const QByteArray window = before + QByteArray::fromRawData(part, length) + after;
        return unsafeIn(bytesOf(window.constData()), window.size(), b, b + length);
    }
    // The part's own bytes for the entries well inside it; small windows
    // with the context for those at either edge.
    if (unsafeIn(bytesOf(part), length, kEntrySize, length - kEntrySize + 1))
        return true;
    const QByteArray head = before + QByteArray::fromRawData(part, 3 * kEntrySize);
    if (unsafeIn(bytesOf(head.constData()), head.size(), b, b + kEntrySize))
        return true;
    const qsizetype tailStart = length - 2 * kEntrySize + 1;
    const QByteArray tail = QByteArray::fromRawData(part + tailStart, length - tailStart) + after;
    return unsafeIn(bytesOf(tail.constData()), tail.size(), kEntrySize, length - tailStart);
}
