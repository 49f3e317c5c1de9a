// The decode helper: a fork server whose children decode the pictures the
// program did not make, one child for each file, in processes that hold no
// key, open no data folder and live under the limits the program set, so
// that a decoder that misbehaves on a file costs that file's read and
// nothing more. Protocol: DecodeHelperProtocol.h.
#include "DecodeHelperProtocol.h"
#include "ForkServer.h"
#include "HelperDecode.h"
#include "ListedFormats.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <vector>

using namespace DecodeHelperProtocol;
using ForkServer::receiveAll;
using ForkServer::sendAll;

namespace {

bool sendFrame(Kind kind, const void* body, size_t size)
{
    const FrameHeader header{kMagic, kind, size};
    return sendAll(&header, sizeof header) && (size == 0 || sendAll(body, size));
}

bool sendFailed()
{
    return sendFrame(Failed, nullptr, 0);
}

// The picture as the protocol carries it: no colour table, 8 or more bits
// a pixel.
QImage carriable(QImage image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return std::move(image).convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                         : QImage::Format_RGB32);
    default:
        return image;
    }
}

bool sendPicture(QImage image, int transformation, int delay, const char* fault)
{
    image = carriable(std::move(image));
    if (image.isNull())
        return sendFailed();
    const PictureHead head{image.width(), image.height(), int32_t(image.format()), int32_t(image.bytesPerLine()),
                           transformation, delay};
    const size_t bytes = size_t(image.sizeInBytes());
    if (std::strcmp(fault, kFaultHuge) == 0) {
        const PictureHead huge{65535, 65535, int32_t(QImage::Format_RGB32), 65535 * 4, 0, 0};
        const FrameHeader header{kMagic, Picture, sizeof huge + uint64_t(65535) * 65535 * 4};
        return sendAll(&header, sizeof header) && sendAll(&huge, sizeof huge);
    }
    const FrameHeader header{kMagic, Picture, sizeof head + bytes};
    if (!sendAll(&header, sizeof header) || !sendAll(&head, sizeof head))
        return false;
    if (std::strcmp(fault, kFaultAbort) == 0) {
        // Half the picture, then the crash.
        sendAll(image.constBits(), bytes / 2);
        abort();
    }
    return sendAll(image.constBits(), bytes);
}

// Test faults that stand in for a decoder gone wrong, before it runs.
void actOnFault(const char* fault)
{
    if (std::strcmp(fault, kFaultSpin) == 0) {
        // Until the CPU-time limit or the program ends it.
        volatile uint64_t counter = 0;
        for (;;)
            counter = counter + 1;
    }
    if (std::strcmp(fault, kFaultSleep) == 0) {
        for (;;)
            pause();
    }
    if (std::strcmp(fault, kFaultGrow) == 0) {
        // Until the address-space limit refuses it; then a crash.
        std::vector<char*> held;
        for (;;) {
            char* block = static_cast<char*>(malloc(64 << 20));
            if (!block)
                abort();
            std::memset(block, 1, 64 << 20);
            held.push_back(block);
        }
    }
}

int runAnimation(QByteArray& bytes, const Session& session)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    HelperDecode::Animation animation(&buffer, QByteArray(session.format));
    const OpenedBody opened{animation.frameCount(), animation.animated() ? 1 : 0, animation.exactJumps() ? 1 : 0};
    if (!sendFrame(Opened, &opened, sizeof opened))
        return 1;
    for (;;) {
        char command = 0;
        if (!receiveAll(&command, 1))
            return 0;
        bool ok = false;
        if (command == kNext) {
            actOnFault(session.fault);
            ok = animation.next();
        } else if (command == kJump) {
            int32_t frame = 0;
            if (!receiveAll(&frame, sizeof frame))
                return 0;
            ok = animation.jump(frame);
        } else {
            return 2;
        }
        if (!(ok ? sendPicture(animation.image(), 0, animation.delay(), session.fault) : sendFailed()))
            return 1;
    }
}

// One file's session, as its request gave it.
int session(const unsigned char* raw, size_t size)
{
    Session session{};
    if (size < sizeof session)
        return 2;
    std::memcpy(&session, raw, sizeof session);
    if (session.format[kFormatLength - 1] != '\0' || session.fault[kFaultLength - 1] != '\0')
        return 2;
    // A reader of the formats the program lists, and no other.
    const QByteArray format(session.format);
    if (!ListedFormats::isHelperFormat(format) || session.fileSize == 0
        || session.fileSize > uint64_t(std::numeric_limits<qsizetype>::max()))
        return 2;
    QImageReader::setAllocationLimit(qMax(0, session.allocationMB));

    if (std::strcmp(session.fault, kFaultReport) == 0) {
        // The limits the child runs under, as a picture's size.
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        QImage report(1 + prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), core.rlim_cur == 0 ? 1 : 2, QImage::Format_RGB32);
        report.fill(Qt::black);
        return sendPicture(report, 0, 0, "") ? 0 : 1;
    }

    QByteArray bytes;
    try {
        bytes.resize(qsizetype(session.fileSize));
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (!receiveAll(bytes.data(), size_t(bytes.size())))
        return 1;

    if (session.mode == Animation)
        return runAnimation(bytes, session);
    if (session.mode != Thumbnail && session.mode != Still)
        return 2;
    actOnFault(session.fault);
    int transformation = 0;
    QImage image;
    if (session.mode == Thumbnail) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        image = HelperDecode::thumbnail(&buffer, format, session.side);
    } else {
        const qint64 cap = qint64(qMax(0, session.allocationMB)) * 1024 * 1024;
        image = HelperDecode::still(bytes, format, session.flags & kBaseline, cap, &transformation);
    }
    if (image.isNull())
        return sendFailed() ? 0 : 1;
    return sendPicture(std::move(image), transformation, 0, session.fault) ? 0 : 1;
}

// A decoder's own complaints about a file: the program tells the one
// warning of a failed read.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Once, in the server: what every child would otherwise do for itself.
void prepare()
{
    qInstallMessageHandler(quiet);
    // A decoder that throws (out of memory under the limit) ends the
    // child without the runtime's message: the program tells the failure.
    std::set_terminate([] { std::abort(); });
    // One heap for every thread a decoder starts: each further arena would
    // take 64 MB of the address space the child is allowed.
    mallopt(M_ARENA_MAX, 1);
    // Each reader's plugin is loaded here, once, rather than in every child.
    for (const QByteArray& format : ListedFormats::helperFormats()) {
        QByteArray none;
        QBuffer empty(&none);
        empty.open(QIODevice::ReadOnly);
        QImageReader reader;
        reader.setDevice(&empty);
        HelperDecode::restrictTo(reader, format);
        reader.canRead();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    return ForkServer::run(argc, argv, prepare, session);
}
