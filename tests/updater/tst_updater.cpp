/*
 * Exercises the update check and the package download end to end against TestHttpServer on the
 * loopback interface. Pure helpers (version comparison, address policy, file-name cleaning) are
 * checked from tables. runCheck drives one Updater through a whole check while BoxAnswerer presses
 * buttons in each modal message box and LongestTurn measures the longest event-loop turn; its
 * results are compared with the expected prompt, log line, quits and opened pages. Downloader
 * tests set replies that trickle, stall, overflow or fail, then check the texts shown, the log,
 * and that the updates folder holds nothing or only the finished package. initTestCase installs a
 * message handler that captures the update log, and init gives every test row fresh app data, an
 * empty log and a new server.
 */
#include "DeploymentSettings.h"
#include "Downloader.h"
#include "LongestTurn.h"
#include "PackageSignature.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "UpdateAddress.h"
#include "UpdateFiles.h"
#include "UpdateHub.h"
#include "UpdateManifest.h"
#include "Updater.h"

#include <QApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>

#include <functional>

#include <csignal>
#include <sys/resource.h>

using namespace TestSupport;

namespace {

// The module name every Updater here is set to; manifestChecks shows that an entry with the same
// name in lower case is not matched.
const QString kModule = QStringLiteral("Tarvelo Callowmere");

// The most processor time one turn of the GUI thread's event loop may take
// in a check. The fault it guards is a window kept from drawing: a 1 MB
// version laid out as the prompt's heading took 10 to 30 s, a 64 KiB name
// 0.8 s. The heaviest description taken whole (12000 small entries) costs
// about 30 ms, and some 250 ms under AddressSanitizer, where every
// allocation of the parse costs several times as much. Processor time of
// the thread, not the wall clock: on a busy machine the thread only waits
// longer for a processor, and that is not the program's.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLongestTurnMs = 1000;
#else
constexpr double kLongestTurnMs = 250;
#endif
// Set as the application version in initTestCase; an entry must be newer than this to be offered,
// and it appears in the User-Agent that the plain check expects.
const QString kRunning = QStringLiteral("1.7.0.78");

// The update log's lines, captured for the whole run.
QMutex g_logMutex;
// Guarded by g_logMutex, since a message handler can be called from any thread.
QStringList g_log;
QtMessageHandler g_previous = nullptr;

// Keeps only messages of the "tarvelo.update" category, and still hands every message on to the
// handler it replaced, so the test output keeps them.
void logHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (context.category && qstrcmp(context.category, "tarvelo.update") == 0) {
        QMutexLocker lock(&g_logMutex);
        g_log << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

// Returns the lines and clears them under the lock, so each call sees only what was logged since
// the previous one; init uses it to drop leftovers.
QStringList takeLog()
{
    QMutexLocker lock(&g_logMutex);
    QStringList lines = g_log;
    g_log.clear();
    return lines;
}

// Answers every message box that opens while it lives, and records its
// text: `choose` names the button to press for a box (by its text, '&'
// ignored); an empty name presses the default button.
class BoxAnswerer : public QObject
{
public:
    // Polls every 10 ms because a message box runs its own nested event loop; the timer still
    // beats inside that loop, so boxes opened by exec are found.
    explicit BoxAnswerer(std::function<QString(QMessageBox*)> choose)
        : m_choose(std::move(choose))
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        timer->start(10);
    }
    QStringList texts() const { return m_texts; }
    // The widest box answered, as it was laid out.
    int widest() const { return m_widest; }

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // m_done holds QPointers: a box that has been destroyed becomes null in the list, so a new
        // box that happens to get the same address is not taken for one already answered.
        if (!box || !box->isVisible() || m_done.contains(box))
            return;
        m_done << box;
        m_texts << box->text();
        // Read while the box is visible, so this is its laid-out width, which
        // longNamesAreCutInThePrompt compares with the screen.
        m_widest = qMax(m_widest, box->width());
        const QString name = m_choose(box);
        // The default button is the fallback; a button whose text, '&' removed, equals the name
        // replaces it ("&Yes" matches "Yes"); with neither, the first button is pressed.
        QAbstractButton* target = box->defaultButton();
        for (QAbstractButton* button : box->buttons()) {
            if (!name.isEmpty() && button->text().remove(QLatin1Char('&')) == name)
                target = button;
        }
        if (!target)
            target = box->buttons().value(0);
        // Queued to the next turn, so the click runs from the box's own loop rather than inside
        // this poll.
        QTimer::singleShot(0, target, &QAbstractButton::click);
    }

    std::function<QString(QMessageBox*)> m_choose;
    QStringList m_texts;
    int m_widest = 0;
    QList<QPointer<QMessageBox>> m_done;
};

// The description's top level is an object keyed by platform name, each key holding an array of
// entries; "windows" is used to test a platform that does not match.
QByteArray manifest(const QJsonArray& entries, const QString& platform = QStringLiteral("linux"))
{
    QJsonObject root;
    root.insert(platform, entries);
    return QJsonDocument(root).toJson();
}

// Always writes open-url and download-url, as empty strings when they are not given, and a fixed
// changelog of "Fixes".
QJsonObject entry(const QString& module, int channel, const QString& version, const QString& downloadUrl = QString(),
                  const QString& openUrl = QString())
{
    QJsonObject e;
    e.insert(QStringLiteral("module-name"), module);
    e.insert(QStringLiteral("channel"), channel);
    e.insert(QStringLiteral("latest-version"), version);
    e.insert(QStringLiteral("open-url"), openUrl);
    e.insert(QStringLiteral("download-url"), downloadUrl);
    e.insert(QStringLiteral("changelog"), QStringLiteral("Fixes"));
    return e;
}

// The exact text the check's question box is expected to carry, for example prompt("1.8.0").
QString prompt(const QString& version)
{
    return QStringLiteral("<h3>Version %1 of Tarvelo Callowmere has been released!</h3>").arg(version);
}

// The box text that the download and signature tests expect whenever a package is refused or a
// download fails.
const QString kCannotExecute = QStringLiteral("Cannot execute downloaded package!");

// Every file under `root` outside its "updates" folder, by relative path,
// with its bytes (a link by its target).
QMap<QString, QByteArray> snapshotOutsideUpdates(const QString& root)
{
    QMap<QString, QByteArray> files;
    // Hidden and system entries are included so that planted dot-files count; links are recorded
    // by their target, so a link that is changed or retargeted shows up as a difference.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // The folder itself and everything under it are skipped, since downloads are meant to
        // change it.
        if (relative == QLatin1String("updates") || relative.startsWith(QLatin1String("updates/")))
            continue;
        const QFileInfo info(path);
        if (info.isSymLink())
            files.insert(relative, "link:" + QFile::encodeName(info.symLinkTarget()));
        else if (info.isFile())
            files.insert(relative, readFile(path));
        else
            files.insert(relative, "dir");
    }
    return files;
}

} // namespace

// QTest runs these slots in order of declaration, and each _data slot supplies the rows for the
// slot of the same name.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs before every row of every test function, unlike initTestCase, which runs once.
    void init();

    void versionComparison_data();
    void versionComparison();
    void addressPolicy_data();
    void addressPolicy();
    void safeFileNames_data();
    void safeFileNames();

    void manifestChecks_data();
    void manifestChecks();
    void hostileDescriptions_data();
    void hostileDescriptions();
    void longNamesAreCutInThePrompt();
    void registryKeepsOneUpdaterPerAddress();

    void downloadTexts_data();
    void downloadTexts();
    void busyTextsWithoutContentLength();
    void stopLeavesNoPartialFile();
    void failedDownloadsLeaveNothing_data();
    void failedDownloadsLeaveNothing();
    void declaredSizeOverTheLimitIsRefusedAtTheHeaders();

    void signatures_data();
    void signatures();
    void signerToolSignsAPackage();
    void hostileNamesStayInTheUpdatesFolder_data();
    void hostileNamesStayInTheUpdatesFolder();

