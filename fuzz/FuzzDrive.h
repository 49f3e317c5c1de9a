#pragma once

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class QImageIOPlugin;

// One call the drive made on a handler, as it happened.
struct DriveStep {
    enum Kind { Read, Jump, JumpNext };
    Kind kind = Read;
    // Read: the image the drive expected to get (-1 after a refused jump,
    // when the handler alone knows where it stands). Jump: its target.
    // JumpNext: the image it moves to.
    int frame = 0;
    bool ok = false;
    bool scaled = false; // made by the pass with a small scaled size
};

// Told of every image a read gave, with the step that gave it.
using DriveObserver = std::function<void(const DriveStep&, const QImage&)>;

// What the program holds a pass's decode to (DecodePeak::admissionPeak):
// for a read at `scaledTo` (invalid: full size) of a picture whose handler
// tells `size`; -1 where the program would not decode it at all.
using PassEstimate = std::function<qint64(QSize scaledTo, QSize size)>;

// Drives one input through a plugin's handler the way Qt's readers do:
// canRead, the size option, every image up to 64 and one read past the
// last; then up to three jumps (to an image, or to the next one), each
// followed by a read, chosen by the last bytes of the input so that the
// fuzzer picks them: backward, forward and out of range. Then a second
// handler over the same bytes with a small scaled size does it all again.
// `format` is the name the reader would pass (empty: probe by content).
// The image allocation limit is set to the program's default first, so
// that a hostile size fails the way it does in the program.
// With `estimate`, the heap each pass holds is counted (HeapPeak) and must
// stay within what the program admits it to wherever the reads give their
// images: the full-size pass up to its last image, as a player reads it,
// and the scaled pass up to its first, which is all a thumbnail reads.
// (A decode that fails anyway loses nothing by being stopped at its
// reservation, so what it held is not held against the estimate.)
std::vector<DriveStep> driveImageHandler(QImageIOPlugin& plugin, const QByteArray& format, const uint8_t* data,
                                         size_t size, const DriveObserver& observer = {},
                                         const PassEstimate& estimate = {});

// Drops the warnings and debug lines of the readers and libraries (each
// complains of the hostile bytes it is fed), which would drown the
// fuzzer's own; critical messages still print.
void quietReaders();
