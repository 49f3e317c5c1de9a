#pragma once

#include <QByteArray>

// A JPEG whose scans each carry part of the picture (progressive, or one
// component a scan) makes its decoder keep every coefficient of the whole
// picture beside the image it writes out. Written again as one baseline
// scan (the same coefficients, so the same pixels), it decodes row by row.
namespace JpegTranscode {

// The coefficients of `jpeg` in one interleaved baseline scan, with its
// application markers (orientation, colour profile) and comments. Empty
// when the file is not a JPEG of 1, 3 or 4 components, is damaged or cut
// short anywhere (a warning of the decoder counts: never half a picture),
// holds coefficients that no 8-bit picture has (the baseline's tables have
// no code for them), when the new stream would take more than any real
// picture's coefficients do (JpegLib::baselineStreamBytes), or when what it
// holds at once would pass `capBytes` (0: no cap): the coefficients, checked
// before they are allocated, beside the stream as it is written, then the
// stream's parts beside the stream they are joined into.
QByteArray toBaseline(const QByteArray& jpeg, qint64 capBytes);

} // namespace JpegTranscode
