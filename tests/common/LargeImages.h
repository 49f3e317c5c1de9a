#pragma once

#include <QSize>
#include <QString>

// Legitimate pictures of any size, written in code row by row straight to
// a file (a flat colour: the decoders' memory does not depend on it), so
// that a 100-megapixel fixture takes seconds and little memory to make.
// Each writer answers whether the file was written in full.
namespace LargeImages {

// libjpeg's encoder: `components` 1 (grey) or 3 (YCbCr, all at full
// resolution with `full444`, else 4:2:0); progressive with the library's
// standard scan script (whose encoder holds the whole image's coefficients
// while it writes). Baseline files are written one row at a time.
// `detailed` adds fine noise to every row, so that the file takes about
// what a photo's does (two thirds of a byte a pixel at 4:4:4) rather than
// almost nothing.
bool writeJpeg(const QString& path, QSize size, bool progressive, int components = 3, bool full444 = true,
               bool detailed = false);

// PNG of colour type 0, 2, 3 (a palette of one grey), 4 or 6 at `depth`
// bits a sample, not interlaced.
bool writePng(const QString& path, QSize size, int depth, int colourType);

// A Photoshop document (version 1) of `channels` planes at `depth` 8 or 16
// in colour mode `mode` (3 RGB, 1 grey, 4 CMYK), PackBits-compressed.
bool writePsd(const QString& path, QSize size, int channels, int depth, int mode = 3);

// A TIFF of `samples` samples a pixel (1 grey, 3 RGB, 4 RGB and alpha) of
// `bits` each, unsigned (sampleFormat 1) or floating point (3), in strips
// of 16 rows compressed with deflate, in either byte order. With
// `subIfdPhotometric` (1 grey, 32803 a camera's colour filter array) its
// directory also points to a 16 x 16 image of 8-bit samples of that kind
// in a SubIFD, as cameras and some editors write them. `photometric`
// (0 white is zero, 1 black is zero, 2 RGB, 3 a palette, given a ramp of
// grey) is by default 2 for three samples or more, else 1.
bool writeTiff(const QString& path, QSize size, int bits, int samples, int sampleFormat = 1, bool bigEndian = false,
               int subIfdPhotometric = 0, int photometric = -1);

// A Windows bitmap of `bits` 8 (a palette), 24 or 32 a pixel, uncompressed.
bool writeBmp(const QString& path, QSize size, int bits);

} // namespace LargeImages
