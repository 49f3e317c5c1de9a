#include "IsoImage.h"

#include <QHash>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// What the parse keeps of a file is bounded whatever the file holds, so
// that the estimate's own memory stays small: a file of more is not a
// photo, and what it needs past these is not believed.
// Items of the metadata: a grid of 256 x 256 tiles and an alpha grid of as
// many fit.
constexpr qsizetype kMaxItems = qsizetype(1) << 17;
// Properties: the most an association can address.
constexpr qsizetype kMaxProperties = 0x7fff;
// References from derived images to their inputs and from alpha images to
// their masters, all together.
constexpr qsizetype kMaxReferences = qsizetype(1) << 18;
// Extents of a description's data, and images taken for the alpha plane.
constexpr qsizetype kMaxExtents = 64;
constexpr qsizetype kMaxAlphaCandidates = 64;
// Brands of "ftyp": a longer list names brands nobody writes, and the ones
// that matter come first anyway.
constexpr qint64 kMaxBrandBytes = 256;

constexpr quint32 fourcc(const char (&name)[5])
{
    return quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8
           | quint32(quint8(name[3]));
}

// Big-endian fields read in order from [at, end), every read checked
// against what is left; a read past the end fails this and every later one.
struct Cursor {
    const QByteArray& bytes;
    qint64 at;
    qint64 end;
    bool ok = true;

    qint64 left() const { return end - at; }

    quint64 take(int size)
    {
        if (!ok || size < 0 || size > 8 || left() < size) {
            ok = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | quint8(bytes[at + i]);
        at += size;
        return value;
    }

    void skip(qint64 size)
    {
        if (!ok || size < 0 || left() < size) {
            ok = false;
            return;
        }
        at += size;
    }
};

struct Box {
    quint32 type = 0;
    qint64 body = 0; // after the header
    qint64 end = 0;  // within the bytes: a box running past them is cut
    bool cut = false;
    quint64 size = 0; // as its header declares it
};

// The boxes of [from, to), one at a time and none kept; a malformed header
// ends them, and so does a box cut short by the bytes.
class Boxes
{
public:
    Boxes(const QByteArray& bytes, qint64 from, qint64 to)
        : m_cursor{bytes, from, to}
    {
    }

