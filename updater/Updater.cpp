/*
 * Runs one update check at a time against the address in m_url. checkForUpdates ends any check
 * still running, sendRequest sends a GET through the network manager, and watchSize aborts a reply
 * that grows past maxManifestBytes. onReply then either follows a redirect by calling sendRequest
 * again, or reads the body, passes it to UpdateManifest::parse and compares the offered version
 * with the module's. A check normally ends in finishCheck, which shows the prompt through
 * setUpdateAvailable and then emits checkingFinished. m_reply marks the running request, and every
 * handler compares against it so that stale replies are ignored.
 */
#include "Updater.h"

#include "DeploymentSettings.h"
#include "Downloader.h"
#include "UpdateAddress.h"
#include "UpdateLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// The user agent is built as "name/version", so an application named Viewer at version 1.2 sends
// "Viewer/1.2". Module name and version start as the application's own until the setters change
// them.
Updater::Updater()
    : m_userAgent(
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()))
    , m_platformKey(DeploymentSettings::current().updatePlatformKey)
    , m_moduleName(QCoreApplication::applicationName())
    , m_moduleVersion(QCoreApplication::applicationVersion())
    , m_downloader(new Downloader)
    , m_manager(new QNetworkAccessManager)
{
    // The downloader sends the same user agent, and its downloadFinished is re-emitted directly as
    // this object's signal.
    m_downloader->setUserAgentString(m_userAgent);
    connect(m_downloader, &Downloader::downloadFinished, this, &Updater::downloadFinished);
    // Every reply from the manager comes in here, including redirect hops and aborted replies, so
    // onReply must filter them against m_reply.
    connect(m_manager, &QNetworkAccessManager::finished, this, &Updater::onReply);
}

Updater::~Updater()
{
    // m_reply is a QPointer, so it is null once the reply object is gone. Disconnecting first
    // removes the size-watching lambdas from watchSize before the abort.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    // Both objects are created in the constructor without a parent and are owned here.
    delete m_downloader;
    delete m_manager;
}

bool Updater::compareVersions(const QString& x, const QString& y)
{
    // Whether x counts as newer than y is decided entirely by UpdateManifest::isNewer.
    return UpdateManifest::isNewer(x, y);
}

void Updater::setQuitHandler(std::function<void()> quit)
{
    // The handler is copied into the member first, because the move on the next line leaves the
    // parameter empty.
    m_quit = quit;
    m_downloader->setQuitHandler(std::move(quit));
}

void Updater::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    m_openUrlHandler = std::move(opener);
}

void Updater::setTransferTimeout(int milliseconds)
{
    // Used for every check request in sendRequest and for downloads, as a stall limit per
    // transfer.
    m_transferTimeoutMs = milliseconds;
    m_downloader->setTransferTimeout(milliseconds);
}

void Updater::checkForUpdates()
{
    if (m_reply) {
        // A check still running ends here, so that it too gets its one
        // checkingFinished.
        QNetworkReply* old = m_reply;
        // m_reply is cleared before the abort. If the abort leads to onReply, that call then sees
        // a different pointer and returns without ending the check a second time.
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
        qCInfo(lcUpdate, "update check: superseded by a new check");
        // This can show the "latest version" box when m_notifyOnFinish is set, before the new
        // check starts.
        finishCheck(false);
    }
    // The redirect count is reset once per check, not per request, so every hop in a redirect
    // chain counts against UpdateAddress::maxRedirects.
    m_redirects = 0;
    sendRequest();
}

void Updater::sendRequest()
{
    // Runs for the first address and for each redirect target, because onReply stores the target
    // in m_url before calling back here.
    const QUrl address(m_url);
    if (!UpdateAddress::allowed(address)) {
        qCInfo(lcUpdate, "update check: address refused (https only): %s", qPrintable(address.toDisplayString()));
        finishCheck(false);
        return;
    }
    QNetworkRequest request(address);
    // Redirects are followed here, one by one, so that each target is checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(m_transferTimeoutMs);
    if (!m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    // Reset for each request, since each redirect hop gets a fresh reply with its own size watch.
    m_tooLarge = false;
    m_reply = m_manager->get(request);
    watchSize(m_reply);
}

void Updater::watchSize(QNetworkReply* reply)
{
    // Acts only once, and only on the reply still current. The abort ends the reply with an error,
    // and m_tooLarge lets onReply tell this case apart from a network failure.
    const auto refuse = [this, reply] {
        if (m_tooLarge || reply != m_reply)
            return;
        m_tooLarge = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, refuse] {
        // A header of 2,000,000 bytes exceeds 1,048,576 and is refused before any body arrives. A
        // missing header converts to 0, which leaves the limit to the downloadProgress watch.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxManifestBytes)
            refuse();
    });
    // Only the bytes received so far are compared, because the total may be unknown.
    connect(reply, &QNetworkReply::downloadProgress, this, [refuse](qint64 received, qint64) {
        if (received > maxManifestBytes)
            refuse();
    });
}

