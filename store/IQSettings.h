#pragma once

#include <QString>

class QSettings;

// Preferences that need no protection, in "IQSettings.ini" in the
// application-data folder. Every setter writes through at once.
class IQSettings
{
public:
    static IQSettings* instance();

    // Opens the file at the current application-data location. Tests make
    // their own objects; the process uses instance().
    IQSettings();
    ~IQSettings();
    IQSettings(const IQSettings&) = delete;
    IQSettings& operator=(const IQSettings&) = delete;

    QString lastOpenDir() const;
    void setLastOpenDir(const QString& path);
    QString lastSaveDir() const;
    void setLastSaveDir(const QString& path);

    int language() const;
    void setLanguage(int language);

    bool isMuted() const;
    void setMuted(bool muted);
    int volume() const;
    void setVolume(int volume);

    QString fileName() const;

private:
    QString folder(const QString& key) const;
    void store(const QString& key, const QVariant& value);

    QSettings* m_settings;
};
