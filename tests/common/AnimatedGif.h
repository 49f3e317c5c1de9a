#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

namespace TestSupport {

// Encodes the frames (all the size of the first, at most 256 colours in
// all) as an animated GIF, each shown for its delay in milliseconds (stored
// in hundredths). Returns empty bytes when the frames cannot be encoded.
QByteArray makeAnimatedGif(const QList<QImage>& frames, const QList<int>& delaysMs, bool loop = true);

} // namespace TestSupport