private:
    // One check of `url` with a fresh Updater; the prompt answered with
    // `answer`, the download's install offer with Cancel.
    struct Check {
        // How many times checkingFinished was emitted; a value other than 1 means the check did
        // not end, or ended twice.
        int finished = 0;
        QStringList boxes;
        QStringList opened;
        int quits = 0;
        // Whether the download window was visible once the check settled, which is taken to mean
        // that a download started.
        bool downloading = false;
        QString fileName;
        QStringList log;
        double longestTurnMs = 0; // processor time of the longest turn
        // Width of the widest box answered, taken from BoxAnswerer.
        int widestBox = 0;
    };
    // `transferTimeoutMs`: short only where the server is meant to stall;
    // elsewhere long enough that a busy machine's slow answer is no stall.
    Check runCheck(const QString& url, const QString& answer, const QString& module = kModule,
                   int transferTimeoutMs = 10000);
    void useKey(const QByteArray& publicKey);

    // Replaced in init, so each row starts with no replies and a request count of zero.
    TestHttpServer* m_server = nullptr;
    QByteArray m_publicKey;
    QByteArray m_secretKey;
    QByteArray m_otherSecretKey;
    // Settings as they were before useKey changed them, restored in cleanupTestCase.
    DeploymentSettings::Values m_originalSettings;
    QSslConfiguration m_serverTls;
    // True only when openssl produced a certificate and key and Qt has a TLS backend; the https
    // rows are skipped otherwise.
    bool m_tls = false;
};

void TestUpdater::initTestCase()
{
    // Installed first, so that every update log line of the run passes through logHandler.
    g_previous = qInstallMessageHandler(logHandler);
    QCoreApplication::setApplicationVersion(kRunning);
    // The address policy allows plain http to a loopback host only with this set to "1" (see
    // addressPolicy), and the test server speaks plain http.
    qputenv("TARVELO_UPDATE_ALLOW_HTTP", "1");
    m_originalSettings = DeploymentSettings::current();
    QByteArray otherPublic;
    QVERIFY(PackageSignature::generateKeyPair(&m_publicKey, &m_secretKey));
    // A second key pair, whose secret key signs the "wrong key" row of signatures.
    QVERIFY(PackageSignature::generateKeyPair(&otherPublic, &m_otherSecretKey));
    useKey(m_publicKey);

    // A certificate for 127.0.0.1 made here, trusted by this process only.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (!openssl.isEmpty() && QSslSocket::supportsSsl()) {
        const QString dir = isolatedRoot() + QStringLiteral("/tls");
        QDir().mkpath(dir);
        QProcess make;
        make.start(openssl,
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                    "subjectAltName=IP:127.0.0.1", "-keyout", dir + "/key.pem", "-out", dir + "/cert.pem"});
        if (make.waitForFinished(30000) && make.exitCode() == 0) {
            const QList<QSslCertificate> certs = QSslCertificate::fromPath(dir + "/cert.pem");
            QSslKey key(readFile(dir + "/key.pem"), QSsl::Rsa);
            if (!certs.isEmpty() && !key.isNull()) {
                m_serverTls = QSslConfiguration::defaultConfiguration();
                m_serverTls.setLocalCertificate(certs.first());
                m_serverTls.setPrivateKey(key);
                QSslConfiguration client = QSslConfiguration::defaultConfiguration();
                client.addCaCertificates(certs);
                // The certificate becomes a trusted CA in this process's default configuration,
                // which clients made afterwards pick up; the server itself uses m_serverTls.
                QSslConfiguration::setDefaultConfiguration(client);
                m_tls = true;
            }
        }
    }
}

void TestUpdater::cleanupTestCase()
{
    // useKey changed the deployment settings, so they are put back before the run ends.
    DeploymentSettings::setCurrent(m_originalSettings);
    qInstallMessageHandler(g_previous);
}

void TestUpdater::init()
{
    // Old replies and the request count would carry over into this row, hence a new server; it is
    // plain http with the default limit of 200 requests.
    resetAppData();
    takeLog();
    delete m_server;
    m_server = new TestHttpServer(QSslConfiguration(), 200, this);
    QVERIFY(m_server->listen());
}

void TestUpdater::useKey(const QByteArray& publicKey)
{
    // A QVERIFY inside this helper returns only from the helper, so a failure shows up in the
    // report but does not stop the caller.
    DeploymentSettings::Values values = DeploymentSettings::current();
    values.updatePublicKey = publicKey;
    QVERIFY(DeploymentSettings::setCurrent(values));
}

void TestUpdater::versionComparison_data()
{
    // The rows expect version parts to be compared as numbers ("10.0" is newer than "9.9"),
    // missing parts as 0 ("1.7" equals "1.7.0"), and letters or values out of int range as 0.
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("newer");
    QTest::newRow("1.7.1 > 1.7.0.78") << "1.7.1"
                                      << "1.7.0.78" << true;
    QTest::newRow("same") << "1.7.0.78"
                          << "1.7.0.78" << false;
    QTest::newRow("one more part") << "1.7.0.78.1"
                                   << "1.7.0.78" << true;
    QTest::newRow("1.7 not newer than 1.7.0") << "1.7"
                                              << "1.7.0" << false;
    QTest::newRow("2.0 not newer than 10.0") << "2.0"
                                             << "10.0" << false;
    QTest::newRow("10.0 newer than 9.9") << "10.0"
                                         << "9.9" << true;
    QTest::newRow("letters count as 0") << "1.x"
                                        << "1.0" << false;
    QTest::newRow("out of int range counts as 0") << "1.99999999999"
                                                  << "1.1" << false;
    QTest::newRow("empty is never newer") << ""
                                          << "1.7.0.78" << false;
    QTest::newRow("older") << "1.6.9"
                           << "1.7.0.78" << false;
}

void TestUpdater::versionComparison()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, newer);
    // True only when x is strictly newer than y; equal versions give false.
    QCOMPARE(Updater::compareVersions(x, y), newer);
}

void TestUpdater::addressPolicy_data()
{
    // The rows accept https to any host, plain http only to a loopback address and only with the
    // variable set, and refuse other schemes and addresses with no host.
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("httpAllowed");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("https") << "https://updates.example.com/update.json" << false << true;
    QTest::newRow("http elsewhere") << "http://updates.example.com/update.json" << true << false;
    QTest::newRow("http loopback, allowed") << "http://127.0.0.1:8080/u.json" << true << true;
    QTest::newRow("http loopback v6, allowed") << "http://[::1]:8080/u.json" << true << true;
    QTest::newRow("http loopback, not allowed") << "http://127.0.0.1:8080/u.json" << false << false;
    QTest::newRow("file") << "file:///etc/passwd" << true << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/u.json" << true << false;
    QTest::newRow("no host") << "https:///u.json" << true << false;
}

void TestUpdater::addressPolicy()
{
    QFETCH(QString, url);
    QFETCH(bool, httpAllowed);
    QFETCH(bool, allowed);
    // Put back to "1" before QCOMPARE, which returns on failure, so a failing row cannot leave
    // http refused for the tests after it.
    qputenv("TARVELO_UPDATE_ALLOW_HTTP", httpAllowed ? "1" : "0");
    const bool result = UpdateAddress::allowed(QUrl(url));
    qputenv("TARVELO_UPDATE_ALLOW_HTTP", "1");
    QCOMPARE(result, allowed);
}

void TestUpdater::safeFileNames_data()
{
    // Names with separators, control characters, "." or "..", empty names, lone surrogates and
    // names over 250 UTF-8 bytes map to the fallback; 126 copies of U+00E9 are only 126 characters
    // but 252 bytes.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("safe");
    const QString fallback = QStringLiteral("update_package.bin");
    QTest::newRow("plain") << "setup_180.bin"
                           << "setup_180.bin";
    QTest::newRow("record name stays a plain name") << "com.vault.UD"
                                                    << "com.vault.UD";
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("dot") << "." << fallback;
    QTest::newRow("dot dot") << ".." << fallback;
    QTest::newRow("separator") << "../vault_V1.database" << fallback;
    QTest::newRow("backslash") << "a\\b.bin" << fallback;
    QTest::newRow("newline") << "a\nb.bin" << fallback;
    QTest::newRow("delete character") << "a\x7f"
                                         "b"
                                      << fallback;
    QTest::newRow("250 bytes") << QString(250, QLatin1Char('a')) << QString(250, QLatin1Char('a'));
    QTest::newRow("251 bytes") << QString(251, QLatin1Char('a')) << fallback;
    QTest::newRow("126 two-byte characters") << QString(126, QChar(0xe9)) << fallback;
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) << fallback;
}

void TestUpdater::safeFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, safe);
    QCOMPARE(UpdateFiles::safeFileName(name), safe);
}

