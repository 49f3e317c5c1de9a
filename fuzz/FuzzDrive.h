#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class QImageIOPlugin;

// Drives one input through a plugin's handler the way Qt's readers do:
// canRead, the size option, then every image up to 64; then a second
// handler over the same bytes with a small scaled size and every image
// again. `format` is the name the reader would pass (empty: probe by
// content). The image allocation limit is set to the program's default
// first, so that a hostile size fails the way it does in the program.
void driveImageHandler(QImageIOPlugin& plugin, const QByteArray& format, const uint8_t* data, size_t size);
