#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QStringList>

class QMovie;

// HEIF, AVIF and WebP files for the tests, written by Debian's encoders
// (heif-enc, avifenc, cwebp, img2webp) from pictures drawn in code, and
// edited box by box where the encoders cannot write what a test needs.
namespace HeifAvifFixtures {

// Smooth colour ramps (lossy encoders keep them close) with a distinct
// corner, so that a turn or a mirror shows; with alpha, a ramp of opacity.
QImage picture(QSize size, bool alpha = false);

// Encodes with the tool; empty (and a warning naming the tool's output) on
// failure. Every frame of `frames` becomes one image of a sequence at
// `fps` frames a second.
QByteArray heifEncode(const QImage& image, const QStringList& extraArgs = {});
QByteArray avifEncode(const QList<QImage>& frames, int fps = 30, const QStringList& extraArgs = {});
QByteArray cwebp(const QImage& image, const QStringList& extraArgs = {});
QByteArray img2webp(const QList<QImage>& frames, int durationMs);

// The transformative properties of an ISO image file.
QByteArray irotBox(int quarterTurnsAnticlockwise);
QByteArray imirBox(int mode); // 0 top and bottom exchanged, 1 left and right
QByteArray clapBox(const QRect& crop, QSize imageSize);

// Appends `properties` to the file's property container and associates
// them, as essential, with the primary item, in the order given; moves
// the file offsets of the item locations by what the metadata grew.
// Empty when the file's structure is not understood.
QByteArray withPrimaryProperties(const QByteArray& file, const QList<QByteArray>& properties);

// Every spatial-extent property, and the output size of a grid item,
// made to claim `size`; with `gridOnly`, the grid alone.
QByteArray withClaimedSize(const QByteArray& file, QSize size, bool gridOnly = false);

// Per-channel differences of two pictures of one size (as ARGB32, alpha
// included): the mean over all channels and the largest.
struct Difference {
    double mean = 1e9;
    int max = 255;
};
Difference difference(const QImage& a, const QImage& b);

// Plays `movie`, whose frames are filled with `colours` in turn, each for
// `delayMs`, until it has shown `shows` frames, and checks every frame as
// QMovie gives it: its number, the delay it reports, the pace between
// frames and its colour (each channel within `tolerance`). A check that
// fails is the calling test's failure.
void checkMoviePacing(QMovie* movie, const QList<QColor>& colours, int delayMs, int shows, int tolerance);

// The process's peak resident set so far, in KiB.
qint64 peakRssKiB();

} // namespace HeifAvifFixtures
