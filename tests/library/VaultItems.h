#pragma once

#include "IQFileItem.h"

#include <QColor>
#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

// Vault files made by a test: thumbnails are PNGs drawn in code and
// encrypted with the real vault routines into a temporary folder.
class VaultItems
{
public:
    VaultItems();
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Encrypts a square PNG filled with the colour; returns the ".TFT" path.
    QString writeThumbnail(const QColor& colour, int side = 120);
    // Encrypts the picture as a PNG thumbnail; returns the ".TFT" path.
    QString writeThumbnail(const QImage& picture);

    // A file item over the thumbnail (made for the colour when no path is
    // given). T is IQEncryptedFile or a test's subclass of it.
    template <typename T = IQEncryptedFile>
    std::shared_ptr<T> file(const QString& name, const QString& thumbnailPath,
                            const QString& format = QStringLiteral("png"), const QDateTime& created = {},
                            const QDateTime& imported = {})
    {
        auto item = std::make_shared<T>();
        fill(*item, name, thumbnailPath, format, created, imported);
        return item;
    }
    std::shared_ptr<IQEncryptedFile> file(const QString& name, const QColor& colour)
    {
        return file(name, writeThumbnail(colour));
    }

    // A distinct colour per index (different from the loading tiles' greys).
    static QColor colour(int index);

private:
    static void fill(IQEncryptedFile& item, const QString& name, const QString& thumbnailPath, const QString& format,
                     const QDateTime& created, const QDateTime& imported);
    QTemporaryDir m_dir;
    int m_count = 0;
};
