/*
 * Keeps plain preferences in an INI file in the application-data folder. Each setter goes through
 * store(), which gives a new file owner-only permissions and syncs at once. Each getter falls back
 * to a fixed default when its key is missing.
 */
#include "IQSettings.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

IQSettings* IQSettings::instance()
{
    // A function-local static is made once, on the first call, and is never deleted.
    static IQSettings* settings = new IQSettings;
    return settings;
}

IQSettings::IQSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ensurePrivateDir(folder);
    m_settings = new QSettings(folder + QStringLiteral("/IQSettings.ini"), QSettings::IniFormat);
    // With atomic sync, QSettings writes a temporary file and renames it over the old one, so a
    // write that is cut off leaves the previous file whole.
    m_settings->setAtomicSyncRequired(true);
}

IQSettings::~IQSettings()
{
    delete m_settings;
}

QString IQSettings::fileName() const
{
    return m_settings->fileName();
}

QString IQSettings::folder(const QString& key) const
{
    const QString stored = m_settings->value(key).toString();
    // A stored folder that no longer exists, such as one on a removed drive, falls back to the
    // last Pictures location, then to the working folder.
    if (!stored.isEmpty() && QDir(stored).exists())
        return stored;
    const QStringList pictures = QStandardPaths::standardLocations(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty())
        return pictures.last();
    return QDir::currentPath();
}

void IQSettings::store(const QString& key, const QVariant& value)
{
    // QSettings keeps the permissions of a file it replaces: make it 0600
    // before the first write.
    const QString name = m_settings->fileName();
    // Opening for writing creates the empty file so its mode can be set to 0600. When the open
    // fails, QSettings creates the file later with default permissions.
    if (!QFileInfo::exists(name)) {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    m_settings->setValue(key, value);
    // Synced at once, so a crash right after a change loses nothing.
    m_settings->sync();
}

QString IQSettings::lastOpenDir() const
{
    return folder(QStringLiteral("/app/lastOpenDir"));
}

void IQSettings::setLastOpenDir(const QString& path)
{
    store(QStringLiteral("/app/lastOpenDir"), path);
}

QString IQSettings::lastSaveDir() const
{
    return folder(QStringLiteral("/app/lastSaveDir"));
}

void IQSettings::setLastSaveDir(const QString& path)
{
    store(QStringLiteral("/app/lastSaveDir"), path);
}

int IQSettings::language() const
{
    // Default 0 when the key is missing; mute defaults to false and volume to 100.
    return m_settings->value(QStringLiteral("/app/language"), 0).toInt();
}

void IQSettings::setLanguage(int language)
{
    store(QStringLiteral("/app/language"), language);
}

bool IQSettings::isMuted() const
{
    return m_settings->value(QStringLiteral("/video/mute"), false).toBool();
}

void IQSettings::setMuted(bool muted)
{
    store(QStringLiteral("/video/mute"), muted);
}

int IQSettings::volume() const
{
    return m_settings->value(QStringLiteral("/video/volume"), 100).toInt();
}

void IQSettings::setVolume(int volume)
{
    store(QStringLiteral("/video/volume"), volume);
}
