/*
 * Downloads an update package over the network into an "updates" folder, writing it to a ".part"
 * file and giving it its final name only once it is complete, then offers to verify and launch it.
 * startDownload resets the redirect count and calls begin, which resets the window and state,
 * creates the partial file and issues a GET with manual redirects. The reply's signals drive
 * refuseDeclaredSize, updateProgress, drainReply and finished. finished either follows a redirect
 * by calling begin again, reports through fail, or flushes and renames the file and calls
 * installUpdate, which leads through openDownload to verifyAndStart. The setters, setRelease above
 * all, must be called before the package is installed, since verifyAndStart reads their values.
 */
#include "Downloader.h"

#include "DeploymentSettings.h"
#include "PackageSignature.h"
#include "UpdateAddress.h"
#include "UpdateFiles.h"
#include "UpdateLog.h"
#include "UpdateManifest.h"
#include "ui_Downloader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>
#include <QIcon>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Appended to the final name. The final name only appears when finished renames this file after a
// complete, flushed download.
const QString partialDownloadSuffix = QStringLiteral(".part");

namespace {

// Builds the absolute path of the "updates" subfolder of base. It is used for the default location
// and for setDownloadDir.
QString updatesFolderIn(const QString& base)
{
    return QDir(base).absoluteFilePath(QStringLiteral("updates"));
}

// A single write may accept fewer bytes than asked, so this loops. For example, with 10000 bytes,
// if write takes 4096 then 5904 remain for the next pass. An interrupted call is retried, and any
// other error returns false at once.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

} // namespace

