/*
 * Keeps an override list of id files under a mutex; when the list is empty, the two default paths
 * apply. machineIdText tries each path in order.
 */
#include "MachineIdSource.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex;
QStringList g_paths;
} // namespace

QStringList MachineIdSource::paths()
{
    QMutexLocker lock(&g_mutex);
    if (!g_paths.isEmpty())
        return g_paths;
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

void MachineIdSource::setPaths(const QStringList& paths)
{
    QMutexLocker lock(&g_mutex);
    g_paths = paths;
}

std::string MachineIdSource::machineIdText()
{
    for (const QString& path : paths()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // At most 4096 bytes are read and then trimmed, so a file holding only blanks is skipped.
        const QByteArray text = file.read(4096).trimmed();
        if (!text.isEmpty())
            return text.toStdString();
    }
    return std::string();
}
