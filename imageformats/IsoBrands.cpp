#include "IsoBrands.h"

#include "IsoImage.h"

#include <QIODevice>

namespace {

// An "ftyp" longer than this lists brands nobody writes; the brands that
// matter come first anyway.
constexpr qint64 kPeekBytes = 256;

} // namespace

QByteArrayList isoBrands(const QByteArray& head)
{
    return IsoImage::brands(head);
}

QByteArrayList isoBrands(QIODevice* device)
{
    if (!device || !device->isOpen() || !device->isReadable())
        return {};
    return isoBrands(device->peek(kPeekBytes));
}

bool hasAvifBrand(const QByteArrayList& brands)
{
    return IsoImage::hasAvifBrand(brands);
}

bool hasHeifBrand(const QByteArrayList& brands)
{
    return IsoImage::hasHeifBrand(brands);
}
