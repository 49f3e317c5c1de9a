// The decode helper: a fork server whose children decode the pictures the
// program did not make, one child for each file, in processes that hold no
// key, open no data folder and live under the limits the program set, so
// that a decoder that misbehaves on a file costs that file's read and
// nothing more. Protocol: DecodeHelperProtocol.h.
#include "DecodeHelperProtocol.h"
#include "DecodePeak.h"
#include "ForkServer.h"
#include "HelperDecode.h"
#include "ListedFormats.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

using namespace DecodeHelperProtocol;
using ForkServer::receiveAll;
using ForkServer::receiveWithDescriptor;
using ForkServer::sendAll;
using ForkServer::sendWithDescriptor;

namespace {

bool sendFrame(Kind kind, const void* body, size_t size)
{
    return ForkServer::sendFrame(kMagic, kind, body, size);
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

// Pictures smaller than this are written faster than a thread starts.
constexpr size_t kPopulatedBytes = size_t(16) << 20;

// A picture's rows in a memory file the program maps: no copy of them goes
// over the socket, and the program touches no page it has to make.
struct SharedRows {
    int fd = -1;
    void* data = MAP_FAILED;
    size_t length = 0;
    std::thread populating;

    void waitForPages()
    {
        if (populating.joinable())
            populating.join();
    }
};

// The pages a large picture's decode will write are made beside it, on a
// thread of their own, rather than one by one as the decoder first writes
// each: that is a third of a large decode's time. Their contents are left
// as the decoder writes them.
void populate(void* data, size_t length)
{
    constexpr size_t kStep = size_t(8) << 20;
    for (size_t at = 0; at < length; at += kStep) {
        if (madvise(static_cast<char*>(data) + at, std::min(kStep, length - at), MADV_POPULATE_WRITE) != 0)
            return;
    }
}

void releaseRows(void* info)
{
    auto* rows = static_cast<SharedRows*>(info);
    rows->waitForPages();
    if (rows->data != MAP_FAILED)
        munmap(rows->data, rows->length);
    if (rows->fd >= 0)
        close(rows->fd);
    delete rows;
}

// The images made in memory files that are still alive, by their rows.
std::vector<SharedRows*>& liveRows()
{
    static std::vector<SharedRows*> live;
    return live;
}

void forgetRows(void* info)
{
    auto& live = liveRows();
    live.erase(std::remove(live.begin(), live.end(), static_cast<SharedRows*>(info)), live.end());
    releaseRows(info);
}

QImage sharedImage(QSize size, QImage::Format format)
{
    const qsizetype rowBytes = QImage(size.width(), 1, format).bytesPerLine();
    if (rowBytes <= 0 || size.height() <= 0)
        return QImage();
    auto* rows = new SharedRows;
    rows->length = size_t(rowBytes) * size_t(size.height());
    rows->fd = memfd_create("picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (rows->fd < 0 || ftruncate(rows->fd, off_t(rows->length)) != 0
        || (rows->data = mmap(nullptr, rows->length, PROT_READ | PROT_WRITE, MAP_SHARED, rows->fd, 0)) == MAP_FAILED) {
        releaseRows(rows);
        return QImage();
    }
    if (rows->length >= kPopulatedBytes) {
        try {
            rows->populating = std::thread(populate, rows->data, rows->length);
        } catch (const std::system_error&) {
            // Made as the decoder writes them.
        }
    }
    liveRows().push_back(rows);
    return QImage(static_cast<uchar*>(rows->data), size.width(), size.height(), rowBytes, format, forgetRows, rows);
}

// The memory file that holds `image`'s rows, or none.
SharedRows* rowsOf(const QImage& image)
{
    for (SharedRows* rows : liveRows()) {
        if (image.constBits() == rows->data && size_t(image.sizeInBytes()) <= rows->length)
            return rows;
    }
    return nullptr;
}

// A picture whose rows lie in a memory file goes as that file; any other
// over the socket, where no second copy of it is made here.
bool sendPicture(QImage image, int transformation, int delay, const char* fault)
{
    image = carriable(std::move(image));
    if (image.isNull())
        return sendFailed();
    PictureHead head{image.width(), image.height(), int32_t(image.format()), int32_t(image.bytesPerLine()),
                     transformation, delay};
    if (std::strcmp(fault, kFaultHuge) == 0) {
        const PictureHead huge{65535, 65535, int32_t(QImage::Format_RGB32), 65535 * 4, 0, 0};
        const FrameHeader header{kMagic, Picture, sizeof huge + uint64_t(65535) * 65535 * 4};
        return sendAll(&header, sizeof header) && sendAll(&huge, sizeof huge);
    }
    SharedRows* rows = rowsOf(image);
    const size_t bytes = size_t(image.sizeInBytes());
    const FrameHeader header{kMagic, Picture, sizeof head + (rows ? 0 : bytes)};
    if (!sendAll(&header, sizeof header))
        return false;
    if (std::strcmp(fault, kFaultAbort) == 0)
        abort();
    if (!rows)
        return sendAll(&head, sizeof head) && sendAll(image.constBits(), bytes);
    if (std::strcmp(fault, kFaultNoRows) == 0)
        return sendAll(&head, sizeof head);
    rows->waitForPages();
    // Sealed, so that the program's mapping cannot be cut short under it.
    if (std::strcmp(fault, kFaultUnsealed) != 0
        && fcntl(rows->fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        return false;
    if (std::strcmp(fault, kFaultShortRows) == 0)
        head.height += 1;
    return sendWithDescriptor(&head, sizeof head, rows->fd);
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

    // The limits the child runs under, as a picture's size: read before
    // any byte of the file, sent once the bytes are in (the program's send
    // fails on a child that has gone).
    QSize report;
    if (std::strcmp(session.fault, kFaultReport) == 0) {
        rlimit core{};
        getrlimit(RLIMIT_CORE, &core);
        report = QSize(1 + prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), core.rlim_cur == 0 ? 1 : 2);
    }

    QByteArray bytes;
    if (session.flags & kFileDescriptor) {
        // Mapped where it lies: no copy of it is made or sent.
        char mark = 0;
        int fd = -1;
        if (!receiveWithDescriptor(&mark, 1, &fd) || fd < 0)
            return 1;
        struct stat status {};
        void* mapped = MAP_FAILED;
        if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && uint64_t(status.st_size) == session.fileSize)
            mapped = mmap(nullptr, size_t(session.fileSize), PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        // A file that is not the one the program measured is not read.
        if (mapped == MAP_FAILED)
            return sendFailed() ? 0 : 1;
        bytes = QByteArray::fromRawData(static_cast<const char*>(mapped), qsizetype(session.fileSize));
    } else {
        try {
            bytes.resize(qsizetype(session.fileSize));
        } catch (const std::bad_alloc&) {
            return 1;
        }
        if (!receiveAll(bytes.data(), size_t(bytes.size())))
            return 1;
    }
    if (report.isValid()) {
        QImage picture(report, QImage::Format_RGB32);
        picture.fill(Qt::black);
        return sendPicture(picture, 0, 0, "") ? 0 : 1;
    }

    // A scan libjpeg decodes again each time it repeats: counted over the
    // whole file here, where the program's estimate saw only its head.
    if (format == "jpeg" && DecodePeak::jpegScanCount(bytes) > DecodePeak::kMaxJpegScans)
        return sendFailed() ? 0 : 1;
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
        image = HelperDecode::still(bytes, format, session.flags & kBaseline, cap, &transformation, sharedImage);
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
