// What one decode really holds at its peak, measured by the kernel:
//   decode_peak_probe <file> [--format <name>] [--scaled <w>x<h> | --thumbnail <side> | --baseline] [--limit <MB>]
//                     [--opening]
// The file is read into memory and its reader opened and asked its size
// first, as the program does; the peak resident set is then reset
// (/proc/self/clear_refs) and the picture decoded through QImageReader,
// scaled when asked (--thumbnail scales into a square as the import does).
// --baseline takes the full view's other way for a multi-scan JPEG: its
// coefficients written again as one baseline scan, then that decoded.
// Writes one line:
//   peak <bytes> size <w>x<h> format <QImage::Format>    (exit 0)
//   failed peak <bytes>                                   (exit 1)
// The format is the file's suffix unless given. The limit is off unless
// given, so that the decoder runs to its end. --opening counts the reader's
// opening too (the parse of a sequence's tables happens there).
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "HelperDecode.h"
#include "JpegTranscode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {

// A field of /proc/self/status, in KiB; -1 when it cannot be read.
qint64 statusKiB(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    qint64 value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtoll(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

bool resetPeak()
{
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool ok = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && ok;
}

QSize parseSize(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return QSize();
    return QSize(parts.at(0).toInt(), parts.at(1).toInt());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString path;
    QByteArray format;
    QSize scaled;
    int side = 0;
    int limit = 0;
    bool baseline = false;
    bool opening = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool more = i + 1 < args.size();
        if (arg == QLatin1String("--format") && more)
            format = args.at(++i).toUtf8();
        else if (arg == QLatin1String("--scaled") && more)
            scaled = parseSize(args.at(++i));
        else if (arg == QLatin1String("--thumbnail") && more)
            side = args.at(++i).toInt();
        else if (arg == QLatin1String("--baseline"))
            baseline = true;
        else if (arg == QLatin1String("--opening"))
            opening = true;
        else if (arg == QLatin1String("--limit") && more)
            limit = args.at(++i).toInt();
        else if (path.isEmpty())
            path = arg;
        else
            return 2;
    }
    if (path.isEmpty())
        return 2;
    // As the import's reader takes it from the file's name: probing every
    // reader by content would also start the camera raw helper.
    if (format.isEmpty())
        format = QFileInfo(path).suffix().toLower().toUtf8();
    QImageReader::setAllocationLimit(limit);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    QByteArray bytes = file.readAll();
    file.close();
    qint64 openedFrom = -1;
    if (opening) {
        malloc_trim(0);
        openedFrom = statusKiB("VmRSS");
        if (openedFrom < 0 || !resetPeak())
            return 3;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (side > 0 && size.width() > 0 && size.height() > 0)
        scaled = HelperDecode::thumbnailSize(size, side);
    if (scaled.isValid())
        reader.setScaledSize(scaled);

    // What was freed so far goes back, so that the decode does not reuse
    // pages already counted in the resident set it starts from.
    qint64 before = openedFrom;
    if (!opening) {
        malloc_trim(0);
        before = statusKiB("VmRSS");
        if (before < 0 || !resetPeak())
            return 3;
    }
    QImage image;
    if (baseline) {
        QByteArray stream = JpegTranscode::toBaseline(bytes, 0);
        QBuffer streamBuffer(&stream);
        streamBuffer.open(QIODevice::ReadOnly);
        QImageReader streamReader(&streamBuffer, "jpeg");
        streamReader.setAutoTransform(true);
        if (!stream.isEmpty())
            image = streamReader.read();
    } else {
        image = reader.read();
    }
    const qint64 peak = (statusKiB("VmHWM") - before) * 1024;
    if (image.isNull()) {
        std::printf("failed peak %lld\n", static_cast<long long>(peak));
        return 1;
    }
    std::printf("peak %lld size %dx%d format %d\n", static_cast<long long>(peak), image.width(), image.height(),
                int(image.format()));
    return 0;
}
