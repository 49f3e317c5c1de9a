/*
 * Makes HEIF, AVIF and WebP test files by saving drawn frames as PNG files in a temporary
 * directory and running an external encoder over them, returning the output's bytes or nothing.
 * Files can then be edited box by box: childrenOf and find locate ISO boxes, readBE and writeBE
 * read and write big-endian fields, and withPrimaryProperties splices new properties into the
 * metadata, then fixes every enclosing size and the item locations. withClaimedSize overwrites
 * size fields in place. The remaining helpers compare pictures, play a QMovie to check its timing
 * and colours, and read peak memory use.
 */
#include "HeifAvifFixtures.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMovie>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>

namespace HeifAvifFixtures {

namespace {

// Four bytes, most significant first, the layout of ISO box sizes and fraction fields.
QByteArray be32(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(value, out.data());
    return out;
}

// The size counts the eight header bytes too, so a one-byte payload gives a box of 9 bytes.
QByteArray box(const char type[4], const QByteArray& payload)
{
    return be32(quint32(8 + payload.size())) + QByteArray(type, 4) + payload;
}

// Runs the tool in `dir`; the output file's bytes, or empty.
QByteArray runTool(const QString& tool, const QStringList& args, const QString& output)
{
    QProcess process;
    // Merged channels put the tool's errors and normal output into the one stream that the warning
    // prints.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, args);
    // A tool that hangs past 60 seconds, crashes or exits non-zero gives an empty result.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << tool << args.join(QLatin1Char(' ')) << "failed:" << process.readAll();
        return {};
    }
    // The output is read only after a clean exit; a file the tool did not write gives an empty
    // result as well.
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Frame i is saved as frame<i>.png, and the paths keep frame order, which is the order of the
// sequence; any failed save gives an empty list, which callers treat as failure.
QStringList writeFrames(const QTemporaryDir& dir, const QList<QImage>& frames)
{
    QStringList paths;
    for (int i = 0; i < frames.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("frame%1.png").arg(i));
        if (!frames.at(i).save(path, "PNG"))
            return {};
        paths << path;
    }
    return paths;
}

struct Box {
    qint64 offset = 0; // of the header
    qint64 size = 0;   // header included
    qint64 header = 8; // 12 for a full box's children, see childrenOf
    QByteArray type;
};

// Walks consecutive boxes from begin to end, each size counting its own header; one size under 8
// (which includes the size values 0 and 1) or one running past end empties the whole list, so
// callers give up. Fewer than 8 trailing bytes are ignored.
QList<Box> childrenOf(const QByteArray& data, qint64 begin, qint64 end)
{
    QList<Box> boxes;
    qint64 at = begin;
    while (at + 8 <= end) {
        Box b;
        b.offset = at;
        b.size = qFromBigEndian<quint32>(data.constData() + at);
        b.type = data.mid(at + 4, 4);
        if (b.size < 8 || at + b.size > end)
            return {};
        boxes << b;
        at += b.size;
    }
    return boxes;
}

// The pointer points into `boxes`, so it is valid only while that list lives; callers copy the Box
// before the list goes.
const Box* find(const QList<Box>& boxes, const char* type)
{
    for (const Box& b : boxes) {
        if (b.type == type)
            return &b;
    }
    return nullptr;
}

quint64 readBE(const QByteArray& data, qint64 at, int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | quint8(data.at(at + i));
    return value;
}

void writeBE(QByteArray& data, qint64 at, int bytes, quint64 value)
{
    // Fills from the last byte backward, so writeBE(data, at, 2, 0x1234) stores 0x12 then 0x34;
    // bits above `bytes` bytes are dropped.
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        data[at + i] = char(value & 0xff);
}

void setBoxSize(QByteArray& data, qint64 at, qint64 size)
{
    writeBE(data, at, 4, quint64(size));
}

// Moves every file offset of the item locations (construction method 0)
// by `delta`; the box keeps its size.
bool shiftItemLocations(QByteArray& data, const Box& iloc, qint64 delta)
{
    // Skips the 8-byte header to the version byte, then the version and the three flag bytes.
    qint64 at = iloc.offset + 8;
    const int version = quint8(data.at(at));
    at += 4;
    // Two bytes of nibbles give the field widths in bytes: offset and length, then base offset and
    // (from version 1) extent index.
    const int offsetSize = quint8(data.at(at)) >> 4;
    const int lengthSize = quint8(data.at(at)) & 15;
    const int baseSize = quint8(data.at(at + 1)) >> 4;
    const int indexSize = version >= 1 ? (quint8(data.at(at + 1)) & 15) : 0;
    at += 2;
    // Item count and item IDs are 16 bits before version 2 and 32 bits from it.
    const int idSize = version < 2 ? 2 : 4;
    const quint64 items = readBE(data, at, idSize);
    at += idSize;
    for (quint64 i = 0; i < items; ++i) {
        at += idSize;
        int method = 0;
        if (version >= 1) {
            // Only version 1 and later store a construction method, in the low four bits; version
            // 0 means file offsets (method 0).
            method = int(readBE(data, at, 2) & 15);
            at += 2;
        }
        at += 2; // data reference index
        const qint64 baseAt = at;
        at += baseSize;
        const quint64 extents = readBE(data, at, 2);
        at += 2;
        // With a base offset only the base moves, since extent offsets are relative to it; without
        // one every extent offset moves. Other methods point inside the metadata and are left
        // alone.
        if (method == 0 && baseSize > 0)
            writeBE(data, baseAt, baseSize, readBE(data, baseAt, baseSize) + quint64(delta));
        for (quint64 e = 0; e < extents; ++e) {
            at += indexSize;
            if (method == 0 && baseSize == 0 && offsetSize > 0)
                writeBE(data, at, offsetSize, readBE(data, at, offsetSize) + quint64(delta));
            at += offsetSize + lengthSize;
        }
        // An entry that runs past the end of the iloc box means its layout is not understood.
        if (at > iloc.offset + iloc.size)
            return false;
    }
    return true;
}

} // namespace

