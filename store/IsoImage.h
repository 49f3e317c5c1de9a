#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QSize>

class QIODevice;

// HEIF and AVIF files as their decoders will really read them, taken from
// the boxes before any library sees the file: the brands that name the
// format, the primary picture at the size the decoder makes (a grid's or an
// overlay's output, not the size its item claims), with its tiles, and what
// decoding it holds at its peak. The estimate of the store and the two
// readers of the image plugins share these facts.
namespace IsoImage {

// The brands of the leading "ftyp" box: the major brand first, then the
// compatible ones (those of its first 256 bytes); empty when the bytes do
// not start with a well-formed one. The device is peeked at, not moved.
QByteArrayList brands(const QByteArray& head);
QByteArrayList brands(QIODevice* device);

// A file that names an AV1 brand is an AVIF even when it also names the
// generic "mif1", so that the two readers never both claim one file.
bool hasAvifBrand(const QByteArrayList& brands);
bool hasHeifBrand(const QByteArrayList& brands);

struct Picture {
    QSize size;         // the decoded picture, before any turn or crop
    QSize tileSize;     // the largest image it is made of (itself when coded)
    qint64 tiles = 1;   // images decoded to make it
    int depth = 8;      // bits a sample
    int chromaFormat = 3; // 0 monochrome, 1 4:2:0, 2 4:2:2, 3 4:4:4
    bool alpha = false; // an alpha plane comes with it
    bool derived = false; // a grid or an overlay put together from tiles
    bool transformed = false; // turned, mirrored or cropped after decoding
    // The alpha image as its own item makes it, where the boxes tell (a
    // size, depth or grid of its own); left empty, the alpha plane is the
    // picture's size.
    struct Alpha {
        QSize size;
        QSize tileSize;
        qint64 tiles = 0;
        int depth = 8;
        bool derived = false;
    } alphaImage;
};

struct Layout {
    enum class State {
        Unknown, // no primary picture found in the bytes given
        Ok,
        Refused, // the primary picture's boxes contradict each other
    };
    State state = State::Unknown;
    bool avif = false;
    Picture primary;        // valid when Ok
    int tracks = 0;         // the sample entries of every track
    QSize largestTrack;     // the largest sample size of them
    int trackDepth = 8;     // the deepest of them
    int trackChroma = -1;   // the fullest of them; -1 none given
    // Every track's table: the places of the arrays its samples and its key
    // samples may take (each a power of two), and the tables' bytes.
    quint64 samplePlaces = 0;
    quint64 keyPlaces = 0;
    quint64 sampleTableBytes = 0;
};

// A HEIF or AVIF of more top-level boxes, or with a larger movie box, is
// refused: a real one has a handful, and libavif's own count of frames
// stops far below what such a movie box holds.
constexpr qint64 kMaxTopLevelBoxes = 4096;
constexpr quint64 kMaxMovieBytes = quint64(128) << 20;

// Reads `bytes`, the whole file or its beginning. A grid or overlay is
// refused when its item size disagrees with its output, when its tiles are
// missing, differ in size or cannot cover the output, or when its
// description is malformed; with `complete` (the whole file) also when any
// of that lies past the bytes, which a beginning alone may leave out: then
// the output is taken as large as the tiles could make it. Boxes are
// walked, not listed: what the parse keeps (items, properties, references,
// brands) is capped whatever the bytes hold, and a file that needs more is
// not believed.
Layout read(const QByteArray& bytes, bool complete);

// Bytes decoding `picture` holds at its peak through the program's reader
// (libheif or libavif, then the reader's image), as measured; `scaled` for
// a thumbnail, which Qt's reader scales from the full image.
double heifPeakBytes(const Picture& picture, bool scaled);
double avifPeakBytes(const Picture& picture, bool scaled);
// The peak of the largest picture of the layout, primary or track.
double peakBytes(const Layout& layout, bool scaled);
// The least either reader holds a pixel of any picture.
double leastBytesPerPixel();

} // namespace IsoImage
