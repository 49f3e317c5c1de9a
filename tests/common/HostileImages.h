#pragma once

#include <QByteArray>
#include <QSize>

// Small files whose headers claim pictures that would take gigabytes to
// decode, written at test time.
namespace HostileImages {

// A progressive JPEG of one component with its headers and no scan data:
// 118 bytes whatever it claims.
QByteArray progressiveJpegHeaders(int width, int height);

// An ISO image file whose primary item is a grid of `columns` × `rows`
// references to one tile of `tileSide` pixels square, taken from `tileFile`
// (a one-image file of that size as heif-enc or avifenc writes it). The
// grid item claims `claimed` in its spatial extent, and its description
// `output` (both invalid: the size the tiles make). Empty when the tile
// file is not understood.
QByteArray isoGrid(const QByteArray& tileFile, bool avif, int columns, int rows, int tileSide,
                   QSize claimed = QSize(), QSize output = QSize());

// An ISO image file whose primary picture is that of `colourFile` and
// whose alpha plane is the alpha image of `alphaFile`, whatever its size
// (each a one-picture file with alpha as heif-enc or avifenc writes it).
// Empty when a file is not understood.
QByteArray isoAlphaOf(const QByteArray& colourFile, const QByteArray& alphaFile, bool avif);

// An RGBA Photoshop document of zeros, PackBits-compressed.
QByteArray psdZeros(int side, int channels);

// A 16-bit RGBA PNG of zeros.
QByteArray png16Zeros(int side);

// An animated PNG of a canvas of `side` pixels square and two frames of one
// pixel, with a hidden default image: a few hundred bytes.
QByteArray apngCanvas(int side);

// A GIF of a canvas of `side` pixels square and `frames` frames of one
// pixel each, every one shown for `delayCs` hundredths of a second: 23 bytes
// a frame, while every frame the decoder composes is the whole canvas.
QByteArray gifCanvas(int side, int frames, int delayCs = 10);

// A GIF whose logical screen is `screen` (0 x 0: none) and whose one frame,
// at the top left, is `frame` in size and codes a single pixel: 43 bytes,
// while its reader composes it on a canvas it takes from the frame where
// the screen leaves a side at 0.
QByteArray gifFrameOnScreen(QSize frame, QSize screen = QSize(0, 0));

// The JPEG `progressive` (a progressive file as libjpeg writes it) with its
// second scan, its first of AC coefficients, repeated `repeats` times more:
// libjpeg decodes each repeat again, taking it as a warning. Empty when
// the file has fewer than two scans.
QByteArray jpegRepeatedScans(const QByteArray& progressive, int repeats);

// The classic TIFF `tiff` (either byte order) with one more entry at the end
// of its first directory: the tag `tag` again, a LONG of `value`. libtiff
// takes a tag's first entry. Empty when `tiff` is no such file.
QByteArray tiffTagAgain(const QByteArray& tiff, quint16 tag, quint32 value);

// An animated WebP (as ImageFixtures::animatedWebp writes it, frames at the
// top left corner) whose canvas is made to claim `side` pixels square.
QByteArray webpCanvas(const QByteArray& animatedWebp, int side);

// An AVIF image sequence (as avifenc writes it) whose tracks claim
// `frames` frames, every one of them the file's first: four bytes a frame,
// and four more when each is marked a key frame (else only the first is).
// Empty when the file is not understood.
QByteArray avifFrameCount(const QByteArray& sequence, int frames, bool everyFrameKey = true);

// An MNG of one picture whose LOOP chunk turns around nothing as often as a
// signed count allows: Qt's MNG reader follows it without end.
QByteArray loopingMng();

// A valid HEIC brand box, then `bytes` of empty 8-byte boxes.
QByteArray heicOfFreeBoxes(qint64 bytes);

} // namespace HostileImages
