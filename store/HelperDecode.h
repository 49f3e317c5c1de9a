#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>
#include <memory>

class QBuffer;
class QImageReader;
class QIODevice;

// The decodes the decode helper runs over one file's bytes, each with the
// one reader of the format it is given (no other reader is tried, whatever
// the bytes hold). Only the helper's children run these on a file the
// program did not make, but for the camera raw reader, whose own helper
// decodes; the tests run them in their own process to compare.
namespace HelperDecode {

// Makes a picture's image where a decode is to leave it.
using Allocate = std::function<QImage(QSize size, QImage::Format format)>;

// A reader of `format` alone over `device`.
void restrictTo(QImageReader& reader, const QByteArray& format);

// The size a thumbnail of a picture of `stored` is decoded at (the
// estimate sizes its decode by the same): scaled into the square of
// `side`, the aspect kept, at least a pixel a side; invalid where `stored`
// has no area.
inline QSize thumbnailSize(QSize stored, int side)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return QSize();
    return stored.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The picture upright, scaled into the square of `side` keeping its
// aspect ratio (smaller pictures are scaled up); null when it does not
// decode.
QImage thumbnail(QIODevice* device, const QByteArray& format, int side);

// The picture at full size in the form the full view shows it in (opaque
// 32-bit, or premultiplied where some pixel is not opaque), not turned;
// `*transformation` is the file's orientation. With `baseline`, a
// multi-scan JPEG is first written again as one baseline scan (the same
// pixels; its coefficients are not all held at once), and `bytes` go
// before that decode. Null when it does not decode.
// `allocate` makes the image the reader decodes into, where the reader
// tells its size and form up front (the helper's shared memory; a reader
// that does not take it decodes into its own), and the display form.
QImage still(QByteArray& bytes, const QByteArray& format, bool baseline, qint64 capBytes, int* transformation,
             const Allocate& allocate = {});

// What a pixmap takes without a copy of its own: opaque 32-bit, or
// premultiplied when some pixel is not opaque; a converted picture is made
// by `allocate` where it is given.
QImage displayForm(QImage image, const Allocate& allocate = {});

// An animation's frames in the order its reader gives them, as the viewer
// steps them: the next frame, or (a reader whose every frame is whole) any
// frame by its number.
class Animation
{
public:
    Animation(QIODevice* device, const QByteArray& format);
    ~Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    int frameCount() const { return m_count; }
    bool animated() const { return m_animated; }
    bool exactJumps() const { return m_exactJumps; }

    // The frame after the last one read (frame 0 first); false when there
    // is none or it does not decode.
    bool next();
    // Any frame, where the reader decodes each by itself; false otherwise.
    bool jump(int frame);
    // The frame read last, in its display form, and its delay in
    // milliseconds (0 when the file gives none).
    const QImage& image() const { return m_image; }
    int delay() const { return m_delay; }

private:
    bool read(int frame);

    std::unique_ptr<QImageReader> m_reader;
    bool m_animated = false;
    bool m_exactJumps = false;
    int m_count = 0;
    int m_current = -1;
    int m_delay = 0;
    QImage m_image;
};

} // namespace HelperDecode
