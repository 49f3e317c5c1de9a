/*
 * Builds Photoshop files byte by byte from a PsdDocument for the tests. writePsd writes the
 * big-endian header, then the colour mode data, resources and layers, each after its length, then
 * the compression tag. With compression 1 it splits the planes into rows of psdRowBytes, packs
 * each row with packBits, and writes the table of packed row sizes before the rows themselves. Any
 * other compression value copies the planes unchanged. Nothing checks that the header fields agree
 * with the data, so a document comes out exactly as it was given.
 */
#include "PsdWriter.h"

#include <QDataStream>
#include <QIODevice>

qint64 psdRowBytes(const PsdDocument& doc)
{
    // Rounds bits up to whole bytes: width 9 at depth 1 gives (9 + 7) / 8 = 2 bytes. The qint64
    // cast keeps width × depth from wrapping in 32 bits.
    return (qint64(doc.width) * doc.depth + 7) / 8;
}

qint64 psdPlaneBytes(const PsdDocument& doc)
{
    return psdRowBytes(doc) * doc.height;
}

QByteArray packBits(const QByteArray& bytes)
{
    QByteArray out;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Counts how many bytes from i repeat bytes[i], capped at 128, the most one control byte
        // can state.
        qsizetype run = 1;
        while (i + run < n && run < 128 && bytes[i + run] == bytes[i])
            ++run;
        if (run >= 2) {
            // A run of 2 to 128 bytes is stored as the count 1 - run (-1 to -127) and the repeated
            // byte once; four 0x80 bytes become 0xFD 0x80.
            out.append(char(1 - run));
            out.append(bytes[i]);
            i += run;
            continue;
        }
        qsizetype literal = 0;
        // Grows the literal until the next byte would begin a repeat, up to 128 bytes, stated as
        // literal - 1 (0 to 127).
        while (i + literal < n && literal < 128
               && !(i + literal + 1 < n && bytes[i + literal + 1] == bytes[i + literal]))
            ++literal;
        // Makes every pass advance by at least one byte.
        if (literal == 0)
            literal = 1;
        out.append(char(literal - 1));
        out.append(bytes.mid(i, literal));
        i += literal;
    }
    return out;
}

QByteArray writePsd(const PsdDocument& doc)
{
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData("8BPS", 4);
    out << doc.version;
    out.writeRawData("\0\0\0\0\0\0", 6);
    out << doc.channels << doc.height << doc.width << doc.depth << doc.mode;
    out << quint32(doc.colorModeData.size());
    out.writeRawData(doc.colorModeData.constData(), int(doc.colorModeData.size()));
    out << quint32(doc.resources.size());
    out.writeRawData(doc.resources.constData(), int(doc.resources.size()));
    // PSB (version 2) gives the layer section an 8-byte length, PSD a 4-byte one.
    if (doc.version == 2)
        out << quint64(doc.layers.size());
    else
        out << quint32(doc.layers.size());
    out.writeRawData(doc.layers.constData(), int(doc.layers.size()));
    out << doc.compression;
    // Any value other than 1 writes the planes unpacked, including codes the writer does not know.
    if (doc.compression != 1) {
        out.writeRawData(doc.planes.constData(), int(doc.planes.size()));
        return file;
    }
    const qint64 row = psdRowBytes(doc);
    // Only whole rows are packed; trailing bytes short of a row are dropped, and a zero row size
    // packs nothing. Rows of every channel follow one another.
    const qint64 rows = row > 0 ? doc.planes.size() / row : 0;
    QList<QByteArray> packed;
    for (qint64 r = 0; r < rows; ++r)
        packed.append(packBits(doc.planes.mid(r * row, row)));
    // All row byte counts come first, 4 bytes each in PSB and 2 in PSD, followed by the packed
    // rows in the same order.
    for (const QByteArray& p : packed) {
        if (doc.version == 2)
            out << quint32(p.size());
        else
            out << quint16(p.size());
    }
    for (const QByteArray& p : packed)
        out.writeRawData(p.constData(), int(p.size()));
    return file;
}