void Updater::onReply(QNetworkReply* reply)
{
    // Every finished reply is deleted later, the stale ones too, before the filter below returns.
    reply->deleteLater();
    if (reply != m_reply)
        return; // superseded or already handled
    m_reply = nullptr;

    // With the manual redirect policy, a redirect arrives as a finished reply carrying this
    // attribute. It is followed only when the reply was not cut off for size and has no error.
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (target.isValid() && !m_tooLarge && reply->error() == QNetworkReply::NoError) {
        const QUrl from = reply->url();
        const QUrl to = from.resolved(target.toUrl());
        // The pre-increment means exactly maxRedirects hops are followed. The hop that would
        // exceed that number ends the check.
        if (++m_redirects > UpdateAddress::maxRedirects) {
            qCInfo(lcUpdate, "update check: more than %d redirects", UpdateAddress::maxRedirects);
            finishCheck(false);
            return;
        }
        if (!UpdateAddress::redirectAllowed(from, to)) {
            qCInfo(lcUpdate, "update check: redirect refused: %s", qPrintable(to.toDisplayString()));
            finishCheck(false);
            return;
        }
        // m_url keeps the redirect target after the check, so checkingFinished reports it and
        // later checks start from it.
        m_url = to.toString();
        sendRequest();
        return;
    }

    // This is tested before the error check, because the abort in watchSize also leaves an error
    // on the reply.
    if (m_tooLarge) {
        qCInfo(lcUpdate, "update check: description larger than %lld bytes", maxManifestBytes);
        finishCheck(false);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        // An HTTP status of 400 or above is logged as such. A cancel or a timeout is reported as a
        // stall of m_transferTimeoutMs.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 400)
            qCInfo(lcUpdate, "update check: HTTP error %d", status);
        else if (reply->error() == QNetworkReply::OperationCanceledError
                 || reply->error() == QNetworkReply::TimeoutError)
            qCInfo(lcUpdate, "update check: no data for %d ms", m_transferTimeoutMs);
        else
            qCInfo(lcUpdate, "update check: no server (%s)", qPrintable(reply->errorString()));
        finishCheck(false);
        return;
    }

    const QByteArray bytes = reply->readAll();
    // A body over the limit is refused here as well, after it has been read whole.
    if (bytes.size() > maxManifestBytes) {
        qCInfo(lcUpdate, "update check: description larger than %lld bytes", maxManifestBytes);
        finishCheck(false);
        return;
    }
    // With a custom appcast, the raw bytes go to the caller unparsed. There is no prompt, and
    // m_updateAvailable is left unchanged.
    if (m_useCustomAppcast) {
        emit appcastDownloaded(m_url, bytes);
        emit checkingFinished(m_url);
        return;
    }

    ManifestEntry entry;
    QString refusal;
    // The entry is chosen by platform key, module name and channel. On a refusal, the reason is
    // written to refusal.
    const UpdateManifest::Status status =
        UpdateManifest::parse(bytes, m_platformKey, m_moduleName, m_channel, &entry, &refusal);
    if (status == UpdateManifest::NotJson) {
        qCInfo(lcUpdate, "update check: description is not JSON");
        finishCheck(false);
        return;
    }
    if (status == UpdateManifest::Refused) {
        qCInfo(lcUpdate, "update check: entry ignored: %s", qPrintable(refusal));
        finishCheck(false);
        return;
    }
    if (status == UpdateManifest::Matched) {
        m_openUrl = entry.openUrl;
        m_changelog = entry.changelog;
        m_downloadUrl = entry.downloadUrl;
        m_latestVersion = entry.latestVersion;
        m_downloadSignature = entry.downloadSignature;
        // When the entry says nothing about a mandatory update, the value from setMandatoryUpdate
        // or an earlier check is kept.
        if (entry.hasMandatoryUpdate)
            m_mandatoryUpdate = entry.mandatoryUpdate;
    } else {
        // On this path the stored version and URLs are whatever setters or an earlier check left.
        // The comparison below still runs on them, so an earlier offer can be reported again.
        qCInfo(lcUpdate, "update check: no entry for this module and channel");
    }
    const bool newer = compareVersions(m_latestVersion, m_moduleVersion);
    if (!newer && status == UpdateManifest::Matched)
        qCInfo(lcUpdate, "update check: offered version is not newer");
    finishCheck(newer);
}

void Updater::finishCheck(bool available)
{
    // setUpdateAvailable may run a modal dialog, so checkingFinished reaches listeners only after
    // the user has answered.
    setUpdateAvailable(available);
    emit checkingFinished(m_url);
}

bool Updater::openInBrowser(const QString& address)
{
    const QUrl url(address);
    // Pages opened in the browser face the same address rule as the requests. A handler set by
    // setUrlOpener replaces QDesktopServices.
    if (!UpdateAddress::allowed(url)) {
        qCInfo(lcUpdate, "update check: page address refused (https only): %s", qPrintable(url.toDisplayString()));
        return false;
    }
    return m_openUrlHandler ? m_openUrlHandler(url) : QDesktopServices::openUrl(url);
}

