/*
 * Splits the name at its last dot and adds _1, _2, ... until isPathTaken finds nothing at the
 * path.
 */
#include "OutputPaths.h"

#include <QFileInfo>

QString uniqueFilePath(const QString& fileName, const QString& dir)
{
    // Built by concatenation: a folder whose name holds "%1" stays as it is.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString extension = dot < 0 ? QString() : QLatin1Char('.') + fileName.mid(dot + 1);
    const QString prefix = dir + QLatin1Char('/');
    QString candidate = prefix + base + extension;
    // Example: with "a.tar.gz" taken, the result is dir/a.tar_1.gz. ".rc" has an empty base, so it
    // gives dir/_1.rc.
    for (qint64 n = 1; isPathTaken(candidate); ++n)
        candidate = prefix + base + QLatin1Char('_') + QString::number(n) + extension;
    return candidate;
}

bool isPathTaken(const QString& path)
{
    const QFileInfo info(path);
    // exists() is false for a dangling link, and isSymLink() catches it.
    return info.exists() || info.isSymLink();
}