// Runs one whole check with a fresh Updater; quits and opened pages are counted through its
// handlers, and any finished download lands in the app data folder.
TestUpdater::Check TestUpdater::runCheck(const QString& url, const QString& answer, const QString& module,
                                         int transferTimeoutMs)
{
    Check check;
    Updater updater;
    updater.setUrl(url);
    updater.setModuleName(module);
    updater.setChannel(1);
    updater.setDownloadDir(appDataDir());
    updater.setTransferTimeout(transferTimeoutMs);
    updater.setQuitHandler([&check] { ++check.quits; });
    updater.setUrlOpener([&check](const QUrl& page) {
        check.opened << page.toString();
        return true;
    });
    QSignalSpy finished(&updater, &Updater::checkingFinished);
    // The check's question (text starting "<h3>Version") gets `answer`, and every other box, such
    // as the install offer, gets Cancel.
    BoxAnswerer answerer([answer](QMessageBox* box) {
        return box->text().startsWith(QStringLiteral("<h3>Version")) ? answer : QStringLiteral("Cancel");
    });
    // Started just before the check, so only turns taken during it are measured.
    const LongestTurn turns;
    // Waited for in a plain event loop, so that the turns are the check's
    // own and not QTest's between its polls.
    QEventLoop untilFinished;
    connect(&updater, &Updater::checkingFinished, &untilFinished, &QEventLoop::quit);
    // Caps the wait at 15 s; if checkingFinished never comes, the Check is returned with finished
    // at 0, and the caller's comparison fails.
    QTimer::singleShot(15000, &untilFinished, &QEventLoop::quit);
    updater.checkForUpdates();
    // The signal may already have been emitted inside checkForUpdates, and entering the loop after
    // that would only end at the 15 s cap.
    if (finished.count() == 0)
        untilFinished.exec();
    if (finished.count() == 0)
        return check;
    // Nothing more arrives for this check.
    QEventLoop settle;
    QTimer::singleShot(150, &settle, &QEventLoop::quit);
    settle.exec();
    // Read after the settle, so turns spent on late boxes are included.
    check.longestTurnMs = turns.longestCpuMs();
    check.finished = int(finished.count());
    check.boxes = answerer.texts();
    check.widestBox = answerer.widest();
    check.downloading = updater.downloader()->isVisible();
    check.fileName = updater.downloader()->fileName();
    check.log = takeLog();
    return check;
}

// setup names the server arrangement built in manifestChecks; logged is a fragment of the single
// expected log line, with empty meaning nothing is logged; prompt, opened and downloads are the
// expected box text, page and download window.
void TestUpdater::manifestChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("quits");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<bool>("downloads");

    // "DOWNLOAD" is replaced by the test server's base address, so a Yes reaches the stalled
    // /files/setup_180.exe and the download window stays open.
    const QString download = QStringLiteral("DOWNLOAD/files/setup_180.exe");
    const QJsonObject match = entry(kModule, 1, QStringLiteral("1.8.0"), download);
    QTest::newRow("match, Yes downloads")
        << "plain" << manifest({match}) << "Yes" << prompt("1.8.0") << "" << 0 << "" << true;
    QTest::newRow("match, No") << "plain" << manifest({match}) << "No" << prompt("1.8.0") << "" << 0 << "" << false;
    // A match needs the same channel, the module name in the same letter case, and the "linux"
    // platform key; each row breaks one of these.
    QTest::newRow("another channel") << "plain" << manifest({entry(kModule, 2, "1.8.0", download)}) << "Yes"
                                     << ""
                                     << "no entry" << 0 << "" << false;
    QTest::newRow("another letter case") << "plain" << manifest({entry(kModule.toLower(), 1, "1.8.0", download)})
                                         << "Yes"
                                         << ""
                                         << "no entry" << 0 << "" << false;
    QTest::newRow("another platform") << "plain" << manifest({match}, QStringLiteral("windows")) << "Yes"
                                      << ""
                                      << "no entry" << 0 << "" << false;
    // The first matching entry decides: 1.8.0 is offered even though 1.9.0 follows.
    QTest::newRow("first of two entries")
        << "plain" << manifest({entry(kModule, 1, "1.8.0", download), entry(kModule, 1, "1.9.0", download)}) << "No"
        << prompt("1.8.0") << "" << 0 << "" << false;
    QTest::newRow("not newer") << "plain" << manifest({entry(kModule, 1, kRunning, download)}) << "Yes"
                               << ""
                               << "not newer" << 0 << "" << false;
    QTest::newRow("open-url, Yes opens it")
        << "plain" << manifest({entry(kModule, 1, "1.8.0", download, "https://example.com/news")}) << "Yes"
        << prompt("1.8.0") << "" << 0 << "https://example.com/news" << false;
    // open-url obeys the address policy: plain http to a host other than loopback is logged and
    // never opened.
    QTest::newRow("open-url over http elsewhere is not opened")
        << "plain" << manifest({entry(kModule, 1, "1.8.0", download, "http://example.com/news")}) << "Yes"
        << prompt("1.8.0") << "page address refused" << 0 << "" << false;
    QJsonObject mandatory = match;
    mandatory.insert(QStringLiteral("mandatory-update"), true);
    // mandatory-update makes No quit once.
    QTest::newRow("mandatory, No quits") << "plain" << manifest({mandatory}) << "No" << prompt("1.8.0") << "" << 1 << ""
                                         << false;
    QTest::newRow("not JSON") << "plain" << QByteArray("<html>hello</html>") << "Yes"
                              << ""
                              << "not JSON" << 0 << "" << false;
    QTest::newRow("404") << "404" << QByteArray() << "Yes"
                         << ""
                         << "HTTP error 404" << 0 << "" << false;
    QTest::newRow("no server") << "noserver" << QByteArray() << "Yes"
                               << ""
                               << "no server" << 0 << "" << false;
    QTest::newRow("server stalls") << "stall" << QByteArray() << "Yes"
                                   << ""
                                   << "no data for" << 0 << "" << false;
    // The size limit must be found with a Content-Length, without one (the body trickled in 256
    // KiB pieces), and from the declared length alone.
    QTest::newRow("2 MiB description") << "big" << QByteArray() << "Yes"
                                       << ""
                                       << "larger than" << 0 << "" << false;
    QTest::newRow("2 MiB without a length") << "bignolength" << QByteArray() << "Yes"
                                            << ""
                                            << "larger than" << 0 << "" << false;
    QTest::newRow("declares 2 MiB, sends 1 KiB and waits") << "bigdeclared" << QByteArray() << "Yes"
                                                           << ""
                                                           << "larger than" << 0 << "" << false;
    // Five hops are followed and a sixth is refused, as is a redirect to another scheme or from
    // https down to http.
    QTest::newRow("five redirects are followed")
        << "redirect5" << manifest({match}) << "No" << prompt("1.8.0") << "" << 0 << "" << false;
    QTest::newRow("six redirects are not") << "redirect6" << manifest({match}) << "Yes"
                                           << ""
                                           << "more than 5" << 0 << "" << false;
    QTest::newRow("redirect to another scheme") << "redirectfile" << manifest({match}) << "Yes"
                                                << ""
                                                << "redirect refused" << 0 << "" << false;
    QTest::newRow("https description") << "https" << manifest({match}) << "No" << prompt("1.8.0") << "" << 0 << ""
                                       << false;
    QTest::newRow("https to http redirect") << "https2http" << manifest({match}) << "Yes"
                                            << ""
                                            << "redirect refused" << 0 << "" << false;
}

