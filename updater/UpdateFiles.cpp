#include "UpdateFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace UpdateFiles {

QString defaultFileName()
{
    return QStringLiteral("update_package.bin");
}

QString safeFileName(const QString& name)
{
    // 255 bytes is the usual file-name limit; ".part" must still fit.
    constexpr qsizetype maxBytes = 255 - 5;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.toUtf8().size() > maxBytes)
        return defaultFileName();
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == u'/' || u == u'\\' || u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            return defaultFileName();
    }
    // A lone surrogate would not survive the round trip to a file name.
    if (QString::fromUtf8(name.toUtf8()) != name)
        return defaultFileName();
    return name;
}

bool prepareFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    struct stat info;
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 07777) == 0700 || ::chmod(path.constData(), 0700) == 0;
}

} // namespace UpdateFiles
