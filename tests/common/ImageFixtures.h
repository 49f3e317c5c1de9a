#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

// Image files made in code for the tests: no fixture file is checked in.
namespace ImageFixtures {

// A picture with a distinct colour per quadrant, so that a rotation or a
// crop shows in its pixels.
QImage quadrants(QSize size, QColor a = Qt::red, QColor b = Qt::green, QColor c = Qt::blue, QColor d = Qt::yellow);
// `count` frames of one solid colour each, of `size`.
QList<QImage> solidFrames(int count, QSize size);

// Encodes `image` with Qt's writer for `format` ("png", "bmp", "jpg",
// "tiff", ...); empty on failure.
QByteArray encode(const QImage& image, const char* format, int quality = -1);

// The JPEG with an EXIF segment after its start that holds only the
// Orientation tag (1 upright, 3 half turn, 6 a quarter clockwise, 8 a
// quarter anticlockwise, 2, 4, 5 and 7 mirrored); empty for other bytes.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

// GIF89a with a global palette (at most 256 colours over all frames), the
// looping extension and one frame delay per frame in hundredths of a
// second.
QByteArray animatedGif(const QList<QImage>& frames, const QList<int>& delaysCs, int loops = 0);

// A GIF of `frames` whole frames of `size`, each filled with one colour of
// `colours` in turn and compressed as encoders do: a few kilobytes a
// frame, each as costly to decode as a photograph's.
QByteArray solidGif(QSize size, int frames, const QList<QColor>& colours, int delayCs);

// One PNG chunk: length, type, data, CRC.
QByteArray pngChunk(const char type[4], const QByteArray& data);
// An animated PNG (acTL, fcTL, IDAT, fdAT), RGBA; `before` is put between
// IHDR and acTL (other chunks, e.g. text, that push acTL further in).
QByteArray animatedPng(const QList<QImage>& frames, int delayMs, const QByteArray& before = QByteArray());
// An animated PNG of any layout: each frame with its own size, offset,
// delay and operations; the colour type, depth and interlace of the file;
// a hidden default image; the image data split over several chunks.
struct ApngFrame {
    QImage image; // the frame's pixels (ARGB32 values); its size is the frame's
    QPoint offset;
    quint16 delayNum = 1;
    quint16 delayDen = 10;
    quint8 dispose = 0; // 0 none, 1 background, 2 previous
    quint8 blend = 0;   // 0 source, 1 over
};
struct ApngLayout {
    int colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int bitDepth = 8;   // 8 or 16; palette files 8
    bool interlaced = false;
    // Types 0 and 2: a tRNS colour key, the colour of the frames' pixels
    // with alpha 0 (grey files take the red value). Palette files always
    // carry their alphas in tRNS.
    bool colourKey = false;
    QImage hiddenDefault; // when set, the default image is no frame
    quint32 plays = 0;
    int chunksPerFrame = 1;
};
// Grey values come from the red channel; 16-bit samples repeat the byte.
QByteArray assembleApng(QSize canvas, const QList<ApngFrame>& frames, const ApngLayout& layout = ApngLayout());
// Position of the nth chunk of `type` (its length field), or −1.
qsizetype findPngChunk(const QByteArray& png, const char type[4], int nth = 0);
// A tEXt chunk of `length` bytes of text.
QByteArray pngTextChunk(int length);
// The PNG with every chunk of `type` removed.
QByteArray withoutPngChunk(const QByteArray& png, const char type[4]);

// WebP: a still image written by Qt's plugin (lossless gives a "VP8L"
// chunk, lossy a "VP8 " chunk) and one assembled by hand: an extended
// header ("VP8X" with `flags`) over a still image, one whose lossy image
// is followed by `metadataBytes` of XMP, and an animation of lossless
// frames (ANIM, ANMF).
QByteArray webp(const QImage& image, bool lossless);
QByteArray extendedWebp(const QImage& image, quint8 flags);
QByteArray webpWithMetadata(const QImage& image, qsizetype metadataBytes);
QByteArray animatedWebp(const QList<QImage>& frames, int durationMs);

// The four-character type of the first chunk after "RIFF....WEBP".
QByteArray firstWebpChunk(const QByteArray& webp);

// Makes a FIFO at `path`; false when the platform refuses.
bool makeFifo(const QString& path);

} // namespace ImageFixtures
