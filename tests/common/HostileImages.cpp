/*
 * Builds image files in memory whose headers claim sizes, frame counts or structures beyond, or
 * different from, what their data holds. It writes ISO base media boxes for HEIF and AVIF, JPEG
 * markers, TIFF directories, PSD, PNG, APNG, GIF, WebP and MNG. Anonymous helpers write big-endian
 * fields and boxes and parse existing files: isoBoxes splits a run of boxes, editedBox rewrites
 * boxes along a path, and encodedItems recovers each item's type, properties, data and auxiliary
 * flag. Some public functions reshape bytes a real encoder produced (isoAlphaOf, isoGrid,
 * jpegRepeatedScans, tiffTagAgain, webpCanvas, avifFrameCount). The rest write a whole small file
 * from scratch.
 */
#include "HostileImages.h"

#include "ImageFixtures.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>
#include <QtEndian>

#include <functional>

#include <zlib.h>

namespace {

// Big-endian: put16 writes the low 16 bits high byte first, and put32 writes two such halves, so
// 0x12345678 becomes 12 34 56 78.
void put16(QByteArray& out, quint32 value)
{
    out.append(char(value >> 8)).append(char(value));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

// A box is its total size (counting the 8-byte header), its four-character type, then its payload.
// A 10-byte payload gives a size field of 18.
QByteArray box(const char type[4], const QByteArray& payload)
{
    QByteArray out;
    put32(out, quint32(8 + payload.size()));
    out.append(type, 4).append(payload);
    return out;
}

// A full box puts one version byte and 24 bits of flags in front of the payload.
QByteArray fullBox(const char type[4], int version, quint32 flags, const QByteArray& payload)
{
    QByteArray head;
    put32(head, quint32(version) << 24 | flags);
    return box(type, head + payload);
}

// The payload of the first top-level box of `type`.
QByteArray topLevelPayload(const QByteArray& file, const char type[4])
{
    // The walk steps from box to box by their size fields. Any size below 8, or one running past
    // the end, ends it with an empty result.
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
    // This is a plain byte search, so the first occurrence of the name wins, even inside another
    // box's data. The size is read from the four bytes just before it.
    const qsizetype at = file.indexOf(QByteArray(type, 4));
    if (at < 4)
        return {};
    const quint32 size = qFromBigEndian<quint32>(file.constData() + at - 4);
    if (size < 8 || at - 4 + size > file.size())
        return {};
    return file.mid(at - 4, size);
}

// Little-endian 16-bit, as GIF fields are stored.
void putLe16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xff)).append(char(value >> 8));
}

struct IsoBox {
    QByteArray type;
    QByteArray payload;
};

// The boxes one after another in `data`; empty when one does not fit.
QList<IsoBox> isoBoxes(const QByteArray& data)
{
    QList<IsoBox> boxes;
    for (qsizetype at = 0; at < data.size();) {
        if (at + 8 > data.size())
            return {};
        const quint32 size = qFromBigEndian<quint32>(data.constData() + at);
        // Comparing against the bytes left, rather than computing at + size, keeps the sum from
        // growing past the data. A single box that does not fit empties the whole list, so no
        // partial list is ever returned.
        if (size < 8 || size > data.size() - at)
            return {};
        boxes.append({data.mid(at + 4, 4), data.mid(at + 8, size - 8)});
        at += size;
    }
    return boxes;
}

// Each box is written again with a freshly computed size, so an edited payload needs no size fix.
QByteArray joined(const QList<IsoBox>& boxes)
{
    QByteArray out;
    for (const IsoBox& b : boxes)
        out.append(box(b.type.constData(), b.payload));
    return out;
}