// The default folder is "updates" under the per-user application data location. The manager is
// held as a raw pointer and deleted in the destructor.
Downloader::Downloader(QWidget* parent)
    : QWidget(parent)
    , m_dir(updatesFolderIn(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
    , ui(new Ui_Downloader)
    , m_manager(new QNetworkAccessManager)
{
    ui->setupUi(this);
    // Drawn at twice its size, for sharp high-density screens.
    QPixmap icon(QStringLiteral(":/icons/update.png"));
    icon.setDevicePixelRatio(2);
    ui->updater_icon->setPixmap(icon);
    setWindowIcon(QIcon());
    // With CustomizeWindowHint and only a title hint, the window has no close button, so Stop is
    // the way to dismiss it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    // Open stays hidden until installUpdate's offer has been declined.
    ui->openButton->setEnabled(false);
    ui->openButton->setVisible(false);
    connect(ui->stopButton, &QPushButton::clicked, this, &Downloader::cancelDownload);
    connect(ui->openButton, &QPushButton::clicked, this, &Downloader::installUpdate);
    // Room for a typical progress line in this language; a longer text
    // widens the window instead of being cut off.
    const QFontMetrics bold(ui->downloadLabel->font());
    // 1023 is the largest KB count calculateSizes can show, since anything from 1048576 bytes up
    // switches to MB.
    const QString typical = tr("Downloading updates") + QStringLiteral(" (") + tr("%1 KB").arg(1023)
                            + QStringLiteral(" ") + tr("of") + QStringLiteral(" ") + tr("%1 KB").arg(1023)
                            + QStringLiteral(")");
    ui->progressFrame->setMinimumWidth(bold.horizontalAdvance(typical) + bold.averageCharWidth() * 4);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(minimumSizeHint());
}

Downloader::~Downloader()
{
    // The reply is detached first, so none of its signals reach this object while it is being
    // destroyed. The descriptor is then closed, but any partial file is left on disk.
    clearUp();
    if (m_partFd >= 0)
        ::close(m_partFd);
    delete ui;
    delete m_manager;
}

// The new folder is used from the next begin, where the target paths are built.
void Downloader::setDownloadDir(const QString& path)
{
    const QString folder = updatesFolderIn(path);
    if (m_dir.absolutePath() != folder)
        m_dir.setPath(folder);
}

// These values are read only by verifyAndStart. The signature is checked against the module name
// and version, and the version must be newer than runningVersion.
void Downloader::setRelease(const QString& moduleName, const QString& version, const QString& signature,
                            const QString& runningVersion)
{
    m_moduleName = moduleName;
    m_version = version;
    m_signature = signature;
    m_runningVersion = runningVersion;
}

// When no clock is set, wall-clock seconds are used. Elapsed time is computed in whole seconds.
void Downloader::setClock(std::function<qint64()> secondsNow)
{
    m_clock = std::move(secondsNow);
}
// Replaces QProcess::startDetached. It must return whether the package was started.
void Downloader::setLauncher(std::function<bool(const QString&)> launcher)
{
    m_launcher = std::move(launcher);
}
void Downloader::setQuitHandler(std::function<void()> quit)
{
    m_quit = std::move(quit);
}
void Downloader::setUrlId(const QString& url)
{
    m_urlId = url;
}
void Downloader::setUserAgentString(const QString& agent)
{
    m_userAgent = agent;
}
void Downloader::setUseCustomInstallProcedures(bool custom)
{
    m_useCustomInstallProcedures = custom;
}
void Downloader::setMandatoryUpdate(bool mandatory)
{
    m_mandatoryUpdate = mandatory;
}

void Downloader::setFileName(const QString& file)
{
    // The name comes from the network: one plain component or the default.
    m_fileName = UpdateFiles::safeFileName(file);
}

void Downloader::quitApplication()
{
    if (m_quit)
        m_quit();
    else
        QCoreApplication::quit();
}

void Downloader::errorBox(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, tr("Error"), text, QMessageBox::Close);
    box.exec();
}

// The redirect counter is reset only here. begin runs again for each hop, so the count adds up
// across a whole chain.
void Downloader::startDownload(const QUrl& url)
{
    m_redirects = 0;
    begin(url);
}

void Downloader::begin(const QUrl& url)
{
    ui->progressBar->setMinimum(0);
    ui->progressBar->setMaximum(100);
    ui->progressBar->setValue(0);
    ui->stopButton->setText(tr("Stop"));
    ui->downloadLabel->setText(tr("Downloading updates"));
    ui->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") + tr("unknown"));
    ui->openButton->setEnabled(false);
    ui->openButton->setVisible(false);

    // Drops any earlier reply so its signals stop arriving, then closes and removes the partial
    // file of the previous hop.
    clearUp();
    discardPartial();
    m_failure = nullptr;
    m_cancelled = false;
    m_written = 0;
    m_declaredSize = -1;
    if (m_fileName.isEmpty())
        m_fileName = UpdateFiles::defaultFileName();
    showNormal();

    if (!UpdateAddress::allowed(url)) {
        fail("address refused (https only)");
        return;
    }
    if (!UpdateFiles::prepareFolder(m_dir.absolutePath())) {
        fail("the updates folder cannot be made");
        return;
    }
    const QString target = m_dir.filePath(m_fileName);
    const QString partial = target + partialDownloadSuffix;
    // Both names are removed so that O_EXCL can succeed and no older package with the same name
    // survives a failed run.
    QFile::remove(target);
    QFile::remove(partial);
    // Created afresh, never through a link, for the owner only.
    m_partFd =
        ::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_partFd < 0) {
        fail("the partial file cannot be created");
        return;
    }

    QNetworkRequest request(url);
    // With manual redirects, every hop comes back to finished, where it is counted and checked by
    // UpdateAddress::redirectAllowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // When no data arrives for this long, the reply ends with an error that finished logs as a
    // timeout.
    request.setTransferTimeout(m_transferTimeoutMs);
    if (!m_userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_userAgent.toUtf8());
    m_reply = m_manager->get(request);
    m_startTime = m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();

    QNetworkReply* reply = m_reply;
    // metaDataChanged lets an oversized declared length be refused before any body is read.
    // readyRead and downloadProgress both lead to drainReply.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { refuseDeclaredSize(); });
    connect(reply, &QNetworkReply::downloadProgress, this, &Downloader::updateProgress);
    connect(reply, &QNetworkReply::readyRead, this, [this] { drainReply(); });
    connect(reply, &QNetworkReply::finished, this, &Downloader::finished);
}

// A 3xx status or a redirection target marks a redirect. Progress and drainReply ignore the body
// of such a reply.
bool Downloader::isRedirect() const
{
    if (!m_reply)
        return false;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return (status >= 300 && status < 400) || m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid();
}

