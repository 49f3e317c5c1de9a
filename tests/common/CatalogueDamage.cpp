/*
 * Corrupts one page in place: the middle page of a file at least eight pages long is zeroed, or is
 * read back with the low bit of its middle byte flipped. A 20-page file loses page 10, at offset
 * 10240.
 */
#include "CatalogueDamage.h"

#include <QFile>

namespace CatalogueDamage {

int damageMiddlePage(const QString& path, Kind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return -1;
    const qint64 pages = file.size() / kPageSize;
    if (pages < 8)
        return -1;
    const qint64 page = pages / 2;
    QByteArray bytes(kPageSize, '\0');
    if (kind == FlippedByte) {
        if (!file.seek(page * kPageSize) || file.read(bytes.data(), kPageSize) != kPageSize)
            return -1;
        bytes[kPageSize / 2] = char(bytes.at(kPageSize / 2) ^ 0x01);
    }
    if (!file.seek(page * kPageSize) || file.write(bytes) != kPageSize || !file.flush())
        return -1;
    file.close();
    return file.error() == QFileDevice::NoError ? int(page) : -1;
}

} // namespace CatalogueDamage
