#pragma once

#include <QByteArray>
#include <QtGlobal>

// Photoshop documents written field by field for the tests, the fuzz seed
// corpus and the benchmark: every header field can be set to a value a real
// writer would never use.
struct PsdDocument {
    quint16 version = 1; // 1 PSD, 2 PSB
    quint16 channels = 3;
    quint32 width = 1;
    quint32 height = 1;
    quint16 depth = 8;
    quint16 mode = 3;        // RGB
    quint16 compression = 0; // 0 Raw, 1 PackBits
    QByteArray colorModeData;
    QByteArray resources;
    QByteArray layers;
    // Planar image data as decoded: all rows of channel 0, then channel 1...
    QByteArray planes;
};

// Bytes per row and per plane of the document's decoded data.
qint64 psdRowBytes(const PsdDocument& doc);
qint64 psdPlaneBytes(const PsdDocument& doc);

// PackBits, as Photoshop writes it: runs of two or more repeat, the rest
// are literal runs of at most 128 bytes.
QByteArray packBits(const QByteArray& bytes);

// The whole file. PackBits data is compressed row by row, with the table
// of row byte counts before it.
QByteArray writePsd(const PsdDocument& doc);
