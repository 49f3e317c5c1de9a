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

// An RGBA Photoshop document of zeros, PackBits-compressed.
QByteArray psdZeros(int side, int channels);

// A 16-bit RGBA PNG of zeros.
QByteArray png16Zeros(int side);

// An animated PNG of a canvas of `side` pixels square and two frames of one
// pixel, with a hidden default image: a few hundred bytes.
QByteArray apngCanvas(int side);

} // namespace HostileImages
