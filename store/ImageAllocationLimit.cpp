/*
 * Reads the image allocation limit in megabytes from an INI settings file, falls back to the
 * default, and applies it as QImageReader's process-wide cap. The form without arguments reads the
 * per-user settings file.
 */
#include "ImageAllocationLimit.h"

#include "IQSettings.h"

#include <QImageReader>
#include <QSettings>

int applyImageAllocationLimit(const QString& settingsFile)
{
    int limit = kDefaultImageAllocationLimitMB;
    if (!settingsFile.isEmpty()) {
        const QSettings settings(settingsFile, QSettings::IniFormat);
        bool ok = false;
        const int stored = settings.value(QStringLiteral("/image/allocationLimit")).toInt(&ok);
        if (ok && stored >= 0)
            limit = stored;
    }
    QImageReader::setAllocationLimit(limit);
    return limit;
}

int applyImageAllocationLimit()
{
    return applyImageAllocationLimit(IQSettings::instance()->fileName());
}
