#pragma once

#include <QIcon>

class QPainter;
class QPixmap;
class QRect;

// A grid tile as an icon that keeps only the tile's picture.
//
// A tile is a transparent square with the picture somewhere in it; held
// whole, 50,000 of them take about 3 GB, half of it transparent margins.
// This icon keeps the pixels inside `picture` (a part of `tile`, in its
// pixels) and behaves as QIcon(tile) in every respect: painted in the
// normal mode at the tile's own size on whole device pixels it draws the
// picture straight onto the target, which gives the same pixels; anything
// else (another mode or size, a pixmap, its sizes) is answered by an icon
// of the whole tile, made again on demand and held in the pixmap cache.
// GUI thread only, as pixmaps are.
QIcon makeTileIcon(const QPixmap& tile, const QRect& picture);

// The painter maps its coordinates to the device's by a shift of whole
// pixels only: a pixmap drawn at its own size there lands pixel for pixel.
bool shiftsByWholePixels(const QPainter& painter);
