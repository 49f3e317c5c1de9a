#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Camera raw files written in code: a little-endian TIFF with the DNG tags,
// the kind of file a camera or a converter writes, small enough to make
// for every test case.
//
// With a preview, IFD0 holds the preview (a JPEG, or uncompressed 8-bit
// RGB) and the orientation, and its one sub-IFD holds the sensor data: a
// 16-bit RGGB colour filter array. Without one, IFD0 holds the sensor data.
// Both show `scene(sensor)`: the preview is the scene scaled to its size,
// each sensor site records its own colour of the scene's pixel.
namespace DngFixture {

enum class Preview { Jpeg, Bitmap, None };

// The colour filter array's description: 2 x 2 RGGB; a six-by-six pattern
// with its repeat dimensions; the same pattern with dimensions of 2 x 2
// (the sensor data is laid out as RGGB in every case).
enum class Cfa { Rggb, SixBySix, SixBySixUndeclared };

struct Options {
    QSize sensor{64, 48};  // even sides
    QSize preview{32, 24}; // ignored for Preview::None
    Preview kind = Preview::Jpeg;
    int orientation = 1; // the TIFF Orientation tag (1 upright, 3, 6, 8)
    // The preview's white quadrant is magenta, so that a picture shows
    // which of the two it came from.
    bool markedPreview = false;
    Cfa cfa = Cfa::Rggb;
    // With Preview::Jpeg, the preview's bytes when made elsewhere (a CMYK
    // JPEG from ImageMagick, say) instead of the scene's; `preview` must
    // give its size.
    QByteArray previewJpeg{};
    // With Preview::Jpeg, the scene's preview in several scans.
    bool progressivePreview = false;
};

QByteArray dng(const Options& options);

// `picture` as a CMYK JPEG, or a YCCK one, with Adobe's marker and inverted
// samples, the way Adobe's programs write them: each ink's sample is its
// colour's value scaled up to full, black's the brightest of the three.
QByteArray adobeCmykJpeg(const QImage& picture, bool ycck);

// Four quadrants: red, green, blue and white from the top left, clockwise
// from red to green, blue below red. Any turn shows in the corners.
QImage scene(QSize size, bool marked = false);

// The scene as a JPEG (quality 95, 4:2:0), written a row at a time: a
// picture of any size without holding it. Flat quadrants compress to
// little: 15000 x 15000 pixels take under 3 MB.
QByteArray sceneJpeg(QSize size, bool marked = false, bool progressive = false);

// The scene's colour near each corner of a picture of it, a little inside
// (the edges of a development are interpolated from fewer sites): r, g, b,
// w, m for the preview's magenta mark, '?' for anything else; top left,
// top right, bottom left, bottom right. "rgbw" is the scene upright.
QString corners(const QImage& image);

} // namespace DngFixture