QImage picture(QSize size, bool alpha)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Red rises from 40 to 210 across, green likewise down, blue falls from 200 to 80
            // along the diagonal; for width 32, x = 31 gives red 40 + 170 = 210. qMax(1, …) keeps
            // one-pixel sizes from dividing by zero.
            const int r = 40 + 170 * x / qMax(1, size.width() - 1);
            const int g = 40 + 170 * y / qMax(1, size.height() - 1);
            const int b = 200 - 120 * (x + y) / qMax(1, size.width() + size.height() - 2);
            const int a = alpha ? 255 - 200 * x / qMax(1, size.width() - 1) : 255;
            line[x] = qRgba(r, g, b, a);
        }
    }
    // A white block in the top-left quarter marks the orientation.
    QPainter painter(&image);
    // For 64 by 64 the block covers 8 to 23 in both directions, inside the top-left quarter.
    painter.fillRect(QRect(size.width() / 8, size.height() / 8, size.width() / 4, size.height() / 4),
                     alpha ? QColor(255, 255, 255, 255) : QColor(Qt::white));
    return image;
}

QByteArray heifEncode(const QImage& image, const QStringList& extraArgs)
{
    QTemporaryDir dir;
    const QStringList inputs = writeFrames(dir, {image});
    if (inputs.isEmpty())
        return {};
    const QString output = dir.filePath(QStringLiteral("out.heic"));
    return runTool(QStringLiteral("heif-enc"), extraArgs + QStringList{QStringLiteral("-o"), output} + inputs, output);
}

