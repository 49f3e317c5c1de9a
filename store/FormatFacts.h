#pragma once

#include <QByteArray>
#include <QImage>
#include <QtGlobal>

#include <functional>

class QIODevice;

// Facts of the image formats that more than one part of the program reads
// (the file kinds, the decode estimate and the readers of the image
// plugins), each stated once. ISO boxes and brands are IsoImage's.
namespace FormatFacts {

namespace Png {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kSignatureBytes = 8;

// Chunk types.
constexpr char kHeader[] = "IHDR";
constexpr char kImageData[] = "IDAT";
constexpr char kEnd[] = "IEND";
constexpr char kTransparency[] = "tRNS";
constexpr char kAnimationControl[] = "acTL";

bool isType(const char* type, const char (&name)[5]);

// The chunks between the header and the image data: the walk over them
// ends at the first image data or the end chunk.
bool endsHeader(const char* type);

// What those chunks tell: an animation control among them makes an
// animated PNG; a transparency chunk among them gives the image alpha.
struct BeforeImage {
    bool animated = false;
    bool transparency = false;
};

// Walks the chunk headers from just past the signature: `header(pos, out)`
// reads the 8 bytes of a chunk's length and type at `pos` (false past the
// end), `size` is the file's. A length past the file ends the walk.
BeforeImage chunksBeforeImage(const std::function<bool(qint64 pos, char* out)>& header, qint64 size);
// The same over a file's bytes, or its beginning; nothing when they do not
// start with the signature.
BeforeImage chunksBeforeImage(const QByteArray& bytes);
// The same over a random-access device, whose position is kept.
BeforeImage chunksBeforeImage(QIODevice& device);

} // namespace Png

namespace Webp {

// "RIFF", its size, "WEBP", then the first chunk: an extended file's "VP8X"
// with its flags after the chunk's header.
constexpr int kFirstChunkAt = 12;
constexpr char kExtended[] = "VP8X";
constexpr int kExtendedFlagsAt = 20;
constexpr quint8 kAnimationFlag = 0x02;

// Whether `head` (a file's first 21 bytes or more) is an animated WebP.
bool isAnimated(const QByteArray& head);

} // namespace Webp

namespace Psd {

// The colour modes of a Photoshop document's header.
enum ColourMode : quint16 {
    Bitmap = 0,
    Grayscale = 1,
    Indexed = 2,
    Rgb = 3,
    Cmyk = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9,
};

bool isColourMode(quint16 mode);

// What the reader makes of a mode, depth and channel count: the way it
// converts the planes, how many planes that reads, and the image's format.
struct Decoded {
    enum Kind {
        None, // the reader refuses it
        BitmapKind,
        Gray,
        GrayAlpha,
        IndexedKind,
        RgbKind,
        Rgba,
        Cmy,
        CmykKind,
        Cmyka,
        LabKind,
        LabAlpha
    } kind = None;
    int planes = 0;
    QImage::Format format = QImage::Format_Invalid;
};

Decoded decoded(quint16 mode, quint16 depth, quint16 channels);

} // namespace Psd

} // namespace FormatFacts