void TestUpdater::manifestChecks()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, body);
    QFETCH(QString, answer);
    QFETCH(QString, prompt);
    QFETCH(QString, logged);
    QFETCH(int, quits);
    QFETCH(QString, opened);
    QFETCH(bool, downloads);

    body.replace("DOWNLOAD", m_server->url(QString()).toUtf8());
    TestHttpServer::Reply stalled;
    stalled.stall = true;
    // The package path stalls, so a started download is still in progress when the check is read.
    m_server->setReply(QStringLiteral("/files/setup_180.exe"), stalled);
    QString url = m_server->url(QStringLiteral("/update.json"));
    std::unique_ptr<TestHttpServer> tlsServer;
    // The plain server serves /plain.json in both TLS rows, so a followed redirect would succeed;
    // the expected refusal can only come from the Updater.
    if (setup == QLatin1String("https") || setup == QLatin1String("https2http")) {
        if (!m_tls)
            QSKIP("no TLS backend or openssl here");
        tlsServer = std::make_unique<TestHttpServer>(m_serverTls);
        QVERIFY(tlsServer->listen());
        url = tlsServer->url(QStringLiteral("/update.json"));
        if (setup == QLatin1String("https"))
            tlsServer->setReply(QStringLiteral("/update.json"), TestHttpServer::ok(body));
        else
            tlsServer->setReply(QStringLiteral("/update.json"),
                                TestHttpServer::redirect(m_server->url(QStringLiteral("/plain.json"))));
        m_server->setReply(QStringLiteral("/plain.json"), TestHttpServer::ok(body));
    } else if (setup == QLatin1String("plain")) {
        m_server->setReply(QStringLiteral("/update.json"), TestHttpServer::ok(body));
    } else if (setup == QLatin1String("404")) {
        // Nothing set: the server answers 404.
    } else if (setup == QLatin1String("noserver")) {
        // Listens on a free port and closes it at once, so the address most likely has no listener
        // when the check connects.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("http://127.0.0.1:%1/update.json").arg(closed.serverPort());
        closed.close();
    } else if (setup == QLatin1String("stall")) {
        m_server->setReply(QStringLiteral("/update.json"), stalled);
    } else if (setup == QLatin1String("bigdeclared")) {
        // Only the headers can tell: the body stops long before the limit.
        TestHttpServer::Reply big = TestHttpServer::ok(QByteArray(4096, ' '));
        big.declaredLength = 2 * 1024 * 1024;
        big.stallAfter = 1024;
        m_server->setReply(QStringLiteral("/update.json"), big);
    } else if (setup.startsWith(QLatin1String("big"))) {
        TestHttpServer::Reply big = TestHttpServer::ok(QByteArray(2 * 1024 * 1024, ' '));
        // "big" sends Content-Length and the whole body; "bignolength" sends no length and
        // trickles 256 KiB pieces 5 ms apart, eight in all.
        big.contentLength = setup == QLatin1String("big");
        big.chunkBytes = setup == QLatin1String("big") ? 0 : 256 * 1024;
        big.chunkDelayMs = 5;
        m_server->setReply(QStringLiteral("/update.json"), big);
    } else if (setup.startsWith(QLatin1String("redirect"))) {
        // redirect5 chains /update.json to /hop1 through /hop4 to /final.json, five redirects;
        // redirect6 adds a hop; redirectfile does not use the count.
        const int hops = setup == QLatin1String("redirect5") ? 5 : 6;
        if (setup == QLatin1String("redirectfile")) {
            m_server->setReply(QStringLiteral("/update.json"),
                               TestHttpServer::redirect(QStringLiteral("file:///etc/hostname")));
        } else {
            // Relative and absolute targets mixed, one hop each.
            for (int i = 0; i < hops; ++i) {
                const QString from = i == 0 ? QStringLiteral("/update.json") : QStringLiteral("/hop%1").arg(i);
                const QString to = i + 1 == hops ? QStringLiteral("/final.json") : QStringLiteral("/hop%1").arg(i + 1);
                // Even hops carry an absolute address with 302, odd ones a relative path with 307;
                // for example /update.json goes to the full address of /hop1, then /hop1 goes to
                // "/hop2".
                m_server->setReply(from, TestHttpServer::redirect(i % 2 ? to : m_server->url(to), i % 2 ? 307 : 302));
            }
            m_server->setReply(QStringLiteral("/final.json"), TestHttpServer::ok(body));
        }
    }

    // Only the stall row gets a short 500 ms transfer timeout.
    const Check check = runCheck(url, answer, kModule, setup == QLatin1String("stall") ? 500 : 10000);
    QCOMPARE(check.finished, 1);
    // The install offer never appears, because the download stalls, so the boxes are the question
    // alone or nothing.
    QCOMPARE(check.boxes, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    QCOMPARE(check.quits, quits);
    QCOMPARE(check.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(check.downloading, downloads);
    if (downloads)
        QCOMPARE(check.fileName, QStringLiteral("setup_180.exe"));
    if (logged.isEmpty()) {
        QVERIFY2(check.log.isEmpty(), qPrintable(check.log.join('\n')));
    } else {
        // Exactly one log line, containing the fragment.
        QCOMPARE(check.log.size(), 1);
        QVERIFY2(check.log.first().contains(logged), qPrintable(check.log.first()));
    }
    // Only the plain row checks the User-Agent, which is expected to be the module name and the
    // running version.
    if (setup == QLatin1String("plain") && !tlsServer)
        QCOMPARE(m_server->lastUserAgent(), QByteArray("Tarvelo Callowmere/1.7.0.78"));
}

namespace {

// An entry's JSON text with its members in the order given, repeats kept
// (QJsonObject would merge them).
QByteArray rawEntry(const QList<QPair<QByteArray, QByteArray>>& members)
{
    // Values are raw JSON text, so strings carry their own quotes, as in "\"9<\""; members are
    // joined by commas after the opening brace.
    QByteArray text = "{";
    for (const auto& member : members) {
        if (text.size() > 1)
            text += ",";
        text += "\"" + member.first + "\":" + member.second;
    }
    return text + "}";
}

QByteArray rawManifest(const QByteArray& entries)
{
    // Wraps raw entries in the "linux" array, like manifest but without going through
    // QJsonDocument.
    return "{\"linux\":[" + entries + "]}";
}

QJsonObject withMember(QJsonObject e, const QString& key, const QJsonValue& value)
{
    // Works on a copy; QJsonValue() stores a JSON null, which is how "version missing" drops the
    // version.
    e.insert(key, value);
    return e;
}

} // namespace

void TestUpdater::hostileDescriptions_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("prompt"); // empty: no offer
    QTest::addColumn<QString>("logged"); // empty: nothing logged

    // A decimal megabyte, 1000000.
    const int mb = 1000 * 1000;
    const QString download = QStringLiteral("https://example.com/files/setup_180.bin");
    const QJsonObject good = entry(kModule, 1, QStringLiteral("1.8.0"), download);
    // "9" followed by 500000 copies of ".0": 1000001 characters, digits and dots only.
    const QString longVersion = QStringLiteral("9") + QStringLiteral(".0").repeated(mb / 2);
    const QString bad = QStringLiteral("\"latest-version\" is not a version");

    QTest::newRow("1 MB version of digits and dots") << manifest({entry(kModule, 1, longVersion, download)}) << ""
                                                     << bad;
    QTest::newRow("33-character version")
        << manifest({entry(kModule, 1, QStringLiteral("9.") + QString(31, QLatin1Char('0')), download)}) << "" << bad;
    // "9." followed by 30 zeros is 32 characters and is offered, while 31 zeros (33 characters) is
    // refused.
    const QString longest = QStringLiteral("9.") + QString(30, QLatin1Char('0'));
    QTest::newRow("32-character version is offered")
        << manifest({entry(kModule, 1, longest, download)}) << prompt(longest) << "";
    QTest::newRow("version with markup") << manifest({entry(kModule, 1, QStringLiteral("9.0<img src=x>"), download)})
                                         << "" << bad;
    QTest::newRow("version with a space") << manifest({entry(kModule, 1, QStringLiteral("9.0 "), download)}) << ""
                                          << bad;
    QTest::newRow("version 9..0") << manifest({entry(kModule, 1, QStringLiteral("9..0"), download)}) << "" << bad;
    QTest::newRow("version missing") << manifest({withMember(good, QStringLiteral("latest-version"), QJsonValue())})
                                     << "" << bad;

    // 1000 nested arrays as the version's value.
    QByteArray deep = QByteArray(1000, '[') + QByteArray(1000, ']');
    QTest::newRow("version nested 1000 deep")
        << rawManifest(rawEntry({{"module-name", "\"Tarvelo Callowmere\""}, {"channel", "1"}, {"latest-version", deep}}))
        << "" << bad;
    // Half a million nested arrays as the whole document, which the rows expect to be rejected as
    // not JSON.
    QByteArray deeper = QByteArray(mb / 2, '[') + QByteArray(mb / 2, ']');
    QTest::newRow("nested half a million deep") << rawManifest(deeper) << ""
                                                << "not JSON";

    const QString megabyte(mb, QLatin1Char('x'));
    QTest::newRow("1 MB changelog") << manifest({withMember(good, QStringLiteral("changelog"), megabyte)}) << ""
                                    << "\"changelog\" is longer than 65536 bytes";
    QTest::newRow("1 MB download-url")
        << manifest({withMember(good, QStringLiteral("download-url"), download + megabyte)}) << ""
        << "\"download-url\" is longer";
    QTest::newRow("1 MB open-url")
        << manifest({withMember(good, QStringLiteral("open-url"), QStringLiteral("https://example.com/") + megabyte)})
        << "" << "\"open-url\" is longer";
    QTest::newRow("1 MB download-signature")
        << manifest({withMember(good, QStringLiteral("download-signature"), megabyte)}) << ""
        << "\"download-signature\" is longer";
    // Bytes of UTF-8 are counted, not characters.
    QTest::newRow("changelog of 64 KiB is taken")
        << manifest({withMember(good, QStringLiteral("changelog"), QString(32 * 1024, QChar(0xe9)))})
        << prompt(QStringLiteral("1.8.0")) << "";
    QTest::newRow("changelog one byte over 64 KiB")
        << manifest({withMember(good, QStringLiteral("changelog"),
                                QString(32 * 1024 - 1, QChar(0xe9)) + QStringLiteral("xyz"))})
        << "" << "\"changelog\" is longer";

    // The first matching entry decides, however many follow.
    QByteArrayList repeated;
    // 12000 matching entries, each with the bad version "9<", whose cost is within kLongestTurnMs.
    for (int i = 0; i < 12000; ++i)
        repeated << rawEntry({{"module-name", "\"Tarvelo Callowmere\""}, {"channel", "1"}, {"latest-version", "\"9<\""}});
    QTest::newRow("12000 matching entries with a bad version") << rawManifest(repeated.join(',')) << "" << bad;
    QByteArrayList others;
    for (int i = 0; i < 12000; ++i)
        others << rawEntry({{"module-name", "\"Other " + QByteArray::number(i) + "\""}, {"channel", "1"},
                            {"latest-version", "\"9.0\""}});
    QTest::newRow("12000 entries of other modules") << rawManifest(others.join(',')) << ""
                                                    << "no entry";
    QTest::newRow("1 MB module name") << manifest({entry(megabyte, 1, QStringLiteral("1.8.0"), download)}) << ""
                                      << "no entry";
    // A repeated member: the parser keeps one of them, and either is checked.
    const QByteArray head = "\"module-name\":\"Tarvelo Callowmere\",\"channel\":1,";
    QTest::newRow("version given twice, the second 1 MB")
        << rawManifest("{" + head + "\"latest-version\":\"1.8.0\",\"latest-version\":\"" + longVersion.toLatin1()
                       + "\"}")
        << "" << bad;
    QTest::newRow("version given twice, the first 1 MB")
        << rawManifest("{" + head + "\"latest-version\":\"" + longVersion.toLatin1()
                       + "\",\"latest-version\":\"1.8.0<\"}")
        << "" << bad;
}

