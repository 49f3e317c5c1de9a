#include "IQFileItem.h"

#include "UntrustedDecode.h"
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

// The file's own orientation and the stored rotation in one turn, so that a
// picture is copied once at most: mirrors and half turns are made in place,
// and only a quarter turn that is left needs a second image.
QImage turnedOnce(QImage image, QImageIOHandler::Transformations orientation, int degrees)
{
    if (image.isNull())
        return image;
    if (degrees % 90 != 0) {
        // Not a quarter turn (only a hand-edited catalogue has one): in two steps.
        image = turnedOnce(std::move(image), orientation, 0);
        return rotated(image, degrees);
    }
    bool mirror = orientation & QImageIOHandler::TransformationMirror;
    bool flip = orientation & QImageIOHandler::TransformationFlip;
    // The orientation mirrors and flips first, then turns a quarter
    // clockwise; the stored rotation turns after it.
    int quarters = ((orientation & QImageIOHandler::TransformationRotate90) ? 1 : 0) + ((degrees / 90) % 4 + 4) % 4;
    if (quarters % 4 >= 2) {
        // A half turn is a mirror and a flip.
        mirror = !mirror;
        flip = !flip;
    }
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    if (quarters % 2 == 1)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// Decodes the plaintext of a vault file, turned by its orientation and
// `rotation` at once; null when it did not decrypt in full (a half-decoded
// picture is never shown).
// A picture the program did not make (`bounded`, the full view's) is
// decoded outside the program, refused when its decode would hold more
// than the allocation limit, and waits for room beside the other decodes
// running. It comes back in the view's own form, so that the view holds no
// second copy of it. The program's own thumbnails decode here.
QImage decodeVaultImage(const QString& path, const QByteArray& format, bool bounded, int rotation,
                        const QString& name = QString())
{
    if (!QFileInfo(path).isFile())
        return QImage();
    bool ok = false;
    QByteArray bytes = readVaultFile(path, &ok);
    if (!ok || bytes.isEmpty())
        return QImage();
    if (bounded) {
        int orientation = 0;
        QImage image = UntrustedDecode::still(std::move(bytes), name, format, &orientation);
        return turnedOnce(std::move(image), QImageIOHandler::Transformations(orientation), rotation);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Turned below with the stored rotation, in one copy rather than two.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    return turnedOnce(std::move(image), reader.transformation(), rotation);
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
    return decodeVaultImage(fileThumbnail, QByteArrayLiteral("png"), false, fileRotation);
}

QImage IQEncryptedFile::decodeFullImage() const
{
    return decodeVaultImage(filePath, readerFormat(), true, fileRotation, fileDisplayName);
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
