#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Image files made in code for the tests: no fixture file is checked in.
namespace ImageFixtures {

// A picture with a distinct colour per quadrant, so that a rotation or a
// crop shows in its pixels.
QImage quadrants(QSize size, QColor a = Qt::red, QColor b = Qt::green, QColor c = Qt::blue,
                 QColor d = Qt::yellow);
// `count` frames of one solid colour each, of `size`.
QList<QImage> solidFrames(int count, QSize size);

// Encodes `image` with Qt's writer for `format` ("png", "bmp", "jpg",
// "tiff", ...); empty on failure.
QByteArray encode(const QImage& image, const char* format, int quality = -1);

// GIF89a with a global palette (at most 256 colours over all frames), the
// looping extension and one frame delay per frame in hundredths of a
// second.
QByteArray animatedGif(const QList<QImage>& frames, const QList<int>& delaysCs, int loops = 0);

// One PNG chunk: length, type, data, CRC.
QByteArray pngChunk(const char type[4], const QByteArray& data);
// An animated PNG (acTL, fcTL, IDAT, fdAT), RGBA; `before` is put between
// IHDR and acTL (other chunks, e.g. text, that push acTL further in).
QByteArray animatedPng(const QList<QImage>& frames, int delayMs, const QByteArray& before = QByteArray());
// A tEXt chunk of `length` bytes of text.
QByteArray pngTextChunk(int length);
// The PNG with every chunk of `type` removed.
QByteArray withoutPngChunk(const QByteArray& png, const char type[4]);

// WebP: a still image written by Qt's plugin (lossless gives a "VP8L"
// chunk, lossy a "VP8 " chunk) and one assembled by hand: an extended
// header ("VP8X" with `flags`) over a still image, and an animation of
// lossless frames (ANIM, ANMF).
QByteArray webp(const QImage& image, bool lossless);
QByteArray extendedWebp(const QImage& image, quint8 flags);
QByteArray animatedWebp(const QList<QImage>& frames, int durationMs);

// The four-character type of the first chunk after "RIFF....WEBP".
QByteArray firstWebpChunk(const QByteArray& webp);

// Makes a FIFO at `path`; false when the platform refuses.
bool makeFifo(const QString& path);

} // namespace ImageFixtures