    bool next(Box* box)
    {
        Cursor& c = m_cursor;
        if (m_done || c.left() < 8)
            return false;
        const qint64 start = c.at;
        quint64 size = c.take(4);
        box->type = quint32(c.take(4));
        if (size == 1)
            size = c.take(8);
        else if (size == 0)
            size = quint64(c.end - start);
        const qint64 header = c.at - start;
        if (!c.ok || size < quint64(header)) {
            m_done = true;
            return false;
        }
        box->body = c.at;
        box->size = size;
        box->cut = size > quint64(c.end - start);
        box->end = box->cut ? c.end : start + qint64(size);
        m_done = box->cut;
        c.at = box->end;
        return true;
    }

private:
    Cursor m_cursor;
    bool m_done = false;
};

// The first box of `type` in [from, to).
bool findBox(const QByteArray& bytes, qint64 from, qint64 to, quint32 type, Box* found)
{
    Boxes boxes(bytes, from, to);
    while (boxes.next(found)) {
        if (found->type == type)
            return true;
    }
    return false;
}

struct Extent {
    quint64 offset = 0;
    quint64 length = 0; // 0: to the end of the file
};

struct Location {
    int method = 0; // 0 file offsets, 1 the item data box
    QList<Extent> extents;
};

// The properties the size of a decode depends on.
enum Kind { Ispe, HvcC, Av1C, Pixi, AuxC, Irot, Imir, Clap, Kinds };

int kindOf(quint32 type)
{
    switch (type) {
    case fourcc("ispe"):
        return Ispe;
    case fourcc("hvcC"):
        return HvcC;
    case fourcc("av1C"):
        return Av1C;
    case fourcc("pixi"):
        return Pixi;
    case fourcc("auxC"):
        return AuxC;
    case fourcc("irot"):
        return Irot;
    case fourcc("imir"):
        return Imir;
    case fourcc("clap"):
        return Clap;
    default:
        return -1;
    }
}

bool isDerived(quint32 type)
{
    return type == fourcc("grid") || type == fourcc("iovl") || type == fourcc("iden");
}

struct Item {
    quint32 type = 0;
    // The item's first associated property of each kind, 1-based (0: none):
    // a file may give one item many associations and name it as many tiles.
    std::array<quint16, Kinds> first{};
};

// The metadata of the image items, as far as the decode's size needs it.
struct Items {
    bool hasPrimary = false;
    quint32 primary = 0;
    QHash<quint32, Item> items;
    QList<Box> properties;
    QHash<quint32, Location> locations;     // of derived images, whose descriptions are read
    QHash<quint32, QList<quint32>> derived; // "dimg" of derived images: their inputs
    QList<quint32> alphaCandidates;         // "auxl" to the primary image
    qsizetype references = 0;
    bool hasItemData = false;
    qint64 itemDataBegin = 0;
    qint64 itemDataEnd = 0;
};

void readItemInfo(const QByteArray& b, const Box& iinf, Items* items)
{
    Cursor c{b, iinf.body, iinf.end};
    const int version = int(c.take(1));
    c.skip(3);
    c.skip(version == 0 ? 2 : 4); // the count: the boxes themselves are read
    if (!c.ok)
        return;
    Boxes boxes(b, c.at, iinf.end);
    for (Box infe; items->items.size() < kMaxItems && boxes.next(&infe);) {
        if (infe.type != fourcc("infe"))
            continue;
        Cursor e{b, infe.body, infe.end};
        const int v = int(e.take(1));
        e.skip(3);
        if (v < 2)
            continue; // no item type before version 2
        const quint32 id = quint32(e.take(v == 2 ? 2 : 4));
        e.skip(2); // protection index
        const quint32 type = quint32(e.take(4));
        if (e.ok)
            items->items[id].type = type;
    }
}

const Item* itemOf(const Items& items, quint32 id)
{
    const auto found = items.items.constFind(id);
    return found == items.items.constEnd() ? nullptr : &found.value();
}

void readLocations(const QByteArray& b, const Box& iloc, Items* items)
{
    Cursor c{b, iloc.body, iloc.end};
    const int version = int(c.take(1));
    c.skip(3);
    const int sizes = int(c.take(1));
    const int offsetSize = sizes >> 4;
    const int lengthSize = sizes & 15;
    const int more = int(c.take(1));
    const int baseSize = more >> 4;
    const int indexSize = version >= 1 ? (more & 15) : 0;
    const auto valid = [](int size) { return size == 0 || size == 4 || size == 8; };
    if (version > 2 || !valid(offsetSize) || !valid(lengthSize) || !valid(baseSize) || !valid(indexSize))
        return;
    const quint64 count = c.take(version < 2 ? 2 : 4);
    for (quint64 i = 0; i < count && c.ok; ++i) {
        const quint32 id = quint32(c.take(version < 2 ? 2 : 4));
        Location location;
        if (version >= 1)
            location.method = int(c.take(2) & 15);
        c.skip(2); // data reference
        const quint64 base = c.take(baseSize);
        const quint64 extents = c.take(2);
        // Each extent takes its fields' bytes: a count the box cannot hold
        // is not believed.
        const qint64 extentBytes = indexSize + offsetSize + lengthSize;
        if (!c.ok || (extentBytes == 0 ? extents > 1 : qint64(extents) > c.left() / extentBytes))
            return;
        // Only a derived image's description is ever read.
        const Item* item = itemOf(*items, id);
        const bool kept = item && isDerived(item->type);
        for (quint64 e = 0; e < extents && c.ok; ++e) {
            c.skip(indexSize);
            Extent extent;
            const quint64 offset = c.take(offsetSize);
            extent.length = c.take(lengthSize);
            // Offsets past 2^62 are read as past any file.
            extent.offset = std::min<quint64>(base, quint64(1) << 62) + std::min<quint64>(offset, quint64(1) << 62);
            if (kept && location.extents.size() < kMaxExtents)
                location.extents << extent;
        }
        if (c.ok && kept)
            items->locations.insert(id, location);
    }
}

void readReferences(const QByteArray& b, const Box& iref, Items* items)
{
    Cursor c{b, iref.body, iref.end};
    const int version = int(c.take(1));
    c.skip(3);
    if (!c.ok)
        return;
    const int idSize = version == 0 ? 2 : 4;
    Boxes boxes(b, c.at, iref.end);
    for (Box ref; boxes.next(&ref);) {
        const bool inputs = ref.type == fourcc("dimg");
        if (!inputs && ref.type != fourcc("auxl"))
            continue;
        Cursor r{b, ref.body, ref.end};
        const quint32 from = quint32(r.take(idSize));
        const quint64 count = r.take(2);
        if (!r.ok || qint64(count) > r.left() / idSize)
            continue;
        const Item* item = itemOf(*items, from);
        if (inputs && item && isDerived(item->type)) {
            // A second box for one item adds to the first, in order.
            QList<quint32>& to = items->derived[from];
            for (quint64 i = 0; i < count && items->references < kMaxReferences; ++i, ++items->references)
                to << quint32(r.take(idSize));
        } else if (!inputs && item && items->hasPrimary) {
            for (quint64 i = 0; i < count; ++i) {
                if (quint32(r.take(idSize)) == items->primary && items->alphaCandidates.size() < kMaxAlphaCandidates
                    && !items->alphaCandidates.contains(from))
                    items->alphaCandidates << from;
            }
        }
    }
}

void readProperties(const QByteArray& b, const Box& iprp, Items* items)
{
    Box ipco;
    if (findBox(b, iprp.body, iprp.end, fourcc("ipco"), &ipco)) {
        Boxes boxes(b, ipco.body, ipco.end);
        for (Box property; items->properties.size() < kMaxProperties && boxes.next(&property);)
            items->properties << property;
    }
    Boxes inside(b, iprp.body, iprp.end);
    for (Box ipma; inside.next(&ipma);) {
        if (ipma.type != fourcc("ipma"))
            continue;
        Cursor c{b, ipma.body, ipma.end};
        const int version = int(c.take(1));
        const bool wide = (c.take(3) & 1) != 0;
        const quint64 count = c.take(4);
        for (quint64 i = 0; i < count && c.ok; ++i) {
            const quint32 id = quint32(c.take(version < 1 ? 2 : 4));
            const int n = int(c.take(1));
            const auto found = items->items.find(id);
            for (int a = 0; a < n && c.ok; ++a) {
                const int index = int(wide ? c.take(2) & 0x7fff : c.take(1) & 0x7f);
                if (!c.ok || found == items->items.end() || index < 1 || index > items->properties.size())
                    continue;
                const int kind = kindOf(items->properties.at(index - 1).type);
                if (kind >= 0 && found->first[kind] == 0)
                    found->first[kind] = quint16(index);
            }
        }
    }
}

Items readItems(const QByteArray& b, const Box& meta)
{
    Items items;
    Cursor c{b, meta.body, meta.end};
    c.skip(4); // version and flags
    if (!c.ok)
        return items;
    // The items and the primary one first: what is kept of the rest
    // depends on them.
    Boxes first(b, c.at, meta.end);
    for (Box box; first.next(&box);) {
        if (box.type == fourcc("pitm")) {
            Cursor p{b, box.body, box.end};
            const int version = int(p.take(1));
            p.skip(3);
            items.primary = quint32(p.take(version == 0 ? 2 : 4));
            items.hasPrimary = p.ok;
        } else if (box.type == fourcc("iinf")) {
            readItemInfo(b, box, &items);
        } else if (box.type == fourcc("idat")) {
            items.hasItemData = true;
            items.itemDataBegin = box.body;
            items.itemDataEnd = box.end;
        }
    }
    Boxes then(b, c.at, meta.end);
    for (Box box; then.next(&box);) {
        if (box.type == fourcc("iloc"))
            readLocations(b, box, &items);
        else if (box.type == fourcc("iref"))
            readReferences(b, box, &items);
        else if (box.type == fourcc("iprp"))
            readProperties(b, box, &items);
    }
    return items;
}

const Box* property(const Items& items, quint32 id, Kind kind)
{
    const Item* item = itemOf(items, id);
    const int index = item ? item->first[kind] : 0;
    return index > 0 ? &items.properties.at(index - 1) : nullptr;
}

bool extentOf(const QByteArray& b, const Items& items, quint32 id, QSize* size)
{
    const Box* ispe = property(items, id, Ispe);
    if (!ispe)
        return false;
    Cursor c{b, ispe->body, ispe->end};
    c.skip(4);
    const quint64 width = c.take(4);
    const quint64 height = c.take(4);
    if (!c.ok || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return false;
    *size = QSize(int(width), int(height));
    return true;
}

// The chroma layout and bits a sample of a decoder configuration
// ("hvcC", "av1C", also inside a sample entry); false when it is neither.
bool readConfig(const QByteArray& b, const Box& config, IsoImage::Picture* picture)
{
    Cursor c{b, config.body, config.end};
    if (config.type == fourcc("hvcC")) {
        c.skip(16);
        const int chroma = int(c.take(1));
        const int luma = int(c.take(1));
        if (!c.ok)
            return false;
        picture->chromaFormat = chroma & 3;
        picture->depth = (luma & 7) + 8;
        return true;
    }
    if (config.type == fourcc("av1C")) {
        c.skip(2);
        const int flags = int(c.take(1));
        if (!c.ok)
            return false;
        picture->depth = (flags & 0x40) ? ((flags & 0x20) ? 12 : 10) : 8;
        const bool subX = flags & 0x08;
        const bool subY = flags & 0x04;
        picture->chromaFormat = (flags & 0x10) ? 0 : subX && subY ? 1 : subX ? 2 : 3;
        return true;
    }
    return false;
}

// A coded image's configuration, then its pixel information.
void readCoding(const QByteArray& b, const Items& items, quint32 id, IsoImage::Picture* picture)
{
    for (const Kind kind : {HvcC, Av1C}) {
        if (const Box* config = property(items, id, kind))
            readConfig(b, *config, picture);
    }
    if (const Box* pixi = property(items, id, Pixi)) {
        Cursor c{b, pixi->body, pixi->end};
        c.skip(4);
        const int channels = int(c.take(1));
        const int bits = int(c.take(1));
        if (c.ok && channels > 0 && bits > 0)
            picture->depth = std::max(picture->depth, bits);
    }
}

bool isAlpha(const QByteArray& b, const Items& items, quint32 id)
{
    const Box* auxC = property(items, id, AuxC);
    if (!auxC || auxC->end - auxC->body < 4)
        return false;
    const QByteArray type = b.mid(auxC->body + 4, auxC->end - auxC->body - 4);
    return type.startsWith("urn:mpeg:hevc:2015:auxid:1") || type.startsWith("urn:mpeg:mpegB:cicp:systems:auxiliary:alpha");
}

enum class Data { Ok, Missing, Bad };

// The first `wanted` bytes of an item's data.
Data itemData(const QByteArray& b, const Items& items, quint32 id, qint64 wanted, bool complete, QByteArray* out)
{
    const auto found = items.locations.constFind(id);
    if (found == items.locations.constEnd() || found->extents.isEmpty())
        return Data::Bad;
    QByteArray data;
    for (const Extent& extent : found->extents) {
        qint64 begin = 0;
        qint64 end = 0;
        if (found->method == 0) {
            begin = 0;
            end = b.size();
        } else if (found->method == 1 && items.hasItemData) {
            begin = items.itemDataBegin;
            end = items.itemDataEnd;
        } else {
            return Data::Bad;
        }
        if (extent.offset > quint64(end - begin))
            return complete || found->method == 1 ? Data::Bad : Data::Missing;
        const qint64 at = begin + qint64(extent.offset);
        const qint64 length = extent.length == 0 ? end - at : qint64(std::min<quint64>(extent.length, quint64(1) << 62));
        const qint64 have = std::min<qint64>(length, end - at);
        data += b.mid(at, std::min<qint64>(have, wanted - data.size()));
        if (data.size() >= wanted)
            break;
        if (have < length)
            return complete || found->method == 1 ? Data::Bad : Data::Missing;
    }
    if (data.size() < wanted)
        return Data::Bad;
    *out = data;
    return Data::Ok;
}

struct Resolved {
    IsoImage::Layout::State state = IsoImage::Layout::State::Unknown;
    IsoImage::Picture picture;
};

using State = IsoImage::Layout::State;

Resolved refused()
{
    return Resolved{State::Refused, {}};
}

// `inputs`: resolving the inputs of a grid or an overlay, which are coded
// images (through identities at most), so that the work stays in
// proportion to the references.
Resolved resolve(const QByteArray& b, const Items& items, quint32 id, bool complete, int depth, bool inputs);

// A grid or an overlay: its description, its inputs, and the output
// checked against both.
Resolved resolveDerived(const QByteArray& b, const Items& items, quint32 id, bool grid, bool complete, int depth)
{
    const QList<quint32> inputs = items.derived.value(id);
    QSize claimed;
    if (inputs.isEmpty() || !extentOf(b, items, id, &claimed))
        return refused();
    Resolved out{State::Ok, {}};
    IsoImage::Picture& p = out.picture;
    p.derived = true;
    p.tiles = 0;
    for (quint32 input : inputs) {
        const Resolved tile = resolve(b, items, input, complete, depth + 1, true);
        if (tile.state != State::Ok)
            return refused();
        // The tiles of a grid are of one size.
        if (grid && p.tiles > 0 && tile.picture.size != p.tileSize)
            return refused();
        if (p.tiles == 0) {
            p.depth = tile.picture.depth;
            p.chromaFormat = tile.picture.chromaFormat;
        }
        p.tileSize = p.tileSize.expandedTo(tile.picture.size);
        p.tiles += tile.picture.tiles;
    }

    // Version and flags (bit 0: 32-bit sizes); a grid's rows and columns
    // less one, an overlay's fill colour (four 16-bit values); the output
    // size; an overlay's offset of every input.
    QByteArray head;
    const qint64 before = grid ? 4 : 10;
    Data data = itemData(b, items, id, 2, complete, &head);
    const bool wide = data == Data::Ok && (quint8(head[1]) & 1) != 0;
    const int field = wide ? 4 : 2;
    const qint64 wanted = before + 2 * field + (grid ? 0 : qint64(inputs.size()) * 2 * field);
    if (data == Data::Ok)
        data = itemData(b, items, id, wanted, complete, &head);
    if (data == Data::Bad || (data == Data::Ok && quint8(head[0]) != 0))
        return refused();
    const qint64 tileWidth = p.tileSize.width();
    const qint64 tileHeight = p.tileSize.height();
    if (data == Data::Missing) {
        // The output cannot be larger than its inputs cover, or the reader
        // refuses it; an overlay's canvas can, so it stays unknown.
        if (!grid)
            return Resolved{};
        const qint64 down = std::min<qint64>(tileHeight * p.tiles, INT_MAX);
        p.size = QSize(p.tileSize.width(), int(down));
        return out;
    }
    Cursor c{head, before, head.size()};
    const quint64 width = c.take(field);
    const quint64 height = c.take(field);
    if (!c.ok || width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        return refused();
    p.size = QSize(int(width), int(height));
    if (p.size != claimed)
        return refused();
    if (grid) {
        const qint64 rows = quint8(head[2]) + 1;
        const qint64 columns = quint8(head[3]) + 1;
        if (rows * columns != inputs.size() || columns * tileWidth < qint64(width) || rows * tileHeight < qint64(height))
            return refused();
    }
    return out;
}

Resolved resolve(const QByteArray& b, const Items& items, quint32 id, bool complete, int depth, bool inputs)
{
    // Derivations nest an image or two deep; a chain or loop is not believed.
    const Item* item = itemOf(items, id);
    if (depth > 4 || !item)
        return refused();
    const quint32 type = item->type;
    if (type == fourcc("grid") || type == fourcc("iovl")) {
        if (inputs)
            return refused();
        return resolveDerived(b, items, id, type == fourcc("grid"), complete, depth);
    }
    if (type == fourcc("iden")) {
        const QList<quint32> derivedFrom = items.derived.value(id);
        if (derivedFrom.size() != 1)
            return refused();
        return resolve(b, items, derivedFrom.first(), complete, depth + 1, inputs);
    }
    Resolved out{State::Ok, {}};
    if (!extentOf(b, items, id, &out.picture.size))
        return depth == 0 ? Resolved{} : refused();
    out.picture.tileSize = out.picture.size;
    readCoding(b, items, id, &out.picture);
    return out;
}

quint64 placesFor(quint64 count)
{
    quint64 places = count == 0 ? 0 : 1;
    while (places < count && places < (quint64(1) << 48))
        places <<= 1;
    return places;
}

// The samples a track's table makes, its key samples and the bytes of the
// table. A sample count past the sizes box is refused by libavif, and so
// is one past its chunks times the most samples a chunk is given (where
// every entry of that is in the bytes).
void readSampleTable(const QByteArray& b, qint64 from, qint64 to, IsoImage::Layout* layout)
{
    quint64 sized = 0;
    bool sizes = false;
    quint64 chunks = 0;
    bool chunked = false;
    quint64 perChunk = 0;
    bool mapped = false;
    quint64 keys = 0;
    Boxes boxes(b, from, to);
    for (Box box; boxes.next(&box);) {
        const quint32 type = box.type;
        if (type == fourcc("stsz") || type == fourcc("stz2")) {
            Cursor c{b, box.body + 8, box.end};
            const quint64 count = c.take(4);
            if (c.ok) {
                sized = sizes ? std::min(sized, count) : count;
                sizes = true;
            }
        } else if (type == fourcc("stco") || type == fourcc("co64")) {
            Cursor c{b, box.body + 4, box.end};
            const quint64 count = c.take(4);
            if (c.ok) {
                chunks = std::max(chunks, count);
                chunked = true;
            }
        } else if (type == fourcc("stsc") && !box.cut) {
            Cursor c{b, box.body + 4, box.end};
            const quint64 entries = c.take(4);
            quint64 most = 0;
            for (quint64 i = 0; c.ok && i < entries; ++i) {
                c.skip(4);
                most = std::max(most, c.take(4));
                c.skip(4);
            }
            if (c.ok) {
                perChunk = std::max(perChunk, most);
                mapped = true;
            }
        } else if (type == fourcc("stss")) {
            Cursor c{b, box.body + 4, box.end};
            keys = std::max(keys, c.take(4));
        }
        if (type == fourcc("stsz") || type == fourcc("stz2") || type == fourcc("stco") || type == fourcc("co64")
            || type == fourcc("stsc") || type == fourcc("stts") || type == fourcc("stss") || type == fourcc("ctts"))
            layout->sampleTableBytes += quint64(box.end - box.body);
    }
    quint64 samples = sizes ? sized : std::numeric_limits<quint64>::max();
    if (chunked && mapped)
        samples = std::min(samples, perChunk == 0 || chunks <= samples / perChunk ? chunks * perChunk : samples);
    if (!sizes && !(chunked && mapped))
        samples = 0;
    // Each track's arrays double apart from the others'.
    constexpr quint64 kMost = quint64(1) << 50;
    layout->samplePlaces = std::min(layout->samplePlaces + placesFor(samples), kMost);
    layout->keyPlaces = std::min(layout->keyPlaces + placesFor(std::min(keys, samples)), kMost);
}

// The sample entries of every track: a visual sample entry's width and
// height follow 24 bytes; its own boxes follow 78.
void readTracks(const QByteArray& b, qint64 from, qint64 to, IsoImage::Layout* layout, int depth)
{
    if (depth > 8)
        return;
    Boxes boxes(b, from, to);
    for (Box box; boxes.next(&box);) {
        const quint32 type = box.type;
        if (type == fourcc("moov") || type == fourcc("trak") || type == fourcc("mdia") || type == fourcc("minf")
            || type == fourcc("stbl")) {
            if (type == fourcc("stbl"))
                readSampleTable(b, box.body, box.end, layout);
            readTracks(b, box.body, box.end, layout, depth + 1);
        } else if (type == fourcc("stsd")) {
            readTracks(b, box.body + 8, box.end, layout, depth + 1);
        } else if (type == fourcc("av01") || type == fourcc("hvc1") || type == fourcc("hev1")) {
            Cursor c{b, box.body + 24, box.end};
            const int width = int(c.take(2));
            const int height = int(c.take(2));
            if (!c.ok)
                continue;
            // Only the largest is kept: it has the largest peak.
            ++layout->tracks;
            if (qint64(width) * height > qint64(layout->largestTrack.width()) * layout->largestTrack.height())
                layout->largestTrack = QSize(width, height);
            Boxes configs(b, box.body + 78, box.end);
            for (Box config; configs.next(&config);) {
                IsoImage::Picture coding;
                if (readConfig(b, config, &coding)) {
                    layout->trackDepth = std::max(layout->trackDepth, coding.depth);
                    layout->trackChroma = std::max(layout->trackChroma, coding.chromaFormat);
                }
            }
        }
    }
}

bool containsAny(const QByteArrayList& brands, std::initializer_list<const char*> wanted)
{
    for (const char* brand : wanted) {
        if (brands.contains(QByteArray(brand)))
            return true;
    }
    return false;
}

} // namespace

namespace IsoImage {

QByteArrayList brands(const QByteArray& head)
{
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return {};
    // 0 (box runs to the end) and 1 (64-bit size) are legal but never used
    // for "ftyp"; the box must at least hold its major and minor brand.
    const quint32 boxSize = qFromBigEndian<quint32>(head.constData());
    if (boxSize < 16)
        return {};
    const qint64 available = std::min<qint64>({boxSize, head.size(), kMaxBrandBytes});
    QByteArrayList list{head.mid(8, 4)};
    for (qint64 at = 16; at + 4 <= available; at += 4)
        list << head.mid(at, 4);
    return list;
}

QByteArrayList brands(QIODevice* device)
{
    if (!device || !device->isOpen() || !device->isReadable())
        return {};
    return brands(device->peek(kMaxBrandBytes));
}

bool hasAvifBrand(const QByteArrayList& brands)
{
    return containsAny(brands, {"avif", "avis"});
}

bool hasHeifBrand(const QByteArrayList& brands)
{
    if (brands.isEmpty() || hasAvifBrand(brands))
        return false;
    return containsAny(brands, {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"});
}

Layout read(const QByteArray& bytes, bool complete)
{
    Layout layout;
    const QByteArrayList list = brands(bytes);
    layout.avif = hasAvifBrand(list);
    if (!layout.avif && !hasHeifBrand(list))
        return layout;
    readTracks(bytes, 0, bytes.size(), &layout, 0);
    // libheif and libavif parse every box of the file (libavif the whole
    // movie box too), past any cap of this parse, and hold each: a file
    // that needs more is not believed.
    {
        qint64 count = 0;
        Boxes top(bytes, 0, bytes.size());
        for (Box box; top.next(&box);) {
            if (++count > kMaxTopLevelBoxes || (box.type == fourcc("moov") && box.size > kMaxMovieBytes)) {
                layout.state = State::Refused;
                return layout;
            }
        }
    }
    Box meta;
    // Metadata cut short by the bytes given is not judged.
    if (!findBox(bytes, 0, bytes.size(), fourcc("meta"), &meta) || (meta.cut && !complete))
        return layout;
    const Items items = readItems(bytes, meta);
    if (!items.hasPrimary)
        return layout;
    const Resolved primary = resolve(bytes, items, items.primary, complete, 0, false);
    layout.state = primary.state;
    layout.primary = primary.picture;
    for (const Kind transformation : {Irot, Imir, Clap}) {
        if (property(items, items.primary, transformation))
            layout.primary.transformed = true;
    }
    // An alpha plane is an auxiliary image of the primary one, decoded
    // beside it as its own item makes it.
    for (const quint32 candidate : items.alphaCandidates) {
        if (!isAlpha(bytes, items, candidate))
            continue;
        const Resolved alpha = resolve(bytes, items, candidate, complete, 0, false);
        if (alpha.state == State::Refused) {
            layout.state = State::Refused;
            return layout;
        }
        QSize claimed;
        QSize master;
        const bool sized = extentOf(bytes, items, candidate, &claimed);
        // libheif leaves out an alpha image whose extent is not its
        // master's; libavif decodes it whole before it compares.
        if (!layout.avif && sized && extentOf(bytes, items, items.primary, &master) && claimed != master)
            continue;
        layout.primary.alpha = true;
        if (alpha.state == State::Ok) {
            Picture::Alpha& a = layout.primary.alphaImage;
            a.size = alpha.picture.size;
            a.tileSize = alpha.picture.tileSize;
            a.tiles = alpha.picture.tiles;
            a.depth = alpha.picture.depth;
            a.derived = alpha.picture.derived;
        }
        break;
    }
    return layout;
}

} // namespace IsoImage

namespace {

double sampleBytes(int depth)
{
    return depth > 8 ? 2 : 1;
}

// Bytes a pixel of the decoded colour planes: luma and the two chroma
// planes as subsampled, at the sample size.
double colourPlaneBytes(const IsoImage::Picture& picture)
{
    static const double chroma[] = {0, 0.5, 1, 2}; // monochrome, 4:2:0, 4:2:2, 4:4:4
    return sampleBytes(picture.depth) * (1 + chroma[std::clamp(picture.chromaFormat, 0, 3)]);
}

// The same with the alpha plane, at the picture's size.
double planeBytes(const IsoImage::Picture& picture)
{
    return colourPlaneBytes(picture) + (picture.alpha ? sampleBytes(picture.depth) : 0);
}

// What Qt's reader holds, a pixel, while it scales the reader's image to a
// thumbnail: the image and the 32-bit copies it scales from, as measured
// for each format the readers give (none for 32-bit opaque images).
double scaledHoldBytes(bool avif, bool alpha)
{
    if (avif)
        return alpha ? 13 : 4; // ARGB32, RGB32
    return alpha ? 8 : 10;     // RGBA8888, RGB888
}

// A decoder instance of libavif's for every tile it decodes (alpha tiles
// too), kept until the image is put together, with its padded picture.
constexpr double kAvifTileBytes = 512 * 1024;
// A sequence's samples, key samples and tables (see peakBytes), as
// measured: a place of the sample arrays takes 78 bytes, and 16 more while
// they grow by copying (until the allocator maps them, some 32 MiB on); a
// place of the key arrays up to 23; a byte of the tables about one.
constexpr double kAvifSamplePlaceBytes = 84;
constexpr double kAvifCopiedPlaceBytes = 16;
constexpr double kAvifCopiedBytes = 36 << 20;
constexpr double kAvifKeyPlaceBytes = 24;
constexpr double kAvifTableBytesPerByte = 1.25;

double pixelsOf(const IsoImage::Picture& picture)
{
    return double(picture.size.width()) * picture.size.height();
}

// The decoder makes each tile whole before it takes what the output shows
// of it, so a tile larger than the output counts as it is.
double decodedPixels(QSize size, QSize tileSize)
{
    return std::max(double(size.width()) * size.height(), double(tileSize.width()) * tileSize.height());
}

double decodedPixelsOf(const IsoImage::Picture& picture)
{
    return decodedPixels(picture.size, picture.tileSize);
}

// The alpha image as decoded: its own item's, else the picture's.
IsoImage::Picture::Alpha alphaOf(const IsoImage::Picture& picture)
{
    if (picture.alphaImage.size.isValid())
        return picture.alphaImage;
    return {picture.size, picture.tileSize, picture.tiles, picture.depth, picture.derived};
}

// A tile's size is checked by no cap before its peak is: the peak stays
// where the callers can take it as a qint64, far past any limit.
double inRange(double bytes)
{
    return std::min(bytes, 4e18);
}

} // namespace

namespace IsoImage {

double heifPeakBytes(const Picture& picture, bool scaled)
{
    // libheif holds the interleaved pixels (in planes of two bytes a
    // sample before deeper samples are brought to 8 bits) beside the
    // reader's image of them; alpha adds its plane. Measured at 4:2:0,
    // single images and grids alike, within 2 % (10 % for deep alpha).
    const double channels = picture.alpha ? 4 : 3;
    // A turn, mirror or crop copies the interleaved pixels once more.
    const double perPixel = 1.02 * (2 * channels * (picture.depth > 8 ? 2 : 1)) + (picture.alpha ? 1.5 : 0)
                            + (picture.transformed ? channels : 0);
    const double pixels = pixelsOf(picture);
    // An alpha image decoded larger than the picture holds its planes for
    // the rest.
    const IsoImage::Picture::Alpha alpha = alphaOf(picture);
    const double alphaPixels = picture.alpha ? decodedPixels(alpha.size, alpha.tileSize) : 0;
    const double alphaBeyond =
        std::max(0.0, alphaPixels - decodedPixelsOf(picture)) * (1.02 * 2 * sampleBytes(alpha.depth) + 1.5);
    return inRange(std::max(decodedPixelsOf(picture) * perPixel + alphaBeyond,
                            scaled ? pixels * scaledHoldBytes(false, picture.alpha) : 0.0));
}

double avifPeakBytes(const Picture& picture, bool scaled)
{
    // The reader's 32-bit frame beside dav1d's planes and its working
    // buffers; a grid keeps every tile's planes beside the planes they
    // are copied into; a turn, mirror or crop copies the frame once more.
    // The alpha image's plane, at its own size and depth, likewise.
    const double planes = colourPlaneBytes(picture);
    const double pixels = pixelsOf(picture);
    const double perPixel = 4 + 1.25 * planes + (picture.derived ? planes : 0) + (picture.transformed ? 4 : 0);
    double alphaBytes = 0;
    double tiles = double(picture.tiles);
    if (picture.alpha) {
        const IsoImage::Picture::Alpha alpha = alphaOf(picture);
        const double plane = sampleBytes(alpha.depth);
        alphaBytes = decodedPixels(alpha.size, alpha.tileSize) * (1.25 * plane + (alpha.derived ? plane : 0));
        tiles += double(alpha.tiles);
    }
    return inRange(std::max(decodedPixelsOf(picture) * perPixel + alphaBytes + tiles * kAvifTileBytes,
                            scaled ? pixels * scaledHoldBytes(true, picture.alpha) : 0.0));
}

double leastBytesPerPixel()
{
    Picture least;
    least.size = QSize(1, 1);
    least.chromaFormat = 0;
    return std::min(heifPeakBytes(least, false), avifPeakBytes(least, false) - kAvifTileBytes);
}

double peakBytes(const Layout& layout, bool scaled)
{
    double peak = 0;
    if (layout.state == Layout::State::Ok)
        peak = layout.avif ? avifPeakBytes(layout.primary, scaled) : heifPeakBytes(layout.primary, scaled);
    if (layout.tracks > 0) {
        Picture frame;
        frame.size = frame.tileSize = layout.largestTrack;
        frame.depth = layout.trackDepth;
        frame.chromaFormat = layout.trackChroma < 0 ? 3 : layout.trackChroma;
        frame.alpha = layout.tracks > 1;
        // A sequence's AV1 decoder keeps up to eight reference frames
        // beside the one it hands out.
        const double references = layout.avif ? 8 * planeBytes(frame) * pixelsOf(frame) : 0;
        peak = std::max(peak, references + (layout.avif ? avifPeakBytes(frame, scaled) : heifPeakBytes(frame, scaled)));
    }
    // libavif parses every track's table and makes an entry for each sample
    // it may decode, in arrays that double as they grow.
    if (layout.avif) {
        const double places = double(layout.samplePlaces);
        peak += kAvifSamplePlaceBytes * places + std::min(kAvifCopiedPlaceBytes * places, kAvifCopiedBytes)
            + kAvifKeyPlaceBytes * double(layout.keyPlaces) + kAvifTableBytesPerByte * double(layout.sampleTableBytes);
    }
    return peak;
}

} // namespace IsoImage
