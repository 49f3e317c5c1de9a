#include "DecodeHelperClient.h"

#include "DecodePeak.h"
#include "HelperPrograms.h"

#include <QFile>
#include <QImageReader>
#include <QThread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>

using namespace DecodeHelperProtocol;

namespace {

std::atomic<int> g_started{0};

// A server forks one child at a time, and an import asks for one a file on
// every core: a few servers share the asking. Each starts with the first
// request it is given.
struct Servers {
    static constexpr int kMost = 4;
    Helpers::ForkServer server[kMost];
    std::atomic<int> asking[kMost] = {};
    int count = qBound(1, QThread::idealThreadCount() / 4, kMost);
};

Servers& servers()
{
    // Never destroyed: decodes may still run while statics are.
    static Servers* all = new Servers;
    return *all;
}

// The server fewest requests wait on, the first of them when none does,
// held for one request.
class ServerTurn
{
public:
    ServerTurn()
    {
        Servers& all = servers();
        for (int i = 1; i < all.count; ++i) {
            if (all.asking[i].load() < all.asking[m_index].load())
                m_index = i;
        }
        all.asking[m_index].fetch_add(1);
    }
    ~ServerTurn() { servers().asking[m_index].fetch_sub(1); }
    ServerTurn(const ServerTurn&) = delete;
    ServerTurn& operator=(const ServerTurn&) = delete;

    Helpers::ForkServer& server() { return servers().server[m_index]; }

private:
    int m_index = 0;
};

void warnUnstartable(const QString& path)
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        qWarning("The decode helper %s cannot be started: pictures cannot be read.", qPrintable(path));
}

bool isCarriedFormat(int format)
{
    // 8 or more bits a pixel and no colour table; Qt's own formats only.
    if (format <= QImage::Format_Indexed8 || format >= QImage::NImageFormats)
        return false;
    return QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel() >= 8;
}

// A picture's rows as the child's memory file holds them, mapped here.
struct MappedRows {
    void* data;
    size_t length;
};

void unmapRows(void* info)
{
    auto* rows = static_cast<MappedRows*>(info);
    munmap(rows->data, rows->length);
    delete rows;
}

// The rows of `bytes` in the memory file `fd`, or null when it is not one
// sealed against shrinking (a file cut short under the mapping would kill
// this process on a read) or holds fewer bytes.
uchar* mapRows(int fd, size_t bytes, MappedRows** info)
{
    struct stat status {};
    const int seals = fcntl(fd, F_GET_SEALS);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || seals < 0 || !(seals & F_SEAL_SHRINK)
        || status.st_size < 0 || quint64(status.st_size) < bytes)
        return nullptr;
    // Shared, so that a write of the program's copies no page; its pages
    // exist already, and are mapped in one go.
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED)
        return nullptr;
    *info = new MappedRows{data, bytes};
    return static_cast<uchar*>(data);
}

} // namespace

DecodeHelperClient::DecodeHelperClient()
{
    const HelperPrograms::TimeLimits limits =
        HelperPrograms::timeLimits("TARVELO_DECODEHELPER_SECONDS", "TARVELO_DECODEHELPER_WAIT_SECONDS", kCpuSeconds);
    m_cpuSeconds = limits.cpuSeconds;
    m_waitSeconds = limits.waitSeconds;
}

DecodeHelperClient::~DecodeHelperClient()
{
    stop();
}

QString DecodeHelperClient::helperPath()
{
    return HelperPrograms::path("TARVELO_DECODEHELPER", "tarvelo-callowmere-decodehelper");
}

int DecodeHelperClient::startCount()
{
    return g_started.load();
}

qint64 DecodeHelperClient::serverPid()
{
    return servers().server[0].pid();
}

QList<qint64> DecodeHelperClient::serverPids()
{
    QList<qint64> pids;
    Servers& all = servers();
    for (int i = 0; i < all.count; ++i) {
        const pid_t pid = all.server[i].pid();
        if (pid > 0)
            pids << pid;
    }
    return pids;
}