void TestUpdater::hostileDescriptions()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, prompt);
    QFETCH(QString, logged);
    // Whole descriptions, within the size accepted.
    QVERIFY(body.size() <= Updater::maxManifestBytes);
    m_server->setReply(QStringLiteral("/update.json"), TestHttpServer::ok(body));

    const Check check = runCheck(m_server->url(QStringLiteral("/update.json")), QStringLiteral("No"));
    QCOMPARE(check.finished, 1);
    // No turn of the GUI loop may exceed the bound, however hostile the description is.
    QVERIFY2(check.longestTurnMs <= kLongestTurnMs,
             qPrintable(QStringLiteral("a turn of %1 ms").arg(check.longestTurnMs)));
    QCOMPARE(check.boxes, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    QCOMPARE(check.quits, 0);
    if (logged.isEmpty()) {
        QVERIFY2(check.log.isEmpty(), qPrintable(check.log.join('\n').left(400)));
    } else {
        QVERIFY2(check.log.size() == 1, qPrintable(check.log.join('\n').left(400)));
        QVERIFY2(check.log.first().contains(logged), qPrintable(check.log.first().left(400)));
        // Under 200 characters: the hostile value is not copied whole into the log.
        QVERIFY(check.log.first().size() < 200);
    }
}

void TestUpdater::longNamesAreCutInThePrompt()
{
    // A module name as long as the description may make it.
    const QString module(UpdateManifest::maxStringBytes, QLatin1Char('W'));
    m_server->setReply(QStringLiteral("/update.json"),
                       TestHttpServer::ok(manifest({entry(module, 1, QStringLiteral("1.8.0"))})));
    const Check check = runCheck(m_server->url(QStringLiteral("/update.json")), QStringLiteral("No"), module);
    QCOMPARE(check.finished, 1);
    QCOMPARE(check.boxes.size(), 1);
    const QString text = check.boxes.first();
    QVERIFY2(text.startsWith(QStringLiteral("<h3>Version 1.8.0 of WWW")), qPrintable(text.left(100)));
    // The name is shortened with U+2026 (an ellipsis), and the whole text stays under 300
    // characters.
    QVERIFY2(text.contains(QChar(0x2026)) && text.size() < 300, qPrintable(text.left(400)));
    // The box fits on the screen.
    QVERIFY(check.widestBox > 0);
    // The box's laid-out width must fit the primary screen's available width.
    QVERIFY2(check.widestBox <= QGuiApplication::primaryScreen()->availableSize().width(),
             qPrintable(QString::number(check.widestBox)));
    QVERIFY2(check.longestTurnMs <= kLongestTurnMs,
             qPrintable(QStringLiteral("a turn of %1 ms").arg(check.longestTurnMs)));
}

void TestUpdater::registryKeepsOneUpdaterPerAddress()
{
    // One Updater per address: the same string returns the same object, while an address differing
    // only in letter case gets another.
    UpdateHub* hub = UpdateHub::instance();
    const QString a = QStringLiteral("https://example.com/a.json");
    Updater* first = hub->updaterFor(a);
    QCOMPARE(hub->updaterFor(a), first);
    QVERIFY(hub->updaterFor(QStringLiteral("https://example.com/A.json")) != first);
    hub->setModuleChannel(a, 7);
    hub->setModuleName(a, QStringLiteral("Other"));
    QCOMPARE(first->channel(), 7);
    QCOMPARE(first->moduleName(), QStringLiteral("Other"));
    QCOMPARE(first->url(), a);
    // The registry repeats its Updaters' signals with their address.
    QSignalSpy repeated(hub, &UpdateHub::checkingFinished);
    // Emitted by hand, so the forwarding is tested without running a check.
    emit first->checkingFinished(a);
    QCOMPARE(repeated.count(), 1);
    QCOMPARE(repeated.first().first().toString(), a);
}

void TestUpdater::downloadTexts_data()
{
    // The rows expect sizes in bytes below 1024, else in KB or MB counted in 1024s and rounded
    // down (2500000 gives 2 MB, 1048575 gives 1023 KB), and a percentage rounded down (1000 of
    // 1400 gives 71).
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<QString>("sizes");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("percent");
    // The times follow the rate received/elapsed: 2500000 in 3 leaves 2500000 for 3 seconds;
    // 1000000 in 10 leaves 99000000 for 990, shown as 17 minutes; 1000 in 1 leaves 9000000 for
    // 9000, shown as about 3 hours.
    QTest::newRow("2 MB of 4 MB") << qint64(2500000) << qint64(5000000) << 3 << "Downloading updates (2 MB of 4 MB)"
                                  << "Time remaining: 3 seconds" << 50;
    QTest::newRow("1023 KB") << qint64(512) << qint64(1048575) << 0 << "Downloading updates (512 bytes of 1023 KB)"
                             << "Time remaining: unknown" << 0;
    QTest::newRow("1 MB") << qint64(1048575) << qint64(1048576) << 0 << "Downloading updates (1023 KB of 1 MB)"
                          << "Time remaining: unknown" << 99;
    QTest::newRow("1023 bytes") << qint64(1023) << qint64(1023) << 0 << "Downloading updates (1023 bytes of 1023 bytes)"
                                << "Time remaining: unknown" << 100;
    QTest::newRow("17 minutes") << qint64(1000000) << qint64(100000000) << 10 << "Downloading updates (976 KB of 95 MB)"
                                << "Time remaining: 17 minutes" << 1;
    QTest::newRow("1 minute") << qint64(100) << qint64(7600) << 1 << "Downloading updates (100 bytes of 7 KB)"
                              << "Time remaining: 1 minute" << 1;
    QTest::newRow("1 second") << qint64(1000) << qint64(1400) << 1 << "Downloading updates (1000 bytes of 1 KB)"
                              << "Time remaining: 1 second" << 71;
    QTest::newRow("about 3 hours") << qint64(1000) << qint64(9001000) << 1 << "Downloading updates (1000 bytes of 8 MB)"
                                   << "Time remaining: about 3 hours" << 0;
}

