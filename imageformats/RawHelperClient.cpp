#include "RawHelperClient.h"

#include "DecodePeak.h"
#include "HelperPrograms.h"
#include "RawHelperProtocol.h"
#include "RawPeak.h"

#include <QFile>
#include <QtGlobal>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

using namespace RawHelperProtocol;

namespace {

std::atomic<int> g_started{0};

void warnOnce(const QString& path)
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        qWarning("The camera raw helper %s cannot be started: camera raw files cannot be read.", qPrintable(path));
}

Helpers::ForkServer& forkServer()
{
    // Never destroyed: readers may still run while statics are.
    static Helpers::ForkServer* server = new Helpers::ForkServer;
    return *server;
}

} // namespace

RawHelperClient::RawHelperClient(qint64 capBytes)
    : m_cap(capBytes)
{
    const HelperPrograms::TimeLimits limits =
        HelperPrograms::timeLimits("TARVELO_RAWHELPER_SECONDS", "TARVELO_RAWHELPER_WAIT_SECONDS", kCpuSeconds);
    m_cpuSeconds = limits.cpuSeconds;
    m_waitSeconds = limits.waitSeconds;
}

int RawHelperClient::startCount()
{
    return g_started.load();
}

RawHelperClient::~RawHelperClient()
{
    stop();
}

QString RawHelperClient::helperPath()
{
    return HelperPrograms::path("TARVELO_RAWHELPER", "tarvelo-callowmere-rawhelper");
}

bool RawHelperClient::open(size_t size, PartReader read, RawInfo* info)
{
    if (m_read || size == 0 || !read)
        return false;
    m_read = std::move(read);
    m_size = size;
    if (!start()) {
        m_read = nullptr;
        return false;
    }
    const Clock::time_point until = deadline();
    uint32_t kind = 0;
    uint64_t length = 0;
    OpenedBody body{};
    if (!receiveAnswer(&kind, &length, until)) {
        stop(failure());
        return false;
    }
    // Not a file LibRaw opens: an answer, not a failed read (the reader
    // may be probing any file).
    if (kind == Failed && length == 0) {
        stop();
        return false;
    }
    if (kind != Opened || length != sizeof body) {
        stop(End::OutOfTurn);
        return false;
    }
    if (!m_child.receive(&body, sizeof body, until)) {
        stop(failure());
        return false;
    }
    // LibRaw may open a file of no size; a read of it then fails.
    if (body.width < 0 || body.height < 0 || body.previewWidth < 0 || body.previewHeight < 0) {
        stop(End::OutOfTurn);
        return false;
    }
    m_info = body;
    *info = body;
    return true;
}

bool RawHelperClient::picture(const RawRequest& request, const PixelAllocator& allocate)
{
    if (!m_child.running())
        return false;
    const char* what = request.preview ? "preview" : "development";
    // The reader refused a request with no plan, with its warning.
    const RawPeak::Plan plan = RawPeak::plan(m_info, request);
    if (!plan.ok)
        return false;
    reserve(RawPeak::pictureReservation(m_size, plan));
    if (Helpers::kAddressSpaceLimit && m_cap >= 0
        && !m_child.limitAddressSpace(RawPeak::addressSpace(m_size, plan.helperBytes))) {
        stop(End::Gone);
        return false;
    }
    const FrameHeader header{kMagic, Command, sizeof(CommandBody)};
    const CommandBody command{request.preview ? kPreview : kDevelopment, request.wantedWidth, request.wantedHeight};
    const Clock::time_point until = deadline();
    if (!m_child.sendAll(&header, sizeof header, until) || !m_child.sendAll(&command, sizeof command, until)) {
        stop(failure());
        return false;
    }
    uint32_t kind = 0;
    uint64_t length = 0;
    if (!receiveAnswer(&kind, &length, until)) {
        stop(failure());
        return false;
    }
    if (kind == Failed && length == 0) {
        // LibRaw failed or the decoder refused a size; the helper lives on.
        qWarning("A camera raw file cannot be read: the camera raw helper could not make its %s (damaged, or over "
                 "the allocation limit).",
                 what);
        return false;
    }
    PictureHead head{};
    if (kind != Picture || length < sizeof head) {
        stop(End::OutOfTurn);
        return false;
    }
    if (!m_child.receive(&head, sizeof head, until)) {
        stop(failure());
        return false;
    }
    // The helper's word on the size is checked like a file's.
    const qint64 bytes = qint64(head.width) * head.height * 4;
    if (head.width <= 0 || head.height <= 0 || length - sizeof head != quint64(qMax<qint64>(bytes, 0))) {
        stop(End::OutOfTurn);
        return false;
    }
    if (bytes > INT_MAX || (m_cap >= 0 && bytes > m_cap)) {
        m_refused = QStringLiteral("%1 x %2").arg(head.width).arg(head.height);
        stop(End::RefusedSize);
        return false;
    }
    // Never more than its plan: that is what this process reserved for it.
    if (head.width > plan.width || head.height > plan.height) {
        stop(End::OutOfTurn);
        return false;
    }
    uint32_t* pixels = allocate(head.width, head.height);
    if (!pixels) {
        m_refused = QStringLiteral("%1 x %2").arg(head.width).arg(head.height);
        stop(End::RefusedSize);
        return false;
    }
    if (!m_child.receive(pixels, size_t(bytes), until)) {
        stop(failure());
        return false;
    }
    return true;
}