Helpers::Clock::time_point DecodeHelperClient::deadline() const
{
    return Helpers::Clock::now() + std::chrono::seconds(m_waitSeconds);
}

bool DecodeHelperClient::start(const Request& request)
{
    if (m_child.running() || request.fileSize <= 0 || request.format.size() >= qsizetype(kFormatLength))
        return false;
    m_name = request.name;
    const QString path = helperPath();
    const QByteArray program = QFile::encodeName(path);
    if (access(program.constData(), X_OK) != 0) {
        warnUnstartable(path);
        return false;
    }

    // The child's own copy of the file counts beside what its decode holds.
    const qint64 held = qMax<qint64>(request.reservation, 0) + request.fileSize;
    m_hold = std::make_shared<DecodeBudget::Hold>(held);
    m_reservation = qMax<qint64>(request.reservation, 0);
    m_unsent = request.fileSize;

    ForkServerProtocol::ForkRequest fork{};
    fork.magic = ForkServerProtocol::kForkMagic;
    fork.cpuSeconds = uint32_t(m_cpuSeconds);
    fork.addressSpace = Helpers::kAddressSpaceLimit ? uint64_t(held) + uint64_t(kCodeMargin) : 0;
    Session session{};
    session.mode = request.mode;
    session.flags = (request.baseline ? uint32_t(kBaseline) : 0u) | (request.byDescriptor ? uint32_t(kFileDescriptor) : 0u);
    session.side = request.side;
    session.allocationMB = qMax(0, QImageReader::allocationLimit());
    session.fileSize = uint64_t(request.fileSize);
    std::memcpy(session.format, request.format.constData(), size_t(request.format.size()));
    HelperPrograms::copyFault("TARVELO_DECODEHELPER_FAULT", session.fault, kFaultLength);
    std::memcpy(fork.session, &session, sizeof session);

    int error = 0;
    ServerTurn turn;
    if (!m_child.start(turn.server(), program.toStdString(), fork, 4 << 20, std::chrono::seconds(m_waitSeconds),
                       &error)) {
        m_hold.reset();
        if (error != 0)
            qWarning("\"%s\" cannot be read: the decode helper could not start a process for it (%s).",
                     qUtf8Printable(m_name), strerror(error));
        else
            warnUnstartable(path);
        return false;
    }
    g_started.fetch_add(1);
    return true;
}

bool DecodeHelperClient::send(const char* data, qint64 size)
{
    if (!m_child.running() || size < 0 || size > m_unsent)
        return false;
    if (!m_child.sendAll(data, size_t(size), deadline())) {
        fail(m_child.failure());
        return false;
    }
    m_unsent -= size;
    return true;
}

bool DecodeHelperClient::sendDescriptor(int fd)
{
    if (!m_child.running() || fd < 0 || m_unsent <= 0)
        return false;
    const char mark = 'f';
    if (!m_child.sendWithDescriptor(&mark, 1, fd, deadline())) {
        fail(m_child.failure());
        return false;
    }
    m_unsent = 0;
    return true;
}

bool DecodeHelperClient::receiveOpened(OpenedBody* body)
{
    if (!m_child.running())
        return false;
    const auto until = deadline();
    uint32_t kind = 0;
    uint64_t length = 0;
    if (!m_child.receiveHeader(kMagic, &kind, &length, until)) {
        fail(m_child.failure());
        return false;
    }
    if (kind != Opened || length != sizeof *body) {
        fail(End::OutOfTurn);
        return false;
    }
    if (!m_child.receive(body, sizeof *body, until)) {
        fail(m_child.failure());
        return false;
    }
    if (body->frameCount < 0) {
        fail(End::OutOfTurn);
        return false;
    }
    return true;
}

bool DecodeHelperClient::command(char command, int frame)
{
    if (!m_child.running())
        return false;
    char message[1 + sizeof(int32_t)] = {command};
    const int32_t number = frame;
    std::memcpy(message + 1, &number, sizeof number);
    if (!m_child.sendAll(message, command == kJump ? sizeof message : 1, deadline())) {
        fail(m_child.failure());
        return false;
    }
    return true;
}