void TestUpdater::downloadTexts()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, elapsed);
    QFETCH(QString, sizes);
    QFETCH(QString, time);
    QFETCH(int, percent);

    // A download that stays open, so that the window shows its progress.
    TestHttpServer::Reply stalled;
    stalled.stall = true;
    m_server->setReply(QStringLiteral("/pkg.bin"), stalled);
    Downloader downloader;
    downloader.setDownloadDir(appDataDir());
    // The clock is injected, so the elapsed time is exactly `elapsed` and not real time.
    qint64 now = 1000;
    downloader.setClock([&now] { return now; });
    downloader.startDownload(QUrl(m_server->url(QStringLiteral("/pkg.bin"))));
    QVERIFY(downloader.isVisible());
    now += elapsed;
    // Called by name through the meta-object, which returns false if no invokable method of that
    // name and signature exists, hence the QVERIFY.
    QVERIFY(QMetaObject::invokeMethod(&downloader, "updateProgress", Q_ARG(qint64, received), Q_ARG(qint64, total)));
    QCOMPARE(downloader.findChild<QLabel*>(QStringLiteral("downloadLabel"))->text(), sizes);
    QCOMPARE(downloader.findChild<QLabel*>(QStringLiteral("timeLabel"))->text(), time);
    QCOMPARE(downloader.findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), percent);
    // Shown whole, not cut off.
    auto* label = downloader.findChild<QLabel*>(QStringLiteral("downloadLabel"));
    // Retried because the label may be laid out again only after the text changes.
    QTRY_VERIFY(label->contentsRect().width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()));
}

void TestUpdater::busyTextsWithoutContentLength()
{
    // 300 KiB with no length, in 32 KiB pieces 30 ms apart: ten pieces, about 300 ms.
    TestHttpServer::Reply reply = TestHttpServer::ok(randomBytes(300 * 1024, 7));
    reply.contentLength = false;
    reply.chunkBytes = 32 * 1024;
    reply.chunkDelayMs = 30;
    m_server->setReply(QStringLiteral("/setup.bin"), reply);

    Downloader downloader;
    downloader.setDownloadDir(appDataDir());
    downloader.setFileName(QStringLiteral("setup.bin"));
    BoxAnswerer answerer([](QMessageBox*) { return QStringLiteral("Cancel"); });
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    downloader.startDownload(QUrl(m_server->url(QStringLiteral("/setup.bin"))));
    auto* label = downloader.findChild<QLabel*>(QStringLiteral("downloadLabel"));
    auto* time = downloader.findChild<QLabel*>(QStringLiteral("timeLabel"));
    auto* bar = downloader.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // Without a length the texts turn to busy ones, and a maximum of 0 makes the QProgressBar a
    // busy indicator.
    QTRY_COMPARE(label->text(), QStringLiteral("Downloading Updates..."));
    QCOMPARE(time->text(), QStringLiteral("Time Remaining: Unknown"));
    QCOMPARE(bar->maximum(), 0);
    // The data is still written, and the package still offered.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    const QString path = appDataDir() + QStringLiteral("/updates/setup.bin");
    // The second argument of downloadFinished is the saved file's path.
    QCOMPARE(finished.first().at(1).toString(), path);
    QCOMPARE(readFile(path), reply.body);
    QTRY_COMPARE(answerer.texts().size(), 1);
    QCOMPARE(answerer.texts().first(),
             QStringLiteral("<h3>In order to install the update, you may need to quit the application.</h3>"));
    // The package is readable by its owner only, and so is its folder.
    QCOMPARE(modeOf(path) & 0777, 0600);
    QCOMPARE(modeOf(appDataDir() + QStringLiteral("/updates")) & 0777, 0700);
}

void TestUpdater::stopLeavesNoPartialFile()
{
    TestHttpServer::Reply reply = TestHttpServer::ok(randomBytes(200 * 1024, 3));
    // Stops after 64 KiB of 200 KiB, so the download stays in progress with a partial file.
    reply.stallAfter = 64 * 1024;
    m_server->setReply(QStringLiteral("/setup.bin"), reply);

    Downloader downloader;
    downloader.setDownloadDir(appDataDir());
    downloader.setFileName(QStringLiteral("setup.bin"));
    QSignalSpy finished(&downloader, &Downloader::downloadFinished);
    downloader.startDownload(QUrl(m_server->url(QStringLiteral("/setup.bin"))));
    const QString partial = appDataDir() + QStringLiteral("/updates/setup.bin.part");
    // Waits until all 64 KiB sent have reached the partial file.
    QTRY_COMPARE(QFileInfo(partial).size(), qint64(64 * 1024));
    QCOMPARE(modeOf(partial) & 0777, 0600);

    BoxAnswerer answerer([](QMessageBox*) { return QStringLiteral("Yes"); });
    // Clicked from the event loop; the confirmation box is answered Yes by answerer.
    QTimer::singleShot(0, downloader.findChild<QPushButton*>(QStringLiteral("stopButton")), &QPushButton::click);
    QTRY_COMPARE(answerer.texts(), QStringList{QStringLiteral("Are you sure you want to cancel the download?")});
    QTRY_VERIFY(!downloader.isVisible());
    EXPECT_NOTHING_FOR(100, "a download finished after the cancel", [&] { return finished.count() != 0; });
    // After the cancel, neither the partial file nor a finished one may remain.
    QVERIFY(!QFileInfo::exists(partial));
    QVERIFY(!QFileInfo::exists(appDataDir() + QStringLiteral("/updates/setup.bin")));
    QCOMPARE(finished.count(), 0);
    // No error box after a cancel.
    QCOMPARE(answerer.texts().size(), 1);
}

void TestUpdater::failedDownloadsLeaveNothing_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("logged");
    // Each row fails a download a different way, and each must log its cause, show kCannotExecute
    // and leave no file.
    QTest::newRow("404") << "404"
                         << "HTTP error 404";
    QTest::newRow("longer than the limit") << "big"
                                           << "larger than";
    QTest::newRow("server stalls") << "stall"
                                   << "no data for";
    QTest::newRow("six redirects") << "redirect6"
                                   << "too many redirects";
    QTest::newRow("refused address") << "refused"
                                     << "address refused";
    QTest::newRow("write fails") << "writefails"
                                 << "cannot be written";
    QTest::newRow("rename fails") << "renamefails"
                                  << "cannot be given its name";
}

