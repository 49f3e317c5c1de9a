#pragma once

#include "UpdateManifest.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class Downloader;
class QNetworkAccessManager;
class QNetworkReply;

// Checks one update-description address: fetches the description, picks
// the entry for this platform, module and channel, and when it names a
// newer version asks the user whether to get it. Every check ends with
// exactly one checkingFinished, whatever happens on the way; a check that
// fails stays quiet and logs one line naming why.
class Updater : public QObject
{
    Q_OBJECT
public:
    Updater();
    ~Updater() override;

    static bool compareVersions(const QString& x, const QString& y);

    // The largest description accepted, and how long a transfer may stall.
    static constexpr qint64 maxManifestBytes = 1024 * 1024;
    static constexpr int defaultTransferTimeoutMs = 30000;

    QString url() const { return m_url; }
    QString userAgent() const { return m_userAgent; }
    QString moduleName() const { return m_moduleName; }
    QString moduleVersion() const { return m_moduleVersion; }
    QString platformKey() const { return m_platformKey; }
    QString latestVersion() const { return m_latestVersion; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString openUrl() const { return m_openUrl; }
    QString changelog() const { return m_changelog; }
    int channel() const { return m_channel; }
    bool updateAvailable() const { return m_updateAvailable; }
    bool mandatoryUpdate() const { return m_mandatoryUpdate; }
    Downloader* downloader() const { return m_downloader; }

    // Seams: how the application quits and how a page is opened in the
    // browser (both also reach the download window's quit).
    void setQuitHandler(std::function<void()> quit);
    void setUrlOpener(std::function<bool(const QUrl&)> opener);
    void setTransferTimeout(int milliseconds);

signals:
    void checkingFinished(const QString& url);
    void downloadFinished(const QString& url, const QString& filepath);
    void appcastDownloaded(const QString& url, const QByteArray& data);

public slots:
    void checkForUpdates();
    void setUrl(const QString& url);
    void setModuleName(const QString& name);
    void setModuleVersion(const QString& version);
    void setPlatformKey(const QString& key);
    void setNotifyOnUpdate(bool notify);
    void setNotifyOnFinish(bool notify);
    void setDownloaderEnabled(bool enabled);
    void setUseCustomAppcast(bool custom);
    void setMandatoryUpdate(bool mandatory);
    void setUserAgentString(const QString& agent);
    void setUseCustomInstallProcedures(bool custom);
    void setDownloadDir(const QString& path);
    void setChannel(int channel);

private slots:
    void onReply(QNetworkReply* reply);
    void setUpdateAvailable(bool available);

private:
    void sendRequest();
    // Ends the running check: the prompt (or none), then checkingFinished.
    void finishCheck(bool available);
    void watchSize(QNetworkReply* reply);
    bool openInBrowser(const QString& address);

    QString m_url;
    QString m_userAgent;
    bool m_useCustomAppcast = false;
    bool m_notifyOnUpdate = true;
    bool m_notifyOnFinish = false;
    bool m_updateAvailable = false;
    bool m_downloaderEnabled = true;
    bool m_mandatoryUpdate = false;
    int m_channel = 0;
    QString m_openUrl;
    QString m_platformKey;
    QString m_changelog;
    QString m_moduleName;
    QString m_downloadUrl;
    QString m_moduleVersion;
    QString m_latestVersion;
    QString m_downloadSignature;
    Downloader* m_downloader = nullptr;
    QNetworkAccessManager* m_manager = nullptr;

    QPointer<QNetworkReply> m_reply; // the running request, if any
    int m_redirects = 0;
    bool m_tooLarge = false;
    int m_transferTimeoutMs = defaultTransferTimeoutMs;
    std::function<void()> m_quit;
    std::function<bool(const QUrl&)> m_openUrlHandler;
};