// Content-Length is read once per hop. Without it the value stays -1, which passes the limit
// check. Only the call that refuses returns true; later calls see m_failure and return false. The
// abort is queued because this runs inside the reply's own signal.
bool Downloader::refuseDeclaredSize()
{
    if (!m_reply || m_failure || m_cancelled || isRedirect())
        return false;
    if (m_declaredSize < 0) {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            m_declaredSize = length.toLongLong();
    }
    if (m_declaredSize <= m_maxPackageSize)
        return false;
    // Refused at the headers: not one byte of it is written.
    m_failure = "the package's declared size is larger than the limit";
    QMetaObject::invokeMethod(m_reply, "abort", Qt::QueuedConnection);
    return true;
}

// Returns false when writing is not possible or has just been refused, and true when there was
// nothing to read or the chunk was written. The limit is the declared size when it is known,
// capped by the maximum. For example, with 5000 declared and 4000 written, a 1500-byte chunk gives
// 5500 > 5000 and the download fails before anything is written.
bool Downloader::drainReply()
{
    if (!m_reply || !m_reply->isOpen() || m_partFd < 0 || m_failure || m_cancelled || isRedirect())
        return false;
    if (refuseDeclaredSize())
        return false;
    const qint64 limit = m_declaredSize >= 0 ? qMin(m_declaredSize, m_maxPackageSize) : m_maxPackageSize;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty())
        return true;
    const char* cause = nullptr;
    if (m_written + data.size() > limit)
        cause = "the package is larger than its declared size or the limit";
    else if (!writeAll(m_partFd, data.constData(), data.size()))
        cause = "the partial file cannot be written";
    if (cause) {
        m_failure = cause;
        // Not from inside the reply's own signal: abort once it has returned.
        QMetaObject::invokeMethod(m_reply, "abort", Qt::QueuedConnection);
        return false;
    }
    m_written += data.size();
    return true;
}

// The counts are ignored; progress only triggers a drain of whatever the reply holds.
void Downloader::writeFile(qint64, qint64)
{
    drainReply();
}

void Downloader::updateProgress(qint64 received, qint64 total)
{
    // A signal from an older reply is ignored. A direct call, with no sender, is allowed through.
    if (sender() && sender() != m_reply)
        return;
    // The body of a redirect is not the package.
    if (isRedirect())
        return;
    ui->progressBar->setMinimum(0);
    // An unknown total turns the bar into a busy indicator, because minimum and maximum are both
    // 0.
    if (total <= 0) {
        ui->progressBar->setMaximum(0);
        ui->progressBar->setValue(-1);
        ui->downloadLabel->setText(tr("Downloading Updates") + QStringLiteral("..."));
        ui->timeLabel->setText(QStringLiteral("%1: %2").arg(tr("Time Remaining"), tr("Unknown")));
        writeFile(received, total);
        return;
    }
    ui->progressBar->setMaximum(100);
    // The product is taken in 64 bits before dividing. For example, 512 of 2048 bytes gives 25.
    ui->progressBar->setValue(int(received * 100 / total));
    calculateSizes(received, total);
    calculateTimeRemaining(received, total);
    writeFile(received, total);
}

// Sizes are divided as integers, so 3500000 bytes reads "3 MB" and 1536 bytes reads "1 KB".
void Downloader::calculateSizes(qint64 received, qint64 total)
{
    QString totalSize;
    if (total < 1024)
        totalSize = tr("%1 bytes").arg(total);
    else if (total < 1048576)
        totalSize = tr("%1 KB").arg(QString::number(double(total / 1024), 'g', -1));
    else
        totalSize = tr("%1 MB").arg(QString::number(double(total / 1048576), 'g', -1));

    QString receivedSize;
    if (received < 1024)
        receivedSize = tr("%1 bytes").arg(received);
    else if (received < 1048576)
        receivedSize = tr("%1 KB").arg(received / 1024);
    else
        receivedSize = tr("%1 MB").arg(received / 1048576);

    ui->downloadLabel->setText(tr("Downloading updates") + QStringLiteral(" (") + receivedSize + QStringLiteral(" ")
                               + tr("of") + QStringLiteral(" ") + totalSize + QStringLiteral(")"));
}

void Downloader::calculateTimeRemaining(qint64 received, qint64 total)
{
    const qint64 now = m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
    const qint64 elapsed = now - m_startTime;
    if (elapsed <= 0 || received <= 0)
        return;
    const double remaining = double(total - received) / (double(received) / double(elapsed));
    QString text;
    if (remaining > 7200) {
        text = tr("about %1 hours").arg(int(remaining / 3600 + 0.5));
    } else if (remaining > 60) {
        const int minutes = int(remaining / 60 + 0.5);
        text = minutes < 2 ? tr("1 minute") : tr("%1 minutes").arg(minutes);
    } else {
        const int seconds = int(remaining + 0.5);
        text = seconds > 1 ? tr("%1 seconds").arg(seconds) : tr("1 second");
    }
    ui->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") + text);
}