QByteArray avifEncode(const QList<QImage>& frames, int fps, const QStringList& extraArgs)
{
    QTemporaryDir dir;
    const QStringList inputs = writeFrames(dir, frames);
    if (inputs.isEmpty())
        return {};
    const QString output = dir.filePath(QStringLiteral("out.avif"));
    QStringList args{QStringLiteral("-s"), QStringLiteral("10")};
    // The frame rate is passed only for more than one frame, so a single image stays a still
    // picture.
    if (frames.size() > 1)
        args << QStringLiteral("--fps") << QString::number(fps);
    return runTool(QStringLiteral("avifenc"), args + extraArgs + inputs + QStringList{output}, output);
}

QByteArray cwebp(const QImage& image, const QStringList& extraArgs)
{
    QTemporaryDir dir;
    const QStringList inputs = writeFrames(dir, {image});
    if (inputs.isEmpty())
        return {};
    const QString output = dir.filePath(QStringLiteral("out.webp"));
    return runTool(
        QStringLiteral("cwebp"),
        QStringList{QStringLiteral("-quiet")} + extraArgs + inputs + QStringList{QStringLiteral("-o"), output}, output);
}

QByteArray img2webp(const QList<QImage>& frames, int durationMs)
{
    QTemporaryDir dir;
    const QStringList inputs = writeFrames(dir, frames);
    if (inputs.isEmpty())
        return {};
    const QString output = dir.filePath(QStringLiteral("out.webp"));
    return runTool(QStringLiteral("img2webp"),
                   QStringList{QStringLiteral("-lossless"), QStringLiteral("-d"), QString::number(durationMs)} + inputs
                       + QStringList{QStringLiteral("-o"), output},
                   output);
}

QByteArray irotBox(int quarterTurnsAnticlockwise)
{
    // The & 3 keeps the turn count in 0 to 3: -1 becomes 3 and 5 becomes 1.
    return box("irot", QByteArray(1, char(quarterTurnsAnticlockwise & 3)));
}

QByteArray imirBox(int mode)
{
    return box("imir", QByteArray(1, char(mode & 1)));
}

// Example: a 64-wide image cropped at x = 8, width 40 gives 2·8 + 40 − 64 = −8, that is −8/2 = −4:
// the crop's centre at 28 sits 4 left of the image's 32. Negative offsets are stored as two's
// complement.
QByteArray clapBox(const QRect& crop, QSize imageSize)
{
    // Width and height, then the centre's offset from the image centre,
    // as fractions (halves, so that odd differences stay exact).
    const qint32 horizontal = 2 * crop.x() + crop.width() - imageSize.width();
    const qint32 vertical = 2 * crop.y() + crop.height() - imageSize.height();
    return box("clap", be32(quint32(crop.width())) + be32(1) + be32(quint32(crop.height())) + be32(1)
                           + be32(quint32(horizontal)) + be32(2) + be32(quint32(vertical)) + be32(2));
}

