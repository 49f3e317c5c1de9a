// Writes the fuzz seed corpus of the PSD reader: small documents of every
// mode, depth and compression. Run by hand: make_psd_corpus fuzz/corpus/fuzz_psd
#include "PsdWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // These five numbers are copied directly into the PsdDocument header fields of the same names.
    struct Seed {
        const char* name;
        quint16 mode, depth, channels, version, compression;
    };
    // Version 2 marks the PSB seeds, and compression 1 marks the PackBits seeds, named "rle".
    const Seed seeds[] = {
        {"bitmap-raw", 0, 1, 1, 1, 0},   {"bitmap-rle", 0, 1, 1, 1, 1},   {"grey8-rle", 1, 8, 1, 1, 1},
        {"greya16-raw", 1, 16, 2, 1, 0}, {"indexed-rle", 2, 8, 1, 1, 1},  {"rgb8-raw", 3, 8, 3, 1, 0},
        {"rgba8-rle", 3, 8, 4, 1, 1},    {"rgb16-rle", 3, 16, 3, 1, 1},   {"rgba16-psb", 3, 16, 4, 2, 0},
        {"cmy8-raw", 4, 8, 3, 1, 0},     {"cmyk8-rle", 4, 8, 4, 1, 1},    {"cmyka16-psb-rle", 4, 16, 5, 2, 1},
        {"multi8-raw", 7, 8, 4, 1, 0},   {"duotone8-raw", 8, 8, 1, 1, 0}, {"lab8-rle", 9, 8, 3, 1, 1},
        {"laba16-psb", 9, 16, 4, 2, 0},
    };
    // A fixed seed makes the corpus identical on every run.
    QRandomGenerator random(11);
    for (const Seed& s : seeds) {
        PsdDocument doc;
        doc.mode = s.mode;
        doc.depth = s.depth;
        doc.channels = s.channels;
        doc.version = s.version;
        doc.compression = s.compression;
        doc.width = 9;
        doc.height = 4;
        // Only mode 2 carries colour mode data: 60 bytes of 0x40.
        if (s.mode == 2)
            doc.colorModeData = QByteArray(60, '\x40');
        doc.resources = QByteArray("8BIM\x03\xed\0\0\0\0\0\x04\0\0\0\0", 16);
        // A four-byte layer section with every byte zero.
        doc.layers = QByteArray(4, '\0');
        // Sized from the header: width 9 at depth 16 gives 18 bytes per row and 72 per plane,
        // times the channel count. At depth 1 it is 2 bytes per row and 8 per plane.
        doc.planes.resize(qsizetype(psdPlaneBytes(doc) * doc.channels));
        for (qsizetype i = 0; i < doc.planes.size(); ++i)
            doc.planes[i] = char(i % 7 < 3 ? 0x80 : random.bounded(256));
        QFile file(dir.filePath(QString::fromLatin1(s.name) + QStringLiteral(".psd")));
        // The first seed that cannot be written ends the program with 1.
        if (!file.open(QIODevice::WriteOnly) || file.write(writePsd(doc)) < 0) {
            fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    // Hostile headers: sizes the body cannot hold, a run past the planes,
    // a file cut inside its data.
    auto save = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name) + QStringLiteral(".psd")));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // A PSB header claiming 300000 × 300000 pixels, with only 100 bytes of raw planes behind it.
    PsdDocument huge;
    huge.version = 2;
    huge.width = huge.height = 300000;
    huge.planes = QByteArray(100, '\x55');
    // PackBits with empty planes: rows is 0, so writePsd stops after the compression tag, with no
    // row table.
    PsdDocument overrun;
    overrun.mode = 1;
    overrun.channels = 1;
    overrun.width = overrun.height = 4;
    overrun.compression = 1;
    PsdDocument cut;
    cut.width = cut.height = 3;
    cut.planes = QByteArray(27, '\x21');
    // Behind overrun come eight zero bytes, the size of a PSD row table for its four rows at two
    // bytes each, then two packets that packBits would write for a 128-byte run (1 - 128 = -127,
    // 0x81), far longer than a 4-byte row. The cut file loses its last five bytes, which lie
    // inside its 27 raw plane bytes.
    if (!save("hostile-psb-huge", writePsd(huge))
        || !save("hostile-rle-overrun", writePsd(overrun) + QByteArray(8, '\0') + QByteArray("\x81\x01\x81\x01", 4))
        || !save("hostile-cut", writePsd(cut).chopped(5))) {
        fprintf(stderr, "cannot write the hostile seeds\n");
        return 1;
    }
    return 0;
}