RawHelperClient::Clock::time_point RawHelperClient::deadline() const
{
    return Clock::now() + std::chrono::seconds(m_waitSeconds);
}

RawHelperClient::End RawHelperClient::failure() const
{
    // The reader's own refusal of a part: an answer, as a refused file
    // has always been.
    return m_partRefused ? End::Done : m_child.failure();
}

bool RawHelperClient::start()
{
    const QString path = helperPath();
    const QByteArray program = QFile::encodeName(path);
    if (access(program.constData(), X_OK) != 0) {
        warnOnce(path);
        return false;
    }

    ForkServerProtocol::ForkRequest request{};
    request.magic = ForkServerProtocol::kForkMagic;
    request.cpuSeconds = uint32_t(m_cpuSeconds);
    // What opening the file may take; a picture's plan raises it later,
    // up to the most any picture may take.
    if (Helpers::kAddressSpaceLimit && m_cap >= 0) {
        request.addressSpace = RawPeak::addressSpace(m_size);
        request.addressSpaceHard = RawPeak::addressSpace(m_size, m_cap);
    }
    RawSession session{};
    session.cap = m_cap;
    session.fileSize = m_size;
    HelperPrograms::copyFault("TARVELO_RAWHELPER_FAULT", session.fault, kFaultLength);
    std::memcpy(request.session, &session, sizeof session);

    reserve(RawPeak::openReservation(m_size));
    int error = 0;
    // Fewer turns while the file goes over (the kernel caps it).
    if (!m_child.start(forkServer(), program.toStdString(), request, 4 << 20, std::chrono::seconds(m_waitSeconds),
                       &error)) {
        reserve(0);
        if (error != 0)
            qWarning("A camera raw file cannot be read: the camera raw helper could not start a process for it (%s).",
                     strerror(error));
        else
            warnOnce(path);
        return false;
    }
    g_started.fetch_add(1);
    return true;
}

qint64 RawHelperClient::serverPid()
{
    return forkServer().pid();
}

void RawHelperClient::stop(End end)
{
    m_read = nullptr;
    const qint64 held = m_reserved;
    m_reserved = 0;
    // Without a child the reservation goes at once, and nothing is told.
    const bool hadChild = m_child.running() || m_child.pid() > 0;
    const int status = m_child.stop(end, [held] {
        if (held > 0)
            DecodeBudget::instance().release(held);
    });
    if (hadChild && end != End::Done)
        qWarning("A camera raw file cannot be read: the camera raw helper %s.",
                 Helpers::HelperChild::cause(end, status, m_cpuSeconds, m_waitSeconds, m_refused.toStdString()).c_str());
}

void RawHelperClient::reserve(qint64 bytes)
{
    DecodeBudget& budget = DecodeBudget::instance();
    if (bytes <= m_reserved) {
        budget.release(m_reserved - bytes);
        m_reserved = bytes;
        return;
    }
    budget.release(m_reserved);
    m_reserved = 0;
    budget.acquire(bytes);
    m_reserved = bytes;
}

bool RawHelperClient::receiveAnswer(uint32_t* kind, uint64_t* length, Clock::time_point until)
{
    for (;;) {
        if (!m_child.receiveHeader(kMagic, kind, length, until))
            return false;
        if (*kind != Fetch)
            return true;
        if (*length != sizeof(FetchBody)) {
            m_child.setOutOfTurn();
            return false;
        }
        if (!servePart(until))
            return false;
    }
}

bool RawHelperClient::servePart(Clock::time_point until)
{
    FetchBody body{};
    if (!m_child.receive(&body, sizeof body, until))
        return false;
    // A part of the file no larger than the bound, or out of turn.
    if (!m_read || body.length == 0 || body.length > kPartBytes || body.offset > m_size
        || body.length > m_size - body.offset) {
        m_child.setOutOfTurn();
        return false;
    }
    // Counted in the reservation, and gone once sent.
    std::unique_ptr<char[]> part(new (std::nothrow) char[size_t(body.length)]);
    if (!part || !m_read(size_t(body.offset), size_t(body.length), part.get())) {
        m_partRefused = true;
        return false;
    }
    return m_child.sendAll(part.get(), size_t(body.length), until);
}
