#pragma once

class QImage;
class QPainter;
class QRect;
class QSize;

// Draws picture centred in box, shrunk to fit with its proportions kept and
// never enlarged: the pixels QIcon::paint gives with Qt::AlignCenter on a
// device of ratio 1, without the icon's round trip through a pixmap and the
// pixmap cache. A picture that already fits (one made at the box's size or
// smaller) is drawn pixel for pixel, with no scaling at all; a larger one is
// scaled once, smoothly.
void paintFittedPicture(QPainter& painter, const QImage& picture, const QRect& box);

// Where paintFittedPicture draws a picture of that size into box; nothing
// outside it is touched. Empty when nothing is drawn.
QRect fittedPictureRect(const QSize& picture, const QRect& box);
