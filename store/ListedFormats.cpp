/*
 * Picks a reader from a file's first bytes. formatOfBytes matches a signature to a listed format
 * name, and the lowercased hint only picks among names of that same format. choose() sends a file
 * whose name isRawFile accepts to the raw reader when its bytes match nothing or are TIFF; any
 * other match goes to the helper, and no match gives Reader::None. The helper's name list is built
 * once and is used by both lookups.
 */
#include "ListedFormats.h"

#include "IQFileTypeInfo.h"
#include "IsoImage.h"

namespace {

const QByteArrayList kHeifNames{"heif", "heic", "heics", "heifs"};
const QByteArrayList kAvifNames{"avif", "avifs"};

// The listed format the bytes are, by their signature; empty for none.
QByteArray formatOfBytes(const QByteArray& head, const QByteArray& hint)
{
    if (head.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return hint == "apng" ? QByteArrayLiteral("apng") : QByteArrayLiteral("png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    // WEBP is checked at offset 8, past the RIFF size field, so a RIFF file of another kind falls
    // through.
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QByteArrayLiteral("webp");
    if (head.startsWith("8BPS") && (head.mid(4, 2) == QByteArray("\0\1", 2) || head.mid(4, 2) == QByteArray("\0\2", 2)))
        return QByteArrayLiteral("psd");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4))
        || head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4)))
        return QByteArrayLiteral("tiff");
    // ISO files put a box size first, so "ftyp" sits at offset 4. AVIF is tested before HEIF, so a
    // file listing both brands is read as AVIF.
    if (head.mid(4, 4) == "ftyp") {
        const QByteArrayList brands = IsoImage::brands(head);
        if (IsoImage::hasAvifBrand(brands))
            return kAvifNames.contains(hint) ? hint : QByteArrayLiteral("avif");
        if (IsoImage::hasHeifBrand(brands))
            return kHeifNames.contains(hint) ? hint : QByteArrayLiteral("heif");
    }
    return QByteArray();
}

} // namespace

namespace ListedFormats {

const QByteArrayList& helperFormats()
{
    static const QByteArrayList formats = QByteArrayList{"jpeg", "png", "apng", "gif", "bmp", "tiff", "webp", "psd"}
                                          + kHeifNames + kAvifNames;
    return formats;
}

bool isHelperFormat(const QByteArray& format)
{
    return helperFormats().contains(format);
}

Choice choose(const QByteArray& head, const QString& fileName, const QByteArray& hint)
{
    const QByteArray format = formatOfBytes(head, hint.toLower());
    // For a raw-named photo.XYZ, TIFF bytes give {Raw, "xyz"}, while JPEG bytes give {Helper,
    // "jpeg"}.
    if (isRawFile(fileName) && (format.isEmpty() || format == "tiff"))
        return {Reader::Raw, QFileInfo(fileName).suffix().toLower().toLatin1()};
    if (format.isEmpty())
        return {};
    return {Reader::Helper, format};
}

} // namespace ListedFormats