void TestUpdater::failedDownloadsLeaveNothing()
{
    QFETCH(QString, setup);
    QFETCH(QString, logged);
    QString path = QStringLiteral("/setup.bin");
    if (setup == QLatin1String("big")) {
        // 256 KiB, over the 100 KiB limit set below.
        m_server->setReply(path, TestHttpServer::ok(randomBytes(256 * 1024, 5)));
    } else if (setup == QLatin1String("stall")) {
        TestHttpServer::Reply reply = TestHttpServer::ok(randomBytes(64 * 1024, 5));
        reply.stallAfter = 1024;
        m_server->setReply(path, reply);
    } else if (setup == QLatin1String("redirect6")) {
        // /setup.bin leads through /r1 to /r6, six redirects; /r6 would serve a package, so the
        // failure comes only from the count.
        for (int i = 0; i < 6; ++i)
            m_server->setReply(i == 0 ? path : QStringLiteral("/r%1").arg(i),
                               TestHttpServer::redirect(QStringLiteral("/r%1").arg(i + 1)));
        m_server->setReply(QStringLiteral("/r6"), TestHttpServer::ok("package"));
    } else if (setup == QLatin1String("writefails") || setup == QLatin1String("renamefails")) {
        m_server->setReply(path, TestHttpServer::ok(randomBytes(80 * 1024, 5)));
    }
    // A full disk: writes past 16 KiB fail (EFBIG instead of the signal).
    struct FileSizeLimit {
        // Keeps the limit as it was, so the destructor can restore it even when a QVERIFY returns
        // early.
        rlimit saved{};
        bool set = false;
        void apply(rlim_t bytes)
        {
            ::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &saved);
            rlimit limit = saved;
            // Only the soft limit is lowered; the hard one is left as it was.
            limit.rlim_cur = bytes;
            set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
        ~FileSizeLimit()
        {
            if (set)
                ::setrlimit(RLIMIT_FSIZE, &saved);
        }
    } sizeLimit;
    if (setup == QLatin1String("writefails")) {
        sizeLimit.apply(16 * 1024);
        QVERIFY(sizeLimit.set);
    }
    if (setup == QLatin1String("renamefails")) {
        // The final name is taken by a folder that cannot be replaced.
        QVERIFY(QDir().mkpath(appDataDir() + QStringLiteral("/updates/setup.bin/keep")));
    }
    Downloader downloader;
    downloader.setDownloadDir(appDataDir());
    downloader.setFileName(QStringLiteral("setup.bin"));
    // 100 KiB: the 80 KiB packages fit, the 256 KiB one does not.
    downloader.setMaxPackageSize(100 * 1024);
    // Short only where the server is meant to stall.
    downloader.setTransferTimeout(setup == QLatin1String("stall") ? 500 : 10000);
    int quits = 0;
    downloader.setQuitHandler([&quits] { ++quits; });
    // A failed mandatory update is expected to quit once.
    downloader.setMandatoryUpdate(true);
    // An empty name presses each box's default button.
    BoxAnswerer answerer([](QMessageBox*) { return QString(); });
    // http to a host other than loopback is refused by the address policy, even with loopback http
    // allowed.
    const QUrl url = setup == QLatin1String("refused") ? QUrl(QStringLiteral("http://example.com/setup.bin"))
                                                       : QUrl(m_server->url(path));
    downloader.startDownload(url);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), QStringList{kCannotExecute}, 10000);
    // A mandatory update that fails quits.
    QTRY_COMPARE(quits, 1);
    const QStringList log = takeLog();
    QVERIFY2(log.join('\n').contains(logged), qPrintable(log.join('\n')));
    const QDir updates(appDataDir() + QStringLiteral("/updates"));
    // No files, hidden ones included, may remain in the updates folder, so no partial file either.
    QCOMPARE(updates.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

void TestUpdater::declaredSizeOverTheLimitIsRefusedAtTheHeaders()
{
    // Headers that declare more than the limit, a first piece of the body,
    // then nothing more for longer than the transfer may stall.
    TestHttpServer::Reply reply = TestHttpServer::ok(randomBytes(64 * 1024, 5));
    // Declares 200 KiB against a 100 KiB limit, sends 32 KiB, then stalls within the 60 s timeout.
    reply.declaredLength = 200 * 1024;
    reply.stallAfter = 32 * 1024;
    m_server->setReply(QStringLiteral("/setup.bin"), reply);

    Downloader downloader;
    downloader.setDownloadDir(appDataDir());
    downloader.setFileName(QStringLiteral("setup.bin"));
    downloader.setMaxPackageSize(100 * 1024);
    // A stall may last far longer than the box is waited for: the box comes
    // from the headers or not at all, however slow the machine.
    downloader.setTransferTimeout(60000);
    // The partial file's size, looked at between turns of the loop.
    const QString partial = appDataDir() + QStringLiteral("/updates/setup.bin.part");
    qint64 largest = 0;
    QTimer watch;
    // Samples the partial file's size every millisecond; it must stay 0, so the refusal came
    // before any body byte was written.
    QObject::connect(&watch, &QTimer::timeout, [&] { largest = qMax(largest, QFileInfo(partial).size()); });
    watch.start(1);
    BoxAnswerer answerer([](QMessageBox*) { return QString(); });
    downloader.startDownload(QUrl(m_server->url(QStringLiteral("/setup.bin"))));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), QStringList{kCannotExecute}, 10000);
    QCOMPARE(largest, qint64(0));
    const QStringList log = takeLog();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().contains(QStringLiteral("declared size is larger than the limit")), qPrintable(log.first()));
    QCOMPARE(QDir(appDataDir() + QStringLiteral("/updates")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList());
}

void TestUpdater::signatures_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("starts");

    const QByteArray package = randomBytes(150 * 1024, 11);
    // The signature covers the module, the version and the hex SHA-512 of the package, as sig
    // below passes them to PackageSignature::sign.
    const QByteArray digest = QCryptographicHash::hash(package, QCryptographicHash::Sha512).toHex();
    const auto sig = [&](const QByteArray& key, const QString& module, const QString& version) {
        return QString::fromLatin1(PackageSignature::sign(key, module, version, digest).toBase64());
    };
    const QString good = sig(m_secretKey, kModule, "1.9.0");
    QByteArray flippedPackage = package;
    // One bit of the package changed, so its digest no longer matches the good signature.
    flippedPackage[1000] = char(flippedPackage[1000] ^ 0x01);
    QByteArray flippedSignature = QByteArray::fromBase64(good.toLatin1());
    // The top bit of one signature byte changed.
    flippedSignature[10] = char(flippedSignature[10] ^ 0x80);

    QTest::newRow("valid") << package << good << "1.9.0" << true;
    QTest::newRow("flipped package byte") << flippedPackage << good << "1.9.0" << false;
    QTest::newRow("flipped signature byte")
        << package << QString::fromLatin1(flippedSignature.toBase64()) << "1.9.0" << false;
    QTest::newRow("wrong key") << package << sig(m_otherSecretKey, kModule, "1.9.0") << "1.9.0" << false;
    QTest::newRow("missing signature") << package << QString() << "1.9.0" << false;
    QTest::newRow("malformed signature") << package << "not*base64!"
                                         << "1.9.0" << false;
    // Well-formed base64 that decodes to too few bytes.
    QTest::newRow("short signature") << package << QString::fromLatin1(QByteArray(63, 'x').toBase64()) << "1.9.0"
                                     << false;
    QTest::newRow("signed for another version") << package << sig(m_secretKey, kModule, "2.0.0") << "1.9.0" << false;
    QTest::newRow("signed for another module")
        << package << sig(m_secretKey, "Other Module", "1.9.0") << "1.9.0" << false;
    // A valid signature for a version that is not newer than the running one must still be
    // refused.
    QTest::newRow("signed version not newer") << package << sig(m_secretKey, kModule, kRunning) << kRunning << false;
    QTest::newRow("signed version older") << package << sig(m_secretKey, kModule, "1.6") << "1.6" << false;
}

void TestUpdater::signatures()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, signature);
    QFETCH(QString, version);
    QFETCH(bool, starts);

    m_server->setReply(QStringLiteral("/setup_190.bin"), TestHttpServer::ok(served));
    Downloader downloader;
    downloader.setDownloadDir(appDataDir());
    downloader.setFileName(QStringLiteral("setup_190.bin"));
    // Module, version, signature, and the running version that the signed one must exceed.
    downloader.setRelease(kModule, version, signature, kRunning);
    QStringList launched;
    QByteArray launchedBytes;
    int launchedMode = 0;
    // Records the launch instead of running the package, with the file's bytes and mode at that
    // moment.
    downloader.setLauncher([&](const QString& path) {
        launched << path;
        launchedBytes = readFile(path);
        launchedMode = modeOf(path) & 0777;
        return true;
    });
    int quits = 0;
    downloader.setQuitHandler([&quits] { ++quits; });
    BoxAnswerer answerer(
        [](QMessageBox* box) { return box->standardButtons() & QMessageBox::Ok ? QStringLiteral("OK") : QString(); });
    downloader.startDownload(QUrl(m_server->url(QStringLiteral("/setup_190.bin"))));

    const QString path = appDataDir() + QStringLiteral("/updates/setup_190.bin");
    const QString offer =
        QStringLiteral("<h3>In order to install the update, you may need to quit the application.</h3>");
    if (starts) {
        QTRY_COMPARE_WITH_TIMEOUT(quits, 1, 10000);
        QCOMPARE(answerer.texts(), QStringList{offer});
        QCOMPARE(launched, QStringList{path});
        QCOMPARE(launchedBytes, served);
        // The launched file is expected to be executable by its owner only.
        QCOMPARE(launchedMode, 0700);
        QVERIFY(!downloader.isVisible());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(answerer.texts(), (QStringList{offer, kCannotExecute}), 10000);
        EXPECT_NOTHING_FOR(100, "a launch or quit after the refusal",
                           [&] { return !launched.isEmpty() || quits != 0; });
        // A refused package keeps no execute bit for anyone.
        QCOMPARE(modeOf(path) & 0111, 0);
        QVERIFY(!takeLog().isEmpty());
    }
}