DecodeHelperClient::Answer DecodeHelperClient::receivePicture(QImage* image, int* transformation, int* delay,
                                                              QSize bound)
{
    if (!m_child.running())
        return Answer::Failed;
    const auto until = deadline();
    uint32_t kind = 0;
    uint64_t length = 0;
    if (!m_child.receiveHeader(kMagic, &kind, &length, until)) {
        fail(m_child.failure());
        return Answer::Failed;
    }
    if (kind == Failed && length == 0)
        return Answer::Refused;
    PictureHead head{};
    if (kind != Picture || length < sizeof head) {
        fail(End::OutOfTurn);
        return Answer::Failed;
    }
    // The head alone: the rows are in the memory file beside it.
    const bool mapped = length == sizeof head;
    int fd = -1;
    if (!m_child.receiveWithDescriptor(&head, sizeof head, &fd, until)) {
        fail(m_child.failure());
        return Answer::Failed;
    }
    struct Descriptor {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0)
                close(fd);
        }
    } descriptor{fd};
    // The child's word on the picture is checked like a file's.
    const qint64 rowBytes = qint64(head.bytesPerLine);
    const qint64 bytes = rowBytes * head.height;
    if (head.width <= 0 || head.height <= 0 || !isCarriedFormat(head.format) || head.transformation < 0
        || head.transformation > 7 || head.delay < 0 || rowBytes <= 0
        || (!mapped && length - sizeof head != quint64(bytes))) {
        fail(End::OutOfTurn);
        return Answer::Failed;
    }
    const bool fits = bound.isValid() ? head.width <= bound.width() && head.height <= bound.height()
                                      : bytes <= m_reservation;
    if (!fits || bytes > qint64(INT_MAX) * 4) {
        m_refused = QStringLiteral("%1 x %2").arg(head.width).arg(head.height);
        fail(End::RefusedSize);
        return Answer::Failed;
    }
    // The rows as Qt lays them out for that width and format.
    const int depth = QImage::toPixelFormat(QImage::Format(head.format)).bitsPerPixel();
    if (((qint64(head.width) * depth + 31) >> 5) << 2 != rowBytes || mapped != (fd >= 0)) {
        fail(End::OutOfTurn);
        return Answer::Failed;
    }
    QImage picture;
    if (mapped) {
        MappedRows* rows = nullptr;
        uchar* data = mapRows(fd, size_t(bytes), &rows);
        if (!data) {
            fail(End::OutOfTurn);
            return Answer::Failed;
        }
        // Over memory that is there, at a valid size, format and stride: Qt
        // allocates nothing, and the image cannot come out null.
        picture = QImage(data, head.width, head.height, rowBytes, QImage::Format(head.format), unmapRows, rows);
    } else {
        picture = QImage(head.width, head.height, QImage::Format(head.format));
        if (picture.isNull()) {
            m_refused = QStringLiteral("%1 x %2").arg(head.width).arg(head.height);
            fail(End::RefusedSize);
            return Answer::Failed;
        }
        // Straight into the picture the program keeps: its pixels are held once.
        if (!m_child.receive(picture.bits(), size_t(bytes), until)) {
            fail(m_child.failure());
            return Answer::Failed;
        }
    }
    *image = std::move(picture);
    if (transformation)
        *transformation = head.transformation;
    if (delay)
        *delay = head.delay;
    return Answer::Picture;
}

void DecodeHelperClient::stop()
{
    // The reservation goes with the child's memory, not before.
    std::shared_ptr<void> hold = std::move(m_hold);
    m_child.stop(End::Done, [hold]() mutable { hold.reset(); });
}

void DecodeHelperClient::fail(End end)
{
    std::shared_ptr<void> hold = std::move(m_hold);
    const int status = m_child.stop(end, [hold]() mutable { hold.reset(); });
    qWarning("\"%s\" cannot be read: the decode helper %s.", qUtf8Printable(m_name),
             Helpers::HelperChild::cause(end, status, m_cpuSeconds, m_waitSeconds, m_refused.toStdString()).c_str());
}