QByteArray withPrimaryProperties(const QByteArray& file, const QList<QByteArray>& properties)
{
    const QList<Box> top = childrenOf(file, 0, file.size());
    const Box* metaBox = find(top, "meta");
    if (!metaBox)
        return {};
    const Box meta = *metaBox;
    // meta is a full box, so its children start after 12 header bytes.
    const QList<Box> inMeta = childrenOf(file, meta.offset + 12, meta.offset + meta.size);
    const Box* pitm = find(inMeta, "pitm");
    const Box* iprpBox = find(inMeta, "iprp");
    const Box* iloc = find(inMeta, "iloc");
    if (!pitm || !iprpBox || !iloc)
        return {};
    const Box iprp = *iprpBox;
    // The primary item ID follows pitm's version and flags: 16 bits in version 0, otherwise 32.
    const quint32 primary = quint32(readBE(file, pitm->offset + 12, quint8(file.at(pitm->offset + 8)) == 0 ? 2 : 4));
    const QList<Box> inIprp = childrenOf(file, iprp.offset + 8, iprp.offset + iprp.size);
    const Box* ipcoBox = find(inIprp, "ipco");
    const Box* ipmaBox = find(inIprp, "ipma");
    // The rebuilt file is spliced in the order ipco, then ipma, so a file with ipma first is
    // refused.
    if (!ipcoBox || !ipmaBox || ipcoBox->offset > ipmaBox->offset)
        return {};
    const Box ipco = *ipcoBox;
    const Box ipma = *ipmaBox;
    // Property indices are 1-based, so with five properties already present the first new one gets
    // index 6.
    const int firstIndex = int(childrenOf(file, ipco.offset + 8, ipco.offset + ipco.size).size()) + 1;

    // The association entry of the primary item, with the new properties.
    const int version = quint8(file.at(ipma.offset + 8));
    const bool wide = (quint8(file.at(ipma.offset + 11)) & 1) != 0;
    const int idSize = version < 1 ? 2 : 4;
    QByteArray newIpma = file.mid(ipma.offset, ipma.size);
    // Entries begin after the 8-byte header, version and flags, and the 4-byte entry count.
    qint64 at = 16;
    const quint32 entries = quint32(readBE(newIpma, 12, 4));
    bool found = false;
    for (quint32 e = 0; e < entries && at < newIpma.size(); ++e) {
        const quint32 item = quint32(readBE(newIpma, at, idSize));
        at += idSize;
        const int count = quint8(newIpma.at(at));
        if (item == primary) {
            // The count byte grows by the properties added; each new entry has its top bit set,
            // marking it essential, and goes after the item's existing entries.
            newIpma[at] = char(count + properties.size());
            QByteArray added;
            for (int i = 0; i < properties.size(); ++i) {
                if (wide)
                    added += char(0x80 | ((firstIndex + i) >> 8)), added += char((firstIndex + i) & 0xff);
                else
                    added += char(0x80 | (firstIndex + i));
            }
            newIpma.insert(at + 1 + count * (wide ? 2 : 1), added);
            found = true;
            break;
        }
        at += 1 + count * (wide ? 2 : 1);
    }
    if (!found)
        return {};
    // The copied ipma's size field is rewritten at its start to include the inserted entries.
    setBoxSize(newIpma, 0, newIpma.size());

    QByteArray added;
    for (const QByteArray& property : properties)
        added += property;
    // Splices everything up to ipco's end, the new properties, the bytes between ipco and ipma,
    // the rebuilt ipma, then the rest unchanged.
    QByteArray out = file.left(ipco.offset + ipco.size) + added
                     + file.mid(ipco.offset + ipco.size, ipma.offset - (ipco.offset + ipco.size)) + newIpma
                     + file.mid(ipma.offset + ipma.size);
    // ipco grows by the properties alone, while iprp and meta grow by those and the longer ipma;
    // their size fields lie before both insertion points, so the original offsets still find them.
    const qint64 grown = out.size() - file.size();
    setBoxSize(out, ipco.offset, ipco.size + added.size());
    setBoxSize(out, iprp.offset, iprp.size + grown);
    setBoxSize(out, meta.offset, meta.size + grown);
    // The media data after the metadata moved by what it grew.
    const Box* mdat = find(top, "mdat");
    // Only media data placed after the metadata changed position, so item offsets are moved only
    // then.
    if (mdat && mdat->offset > meta.offset && !shiftItemLocations(out, *iloc, grown))
        return {};
    return out;
}

