#include "IsoBrands.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// An "ftyp" longer than this lists brands nobody writes; the brands that
// matter come first anyway.
constexpr qint64 kPeekBytes = 256;

bool containsAny(const QByteArrayList& brands, std::initializer_list<const char*> wanted)
{
    for (const char* brand : wanted) {
        if (brands.contains(QByteArray(brand)))
            return true;
    }
    return false;
}

} // namespace

QByteArrayList isoBrands(const QByteArray& head)
{
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return {};
    // 0 (box runs to the end) and 1 (64-bit size) are legal but never used
    // for "ftyp"; the box must at least hold its major and minor brand.
    const quint32 boxSize = qFromBigEndian<quint32>(head.constData());
    if (boxSize < 16)
        return {};
    const qint64 available = qMin<qint64>(boxSize, head.size());
    QByteArrayList brands{head.mid(8, 4)};
    for (qint64 at = 16; at + 4 <= available; at += 4)
        brands << head.mid(at, 4);
    return brands;
}

QByteArrayList isoBrands(QIODevice* device)
{
    if (!device || !device->isOpen() || !device->isReadable())
        return {};
    return isoBrands(device->peek(kPeekBytes));
}

bool hasAvifBrand(const QByteArrayList& brands)
{
    return containsAny(brands, {"avif", "avis"});
}

bool hasHeifBrand(const QByteArrayList& brands)
{
    if (brands.isEmpty() || hasAvifBrand(brands))
        return false;
    return containsAny(brands, {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs", "mif1", "msf1"});
}