// Acts only while this object holds the descriptor. It removes only the ".part" name and never the
// renamed package.
void Downloader::discardPartial()
{
    if (m_partFd >= 0) {
        ::close(m_partFd);
        m_partFd = -1;
        if (!m_fileName.isEmpty())
            QFile::remove(m_dir.filePath(m_fileName) + partialDownloadSuffix);
    }
}

// Every cause goes to the log, but the user always sees the same message. When called from begin
// before any request exists, clearUp does nothing.
void Downloader::fail(const char* cause)
{
    qCInfo(lcUpdate, "update download: %s", cause);
    discardPartial();
    clearUp();
    errorBox(tr("Cannot execute downloaded package!"));
    if (m_mandatoryUpdate)
        quitApplication();
}

// The steps run in a fixed order: cancellation, the last drain, a recorded failure, a network
// error, a redirect, the length check, then flush, rename and install.
void Downloader::finished()
{
    QNetworkReply* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_reply)
        return;
    if (m_cancelled) {
        // Stop was answered Yes: no message, and no partial file stays.
        discardPartial();
        clearUp();
        return;
    }
    // Takes in any bytes that arrived after the last readyRead, so that the length check sees the
    // full body.
    if (!m_failure && reply->error() == QNetworkReply::NoError)
        drainReply();
    if (m_failure) {
        fail(m_failure);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        if (status >= 400)
            qCInfo(lcUpdate, "update download: HTTP error %d", status);
        else if (reply->error() == QNetworkReply::OperationCanceledError
                 || reply->error() == QNetworkReply::TimeoutError)
            qCInfo(lcUpdate, "update download: no data for %d ms", m_transferTimeoutMs);
        else
            qCInfo(lcUpdate, "update download: %s", qPrintable(reply->errorString()));
        fail("the download failed");
        return;
    }

    QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    // Falls back to a raw Location header when Qt gave no redirection target.
    if (!target.isValid() && (status == 307 || reply->hasRawHeader("Location")))
        target = QUrl::fromEncoded(reply->rawHeader("Location"));
    if (target.isValid()) {
        const QUrl from = reply->url();
        const QUrl to = from.resolved(target.toUrl());
        // The counter rises before the address is judged, so every hop counts toward
        // UpdateAddress::maxRedirects.
        if (++m_redirects > UpdateAddress::maxRedirects) {
            fail("too many redirects");
            return;
        }
        if (!UpdateAddress::redirectAllowed(from, to)) {
            fail("redirect refused");
            return;
        }
        // begin drops this reply and creates a fresh partial file for the new address.
        begin(to);
        return;
    }

    // Checked only when the server declared a length. An undeclared one is bounded only by the
    // maximum in drainReply.
    if (m_declaredSize >= 0 && m_written != m_declaredSize) {
        fail("the package is shorter than its declared size");
        return;
    }
    // The descriptor is taken out of m_partFd first, so the discardPartial inside fail cannot
    // close it a second time. The partial file is then removed by name instead.
    const int fd = m_partFd;
    m_partFd = -1;
    const QString path = m_dir.filePath(m_fileName);
    const QString partial = path + partialDownloadSuffix;
    // The data is flushed before the rename, so the final name never leads to data that has not
    // been written out.
    const bool flushed = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!flushed || !closed) {
        QFile::remove(partial);
        fail("the partial file cannot be flushed");
        return;
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        fail("the package cannot be given its name");
        return;
    }
    clearUp();
    // The signal is emitted before installUpdate, which may quit the application.
    emit downloadFinished(m_urlId, path);
    installUpdate();
    // After a declined offer the window stays, so that Open can be used.
    if (!ui->openButton->isVisible())
        hide();
}

