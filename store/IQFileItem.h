#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

// File kinds, as stored in fileType and in the database.
enum IQFileType {
    UnknownFile = 0,
    StaticImage = 1,
    AnimatedImage = 2,
    Video = 3,
    Pdf = 4,
};

// The root of the item classes: what the grid, the film strip and the
// frames show.
class IQThumbnailItem
{
public:
    virtual ~IQThumbnailItem() = default;
};

// A vault entry. Items are always held by std::shared_ptr.
class IQFileItem : public IQThumbnailItem
{
public:
    IQFileItem();

    virtual QImage thumbnail(QSize size) = 0;
    virtual QString name() = 0;
    virtual QString format() = 0;
    virtual QDateTime creationDate() = 0;
    virtual QDateTime importedDate() = 0;
    virtual QString id();
    virtual QString toolTip();
    ~IQFileItem() override;
    virtual QImage image();

protected:
    // A fresh UUID per object, never stored: two reads of one row differ.
    QString itemId;
};

// One vault file: the columns of encrypted_file_entity.
class IQEncryptedFile : public IQFileItem, public QObject
{
public:
    IQEncryptedFile();
    ~IQEncryptedFile() override;

    QImage thumbnail(QSize size) override;
    QString name() override;
    QString format() override;
    QDateTime creationDate() override;
    QDateTime importedDate() override;
    QString toolTip() override;
    QImage image() override;

    QString fileId;
    QDateTime fileCreationDate;
    QDateTime fileImportedDate;
    QString fileThumbnail;
    QString fileDisplayName;
    qint64 fileSize = 0;
    int fileType = UnknownFile;
    int fileRating = 0;
    int fileRotation = 0;
    QString fileFormat;
    QString filePath;
    QString decryptedPath;

    // The stored fields, copied: workers take one on the GUI thread so that
    // a rename or rotation meanwhile does not reach them half-way.
    std::shared_ptr<IQEncryptedFile> snapshot() const;

    // The decodes behind thumbnail() and image(). Null when the vault file
    // is missing or does not decrypt in full.
    QImage decodeThumbnail() const;
    QImage decodeFullImage() const;

    // The reader format for the stored format name ("raw" takes the
    // display name's suffix).
    QByteArray readerFormat() const;
};

// One album: a row of encrypted_album_entity.
class IQEncryptedAlbum : public IQFileItem
{
public:
    IQEncryptedAlbum();
    IQEncryptedAlbum& operator=(const IQEncryptedAlbum& other);

    QImage thumbnail(QSize size) override;
    QString name() override;
    QString format() override;
    QDateTime creationDate() override;
    QDateTime importedDate() override;
    QString toolTip() override;

    // The row id. It hides id() here; through IQFileItem, id() is the
    // item id as for every item.
    int id = 0;
    QString albumName;
    QDateTime albumCreationDate;
    QString albumPassword;
};

// An item over a plain image file. It stays abstract: nothing uses it.
class IQImageFileItem : public IQFileItem
{
public:
    explicit IQImageFileItem(const QString& path);

    QImage thumbnail(QSize size) override;
    QString name() override;
    QImage image() override;

protected:
    QString path;
};

using IQFileItemPtr = std::shared_ptr<IQFileItem>;
using IQEncryptedFilePtr = std::shared_ptr<IQEncryptedFile>;
using IQEncryptedAlbumPtr = std::shared_ptr<IQEncryptedAlbum>;
