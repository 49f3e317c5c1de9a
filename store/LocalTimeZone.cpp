/*
 * Leaves any TZ already set alone, and does nothing without /etc/localtime.
 */
#include "LocalTimeZone.h"

#include <QFileInfo>

void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}