// With custom procedures nothing is offered here, and the signal is the only result. This also
// runs from the Open button. On OK, a successful launch hides the window and quits. A failed
// launch leaves the window as it was, after the error box.
void Downloader::installUpdate()
{
    if (m_useCustomInstallProcedures)
        return;
    ui->stopButton->setText(tr("Close"));
    ui->downloadLabel->setText(tr("Download complete!"));
    ui->timeLabel->setText(tr("The installer will open separately") + QStringLiteral("..."));

    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setInformativeText(tr("Click \"OK\" to begin installing the update"));
    box.setText(QStringLiteral("<h3>")
                + (m_mandatoryUpdate ? tr("In order to install the update, you may need to quit the application. "
                                          "This is a mandatory update, exiting now will close the application")
                                     : tr("In order to install the update, you may need to quit the application."))
                + QStringLiteral("</h3>"));
    if (box.exec() == QMessageBox::Ok) {
        if (openDownload()) {
            hide();
            quitApplication();
        }
        return;
    }
    if (m_mandatoryUpdate)
        quitApplication();
    ui->openButton->setEnabled(true);
    ui->openButton->setVisible(true);
    ui->timeLabel->setText(tr("Click the \"Open\" button to apply the update"));
}

bool Downloader::openDownload()
{
    // Can only be empty if no download ever started, since begin gives the default name.
    if (m_fileName.isEmpty()) {
        errorBox(tr("Cannot find downloaded update!"));
        return false;
    }
    if (!verifyAndStart(m_dir.filePath(m_fileName))) {
        errorBox(tr("Cannot execute downloaded package!"));
        return false;
    }
    return true;
}

// The package is opened without following a link and checked through that same descriptor: it must
// be a regular file owned by the effective user. Every return path closes the descriptor through
// Closer.
bool Downloader::verifyAndStart(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        qCInfo(lcUpdate, "update install: the package cannot be opened");
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
        qCInfo(lcUpdate, "update install: the package is not a plain file of this user");
        return false;
    }
    const QByteArray signature = PackageSignature::decodeSignature(m_signature);
    // An empty result means the signature could not be decoded, and the package is refused.
    if (signature.isEmpty()) {
        qCInfo(lcUpdate, "update install: the package has no valid signature");
        return false;
    }
    // The hash is read from the descriptor that was stat-ed, not reopened by name.
    const QByteArray digest = PackageSignature::sha512HexOfFd(fd);
    const QByteArray key = DeploymentSettings::current().updatePublicKey;
    if (!PackageSignature::verify(key, signature, m_moduleName, m_version, digest)) {
        qCInfo(lcUpdate, "update install: bad signature");
        return false;
    }
    // The same version or an older one is refused, even when it is correctly signed.
    if (!UpdateManifest::isNewer(m_version, m_runningVersion)) {
        qCInfo(lcUpdate, "update install: the signed version is not newer than the running one");
        return false;
    }
    // Executable only now, and only the file that was read and verified:
    // the name must still lead to it.
    struct stat named;
    // Device and inode of the name must match the opened file. If the name was replaced after the
    // check, the launch is refused.
    if (::lstat(name.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
        qCInfo(lcUpdate, "update install: the package was replaced after it was verified");
        return false;
    }
    if (::fchmod(fd, 0700) != 0) {
        qCInfo(lcUpdate, "update install: the package cannot be made executable");
        return false;
    }
    // The path itself, no quotes, no shell.
    const bool started = m_launcher ? m_launcher(path) : QProcess::startDetached(path, QStringList());
    if (!started) {
        ::fchmod(fd, 0600);
        qCInfo(lcUpdate, "update install: the package cannot be started");
    }
    return started;
}

void Downloader::cancelDownload()
{
    // With no reply in progress, Stop acts as Close. It quits first when the update is mandatory.
    if (!m_reply || m_reply->isFinished()) {
        if (m_mandatoryUpdate)
            quitApplication();
        hide();
        return;
    }
    QMessageBox box(QMessageBox::Question, tr("Updater"),
                    m_mandatoryUpdate ? tr("Are you sure you want to cancel the download? This is a mandatory update, "
                                           "exiting now will close the application")
                                      : tr("Are you sure you want to cancel the download?"),
                    QMessageBox::Yes | QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    hide();
    // The flag is set before abort, so a finished signal from the abort takes the quiet path
    // without an error box.
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
    // The reply may have ended while the question was open.
    discardPartial();
    clearUp();
    if (m_mandatoryUpdate)
        quitApplication();
}

// m_reply is cleared first, so nested calls find no reply. The reply is disconnected from this
// object and deleted later, because this may run inside one of its own signals.
void Downloader::clearUp()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->close();
    reply->deleteLater();
}