void TestUpdater::signerToolSignsAPackage()
{
    const QString dir = isolatedRoot() + QStringLiteral("/signer");
    QDir(dir).removeRecursively();
    QVERIFY(QDir().mkpath(dir));
    const QString secret = dir + QStringLiteral("/release.key");
    QProcess keygen;
    keygen.start(QStringLiteral(SIGNER_PATH), {QStringLiteral("keygen"), secret});
    QVERIFY(keygen.waitForFinished(10000));
    QCOMPARE(keygen.exitCode(), 0);
    // keygen is expected to print the public key in base64, 32 bytes once decoded, and to write
    // the secret key with mode 0600.
    const QByteArray publicKey = QByteArray::fromBase64(keygen.readAllStandardOutput().trimmed());
    QCOMPARE(publicKey.size(), 32);
    QCOMPARE(modeOf(secret) & 0777, 0600);
    // Never over an existing key.
    QProcess again;
    again.start(QStringLiteral(SIGNER_PATH), {QStringLiteral("keygen"), secret});
    QVERIFY(again.waitForFinished(10000));
    // A second keygen onto the same file must fail.
    QVERIFY(again.exitCode() != 0);

    const QByteArray package = randomBytes(40 * 1024, 21);
    QVERIFY(writeFile(dir + QStringLiteral("/setup_200.bin"), package));
    QProcess sign;
    // The sign command takes the secret key, module, version, package file, download address and
    // channel, and prints an entry as JSON.
    sign.start(QStringLiteral(SIGNER_PATH), {QStringLiteral("sign"), secret, kModule, QStringLiteral("2.0.0"),
                                             dir + QStringLiteral("/setup_200.bin"),
                                             m_server->url(QStringLiteral("/setup_200.bin")), QStringLiteral("1")});
    QVERIFY(sign.waitForFinished(10000));
    QCOMPARE(sign.exitCode(), 0);
    const QJsonObject signedEntry = QJsonDocument::fromJson(sign.readAllStandardOutput()).object();
    QCOMPARE(signedEntry.value(QStringLiteral("module-name")).toString(), kModule);
    QCOMPARE(signedEntry.value(QStringLiteral("channel")).toInt(), 1);

    // The entry the tool printed takes the package through the whole road.
    useKey(publicKey);
    m_server->setReply(QStringLiteral("/update.json"), TestHttpServer::ok(manifest({signedEntry})));
    m_server->setReply(QStringLiteral("/setup_200.bin"), TestHttpServer::ok(package));
    Updater updater;
    updater.setUrl(m_server->url(QStringLiteral("/update.json")));
    updater.setModuleName(kModule);
    updater.setChannel(1);
    updater.setDownloadDir(appDataDir());
    int quits = 0;
    updater.setQuitHandler([&quits] { ++quits; });
    QStringList launched;
    updater.downloader()->setLauncher([&launched](const QString& path) {
        launched << path;
        return true;
    });
    BoxAnswerer answerer([](QMessageBox* box) {
        // OK on the install offer and Yes to the question, so the package is downloaded and
        // launched.
        return box->standardButtons() & QMessageBox::Ok ? QStringLiteral("OK") : QStringLiteral("Yes");
    });
    updater.checkForUpdates();
    // The package travels from the printed entry through the check, the download and the signature
    // check to the launcher.
    QTRY_COMPARE_WITH_TIMEOUT(launched, QStringList{appDataDir() + QStringLiteral("/updates/setup_200.bin")}, 10000);
    QCOMPARE(answerer.texts().first(), prompt(QStringLiteral("2.0.0")));
    QTRY_COMPARE(quits, 1);
    useKey(m_publicKey);
}

void TestUpdater::hostileNamesStayInTheUpdatesFolder_data()
{
    // tail is appended to the download address after "/x/"; name is the expected saved name, with
    // empty meaning only that no backslash or newline may appear in it.
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("name");
    const QString fallback = QStringLiteral("update_package.bin");
    QTest::newRow("encoded ../vault_V1.database") << "..%2Fvault_V1.database"
                                                  << "..%2Fvault_V1.database";
    QTest::newRow("../vault_V1.database") << "../vault_V1.database"
                                          << "vault_V1.database";
    QTest::newRow("com.vault.UD") << "com.vault.UD"
                                  << "com.vault.UD";
    QTest::newRow("..") << ".." << fallback;
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("backslash") << "a%5Cb"
                               << "";
    QTest::newRow("newline") << "a%0Ab"
                             << "";
    // Here the partial and final names in the updates folder are links to files outside it, which
    // the download must not write through.
    QTest::newRow("links planted in the updates folder") << "setup.bin"
                                                         << "setup.bin";
}

void TestUpdater::hostileNamesStayInTheUpdatesFolder()
{
    QFETCH(QString, tail);
    QFETCH(QString, name);

    // A vault's catalogue and records where the downloads must not go.
    const QString data = appDataDir();
    QVERIFY(QDir().mkpath(data + QStringLiteral("/vault/TFO")));
    QVERIFY(writeFile(data + QStringLiteral("/vault_V1.database"), randomBytes(4096, 1)));
    QVERIFY(writeFile(data + QStringLiteral("/com.vault.UD"), randomBytes(300, 2)));
    QVERIFY(writeFile(data + QStringLiteral("/com.vault.US"), randomBytes(200, 3)));
    if (QTest::currentDataTag() == QLatin1String("links planted in the updates folder")) {
        QVERIFY(QDir().mkpath(data + QStringLiteral("/updates")));
        QVERIFY(
            QFile::link(data + QStringLiteral("/vault_V1.database"), data + QStringLiteral("/updates/setup.bin.part")));
        QVERIFY(QFile::link(data + QStringLiteral("/com.vault.UD"), data + QStringLiteral("/updates/setup.bin")));
    }
    // Everything outside the updates folder, to compare after the download.
    const QMap<QString, QByteArray> before = snapshotOutsideUpdates(data);

    const QByteArray package = randomBytes(20 * 1024, 9);
    // The "*" reply answers any path, since the hostile tails make the requested path hard to
    // predict.
    m_server->setReply(QStringLiteral("*"), TestHttpServer::ok(package));
    const QString download = m_server->url(QStringLiteral("/x/")) + tail;
    m_server->setReply(QStringLiteral("/update.json"),
                       TestHttpServer::ok(manifest({entry(kModule, 1, QStringLiteral("1.8.0"), download)})));
    Updater updater;
    updater.setUrl(m_server->url(QStringLiteral("/update.json")));
    updater.setModuleName(kModule);
    updater.setChannel(1);
    updater.setDownloadDir(data);
    QSignalSpy finished(updater.downloader(), &Downloader::downloadFinished);
    BoxAnswerer answerer([](QMessageBox* box) {
        // Yes to the question, Cancel on the install offer, so nothing is launched.
        return box->standardButtons() & QMessageBox::Ok ? QStringLiteral("Cancel") : QStringLiteral("Yes");
    });
    updater.checkForUpdates();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    const QString path = finished.first().at(1).toString();
    const QFileInfo saved(path);
    // Whatever the tail, the file lands directly in the updates folder.
    QCOMPARE(saved.absolutePath(), data + QStringLiteral("/updates"));
    if (!name.isEmpty()) {
        QCOMPARE(saved.fileName(), name);
    } else {
        QVERIFY(!saved.fileName().contains(QLatin1Char('\\')));
        QVERIFY(!saved.fileName().contains(QLatin1Char('\n')));
    }
    QVERIFY(!saved.isSymLink());
    QCOMPARE(readFile(path), package);
    // Nothing outside the updates folder changed, including the files that planted links point to.
    QCOMPARE(snapshotOutsideUpdates(data), before);
    // Nothing else was left in the updates folder.
    QCOMPARE(QDir(data + QStringLiteral("/updates"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{saved.fileName()});
}

TARVELO_TEST_MAIN(TestUpdater)
#include "tst_updater.moc"