quint32 be32At(const QByteArray& data, qsizetype at)
{
    // Reads 0 when the four bytes would run past the end, and callers treat 0 as missing.
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

// The sample table of a track made to hold `frames` copies of its first
// sample; empty when it is not understood.
QByteArray claimedSampleTable(const QByteArray& stbl, int frames, bool everyFrameKey)
{
    QList<IsoBox> boxes = isoBoxes(stbl);
    quint32 delta = 0, size = 0, offset = 0;
    for (const IsoBox& b : boxes) {
        // Three values are taken from the original table: the first sample delta, the sample size
        // (the fixed one if set, else the first entry) and the first chunk offset. A zero in any
        // of them means the table is not understood.
        if (b.type == "stts")
            delta = be32At(b.payload, 12);
        else if (b.type == "stsz")
            size = be32At(b.payload, 4) ? be32At(b.payload, 4) : be32At(b.payload, 12);
        else if (b.type == "stco")
            offset = be32At(b.payload, 8);
    }
    if (!delta || !size || !offset)
        return {};
    QList<IsoBox> out;
    for (const IsoBox& b : boxes) {
        // Each rewritten payload begins with four zero bytes of version and flags.
        QByteArray p(4, '\0');
        if (b.type == "stts") {
            // One time-to-sample entry: frames samples, all with the original delta.
            put32(p, 1);
            put32(p, quint32(frames));
            put32(p, delta);
        } else if (b.type == "stsc") {
            // One sample-to-chunk entry, from chunk 1 on with one sample per chunk and description
            // 1, so each chunk holds exactly one sample.
            put32(p, 1);
            put32(p, 1);
            put32(p, 1);
            put32(p, 1);
        } else if (b.type == "stsz") {
            // A fixed sample size equal to the first sample's, with frames samples.
            put32(p, size);
            put32(p, quint32(frames));
        } else if (b.type == "stco") {
            // frames chunk offsets, all pointing at the first sample, so every claimed frame
            // decodes the same bytes.
            put32(p, quint32(frames));
            p.reserve(p.size() + qsizetype(frames) * 4);
            for (int i = 0; i < frames; ++i)
                put32(p, offset);
        } else if (b.type == "stss") {
            continue; // written below
        } else {
            p = b.payload;
        }
        out.append({b.type, p});
    }
    // Without the table every sample would be a key frame by the standard;
    // libavif takes the first alone.
    QByteArray keys(4, '\0');
    // With frames 3 and everyFrameKey set, the sync table lists 1, 2, 3; otherwise it lists only
    // sample 1.
    const int count = everyFrameKey ? frames : 1;
    put32(keys, quint32(count));
    keys.reserve(keys.size() + qsizetype(count) * 4);
    for (int i = 1; i <= count; ++i)
        put32(keys, quint32(i));
    out.append({"stss", keys});
    return joined(out);
}

// `payload` with every box at the end of `path` replaced by what `edit`
// makes of it; empty when the path is not there or an edit fails.
QByteArray editedBox(const QByteArray& payload, QList<QByteArray> path,
                     const std::function<QByteArray(const QByteArray&)>& edit)
{
    QList<IsoBox> boxes = isoBoxes(payload);
    // path is taken by value, so takeFirst changes only this call's copy, and the rest of the path
    // goes down to the nested boxes.
    const QByteArray head = path.takeFirst();
    bool found = false;
    // Every box of the head type at this level is edited, not only the first, and an empty edit
    // result fails the whole edit.
    for (IsoBox& b : boxes) {
        if (b.type != head)
            continue;
        b.payload = path.isEmpty() ? edit(b.payload) : editedBox(b.payload, path, edit);
        if (b.payload.isEmpty())
            return {};
        found = true;
    }
    return found ? joined(boxes) : QByteArray();
}

// An image item of a file as an encoder wrote it: its type, its property
// boxes (whole) in the order associated, its data, and whether it is an
// auxiliary image of another.
struct EncodedItem {
    quint32 id = 0;
    QByteArray type;
    QList<QByteArray> properties;
    QByteArray data;
    bool auxiliary = false;
};

// The image items of `file`; empty when its metadata is not understood.
QList<EncodedItem> encodedItems(const QByteArray& file)
{
    QByteArray meta = topLevelPayload(file, "meta");
    // meta is a full box: its four bytes of version and flags are skipped before its children are
    // split.
    if (meta.size() < 4)
        return {};
    QList<EncodedItem> items;
    QList<QByteArray> properties;
    const QList<IsoBox> boxes = isoBoxes(meta.mid(4));
    // find returns a pointer into items. Items are appended only in the first pass, so these
    // pointers stay valid throughout the second.
    const auto find = [&items](quint32 id) -> EncodedItem* {
        for (EncodedItem& item : items) {
            if (item.id == id)
                return &item;
        }
        return nullptr;
    };
    // Fields of `size` bytes read in turn from `data`.
    struct Reader {
        const QByteArray& data;
        qsizetype at = 0;
        // Fields are read big-endian. Past the end, take stops short and returns what it has, and
        // take(0) returns 0, which the zero-width fields of iloc rely on.
        quint64 take(int size)
        {
            quint64 value = 0;
            for (int i = 0; i < size && at < data.size(); ++i, ++at)
                value = value << 8 | quint8(data[at]);
            return value;
        }
    };
    QByteArray idat;
    for (const IsoBox& b : boxes) {
        if (b.type == "iinf") {
            // iinf's entry count is 16 bits in version 0 and 32 bits otherwise, so after the four
            // bytes of version and flags, its children start at byte 6 or byte 8.
            for (const IsoBox& infe : isoBoxes(b.payload.mid(b.payload.at(0) == 0 ? 6 : 8))) {
                Reader r{infe.payload};
                const int version = int(r.take(1));
                r.take(3);
                EncodedItem item;
                // In infe version 2 the item id is 16 bits, otherwise 32. A 16-bit protection
                // index follows, then the four-character item type.
                item.id = quint32(r.take(version == 2 ? 2 : 4));
                r.take(2);
                item.type = infe.payload.mid(r.at, 4);
                items.append(item);
            }
        } else if (b.type == "iprp") {
            for (const IsoBox& inner : isoBoxes(b.payload)) {
                if (inner.type == "ipco") {
                    // Properties are kept whole and in order, so ipma's 1-based indices can pick
                    // them straight out of this list.
                    for (const IsoBox& property : isoBoxes(inner.payload))
                        properties.append(box(property.type.constData(), property.payload));
                }
            }
        } else if (b.type == "idat") {
            idat = b.payload;
        }
    }
    // A second pass is needed because ipma, iref and iloc name items by id, and those boxes may
    // come before iinf.
    for (const IsoBox& b : boxes) {
        if (b.type == "iprp") {
            for (const IsoBox& ipma : isoBoxes(b.payload)) {
                if (ipma.type != "ipma")
                    continue;
                Reader r{ipma.payload};
                const int version = int(r.take(1));
                // Flag bit 0 selects 15-bit indices over 7-bit ones, and the top bit of each index
                // is masked off: a byte 0x83 gives property 3.
                const bool wide = r.take(3) & 1;
                for (quint64 n = r.take(4); n > 0; --n) {
                    EncodedItem* item = find(quint32(r.take(version < 1 ? 2 : 4)));
                    for (int count = int(r.take(1)); count > 0; --count) {
                        const int index = int(wide ? r.take(2) & 0x7fff : r.take(1) & 0x7f);
                        // Index 0, indices past the list and associations for unknown items are
                        // all skipped.
                        if (item && index >= 1 && index <= properties.size())
                            item->properties.append(properties.at(index - 1));
                    }
                }
            }
        } else if (b.type == "iref") {
            // iref's version decides between 16- and 32-bit ids. Only the first id of each auxl
            // reference is read, and that item is marked auxiliary.
            for (const IsoBox& ref : isoBoxes(b.payload.mid(4))) {
                if (ref.type != "auxl")
                    continue;
                Reader r{ref.payload};
                if (EncodedItem* item = find(quint32(r.take(b.payload.at(0) == 0 ? 2 : 4))))
                    item->auxiliary = true;
            }
        } else if (b.type == "iloc") {
            Reader r{b.payload};
            const int version = int(r.take(1));
            r.take(3);
            // Four-bit widths in two bytes: offset and length sizes, then base-offset and index
            // sizes. A first byte of 0x44 means four-byte offsets and lengths.
            const int sizes = int(r.take(1));
            const int more = int(r.take(1));
            for (quint64 n = r.take(version < 2 ? 2 : 4); n > 0; --n) {
                EncodedItem* item = find(quint32(r.take(version < 2 ? 2 : 4)));
                // Versions 1 and 2 carry a construction method. With method 1 the extent is read
                // from idat's payload; otherwise it is read from the whole file.
                const int method = version >= 1 ? int(r.take(2) & 15) : 0;
                r.take(2);
                const quint64 base = r.take(more >> 4);
                // Extents are appended in order, so an item split across several extents ends up
                // as one continuous byte array.
                for (quint64 extents = r.take(2); extents > 0; --extents) {
                    r.take(version >= 1 ? more & 15 : 0);
                    const quint64 offset = base + r.take(sizes >> 4);
                    const quint64 length = r.take(sizes & 15);
                    const QByteArray& source = method == 1 ? idat : file;
                    if (item)
                        item->data.append(source.mid(qsizetype(offset), qsizetype(length)));
                }
            }
        }
    }
    return items;
}

} // namespace

