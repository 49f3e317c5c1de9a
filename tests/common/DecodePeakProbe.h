#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The real peak of one decode, measured in a process of its own
// (decode_peak_probe): the resident set's high-water mark over the decode
// alone, the file's bytes and the reader's set-up left out.
namespace DecodePeakProbe {

// The address sanitizer's shadow and its quarantine of freed blocks make
// the resident set no measure of what the decoder holds: its builds do not
// measure (the tests that compare against a measured peak skip there).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasures = false;
#else
constexpr bool kMeasures = true;
#endif

struct Result {
    bool ran = false;     // the probe ran and answered
    bool decoded = false; // the reader gave an image
    qint64 peakBytes = -1;
    QSize size;           // of the image decoded
    QString output;       // the probe's own line, or what went wrong
};

// Decodes `path` through QImageReader with `format` (empty: the suffix),
// at `scaledTo` (invalid: full size), with the allocation limit off unless
// `limitMB` is given.
Result measure(const QString& path, const QByteArray& format = QByteArray(), QSize scaledTo = QSize(),
               int limitMB = 0);

// The same with the reader's opening counted: a sequence's tables are
// parsed there, before any frame.
Result measureWithOpening(const QString& path, const QByteArray& format = QByteArray());

// The full view's baseline way for a multi-scan JPEG (JpegTranscode, then
// the baseline stream decoded).
Result measureBaseline(const QString& path);

// The same scaled into a square of `side` as the import scales thumbnails.
Result measureThumbnail(const QString& path, int side, const QByteArray& format = QByteArray());

} // namespace DecodePeakProbe
