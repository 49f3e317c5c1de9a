#pragma once

#include <QDir>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QNetworkAccessManager;
class Ui_Downloader;

extern const QString partialDownloadSuffix;

// The window that downloads a release package with its progress, sizes and
// time remaining, and then offers to start it. The package is written to
// "<name>.part" in an owner-only "updates" folder and given its name only
// when every byte is written and flushed; it is started only after its
// signature verifies against the deployment's release key, for a version
// newer than the running one, and the file started is the file verified.
class Downloader : public QWidget
{
    Q_OBJECT
public:
    explicit Downloader(QWidget* parent = nullptr);
    ~Downloader() override;

    // The folder that receives the "updates" folder (the application-data
    // folder); packages go into its "updates" subfolder.
    void setDownloadDir(const QString& path);
    QString downloadFolder() const { return m_dir.absolutePath(); }
    QString fileName() const { return m_fileName; }

    // The release the package must be signed for: module name, version,
    // the manifest's base64 signature, and the version that runs now.
    void setRelease(const QString& moduleName, const QString& version, const QString& signature,
                    const QString& runningVersion);

    // Seams: the clock (seconds since the epoch), how the verified package
    // is started (path, no arguments, no shell), how the application quits.
    void setClock(std::function<qint64()> secondsNow);
    void setLauncher(std::function<bool(const QString& path)> launcher);
    void setQuitHandler(std::function<void()> quit);
    void setTransferTimeout(int milliseconds) { m_transferTimeoutMs = milliseconds; }
    // The largest package accepted when the server declares no smaller size.
    void setMaxPackageSize(qint64 bytes) { m_maxPackageSize = bytes; }

    static constexpr qint64 defaultMaxPackageSize = qint64(1) << 30;

signals:
    void downloadFinished(const QString& url, const QString& filepath);

public slots:
    void setUrlId(const QString& url);
    void startDownload(const QUrl& url);
    void setFileName(const QString& file);
    void setUserAgentString(const QString& agent);
    void setUseCustomInstallProcedures(bool custom);
    void setMandatoryUpdate(bool mandatory);

private slots:
    void finished();
    bool openDownload();
    void installUpdate();
    void cancelDownload();
    void writeFile(qint64 received, qint64 total);
    void calculateSizes(qint64 received, qint64 total);
    void updateProgress(qint64 received, qint64 total);
    void calculateTimeRemaining(qint64 received, qint64 total);
    void onReadyRead() {}
    void onError(QNetworkReply::NetworkError) {}
    void clearUp();

private:
    void begin(const QUrl& url);
    // Ends a failed download: no partial file stays, one error box.
    void fail(const char* cause);
    void discardPartial();
    // Fails the download when the server declares more than the limit.
    bool refuseDeclaredSize();
    bool drainReply();
    bool isRedirect() const;
    bool verifyAndStart(const QString& path);
    void quitApplication();
    void errorBox(const QString& text);

    QString m_urlId;
    qint64 m_startTime = 0;
    QDir m_dir;
    QString m_fileName;
    Ui_Downloader* ui = nullptr;
    QPointer<QNetworkReply> m_reply;
    QString m_userAgent;
    bool m_useCustomInstallProcedures = false;
    bool m_mandatoryUpdate = false;
    QNetworkAccessManager* m_manager = nullptr;

    QString m_moduleName;
    QString m_version;
    QString m_signature;
    QString m_runningVersion;
    int m_partFd = -1;
    qint64 m_written = 0;
    qint64 m_declaredSize = -1;
    int m_redirects = 0;
    bool m_cancelled = false;
    const char* m_failure = nullptr; // set when the download must not finish
    int m_transferTimeoutMs = 30000;
    qint64 m_maxPackageSize = defaultMaxPackageSize;
    std::function<qint64()> m_clock;
    std::function<bool(const QString&)> m_launcher;
    std::function<void()> m_quit;
};