namespace HostileImages {

QByteArray isoAlphaOf(const QByteArray& colourFile, const QByteArray& alphaFile, bool avif)
{
    // Takes the first item with data whose auxiliary flag matches: the main image from the colour
    // file and the auxiliary image from the alpha file.
    const auto pick = [](const QList<EncodedItem>& items, bool auxiliary) {
        for (const EncodedItem& item : items) {
            if (item.auxiliary == auxiliary && !item.data.isEmpty())
                return item;
        }
        return EncodedItem();
    };
    const EncodedItem colour = pick(encodedItems(colourFile), false);
    const EncodedItem alpha = pick(encodedItems(alphaFile), true);
    if (colour.data.isEmpty() || alpha.data.isEmpty())
        return {};
    const char* brand = avif ? "avif" : "heic";
    // The brand repeats as the major brand and the last compatible brand, with a minor version of
    // zero.
    QByteArray ftypPayload(brand, 4);
    put32(ftypPayload, 0);
    ftypPayload.append("mif1").append("miaf").append(brand, 4);
    QByteArray hdlr(4, '\0');
    // After the handler type come zero bytes for the reserved fields and an empty, zero-terminated
    // name.
    hdlr.append("pict").append(QByteArray(13, '\0'));
    QByteArray pitm;
    put16(pitm, 1);
    QByteArray infos;
    put16(infos, 2);
    QByteArray associations;
    put32(associations, 2);
    QByteArray ipco;
    int index = 0;
    // The locations are written in the layout encodedItems reads back: each item is one extent
    // inside the idat box, at its running offset there.
    QByteArray locations("\x44\x00", 2);
    put16(locations, 2);
    QByteArray idat;
    // Colour becomes item 1 and alpha item 2. Their properties are copied into one shared ipco and
    // numbered from 1, so with three colour properties, the alpha's first two get indices 4 and 5.
    for (const EncodedItem* item : {&colour, &alpha}) {
        const quint32 id = item == &colour ? 1 : 2;
        QByteArray infe;
        put16(infe, id);
        put16(infe, 0);
        infos.append(fullBox("infe", 2, 0, infe.append(item->type).append('\0')));
        put16(associations, id);
        // The count and each index are single bytes, matching 7-bit indices with the wide flag
        // clear.
        associations.append(char(item->properties.size()));
        for (const QByteArray& property : item->properties) {
            ipco.append(property);
            associations.append(char(++index));
        }
        put16(locations, id);
        put16(locations, 1); // in the item data box
        put16(locations, 0);
        put16(locations, 1);
        // The offset is relative to idat, which grows as items are added, so the alpha's data
        // starts at the colour data's size.
        put32(locations, quint32(idat.size()));
        put32(locations, quint32(item->data.size()));
        idat.append(item->data);
    }
    QByteArray auxl;
    // One auxl reference from item 2 to item 1, given as from-id, count, to-id. pitm names item 1
    // as the primary image.
    put16(auxl, 2);
    put16(auxl, 1);
    put16(auxl, 1);
    return box("ftyp", ftypPayload)
           + fullBox("meta", 0, 0,
                     fullBox("hdlr", 0, 0, hdlr) + fullBox("pitm", 0, 0, pitm) + fullBox("iloc", 1, 0, locations)
                         + fullBox("iinf", 0, 0, infos) + fullBox("iref", 0, 0, box("auxl", auxl))
                         + box("iprp", box("ipco", ipco) + fullBox("ipma", 0, 0, associations)) + box("idat", idat));
}

QByteArray progressiveJpegHeaders(int width, int height)
{
    QByteArray out("\xff\xd8", 2);
    // One quantisation table.
    out.append("\xff\xdb", 2);
    // A segment's length counts its own two bytes: 67 = 2 + 1 table byte + 64 entries.
    put16(out, 67);
    out.append('\0').append(QByteArray(64, '\1'));
    // Progressive frame of one component.
    out.append("\xff\xc2", 2);
    // 11 = 2 + 1 precision byte + 2 + 2 for the sides + 1 component count + 3 for the one
    // component.
    put16(out, 11);
    out.append('\x08');
    // Height comes before width, as the frame header orders them.
    put16(out, quint32(height));
    put16(out, quint32(width));
    out.append("\x01\x01\x11\x00", 4);
    // One DC table of a single code.
    out.append("\xff\xc4", 2);
    // 20 = 2 + 1 class-and-id byte + 16 code counts + 1 symbol.
    put16(out, 20);
    out.append('\0').append('\1').append(QByteArray(15, '\0')).append('\0');
    // The first DC scan, and no data.
    out.append("\xff\xda", 2);
    // 8 = 2 + the six bytes that follow. End of image comes straight after, so the scan has no
    // coded data.
    put16(out, 8);
    out.append("\x01\x01\x00\x00\x00\x00", 6);
    out.append("\xff\xd9", 2);
    return out;
}

QByteArray isoGrid(const QByteArray& tileFile, bool avif, int columns, int rows, int tileSide, QSize claimed,
                   QSize output)
{
    // made is what the tiles actually cover. output defaults to it and claimed defaults to output,
    // so a caller can make either disagree with the tiles. For example, 2 x 2 tiles of side 64
    // make 128 x 128.
    const QSize made(columns * tileSide, rows * tileSide);
    if (!output.isValid())
        output = made;
    if (!claimed.isValid())
        claimed = output;
    // The tile's coded bytes are the single-image file's whole mdat payload, and its codec
    // configuration box is copied whole from wherever it appears.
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
    // Item 1 is the grid, and items 2 to tiles + 1 are the tiles, all of one type.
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
    // One dimg reference from the grid to every tile in order, with a 16-bit count.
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
    // Properties are numbered from 1: the codec configuration, the tile extent, then the claimed
    // grid extent.
    const QByteArray ipco =
        box("ipco", config + fullBox("ispe", 0, 0, tileExtent) + fullBox("ispe", 0, 0, gridExtent));
    QByteArray associations;
    put32(associations, quint32(tiles + 1));
    put16(associations, 1);
    // The grid gets one association, property 3. Each tile gets two: property 1 with the top bit
    // set, then property 2.
    associations.append('\1').append('\x03');
    for (int i = 0; i < tiles; ++i) {
        put16(associations, quint32(i + 2));
        associations.append('\2').append('\x81').append('\x02');
    }
    const QByteArray iprp = box("iprp", ipco + fullBox("ipma", 0, 0, associations));

    // Sizes of 16 bits unless the output needs 32 (flag bit 0).
    const bool wide = output.width() > 0xffff || output.height() > 0xffff;
    QByteArray grid(1, '\0');
    // rows - 1 and columns - 1 are each stored in a single byte.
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
        // The grid item's one extent is the whole of idat. Every tile has construction method 0
        // and points at the same offset in the file, so all tiles share a single copy of the
        // bytes.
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
    // meta is measured once with offset 0. The tile's bytes then start after ftyp, meta and the
    // 8-byte mdat header.
    const quint32 offset = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(offset) + box("mdat", tile);
}

QByteArray psdZeros(int side, int channels)
{
    // The signature, version 1, six reserved zero bytes, then the channel count and the side as
    // both height and width.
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
    // A row of zeros becomes PackBits runs of at most 128. A header byte of 257 - run, which is 1
    // - run as a signed byte, repeats the next byte run times, and a single byte is sent as a
    // literal. Side 300 gives runs of 128, 128 and 44: six bytes.
    for (int left = side; left > 0;) {
        const int run = qMin(left, 128);
        if (run == 1)
            row.append('\0').append('\0');
        else
            row.append(char(257 - run)).append('\0');
        left -= run;
    }
    // Every row of every channel compresses the same way. The table holds one 16-bit byte count
    // per row, and all the counts come before any data.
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

    // Each scanline is a zero filter byte plus eight zero bytes per pixel: a side of 1000 gives
    // 8001-byte rows.
    const QByteArray row(1 + qsizetype(side) * 8, '\0');
    QByteArray data;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // The loop runs side + 1 times: once per row, then once with no input and Z_FINISH. Each call
    // is drained in 64 KiB pieces until deflate leaves room, so the raw image is never held whole.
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
    // The animation control claims two frames, then a zero play count.
    put32(control, 2);
    put32(control, 0);
    // qCompress output minus its 4-byte length prefix is a zlib stream. The default image's IDAT
    // holds a single compressed zero byte for a side x side canvas.
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + ImageFixtures::pngChunk("IHDR", header)
                     + ImageFixtures::pngChunk("acTL", control)
                     + ImageFixtures::pngChunk("IDAT", qCompress(QByteArray(1, '\0')).mid(4));
    // One 1 x 1 frame: a filter byte and four sample bytes.
    const QByteArray pixel = qCompress(QByteArray("\0\xff\0\0\xff", 5)).mid(4);
    quint32 sequence = 0;
    for (quint32 i = 0; i < 2; ++i) {
        QByteArray frame;
        // fcTL and fdAT share one sequence counter: 0 and 1 for the first frame, 2 and 3 for the
        // second.
        put32(frame, sequence++);
        put32(frame, 1);
        put32(frame, 1);
        // Each frame is 1 x 1, with frame i at x offset i and y offset 0.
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

QByteArray gifCanvas(int side, int frames, int delayCs)
{
    QByteArray gif("GIF89a");
    putLe16(gif, quint32(side));
    putLe16(gif, quint32(side));
    gif.append("\x80\x00\x00", 3);            // a global table of two colours
    gif.append("\xff\x00\x00\x00\x00\xff", 6); // red, blue
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // Each frame is a graphic control extension carrying delayCs, then a 1 x 1 image at x = i %
    // side: with side 4, frame 5 sits at x 1.
    for (int i = 0; i < frames; ++i) {
        gif.append("\x21\xf9\x04\x00", 4);
        putLe16(gif, quint32(delayCs));
        gif.append("\x00\x00", 2);
        gif.append('\x2c');
        putLe16(gif, quint32(i % side));
        putLe16(gif, 0);
        putLe16(gif, 1);
        putLe16(gif, 1);
        gif.append('\0');
        // Two-bit LZW: clear, colour 0, end.
        gif.append("\x02\x02\x44\x01\x00", 5);
    }
    return gif.append('\x3b');
}

QByteArray gifFrameOnScreen(QSize frame, QSize screen)
{
    QByteArray gif("GIF89a");
    putLe16(gif, quint32(screen.width()));
    putLe16(gif, quint32(screen.height()));
    gif.append("\x80\x00\x00", 3);             // a global table of two colours
    gif.append("\xff\x00\x00\x00\x00\xff", 6); // red, blue
    // The one image sits at the origin with the frame's size, which need not match the logical
    // screen's.
    gif.append('\x2c');
    putLe16(gif, 0);
    putLe16(gif, 0);
    putLe16(gif, quint32(frame.width()));
    putLe16(gif, quint32(frame.height()));
    gif.append('\0');
    // Two-bit LZW: clear, colour 0, end.
    gif.append("\x02\x02\x44\x01\x00", 5);
    return gif.append('\x3b');
}

QByteArray jpegRepeatedScans(const QByteArray& progressive, int repeats)
{
    const auto byteAt = [&progressive](qsizetype at) { return quint8(progressive[at]); };
    // Each scan from its marker to the next marker after its entropy-coded
    // data (one that is no stuffed byte and no restart).
    QList<QPair<qsizetype, qsizetype>> scans;
    // Starts after the start-of-image marker and steps over each segment by its length. It stops
    // at end of image, or at any byte that does not begin a marker.
    qsizetype at = 2;
    while (at + 4 <= progressive.size() && byteAt(at) == 0xff && byteAt(at + 1) != 0xd9) {
        const bool scan = byteAt(at + 1) == 0xda;
        const qsizetype start = at;
        at += 2 + qFromBigEndian<quint16>(progressive.constData() + at + 2);
        if (!scan)
            continue;
        while (at + 1 < progressive.size()
               && !(byteAt(at) == 0xff && byteAt(at + 1) != 0 && (byteAt(at + 1) < 0xd0 || byteAt(at + 1) > 0xd7)))
            ++at;
        scans.append({start, at});
    }
    // At least two scans are needed. The second scan, header and data, is repeated repeats more
    // times straight after itself, and the rest of the file follows unchanged; with repeats 2 it
    // appears three times in a row.
    if (scans.size() < 2)
        return {};
    const QByteArray second = progressive.mid(scans[1].first, scans[1].second - scans[1].first);
    QByteArray out = progressive.left(scans[1].second);
    for (int i = 0; i < repeats; ++i)
        out.append(second);
    return out.append(progressive.mid(scans[1].second));
}

QByteArray tiffTagAgain(const QByteArray& tiff, quint16 tag, quint32 value)
{
    // Either byte order is handled. The added entry has type 4 and count 1, with the value held in
    // the entry itself.
    const bool little = tiff.startsWith("II");
    if (tiff.size() < 8 || !(little || tiff.startsWith("MM")))
        return {};
    const auto get = [&](qsizetype at, int bytes) -> quint32 {
        if (at < 0 || at + bytes > tiff.size())
            return 0;
        const char* p = tiff.constData() + at;
        if (bytes == 2)
            return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const auto put = [little](QByteArray& out, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.append(char(v >> (8 * (little ? i : bytes - 1 - i))));
    };
    const qsizetype ifd = get(4, 4);
    const quint32 entries = get(ifd, 2);
    if (ifd < 8 || entries == 0 || ifd + 2 + 12 * qsizetype(entries) + 4 > tiff.size())
        return {};
    // The directory written again at the end, one entry longer.
    QByteArray out = tiff;
    // The new directory starts at an even offset, so the copy is padded with one zero byte when
    // its length is odd.
    if (out.size() % 2)
        out.append('\0');
    const quint32 at = quint32(out.size());
    QByteArray directory;
    put(directory, entries + 1, 2);
    // The old entries are copied unchanged and the new one goes last, so a tag that was already
    // present now appears twice.
    directory.append(tiff.mid(ifd + 2, 12 * qsizetype(entries)));
    put(directory, tag, 2);
    put(directory, 4, 2);
    put(directory, 1, 4);
    put(directory, value, 4);
    // The old next-IFD offset is kept, so any following directories stay linked.
    directory.append(tiff.mid(ifd + 2 + 12 * qsizetype(entries), 4));
    out.append(directory);
    QByteArray offset;
    put(offset, at, 4);
    // Only the header's first-IFD offset changes. The old directory stays in the file, no longer
    // referenced.
    return out.replace(4, 4, offset);
}

QByteArray webpCanvas(const QByteArray& animatedWebp, int side)
{
    QByteArray out = animatedWebp;
    // The VP8X chunk must come straight after the 12-byte RIFF header.
    if (out.mid(12, 4) != "VP8X")
        return {};
    // Canvas width and height, each stored minus one as 24 bits little-endian at bytes 24 and 27.
    // Side 70000 gives 69999 = 0x01116F, written as 6F 11 01.
    for (int at : {24, 27}) {
        const quint32 value = quint32(side - 1);
        out[at] = char(value & 0xff);
        out[at + 1] = char((value >> 8) & 0xff);
        out[at + 2] = char((value >> 16) & 0xff);
    }
    return out;
}

QByteArray avifFrameCount(const QByteArray& sequence, int frames, bool everyFrameKey)
{
    // The grown track goes to the end, and free space of its old size
    // takes its place: no offset into the media data moves.
    QByteArray rest, moov;
    for (const IsoBox& b : isoBoxes(sequence)) {
        if (b.type == "moov") {
            moov = b.payload;
            rest.append(box("free", QByteArray(moov.size(), '\0')));
        } else {
            rest.append(box(b.type.constData(), b.payload));
        }
    }
    if (moov.isEmpty())
        return {};
    // Every sample table of every track is edited along trak, mdia, minf, stbl. A table that
    // claimedSampleTable cannot read empties the whole result.
    const QByteArray edited =
        editedBox(moov, {"trak", "mdia", "minf", "stbl"}, [frames, everyFrameKey](const QByteArray& stbl) {
            return claimedSampleTable(stbl, frames, everyFrameKey);
        });
    return edited.isEmpty() ? QByteArray() : rest + box("moov", edited);
}

QByteArray loopingMng()
{
    QByteArray mhdr;
    QDataStream header(&mhdr, QIODevice::WriteOnly);
    // Seven 32-bit fields, written through QDataStream, whose default byte order is big-endian.
    header << quint32(8) << quint32(8) << quint32(1) << quint32(0) << quint32(0) << quint32(0) << quint32(1);
    QByteArray loop(1, '\0');
    // The stream opens in Append mode, so the leading zero byte stays and the 32-bit count follows
    // it.
    QDataStream turns(&loop, QIODevice::Append);
    turns << quint32(0x7fffffff);
    return QByteArray("\x8aMNG\r\n\x1a\n", 8) + ImageFixtures::pngChunk("MHDR", mhdr)
           + ImageFixtures::pngChunk("LOOP", loop) + ImageFixtures::pngChunk("ENDL", QByteArray(1, '\0'))
           + ImageFixtures::pngChunk("MEND", QByteArray());
}

QByteArray heicOfFreeBoxes(qint64 bytes)
{
    // A 24-byte ftyp, then bytes / 8 empty eight-byte free boxes, with any remainder below 8
    // dropped: 1000 bytes give 125 boxes and a 1024-byte file.
    QByteArray file("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
    const QByteArray free("\0\0\0\x08" "free", 8);
    file.reserve(file.size() + bytes);
    for (qint64 i = 0; i < bytes / 8; ++i)
        file.append(free);
    return file;
}

} // namespace HostileImages
