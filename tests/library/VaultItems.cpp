#include "VaultItems.h"

#include "TestSupport.h"
#include "VaultStream.h"

#include <QImage>

VaultItems::VaultItems() = default;

QString VaultItems::writeThumbnail(const QColor& colour, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    return writeThumbnail(image);
}

QString VaultItems::writeThumbnail(const QImage& image)
{
    // Pre-increment numbers the first file thumb-1, so names never repeat within one instance.
    const QString base = m_dir.filePath(QStringLiteral("thumb-%1").arg(++m_count));
    if (!image.save(base + QStringLiteral(".png"), "png"))
        return QString();
    // The vault routines log every file to standard output.
    const int code = TestSupport::silently(
        [&] { return writeVaultFile(base + QStringLiteral(".png"), base + QStringLiteral(".TFT")); });
    // An empty path means saving the PNG or encrypting it failed.
    return code == 0 ? base + QStringLiteral(".TFT") : QString();
}

QColor VaultItems::colour(int index)
{
    // Saturated hues 37 degrees apart, four brightness steps.
    return QColor(QColor::fromHsv((index * 37) % 360, 255, 255 - 40 * ((index / 10) % 4)).rgb());
}

void VaultItems::fill(IQEncryptedFile& item, const QString& name, const QString& thumbnailPath, const QString& format,
                      const QDateTime& created, const QDateTime& imported)
{
    item.fileDisplayName = name;
    item.fileThumbnail = thumbnailPath;
    item.fileFormat = format;
    item.fileCreationDate = created;
    item.fileImportedDate = imported;
    // Each item made here is a still picture, whatever its format.
    item.fileType = StaticImage;
}
