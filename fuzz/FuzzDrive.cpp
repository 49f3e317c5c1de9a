#include "FuzzDrive.h"

#include "HeapPeak.h"
#include "HelperDecode.h"
#include "ImageAllocationLimit.h"

#include <QBuffer>
#include <QImage>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QSize>

#include <algorithm>
#include <memory>

namespace {

constexpr int kMaxImages = 64;
constexpr size_t kMaxJumps = 3;

class Drive
{
public:
    Drive(QImageIOHandler& handler, bool scaled, const DriveObserver& observer, std::vector<DriveStep>* steps,
          const HeapPeak::Span& span)
        : m_handler(handler)
        , m_scaled(scaled)
        , m_observer(observer)
        , m_steps(steps)
        , m_span(span)
    {
    }

    // The most the heap held over the pass up to its first read, when that
    // gave an image, and up to the last read that gave one; -1 when none.
    int64_t firstImagePeak() const { return m_firstImagePeak; }
    int64_t lastImagePeak() const { return m_lastImagePeak; }

    bool read(int expected)
    {
        QImage image;
        const bool ok = m_handler.read(&image);
        if (ok)
            m_lastImagePeak = m_span.peak();
        if (m_firstRead && ok)
            m_firstImagePeak = m_lastImagePeak;
        m_firstRead = false;
        const DriveStep step{DriveStep::Read, expected, ok, m_scaled};
        m_steps->push_back(step);
        if (ok && m_observer)
            m_observer(step, image);
        // What a player asks after each frame.
        m_handler.nextImageDelay();
        m_handler.currentImageNumber();
        return ok;
    }

    // Every image in order, then one read past the last, which must fail
    // cleanly. A handler that tells no count is read as one image (a still
    // reader may give its image again: that is the read past it).
    void readAll(int count)
    {
        const int images = count > 0 ? std::min(count, kMaxImages) : 1;
        for (int i = 0; i < images; ++i) {
            if (!read(i))
                return;
        }
        read(images);
    }

    // A byte's top bit asks for the next image; its other bits pick a
    // target from -1 to two past the last, so that backward, repeated and
    // out-of-range jumps are all reachable.
    void jumps(int count, const uint8_t* data, size_t size)
    {
        // A count may be anything a file claims, up to INT_MAX.
        const int64_t span = int64_t(std::max(count, 1)) + 3;
        // The image the next read gives; -1 once only the handler knows
        // (readers differ on whether a failed read moves on).
        int next = -1;
        for (size_t k = 0; k < std::min(size, kMaxJumps); ++k) {
            const uint8_t byte = data[size - 1 - k];
            DriveStep step;
            step.scaled = m_scaled;
            if (byte & 0x80) {
                step.kind = DriveStep::JumpNext;
                step.ok = m_handler.jumpToNextImage();
                step.frame = step.ok && next >= 0 ? next + 1 : -1;
            } else {
                step.kind = DriveStep::Jump;
                step.frame = int(byte % span) - 1;
                step.ok = m_handler.jumpToImage(step.frame);
            }
            m_steps->push_back(step);
            next = step.ok ? step.frame : -1;
            // A still reader refuses every jump: reading it again after
            // one would only decode the same image once more.
            if (step.ok || count > 1)
                next = read(next) && next >= 0 ? next + 1 : -1;
        }
    }

private:
    QImageIOHandler& m_handler;
    const bool m_scaled;
    const DriveObserver& m_observer;
    std::vector<DriveStep>* m_steps;
    const HeapPeak::Span& m_span;
    bool m_firstRead = true;
    int64_t m_firstImagePeak = -1;
    int64_t m_lastImagePeak = -1;
};

void pass(QImageIOPlugin& plugin, const QByteArray& format, const QByteArray& bytes, bool scaled,
          const DriveObserver& observer, const PassEstimate& estimate, std::vector<DriveStep>* steps)
{
    const HeapPeak::Span span;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!(plugin.capabilities(&buffer, format) & QImageIOPlugin::CanRead))
        return;
    std::unique_ptr<QImageIOHandler> handler(plugin.create(&buffer, format));
    if (!handler)
        return;
    if (!handler->canRead())
        return;
    const QSize size = handler->option(QImageIOHandler::Size).toSize();
    const int count = handler->imageCount();
    handler->loopCount();
    // The import's thumbnail size: a square of 120, the aspect kept.
    QSize target;
    if (scaled) {
        // A reader that tells no size is asked for the whole square.
        target = HelperDecode::thumbnailSize(size, 120);
        if (!target.isValid())
            target = QSize(120, 120);
        if (handler->supportsOption(QImageIOHandler::ScaledSize))
            handler->setOption(QImageIOHandler::ScaledSize, target);
    }
    Drive drive(*handler, scaled, observer, steps, span);
    drive.readAll(count);
    drive.jumps(count, reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!estimate)
        return;
    const qint64 admitted = estimate(target, size);
    const int64_t peak = scaled ? drive.firstImagePeak() : drive.lastImagePeak();
    if (admitted >= 0 && peak >= 0)
        HeapPeak::require(peak, admitted, scaled ? "the scaled read" : "the full-size read");
}

} // namespace

void quietReaders()
{
    static const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
                return;
            if (previous)
                previous(type, context, message);
        });
    (void)previous;
}

std::vector<DriveStep> driveImageHandler(QImageIOPlugin& plugin, const QByteArray& format, const uint8_t* data,
                                         size_t size, const DriveObserver& observer, const PassEstimate& estimate)
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kDefaultImageAllocationLimitMB);
        return true;
    }();
    (void)limited;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    std::vector<DriveStep> steps;
    pass(plugin, format, bytes, false, observer, estimate, &steps);
    pass(plugin, format, bytes, true, observer, estimate, &steps);
    return steps;
}
