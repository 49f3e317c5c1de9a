#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class Updater;

// The process-wide registry of update checks: one Updater per description
// address (compared case-sensitively), created on first use; every setting
// and request goes to the Updater of its address, and the Updaters'
// signals are repeated here.
class UpdateHub : public QObject
{
    Q_OBJECT
public:
    static UpdateHub* instance();
    ~UpdateHub() override;

    // The Updater of `url`, created when the address is new.
    Updater* updaterFor(const QString& url);

signals:
    void checkingFinished(const QString& url);
    void appcastDownloaded(const QString& url, const QByteArray& data);
    void downloadFinished(const QString& url, const QString& filepath);

public slots:
    void checkForUpdates(const QString& url);
    void setModuleName(const QString& url, const QString& name);
    void setModuleChannel(const QString& url, int channel);
    void setNotifyOnUpdate(const QString& url, bool notify);
    void setNotifyOnFinish(const QString& url, bool notify);
    void setPlatformKey(const QString& url, const QString& key);
    void setModuleVersion(const QString& url, const QString& version);
    void setDownloaderEnabled(const QString& url, bool enabled);
    void setUserAgentString(const QString& url, const QString& agent);
    void setUseCustomAppcast(const QString& url, bool custom);
    void setUseCustomInstallProcedures(const QString& url, bool custom);
    void setMandatoryUpdate(const QString& url, bool mandatory);
    void setDownloadDir(const QString& url, const QString& path);

private:
    UpdateHub() = default;
    void releaseUpdaters();

    QStringList m_urls;
    QList<Updater*> m_updaters;
};
