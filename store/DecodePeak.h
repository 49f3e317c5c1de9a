#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSize>
#include <QWaitCondition>

#include <functional>
#include <limits>
#include <memory>

class QIODevice;

// What decoding a picture would hold at its peak, read from its header
// before any decoder runs: a decoder's own buffers count, not only the
// image it hands back (a progressive JPEG's coefficients, a 16-bit PNG
// decoded in full and copied to be scaled, a PSD's planes beside its image,
// a HEIF or AVIF grid's planes beside its frame, an animation's canvases),
// in the format each reader really decodes into.
namespace DecodePeak {

// What the estimate gives a file it knows and will not have decoded at any
// budget: boxes that contradict each other, a JPEG of more scans than any
// encoder writes. Past every limit, so that admits() refuses it as it does
// a picture too large; a caller that must tell the two apart compares.
constexpr qint64 kRefused = std::numeric_limits<qint64>::max();

// libjpeg takes a progressive scan that repeats an earlier one as a warning
// and decodes it again, so a small file of thousands of scans keeps the
// decoder busy for minutes. Encoders write about ten (cjpeg's progression:
// 10 for colour, 6 for grey) and a hand-written scan script holds at most
// 100 (cjpeg -scans); 256 leaves room for any of them and is the scan
// limit other decoders of untrusted JPEGs apply.
constexpr int kMaxJpegScans = 256;

// The scans (start-of-scan markers) of the JPEG `jpeg` up to its end of
// image, counted over the bytes given and stopping once `stopAt` are found:
// a walk over its segments and entropy-coded data (stuffed bytes and
// restart markers skipped) that holds nothing.
int jpegScanCount(const QByteArray& jpeg, int stopAt = kMaxJpegScans + 1);

// The peak in bytes of decoding the picture whose first bytes are `head`
// (the whole file, or at least its first kHeadBytes), read at `scaledTo`
// (invalid: full size); -1 when the header is not one this knows; kRefused
// when it is one never to decode (scans are counted over `head` alone: the
// whole file counts them all).
qint64 estimate(const QByteArray& head, QSize scaledTo = QSize());

// The size of the picture whose first bytes are `head`, as its header
// gives it and before any turn (an EXIF orientation, a HEIF or AVIF
// rotation or crop, which their readers apply), from the parse the
// estimate makes: a JPEG's frame, a PNG's, PSD's, BMP's or WebP's header,
// a GIF's canvas as its reader takes it (a side the logical screen leaves
// at 0 comes from the first frame's extent), a TIFF's first image (what
// its reader reads), a HEIF's or AVIF's primary picture as the decoder
// makes it (a grid's output) or an AVIF sequence's frames. Invalid when
// the header is not one the estimate knows, or is a camera raw's.
QSize storedSize(const QByteArray& head);

// The peak of reading a JPEG whose decoder would keep every coefficient
// (progressive, or components in scans of their own) the other way: its
// coefficients written again as one baseline scan, which then decodes row
// by row. `jpeg` is the whole file (the new stream is about its size); -1
// when it is no such JPEG, kRefused when it has too many scans.
qint64 estimateBaseline(const QByteArray& jpeg);

// What the full view holds of a still picture of `size` once its decoder is
// done: the picture in the view's 32-bit form (deeper decodes shrink to it
// in place, shallower ones are copied up to it) and a turned copy beside it
// (the file's orientation, the stored rotation or the rotate buttons).
qint64 fullViewPeak(QSize size);

// Bytes of a file's beginning that the estimate needs at most; of a JPEG
// whose header ends within them, these.
constexpr qint64 kHeadBytes = 4LL << 20;
constexpr qint64 kJpegHeadBytes = 64LL << 10;

// What the estimate needs of the file open on `device`: its first
// kHeadBytes (a JPEG: its first kJpegHeadBytes, where its header up to the
// first scan lies within them; its scans past them are not counted), or (a TIFF whose directory lies past them) the directory's
// facts in a head of their own, or (a HEIF or AVIF whose boxes go on past
// them) the boxes they hold whole with its movie box after them.
// `headBytes` stands in for kHeadBytes where a test or a fuzz target needs
// the fetches past a head of small files.
QByteArray readHead(QIODevice& device, qint64 headBytes = kHeadBytes);

// The allocation limit in bytes; 0 when it is off.
qint64 limitBytes();

// Whether a decode of `peak` bytes stays within the allocation limit.
bool admits(qint64 peak);

} // namespace DecodePeak

// The bytes that the decodes running at once may hold together: a counting
// semaphore of bytes, the allocation limit large (the default limit when
// the limit is off). A decode waits until its estimate fits beside those
// running; one larger than the whole budget runs alone. Waiters are served
// in the order they came, so a large decode is not starved by small ones.
class DecodeBudget
{
public:
    static DecodeBudget& instance();

    DecodeBudget() = default;
    explicit DecodeBudget(qint64 capacity);

    void acquire(qint64 bytes);
    void release(qint64 bytes);
    qint64 capacity() const;
    qint64 inUse() const;
    // Decodes that asked and do not hold their bytes yet.
    qint64 waiting() const;

    // Holds `bytes` of the budget for its lifetime.
    class Hold
    {
    public:
        Hold(qint64 bytes, DecodeBudget& budget = DecodeBudget::instance());
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DecodeBudget& m_budget;
        qint64 m_bytes;
    };

private:
    qint64 m_capacity = 0; // 0: follow the allocation limit
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    qint64 m_inUse = 0;
    qint64 m_waiting = 0;
    quint64 m_nextTicket = 0;
    quint64 m_serving = 0;
};

namespace DecodePeak {

// How an admitted full-size decode is to run.
enum class Route {
    Direct,   // the picture's own reader on its own bytes
    Baseline, // a multi-scan JPEG, first written again as one baseline scan (JpegTranscode)
};

// How an admitted decode is to run and what it holds of the budget.
struct Admission {
    qint64 bytes = -1; // -1: refused
    Route route = Route::Direct;
    // Refused: the peak that passed the limit (kRefused: a file of a shape
    // no decode may take).
    qint64 refusedPeak = -1;
    explicit operator bool() const { return bytes >= 0; }
};

// What the admission of a decode holds for it (admit() below, before what
// the caller keeps): the estimate from `head` at `scaledTo`, or the whole
// budget when the header is not one this knows, so that it runs alone.
qint64 admissionPeak(const QByteArray& head, QSize scaledTo = QSize());

// The one admission of a decode of a picture the program did not make:
// its peak from `head` (its first kHeadBytes or more) at `scaledTo`, or the
// whole budget when the header is not one this knows (it then runs alone,
// its helper's limits bounding it still), or `keptBytes` that the caller
// keeps of the picture once decoded (the full view's display form and
// turned copy) where that is more. Refused past the allocation limit. A
// caller that can take the baseline way (`baselineWay`: a full-size read
// with `head` the whole file) is sent that way where the direct decode
// would be refused and that way fits; wherever the direct decode fits, it
// is used. The decode's helper holds the bytes admitted while it runs.
Admission admit(const QByteArray& head, QSize scaledTo = QSize(), qint64 keptBytes = 0, bool baselineWay = false);

// admit() for the full view's decode of the whole file `bytes`: what it
// keeps is the picture and its turned copy at the size the file gives
// (fullViewPeak), and the baseline way is open. The file is parsed once.
Admission admitFullView(const QByteArray& bytes);

} // namespace DecodePeak