QByteArray withClaimedSize(const QByteArray& file, QSize size, bool gridOnly)
{
    QByteArray out = file;
    bool patched = false;
    // Every raw "ispe" match at least 4 bytes in, which leaves room for a size field; width and
    // height follow the type, version and flags, at +8 and +12.
    for (qint64 at = out.indexOf("ispe"); !gridOnly && at >= 4; at = out.indexOf("ispe", at + 4)) {
        if (at + 16 > out.size())
            break;
        writeBE(out, at + 8, 4, quint64(size.width()));
        writeBE(out, at + 12, 4, quint64(size.height()));
        patched = true;
    }
    // A grid's description sits in the item data: version, flags (bit 0:
    // 32-bit sizes), rows - 1, columns - 1, width, height.
    const qint64 idat = out.indexOf("idat");
    if (idat >= 4 && idat + 8 <= out.size()) {
        const qint64 at = idat + 4;
        const bool large = (quint8(out.at(at + 1)) & 1) != 0;
        const int bytes = large ? 4 : 2;
        if (at + 4 + 2 * bytes <= out.size()) {
            writeBE(out, at + 4, bytes, quint64(size.width()));
            writeBE(out, at + 4 + bytes, bytes, quint64(size.height()));
            patched = true;
        }
    }
    // A file with nothing to patch gives an empty result, which callers can detect.
    return patched ? out : QByteArray();
}

Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    // Different sizes or a null picture keep the defaults (mean 1e9, max 255), which fail any
    // realistic tolerance.
    if (a.size() != b.size() || a.isNull())
        return d;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int diffs[] = {qAbs(qRed(p[col]) - qRed(q[col])), qAbs(qGreen(p[col]) - qGreen(q[col])),
                                 qAbs(qBlue(p[col]) - qBlue(q[col])), qAbs(qAlpha(p[col]) - qAlpha(q[col]))};
            for (int v : diffs) {
                sum += v;
                largest = qMax(largest, v);
            }
        }
    }
    // Averaged over four channels per pixel: for 2 by 2 pictures with sum 80, the mean is 80 / 16
    // = 5.
    d.mean = double(sum) / (4.0 * x.width() * x.height());
    d.max = largest;
    return d;
}

void checkMoviePacing(QMovie* movie, const QList<QColor>& colours, int delayMs, int shows, int tolerance)
{
    QVERIFY(movie->isValid());
    QCOMPARE(movie->frameCount(), int(colours.size()));
    QSignalSpy changed(movie, &QMovie::frameChanged);
    // QMovie shortens the delay it reports by the time it took to read the
    // frame; the pace between frames shows the full delay.
    QList<int> delays;
    QList<qint64> shownAt;
    QList<QColor> seen;
    QElapsedTimer clock;
    clock.start();
    // The spy counts the frames; this handler, connected in the same place, records each frame's
    // reported delay, arrival time and centre colour at the same index.
    QObject::connect(movie, &QMovie::frameChanged, movie, [&](int) {
        delays << movie->nextFrameDelay();
        shownAt << clock.elapsed();
        const QImage image = movie->currentImage();
        seen << image.pixelColor(image.width() / 2, image.height() / 2);
    });
    movie->start();
    // Playing stops once `shows` frames have arrived, or fails after five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= shows, 5000);
    movie->stop();
    // A frame's turn began when its read did: the delay less what is left
    // of it before it was shown. Counted from there, a read slowed by a busy
    // machine (which leaves less, down to nothing) does not shorten the
    // next frame's turn.
    const auto began = [&](int i) { return shownAt.at(i) - (delayMs - delays.at(i)); };
    for (int i = 0; i < shows; ++i) {
        QCOMPARE(changed.at(i).at(0).toInt(), i % colours.size());
        QVERIFY2(delays.at(i) >= 0 && delays.at(i) <= delayMs, qPrintable(QString::number(delays.at(i))));
        if (i > 0)
            QVERIFY2(began(i) - began(i - 1) >= delayMs * 3 / 4,
                     qPrintable(QString::number(began(i) - began(i - 1))));
        const QColor& expected = colours.at(i % colours.size());
        const QColor& got = seen.at(i);
        QVERIFY2(qAbs(got.red() - expected.red()) <= tolerance && qAbs(got.green() - expected.green()) <= tolerance
                     && qAbs(got.blue() - expected.blue()) <= tolerance
                     && qAbs(got.alpha() - expected.alpha()) <= tolerance,
                 qPrintable(QStringLiteral("frame %1: %2, not %3")
                                .arg(i)
                                .arg(got.name(QColor::HexArgb), expected.name(QColor::HexArgb))));
    }
}

qint64 peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, getrusage gives ru_maxrss in KiB.
    return usage.ru_maxrss;
}

} // namespace HeifAvifFixtures
