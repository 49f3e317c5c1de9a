#pragma once

#include "PngChunkCursor.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>

#include <deque>

class QIODevice;

// Decodes animated PNG files frame by frame. The chunk layer here reads
// and checks the animation chunks itself (libpng as Debian ships it knows
// none of them) and hands each frame to a fresh libpng reader as a
// complete PNG stream of the frame's size. Finished canvases are kept in a
// cache of a few canvases; going back past it decodes again from the
// first frame. A PNG without animation is decoded by Qt's own PNG reader,
// so that it reads exactly as it would without this plugin.
class ApngReader : public QObject
{
public:
    // A copy of the canvas after a frame was composed, with its delay.
    struct ApngFrame : QImage {
        ApngFrame() = default;
        ApngFrame(const QImage& image, double seconds, int msec)
            : QImage(image)
            , delay(seconds)
            , msec(msec)
        {
        }
        double delay = 0; // seconds
        // The delay in whole milliseconds, rounded half away from zero.
        int delayMsec() const { return msec; }

    private:
        int msec = 0;
    };

    enum DisposeOp : quint8 { DisposeNone = 0, DisposeBackground = 1, DisposePrevious = 2 };
    enum BlendOp : quint8 { BlendSource = 0, BlendOver = 1 };

    ApngReader();
    ~ApngReader() override;

    // True when the device shows the PNG signature; it does not move.
    static bool checkPngSig(QIODevice* device);
    // Reads the header of a new device (or keeps the state of the current
    // one); false when it is not a readable PNG.
    bool init(QIODevice* device);
    // Frame n, decoding as far as needed; a null image on any error.
    ApngFrame readFrame(int n);
    // The delay of frame n in milliseconds (0 for a still image).
    int delayMsec(int n);

    bool isAnimated() const { return m_animated; }
    QSize size() const { return m_size; }
    quint32 frameCount() const { return m_frameCount; }
    quint32 plays() const { return m_plays; }

    // Composition of one frame pixel onto a canvas pixel (ARGB32 values).
    static QRgb blendOver(QRgb source, QRgb canvas);

private:
    struct FrameControl {
        quint32 sequence = 0;
        quint32 width = 0;
        quint32 height = 0;
        quint32 x = 0;
        quint32 y = 0;
        quint16 delayNum = 0;
        quint16 delayDen = 0;
        quint8 dispose = DisposeNone;
        quint8 blend = BlendSource;
    };
    // A data chunk's payload inside the device (without fdAT's sequence).
    struct Segment {
        qint64 pos;
        quint32 length;
    };

    void reset();
    bool readHeader();
    bool parseFrameControl(const QByteArray& data, FrameControl* fc) const;
    bool collectData(const char* type, QList<Segment>* segments);
    bool scanFrame(FrameControl* fc, QList<Segment>* segments);
    bool decodeNext();
    void restart();
    ApngFrame plainFrame();
    void remember(int n, const ApngFrame& frame);
    void compose(const QImage& frame, const FrameControl& fc);

    QIODevice* m_device = nullptr;
    PngChunkCursor m_chunks;
    qint64 m_base = 0;      // signature position
    qint64 m_headerEnd = 0; // first IDAT chunk; 0 until known
    bool m_animated = false;
    bool m_skipFirst = false;
    QSize m_size = QSize(-1, -1);
    quint32 m_frameCount = 1;
    quint32 m_plays = 0;
    QByteArray m_ihdr;    // IHDR data of the file
    QByteArray m_kept;    // whole chunks passed on to every frame
    FrameControl m_first; // fcTL of the default image, when it is shown

    // Decoding state: where the next frame starts.
    qint64 m_nextPos = 0;
    quint32 m_nextSequence = 0;
    int m_nextFrame = 0;
    bool m_broken = false;
    QImage m_canvas;

    std::deque<std::pair<int, ApngFrame>> m_cache;
    qint64 m_cacheBytes = 0;
};
