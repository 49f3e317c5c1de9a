#include "HostileImages.h"

#include "ImageFixtures.h"

#include <QtEndian>

#include <zlib.h>

namespace {

void put16(QByteArray& out, quint32 value)
{
    out.append(char(value >> 8)).append(char(value));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

QByteArray box(const char type[4], const QByteArray& payload)
{
    QByteArray out;
    put32(out, quint32(8 + payload.size()));
    out.append(type, 4).append(payload);
    return out;
}

QByteArray fullBox(const char type[4], int version, quint32 flags, const QByteArray& payload)
{
    QByteArray head;
    put32(head, quint32(version) << 24 | flags);
    return box(type, head + payload);
}

// The payload of the first top-level box of `type`.
QByteArray topLevelPayload(const QByteArray& file, const char type[4])
{
    for (qsizetype at = 0; at + 8 <= file.size();) {
        const quint32 size = qFromBigEndian<quint32>(file.constData() + at);
        if (size < 8 || at + size > file.size())
            return {};
        if (file.mid(at + 4, 4) == QByteArray(type, 4))
            return file.mid(at + 8, size - 8);
        at += size;
    }
    return {};
}

// The whole box of `type` wherever it is, found by its name.
QByteArray anyBox(const QByteArray& file, const char type[4])
{
    const qsizetype at = file.indexOf(QByteArray(type, 4));
    if (at < 4)
        return {};
    const quint32 size = qFromBigEndian<quint32>(file.constData() + at - 4);
    if (size < 8 || at - 4 + size > file.size())
        return {};
    return file.mid(at - 4, size);
}

} // namespace

namespace HostileImages {

QByteArray progressiveJpegHeaders(int width, int height)
{
    QByteArray out("\xff\xd8", 2);
    // One quantisation table.
    out.append("\xff\xdb", 2);
    put16(out, 67);
    out.append('\0').append(QByteArray(64, '\1'));
    // Progressive frame of one component.
    out.append("\xff\xc2", 2);
    put16(out, 11);
    out.append('\x08');
    put16(out, quint32(height));
    put16(out, quint32(width));
    out.append("\x01\x01\x11\x00", 4);
    // One DC table of a single code.
    out.append("\xff\xc4", 2);
    put16(out, 20);
    out.append('\0').append('\1').append(QByteArray(15, '\0')).append('\0');
    // The first DC scan, and no data.
    out.append("\xff\xda", 2);
    put16(out, 8);
    out.append("\x01\x01\x00\x00\x00\x00", 6);
    out.append("\xff\xd9", 2);
    return out;
}

QByteArray isoGrid(const QByteArray& tileFile, bool avif, int columns, int rows, int tileSide, QSize claimed,
                   QSize output)
{
    const QSize made(columns * tileSide, rows * tileSide);
    if (!output.isValid())
        output = made;
    if (!claimed.isValid())
        claimed = output;
    const QByteArray tile = topLevelPayload(tileFile, "mdat");
    const QByteArray config = anyBox(tileFile, avif ? "av1C" : "hvcC");
    if (tile.isEmpty() || config.isEmpty())
        return {};
    const int tiles = columns * rows;
    const char* brand = avif ? "avif" : "heic";
    const char* tileType = avif ? "av01" : "hvc1";

    QByteArray ftypPayload(brand, 4);
    put32(ftypPayload, 0);
    ftypPayload.append("mif1").append("miaf").append(brand, 4);
    const QByteArray ftyp = box("ftyp", ftypPayload);

    QByteArray hdlr(4, '\0');
    hdlr.append("pict").append(QByteArray(12, '\0')).append('\0');
    QByteArray pitm;
    put16(pitm, 1);

    QByteArray infos;
    put16(infos, quint32(tiles + 1));
    auto infe = [](quint32 id, const char* type) {
        QByteArray p;
        put16(p, id);
        put16(p, 0);
        p.append(type, 4).append('\0');
        return fullBox("infe", 2, 0, p);
    };
    infos.append(infe(1, "grid"));
    for (int i = 0; i < tiles; ++i)
        infos.append(infe(quint32(i + 2), tileType));

    QByteArray dimg;
    put16(dimg, 1);
    put16(dimg, quint32(tiles));
    for (int i = 0; i < tiles; ++i)
        put16(dimg, quint32(i + 2));

    QByteArray tileExtent;
    put32(tileExtent, quint32(tileSide));
    put32(tileExtent, quint32(tileSide));
    QByteArray gridExtent;
    put32(gridExtent, quint32(claimed.width()));
    put32(gridExtent, quint32(claimed.height()));
    const QByteArray ipco =
        box("ipco", config + fullBox("ispe", 0, 0, tileExtent) + fullBox("ispe", 0, 0, gridExtent));
    QByteArray associations;
    put32(associations, quint32(tiles + 1));
    put16(associations, 1);
    associations.append('\1').append('\x03');
    for (int i = 0; i < tiles; ++i) {
        put16(associations, quint32(i + 2));
        associations.append('\2').append('\x81').append('\x02');
    }
    const QByteArray iprp = box("iprp", ipco + fullBox("ipma", 0, 0, associations));

    // Sizes of 16 bits unless the output needs 32 (flag bit 0).
    const bool wide = output.width() > 0xffff || output.height() > 0xffff;
    QByteArray grid(1, '\0');
    grid.append(wide ? '\1' : '\0').append(char(rows - 1)).append(char(columns - 1));
    if (wide) {
        put32(grid, quint32(output.width()));
        put32(grid, quint32(output.height()));
    } else {
        put16(grid, quint32(output.width()));
        put16(grid, quint32(output.height()));
    }

    // The locations name the tile's one copy in the media data after the
    // metadata, whose size does not depend on where that is.
    auto meta = [&](quint32 tileOffset) {
        QByteArray locations("\x44\x00", 2);
        put16(locations, quint32(tiles + 1));
        put16(locations, 1);
        put16(locations, 1); // in the item data box
        put16(locations, 0);
        put16(locations, 1);
        put32(locations, 0);
        put32(locations, quint32(grid.size()));
        for (int i = 0; i < tiles; ++i) {
            put16(locations, quint32(i + 2));
            put16(locations, 0);
            put16(locations, 0);
            put16(locations, 1);
            put32(locations, tileOffset);
            put32(locations, quint32(tile.size()));
        }
        return fullBox("meta", 0, 0,
                       fullBox("hdlr", 0, 0, hdlr) + fullBox("pitm", 0, 0, pitm) + fullBox("iloc", 1, 0, locations)
                           + fullBox("iinf", 0, 0, infos) + fullBox("iref", 0, 0, box("dimg", dimg)) + iprp
                           + box("idat", grid));
    };
    const quint32 offset = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(offset) + box("mdat", tile);
}

QByteArray psdZeros(int side, int channels)
{
    QByteArray out("8BPS", 4);
    put16(out, 1);
    out.append(QByteArray(6, '\0'));
    put16(out, quint32(channels));
    put32(out, quint32(side));
    put32(out, quint32(side));
    put16(out, 8);
    put16(out, 3);
    put32(out, 0); // colour mode data
    put32(out, 0); // resources
    put32(out, 0); // layers
    put16(out, 1); // PackBits
    QByteArray row;
    for (int left = side; left > 0;) {
        const int run = qMin(left, 128);
        if (run == 1)
            row.append('\0').append('\0');
        else
            row.append(char(257 - run)).append('\0');
        left -= run;
    }
    const int rows = side * channels;
    QByteArray counts;
    counts.reserve(rows * 2);
    for (int i = 0; i < rows; ++i)
        put16(counts, quint32(row.size()));
    out.append(counts);
    out.reserve(out.size() + qsizetype(rows) * row.size());
    for (int i = 0; i < rows; ++i)
        out.append(row);
    return out;
}

QByteArray png16Zeros(int side)
{
    QByteArray header;
    put32(header, quint32(side));
    put32(header, quint32(side));
    header.append("\x10\x06\x00\x00\x00", 5);

    const QByteArray row(1 + qsizetype(side) * 8, '\0');
    QByteArray data;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(chunk.constData(), chunk.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + ImageFixtures::pngChunk("IHDR", header)
           + ImageFixtures::pngChunk("IDAT", data) + ImageFixtures::pngChunk("IEND", QByteArray());
}

QByteArray apngCanvas(int side)
{
    QByteArray header;
    put32(header, quint32(side));
    put32(header, quint32(side));
    header.append("\x08\x06\x00\x00\x00", 5);
    QByteArray control;
    put32(control, 2);
    put32(control, 0);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + ImageFixtures::pngChunk("IHDR", header)
                     + ImageFixtures::pngChunk("acTL", control)
                     + ImageFixtures::pngChunk("IDAT", qCompress(QByteArray(1, '\0')).mid(4));
    const QByteArray pixel = qCompress(QByteArray("\0\xff\0\0\xff", 5)).mid(4);
    quint32 sequence = 0;
    for (quint32 i = 0; i < 2; ++i) {
        QByteArray frame;
        put32(frame, sequence++);
        put32(frame, 1);
        put32(frame, 1);
        put32(frame, i);
        put32(frame, 0);
        frame.append("\x00\x01\x00\x0a\x00\x00", 6);
        png.append(ImageFixtures::pngChunk("fcTL", frame));
        QByteArray data;
        put32(data, sequence++);
        png.append(ImageFixtures::pngChunk("fdAT", data + pixel));
    }
    return png + ImageFixtures::pngChunk("IEND", QByteArray());
}

} // namespace HostileImages
