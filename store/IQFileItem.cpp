#include "IQFileItem.h"

#include "DecodePeak.h"
#include "VaultStream.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>
#include <QUuid>

namespace {

QImage rotated(const QImage& image, int degrees)
{
    if (degrees == 0 || image.isNull())
        return image;
    return image.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
}

// Decodes the plaintext of a vault file; null when it did not decrypt in
// full (a half-decoded picture is never shown).
// A picture the program did not make (`bounded`) is refused when its decode
// would hold more than the allocation limit, and waits for room beside the
// other decodes running.
QImage decodeVaultImage(const QString& path, const QByteArray& format, bool bounded)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    bool ok = false;
    QByteArray bytes = readVaultFile(path, &ok);
    if (!ok || bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    if (!bounded)
        return reader.read();
    // The full view's decode; what the view keeps beside the image goes in
    // the admission's last argument.
    const auto hold = DecodePeak::admit(bytes, reader);
    if (!hold)
        return QImage();
    return reader.read();
}

const QString kDateFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

IQFileItem::IQFileItem()
    : itemId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

IQFileItem::~IQFileItem() = default;

QString IQFileItem::id()
{
    return itemId;
}

QString IQFileItem::toolTip()
{
    return QString();
}

QImage IQFileItem::image()
{
    return QImage();
}

IQEncryptedFile::IQEncryptedFile() = default;
IQEncryptedFile::~IQEncryptedFile() = default;

QImage IQEncryptedFile::thumbnail(QSize)
{
    return decodeThumbnail();
}

QString IQEncryptedFile::name()
{
    return fileDisplayName;
}

QString IQEncryptedFile::format()
{
    return fileFormat;
}

QDateTime IQEncryptedFile::creationDate()
{
    return fileCreationDate;
}

QDateTime IQEncryptedFile::importedDate()
{
    return fileImportedDate;
}

QString IQEncryptedFile::toolTip()
{
    return QObject::tr("Filename: %1\r\nCreation Date: %2\r\nImported Date: %3")
        .arg(fileDisplayName, fileCreationDate.toString(kDateFormat), fileImportedDate.toString(kDateFormat));
}

QImage IQEncryptedFile::image()
{
    return decodeFullImage();
}

std::shared_ptr<IQEncryptedFile> IQEncryptedFile::snapshot() const
{
    auto copy = std::make_shared<IQEncryptedFile>();
    copy->fileId = fileId;
    copy->fileCreationDate = fileCreationDate;
    copy->fileImportedDate = fileImportedDate;
    copy->fileThumbnail = fileThumbnail;
    copy->fileDisplayName = fileDisplayName;
    copy->fileSize = fileSize;
    copy->fileType = fileType;
    copy->fileRating = fileRating;
    copy->fileRotation = fileRotation;
    copy->fileFormat = fileFormat;
    copy->filePath = filePath;
    copy->decryptedPath = decryptedPath;
    return copy;
}

QByteArray IQEncryptedFile::readerFormat() const
{
    if (fileFormat == QLatin1String("raw"))
        return QFileInfo(fileDisplayName).suffix().toUtf8();
    return fileFormat.toUtf8();
}

QImage IQEncryptedFile::decodeThumbnail() const
{
    return rotated(decodeVaultImage(fileThumbnail, QByteArrayLiteral("png"), false), fileRotation);
}

QImage IQEncryptedFile::decodeFullImage() const
{
    return rotated(decodeVaultImage(filePath, readerFormat(), true), fileRotation);
}

IQEncryptedAlbum::IQEncryptedAlbum() = default;

IQEncryptedAlbum& IQEncryptedAlbum::operator=(const IQEncryptedAlbum& other)
{
    id = other.id;
    albumName = other.albumName;
    albumCreationDate = other.albumCreationDate;
    albumPassword = other.albumPassword;
    return *this;
}

QImage IQEncryptedAlbum::thumbnail(QSize)
{
    return QImage(QStringLiteral(":/tcx/icon/icon_album_thumbnail.png"));
}

QString IQEncryptedAlbum::name()
{
    return albumName;
}

QString IQEncryptedAlbum::format()
{
    return QString();
}

QDateTime IQEncryptedAlbum::creationDate()
{
    return albumCreationDate;
}

QDateTime IQEncryptedAlbum::importedDate()
{
    return albumCreationDate;
}

QString IQEncryptedAlbum::toolTip()
{
    return QObject::tr("Name: %1\r\nCreation Date: %2").arg(albumName, albumCreationDate.toString(kDateFormat));
}

IQImageFileItem::IQImageFileItem(const QString& filePath)
    : path(filePath)
{
}

QImage IQImageFileItem::thumbnail(QSize size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QString IQImageFileItem::name()
{
    return QFileInfo(path).fileName();
}

QImage IQImageFileItem::image()
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}
