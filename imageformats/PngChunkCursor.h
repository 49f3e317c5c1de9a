#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// Reads PNG chunks at absolute positions of a random-access device. Every
// length is checked against the bytes left before anything is read or
// allocated, and every CRC with zlib's crc32.
class PngChunkCursor
{
public:
    struct Chunk {
        qint64 pos = 0;     // of the length field
        quint32 length = 0; // of the data
        char type[4] = {};
        qint64 dataPos() const { return pos + 8; }
        qint64 end() const { return pos + 12 + qint64(length); }
        bool is(const char* name) const;
    };

    explicit PngChunkCursor(QIODevice* device = nullptr);

    QIODevice* device() const { return m_device; }

    // The chunk whose length field is at `pos`: false when it does not fit
    // in the bytes left (CRC included) or its length exceeds 2^31 − 1.
    bool header(qint64 pos, Chunk* chunk) const;
    // The chunk's data, CRC checked; `maxLength` guards the allocation.
    bool data(const Chunk& chunk, QByteArray* out, quint32 maxLength) const;
    // Checks the CRC of a chunk of any size without holding its data.
    bool checkCrc(const Chunk& chunk) const;
    // Exactly `length` bytes at `pos`.
    bool readAt(qint64 pos, char* out, qint64 length) const;
    qint64 size() const;

private:
    QIODevice* m_device;
};