namespace {

// A name or version as the prompt's heading shows it: at most a line's
// width of the heading's font (cut first, so that a long text is never
// laid out whole), escaped for rich text.
QString shownInPrompt(const QMessageBox& box, const QString& text)
{
    // Text is cut to 256 characters, then elided to 40 average character widths of the heading
    // font. That font is bold and one and a half times the box's size, so a 10 pt font becomes 15
    // pt.
    constexpr int maxCharacters = 256;
    QFont heading = box.font();
    heading.setBold(true);
    // A font given in pixels reports a point size of -1, so the scale is applied to whichever size
    // is set.
    if (heading.pointSizeF() > 0)
        heading.setPointSizeF(heading.pointSizeF() * 1.5);
    else if (heading.pixelSize() > 0)
        heading.setPixelSize(heading.pixelSize() * 3 / 2);
    const QFontMetrics metrics(heading);
    const int width = metrics.averageCharWidth() * 40;
    // The text is escaped after eliding, so widths are measured on the plain text and no entity is
    // cut in half.
    return metrics.elidedText(text.left(maxCharacters), Qt::ElideRight, width).toHtmlEscaped();
}

} // namespace

void Updater::setUpdateAvailable(bool available)
{
    // The flag is stored before any dialog, so updateAvailable() already holds the result while a
    // dialog is open.
    m_updateAvailable = available;
    QMessageBox box;
    box.setTextFormat(Qt::RichText);
    box.setIcon(QMessageBox::Information);

    // An available update is shown when either notify flag is set. "No update" is shown only with
    // m_notifyOnFinish. With both flags off, nothing is shown.
    if (available && (m_notifyOnUpdate || m_notifyOnFinish)) {
        // The version comes from the network: bounded and escaped before it
        // is rich text.
        const QString text = tr("Version %1 of %2 has been released!")
                                 .arg(shownInPrompt(box, m_latestVersion), shownInPrompt(box, m_moduleName));
        box.setText(QStringLiteral("<h3>") + text + QStringLiteral("</h3>"));
        box.setInformativeText(m_mandatoryUpdate ? tr("Would you like to download the update now? This is a mandatory "
                                                      "update, exiting now will close the application.")
                                                 : tr("Would you like to download the update now?"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        if (box.exec() == QMessageBox::Yes) {
            // On Yes, an open-page address comes first, then the built-in downloader, and finally
            // the download address opened in the browser.
            if (!m_openUrl.isEmpty()) {
                openInBrowser(m_openUrl);
            } else if (m_downloaderEnabled) {
                m_downloader->setUrlId(m_url);
                const QString name = QUrl(m_downloadUrl).fileName(QUrl::PrettyDecoded);
                m_downloader->setFileName(name);
                m_downloader->setMandatoryUpdate(m_mandatoryUpdate);
                m_downloader->setRelease(m_moduleName, m_latestVersion, m_downloadSignature, m_moduleVersion);
                m_downloader->startDownload(QUrl(m_downloadUrl));
            } else {
                openInBrowser(m_downloadUrl);
            }
        } else if (m_mandatoryUpdate) {
            if (m_quit)
                m_quit();
            else
                QCoreApplication::quit();
        }
    } else if (!available && m_notifyOnFinish) {
        box.setText(QStringLiteral("<h3>")
                    + tr("Congratulations! You are running the latest version of %1").arg(shownInPrompt(box, m_moduleName))
                    + QStringLiteral("</h3>"));
        box.setInformativeText(tr("No updates are available for the moment"));
        box.setStandardButtons(QMessageBox::Close);
        box.exec();
    }
}

void Updater::setUrl(const QString& url)
{
    // This and the setters below only store values; they take effect at the next check or prompt.
    m_url = url;
}
void Updater::setModuleName(const QString& name)
{
    m_moduleName = name;
}
void Updater::setModuleVersion(const QString& version)
{
    m_moduleVersion = version;
}
void Updater::setPlatformKey(const QString& key)
{
    m_platformKey = key;
}
void Updater::setNotifyOnUpdate(bool notify)
{
    m_notifyOnUpdate = notify;
}
void Updater::setNotifyOnFinish(bool notify)
{
    m_notifyOnFinish = notify;
}
void Updater::setDownloaderEnabled(bool enabled)
{
    m_downloaderEnabled = enabled;
}
void Updater::setUseCustomAppcast(bool custom)
{
    m_useCustomAppcast = custom;
}
void Updater::setMandatoryUpdate(bool mandatory)
{
    // A later matched entry that states mandatoryUpdate overrides this value.
    m_mandatoryUpdate = mandatory;
}
void Updater::setChannel(int channel)
{
    m_channel = channel;
}

void Updater::setUserAgentString(const QString& agent)
{
    // An empty agent makes sendRequest omit the User-Agent header.
    m_userAgent = agent;
    m_downloader->setUserAgentString(agent);
}

void Updater::setUseCustomInstallProcedures(bool custom)
{
    // This and setDownloadDir only pass the value on to the downloader.
    m_downloader->setUseCustomInstallProcedures(custom);
}

void Updater::setDownloadDir(const QString& path)
{
    m_downloader->setDownloadDir(path);
}
