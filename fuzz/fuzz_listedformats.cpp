// What the program makes of a file's bytes before any reader sees them:
// the reader chosen for it (by its content; by its name only for camera
// raw), and the head the decode estimate reads from a file, with a TIFF's
// directory or an AVIF's movie box fetched from where they lie. The first
// byte sets how long a head is taken, so that small inputs reach those
// fetches too.
#include "DecodePeak.h"
#include "ListedFormats.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

bool sameChoice(const ListedFormats::Choice& a, const ListedFormats::Choice& b)
{
    return a.reader == b.reader && a.format == b.format;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    for (const char* hint : {"", "apng", "avifs", "heic"}) {
        const ListedFormats::Choice jpg = ListedFormats::choose(bytes, QStringLiteral("photo.jpg"), hint);
        const ListedFormats::Choice gif = ListedFormats::choose(bytes, QStringLiteral("photo.gif"), hint);
        // A name that is no camera raw's changes nothing: the bytes decide.
        if (!sameChoice(jpg, gif) || jpg.reader == ListedFormats::Reader::Raw)
            std::abort();
        // Only the helper's own readers are named to it.
        if ((jpg.reader == ListedFormats::Reader::Helper) != ListedFormats::isHelperFormat(jpg.format)
            || (jpg.reader == ListedFormats::Reader::None && !jpg.format.isEmpty()))
            std::abort();
        const ListedFormats::Choice dng = ListedFormats::choose(bytes, QStringLiteral("photo.dng"), hint);
        if (dng.reader == ListedFormats::Reader::Helper && !ListedFormats::isHelperFormat(dng.format))
            std::abort();
    }

    const qint64 headBytes = 16 + qint64(data[0]) * 64;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = DecodePeak::readHead(buffer, headBytes);
    // The device is left where the head's first part ends, whatever was
    // fetched past it.
    if (buffer.pos() != qMin<qint64>(qMax<qint64>(headBytes, 16), bytes.size()))
        std::abort();
    (void)DecodePeak::estimate(head);
    (void)DecodePeak::estimate(head, QSize(120, 90));
    (void)DecodePeak::storedSize(head);
    return 0;
}
