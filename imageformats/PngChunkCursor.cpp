/*
 * Reads PNG chunks by absolute offset. header decodes the 8-byte length and type at a position,
 * and refuses a chunk that cannot fit, with its CRC, in the device's remaining bytes. data then
 * holds a bounded chunk whole, while checkCrc streams a chunk of any length through a fixed
 * buffer. Every read goes through readAt, which seeks only when the device is elsewhere and loops
 * until the exact count arrives.
 */
#include "PngChunkCursor.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <zlib.h>

namespace {

// The largest chunk length PNG allows, 2^31 − 1.
constexpr quint32 kMaxChunkLength = 0x7fffffffu;

// A fuzzing build reads chunks whatever their CRC says, so that mutated
// inputs reach the frame decoding.
bool crcMatches(quint32 stored, quint32 computed)
{
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    Q_UNUSED(stored);
    Q_UNUSED(computed);
    return true;
#else
    return stored == computed;
#endif
}

} // namespace

bool PngChunkCursor::Chunk::is(const char* name) const
{
    return std::memcmp(type, name, 4) == 0;
}

PngChunkCursor::PngChunkCursor(QIODevice* device)
    : m_device(device)
{
}

qint64 PngChunkCursor::size() const
{
    return m_device ? m_device->size() : 0;
}

bool PngChunkCursor::readAt(qint64 pos, char* out, qint64 length) const
{
    // Comparing against size() - pos avoids computing pos + length, which could overflow. With
    // size 100 and pos 90, a length of 11 is refused because only 10 bytes are left.
    if (!m_device || pos < 0 || length < 0 || length > size() - pos)
        return false;
    if (m_device->pos() != pos && !m_device->seek(pos))
        return false;
    qint64 done = 0;
    while (done < length) {
        const qint64 got = m_device->read(out + done, length - done);
        // A read of zero or less means the device ended or failed; stopping here avoids an endless
        // loop.
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool PngChunkCursor::header(qint64 pos, Chunk* chunk) const
{
    uchar head[8];
    if (!readAt(pos, reinterpret_cast<char*>(head), 8))
        return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    // The 8 header bytes, the data and the 4 CRC bytes must all fit. With size 100 and pos 80, 12
    // bytes remain after the header, so any length above 8 is refused.
    if (length > kMaxChunkLength || qint64(length) + 4 > size() - pos - 8)
        return false;
    chunk->pos = pos;
    chunk->length = length;
    std::memcpy(chunk->type, head + 4, 4);
    return true;
}

bool PngChunkCursor::data(const Chunk& chunk, QByteArray* out, quint32 maxLength) const
{
    if (chunk.length > maxLength)
        return false;
    // Reading starts at the type field, so the buffer holds the 4 type bytes, the data and the 4
    // CRC bytes, hence length + 8. The CRC covers the first length + 4 of them.
    QByteArray bytes(qsizetype(chunk.length) + 8, Qt::Uninitialized);
    if (!readAt(chunk.pos + 4, bytes.data(), bytes.size()))
        return false;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(chunk.length + 4));
    if (!crcMatches(qFromBigEndian<quint32>(bytes.constData() + 4 + chunk.length), quint32(crc)))
        return false;
    *out = bytes.mid(4, chunk.length);
    // Only the data, without the type or the CRC, is handed out.
    return true;
}

bool PngChunkCursor::checkCrc(const Chunk& chunk) const
{
    char buffer[16384];
    // PNG's CRC covers the type code and then the data, which is fed in 16 KiB steps.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.type), 4);
    qint64 pos = chunk.dataPos();
    qint64 left = chunk.length;
    while (left > 0) {
        const qint64 step = qMin<qint64>(left, sizeof buffer);
        if (!readAt(pos, buffer, step))
            return false;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), uInt(step));
        pos += step;
        left -= step;
    }
    // After the loop, pos points at the stored CRC that follows the data.
    uchar stored[4];
    if (!readAt(pos, reinterpret_cast<char*>(stored), 4))
        return false;
    return crcMatches(qFromBigEndian<quint32>(stored), quint32(crc));
}
