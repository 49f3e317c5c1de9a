/*
 * Sorts files into kinds by suffix and by content. Suffix tables are built once on first use. They
 * feed both the suffix tests and the open-files filter string. IQFileTypeInfo::probe settles video
 * and PDF by suffix alone. Everything else goes to the MIME database's content match, and for PNG
 * and WebP the file's own header tells animated from still. A process-wide atomic function pointer
 * answers whether an animated-PNG reader exists, so tests can swap it without racing a probe on
 * another thread.
 */
#include "IQFileItem.h"
#include "IQFileTypeInfo.h"

#include "FormatFacts.h"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

#include <atomic>

namespace {

// Function-local statics are initialised once, thread-safely, on first use.
QByteArrayList table(std::initializer_list<const char*> entries)
{
    QByteArrayList list;
    for (const char* entry : entries)
        list << QByteArray(entry);
    return list;
}

// QFileInfo::suffix is the text after the last dot, so "photo.JPG" matches "jpg". A name with no
// dot, or one ending in a dot, has an empty suffix and is refused before the loop.
bool suffixIn(const QString& path, const QByteArrayList& suffixes)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return false;
    for (const QByteArray& entry : suffixes) {
        if (suffix.compare(QLatin1String(entry), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Each entry adds " *.ext", so the filter opens "( *.jpg *.jpeg" with a space after the
// parenthesis. The tables are walked in the order listed here, which fixes the order the dialog
// shows.
QString buildOpenFileFilter()
{
    QString filter = QStringLiteral("(");
    for (const QByteArrayList* list : {&commonImageSuffixes(), &heifSuffixes(), &rawSuffixes(), &videoSuffixes(),
                                       &pdfSuffixes(), &avifSuffixes(), &psdSuffixes()}) {
        for (const QByteArray& entry : *list)
            filter += QLatin1Char(' ') + QStringLiteral("%1.%2").arg(QStringLiteral("*"), QLatin1String(entry));
    }
    return filter + QLatin1Char(')');
}

bool defaultApngCheck()
{
    return QImageReader::supportedImageFormats().contains(QByteArrayLiteral("apng"));
}

// Atomic so that setApngReaderCheck on one thread and apngReaderAvailable on another never see a
// torn pointer; it starts at the default check.
std::atomic<IQFileTypeInfo::ApngReaderCheck> g_apngCheck{&defaultApngCheck};

} // namespace

const QByteArrayList& commonImageSuffixes()
{
    static const QByteArrayList list = table({"jpg", "jpeg", "bmp", "png", "tif", "tiff", "webp", "gif"});
    return list;
}

const QByteArrayList& heifSuffixes()
{
    static const QByteArrayList list = table({"heic", "heif", "heics", "heifs"});
    return list;
}

const QByteArrayList& rawSuffixes()
{
    static const QByteArrayList list = table({"arw", "sr2", "srf", "nef", "nrw", "dng", "orf", "raf", "mrw", "pef",
                                              "x3f", "crw", "cr2", "cr3", "raw", "rw2"});
    return list;
}

const QByteArrayList& videoSuffixes()
{
    static const QByteArrayList list;
    return list;
}

const QByteArrayList& pdfSuffixes()
{
    static const QByteArrayList list;
    return list;
}

const QByteArrayList& avifSuffixes()
{
    static const QByteArrayList list = table({"avif", "avifs"});
    return list;
}

const QByteArrayList& psdSuffixes()
{
    static const QByteArrayList list = table({"psd"});
    return list;
}

bool isCommonImageFile(const QString& path)
{
    return suffixIn(path, commonImageSuffixes());
}

bool isHeifFile(const QString& path)
{
    return suffixIn(path, heifSuffixes());
}

bool isRawFile(const QString& path)
{
    return suffixIn(path, rawSuffixes());
}

bool isVideoFile(const QString& path)
{
    return suffixIn(path, videoSuffixes());
}

bool isPdfFile(const QString& path)
{
    return suffixIn(path, pdfSuffixes());
}

bool isAvifFile(const QString& path)
{
    return suffixIn(path, avifSuffixes());
}

bool isPsdFile(const QString& path)
{
    return suffixIn(path, psdSuffixes());
}

bool isSupportedFile(const QString& path)
{
    return isCommonImageFile(path) || isHeifFile(path) || isRawFile(path) || isVideoFile(path) || isPdfFile(path)
           || isAvifFile(path) || isPsdFile(path);
}

QString openFileFilter()
{
    // Built on the first call only; later calls return copies of the same string.
    static const QString filter = buildOpenFileFilter();
    return filter;
}

IQFileTypeInfo::IQFileTypeInfo(const QString& path)
    : m_fileInfo(path)
{
    if (m_fileInfo.isFile())
        probe();
}

void IQFileTypeInfo::setApngReaderCheck(ApngReaderCheck check)
{
    // A null check is replaced by the default, so the load()() call in apngReaderAvailable always
    // has a function to call.
    g_apngCheck.store(check ? check : &defaultApngCheck);
}

bool IQFileTypeInfo::apngReaderAvailable()
{
    return g_apngCheck.load()();
}

int IQFileTypeInfo::probe()
{
    // Every branch below that runs sets a non-zero kind, so a second probe returns the cached
    // answer without touching the file again. A kind set through setKind is kept the same way.
    if (m_kind != UnknownFile)
        return m_kind;
    // Only regular files are opened: a FIFO would block the content match.
    if (!m_fileInfo.isFile())
        return m_kind;
    const QString path = m_fileInfo.filePath();
    const QString suffix = m_fileInfo.suffix().toLower();
    // The suffix, lower-cased, becomes the format for these kinds, and no content is read for
    // them.
    if (isVideoFile(path)) {
        m_format = suffix;
        m_kind = Video;
        return m_kind;
    }
    if (isPdfFile(path)) {
        m_format = suffix;
        m_kind = Pdf;
        return m_kind;
    }

    m_mimeType = QMimeDatabase().mimeTypeForFile(m_fileInfo, QMimeDatabase::MatchContent);
    const QString name = m_mimeType.name();
    // A MIME database with a name of its own for animated PNG content gets
    // the PNG row, where the acTL test tells the two apart.
    if (name == QLatin1String("image/png") || name == QLatin1String("image/apng")) {
        // The reader check comes first, so a PNG is opened for the acTL scan only when an
        // animated-PNG reader can decode it. Without one, even an animated PNG is recorded as a
        // still "png".
        if (apngReaderAvailable() && isAnimatedPng(m_fileInfo)) {
            m_format = QStringLiteral("apng");
            m_kind = AnimatedImage;
        } else {
            m_format = QStringLiteral("png");
            m_kind = StaticImage;
        }
    } else if (name == QLatin1String("image/jpeg")) {
        m_format = QStringLiteral("jpg");
        m_kind = StaticImage;
    } else if (name == QLatin1String("image/gif")) {
        m_format = QStringLiteral("gif");
        m_kind = AnimatedImage;
    } else if (name == QLatin1String("image/webp")
               || (name == QLatin1String("audio/x-riff") && suffix == QLatin1String("webp"))) {
        m_format = QStringLiteral("webp");
        m_kind = isAnimatedWebP(m_fileInfo) ? AnimatedImage : StaticImage;
    } else if (name == QLatin1String("image/avifs")) {
        m_format = suffix;
        m_kind = AnimatedImage;
    } else if (name == QLatin1String("image/avif")) {
        m_format = suffix;
        // For example, "clip.avifs" gives AnimatedImage and "clip.avif" gives StaticImage.
        m_kind = suffix == QLatin1String("avifs") ? AnimatedImage : StaticImage;
    } else if (name == QLatin1String("image/bmp")) {
        m_format = QStringLiteral("bmp");
        m_kind = StaticImage;
    } else {
        // Any other content, RAW and HEIF files among it, keeps its lower-cased suffix as format.
        // "IMG.CR2" gives "cr2", and "scan.JFIF" gives "jpg".
        m_format = suffix == QLatin1String("jfif") ? QStringLiteral("jpg") : suffix;
        m_kind = StaticImage;
    }
    return m_kind;
}

bool IQFileTypeInfo::isAnimatedWebP(const QFileInfo& info)
{
    if (!info.isFile())
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only kExtendedFlagsAt + 1 bytes are read, just enough to reach the extended-flags byte. A
    // shorter file hands over a shorter array.
    return FormatFacts::Webp::isAnimated(file.read(FormatFacts::Webp::kExtendedFlagsAt + 1));
}

bool IQFileTypeInfo::isAnimatedPng(const QFileInfo& info)
{
    if (!info.isFile())
        return false;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // acTL must come before the first IDAT; any number of other chunks
    // (text, colour profiles) may precede it.
    return FormatFacts::Png::chunksBeforeImage(file).animated;
}
