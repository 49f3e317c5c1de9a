// The single-instance guard with real processes: each case starts the test
// host (tests/app/solo_host.cpp) in a private temporary and runtime folder,
// and talks to its server with a raw QLocalSocket where the wire format
// matters.
#include "TestSupport.h"
#include "UserName.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>
#include <vector>

#include <csignal>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>

namespace {

const char* const HostPath = SOLO_HOST_PATH;

// How long a host is waited for: a start, a line, an answer, an exit. Only a
// fault (a host that hangs or never answers) uses it up; a machine busy with
// other work can take seconds over a start.
constexpr int kWaitMs = 30000;

// One running host and the lines it printed.
class Host
{
public:
    // Starts the host at once with the given environment; the timer starts right after start() so
    // elapsedSinceStart() measures from the launch request, not from when the process was up.
    explicit Host(const QString& program, const QProcessEnvironment& env)
    {
        m_process.setProcessEnvironment(env);
        // Forwarding stderr lets the host's diagnostics reach the test log, while only stdout is
        // read and split into lines.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, QStringList());
        m_timer.start();
    }

    // Each Host is owned by m_hosts, so this also runs when cleanup() clears it; stop() does
    // nothing if the process has already ended.
    ~Host() { stop(); }

    QProcess& process() { return m_process; }
    // Used by the torn-block case to show that a start waited before it took over.
    qint64 elapsedSinceStart() const { return m_timer.elapsed(); }
    // Starting counts as running, so a host that has not yet finished launching is not taken for
    // one that exited.
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Drains pending stdout first; a trailing line without its newline is not returned until the
    // newline arrives.
    QStringList lines()
    {
        collect();
        return m_lines;
    }

    // Prefixes are matched as given, so "primary " with its space skips any line that merely
    // begins with the word, while "instance" and "message" match with or without one.
    QStringList linesStartingWith(const QString& prefix)
    {
        collect();
        QStringList found;
        for (const QString& line : std::as_const(m_lines))
            if (line.startsWith(prefix))
                found << line;
        return found;
    }

    // Waits until at least count lines start with prefix.
    bool waitForLines(const QString& prefix, int count = 1, int timeout = kWaitMs)
    {
        QElapsedTimer timer;
        timer.start();
        // Polls rather than blocking: each pass re-reads output, so a waitForLines("message ", 2)
        // returns as soon as the second such line is complete.
        while (linesStartingWith(prefix).size() < count) {
            // On timeout or exit, one last count is taken, because lines printed just before the
            // host ended may have been read only now.
            if (timer.elapsed() > timeout || !running())
                return linesStartingWith(prefix).size() >= count;
            // Returns early when output arrives; the 50 ms bound makes the loop re-check the
            // timeout and whether the host is still running.
            m_process.waitForReadyRead(50);
        }
        return true;
    }

    // Writes one newline-terminated line to the host's standard input.
    void command(const QByteArray& text) { m_process.write(text + '\n'); }

    // Round trip through the host's event loop: everything it received
    // before the ping has been handled once the pong is back.
    bool ping()
    {
        // Counting the pongs already seen keeps an earlier answer from being mistaken for this
        // one: with 2 pongs so far, it waits for the third.
        const int pongs = linesStartingWith(QStringLiteral("pong")).size();
        command("ping");
        return waitForLines(QStringLiteral("pong"), pongs + 1);
    }

    bool quit(int* exitCode = nullptr)
    {
        // collect() runs after the wait so the host's last lines are kept; true only for a normal
        // exit within kWaitMs, and the exit code is written whatever the outcome.
        command("quit");
        const bool ended = m_process.waitForFinished(kWaitMs);
        collect();
        if (exitCode)
            *exitCode = m_process.exitCode();
        return ended && m_process.exitStatus() == QProcess::NormalExit;
    }

    // Sends SIGCONT before the kill, so a host a case stopped with SIGSTOP is resumed first; the
    // wait afterwards is bounded to 5 s.
    void stop()
    {
        if (!running())
            return;
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    // Appends all available stdout to the buffer and cuts it at each newline: "pong\npri" yields
    // the line "pong" and keeps "pri" for the next call.
    void collect()
    {
        m_partial += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_partial.indexOf('\n')) >= 0) {
            m_lines << QString::fromUtf8(m_partial.left(end));
            m_partial.remove(0, end + 1);
        }
    }

    QProcess m_process;
    QElapsedTimer m_timer;
    // Bytes after the last newline seen, waiting for the rest of their line.
    QByteArray m_partial;
    QStringList m_lines;
};

// Fields of the host's "primary <block name> <server name> <pid>" line, as parsed by
// startPrimary().
struct PrimaryInfo {
    QString blockName;
    QString serverName;
    qint64 pid = 0;
};

// Every body on the wire is preceded by its length as 8 big-endian bytes: 300 becomes 00 00 00 00
// 00 00 01 2C, and -8 becomes FF FF FF FF FF FF FF F8.
QByteArray lengthFrame(qint64 length)
{
    QByteArray frame(8, Qt::Uninitialized);
    qToBigEndian(length, frame.data());
    return frame;
}

// QDataStream writes the name with a 4-byte length prefix, then the 1-byte kind and the 4-byte id,
// and finally a CRC-16 over all of those bytes; the XOR flips bits so a corrupted checksum can
// never match.
QByteArray handshake(const QByteArray& name, qint8 kind, qint32 instanceId, bool corruptChecksum)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << name << kind << instanceId;
    quint16 checksum = qChecksum(QByteArrayView(body), Qt::ChecksumIso3309);
    if (corruptChecksum)
        checksum ^= 0x5a5a;
    out << checksum;
    return body;
}

// One acknowledgement byte, or false when the primary closed instead.
bool readAck(QLocalSocket& socket)
{
    // Waits only when nothing is buffered; a close or a timeout gives an empty read, so anything
    // other than a single '\n' counts as no acknowledgement.
    if (socket.bytesAvailable() <= 0 && !socket.waitForReadyRead(kWaitMs))
        return false;
    return socket.read(1) == "\n";
}

// Also true when the socket was already disconnected, e.g. after readAck() saw the close.
bool closedByPeer(QLocalSocket& socket)
{
    if (socket.state() == QLocalSocket::UnconnectedState)
        return true;
    return socket.waitForDisconnected(kWaitMs);
}

// The host's line for a received message.
QString messageLine(uint instanceId, const QByteArray& message)
{
    // Hashing keeps the line short even for the 300 KiB message: it carries the id, the byte count
    // and a 64-character SHA-256 hex digest.
    return QStringLiteral("message %1 %2 %3")
        .arg(instanceId)
        .arg(message.size())
        .arg(QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Sha256).toHex()));
}

bool blockExists(const QString& blockName)
{
    // A successful read-only attach is what shows the segment exists; the probe detaches at once
    // so its own attachment is not left behind.
    QSharedMemory probe(blockName);
    if (!probe.attach(QSharedMemory::ReadOnly))
        return false;
    probe.detach();
    return true;
}

} // namespace

class TestSoloApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondStartIsRefused_data();
    void secondStartIsRefused();
    void simultaneousStartsElectOnePrimary();
    void killedPrimaryIsReplaced();
    void identity_data();
    void identity();
    void stoppedPrimaryDoesNotHoldUpSecondStart();
    void secondariesRegisterAndSendMessages();
    void releasedPrimaryLetsNextStartTakeOver();
    void tornBlockIsResetAfterTimeout();

    void handshake_data();
    void handshake();
    void messages_data();
    void messages();

private:
    Host* startHost(const QStringList& extraEnv = {}, const QString& program = QString::fromLatin1(HostPath));
    Host* startPrimary(PrimaryInfo* info, const QStringList& extraEnv = {},
                       const QString& program = QString::fromLatin1(HostPath));
    void removeLeftovers();

    // Recreated by init() for each case and deleted last in cleanup(), since removeLeftovers()
    // derives keys from files inside it.
    std::unique_ptr<QTemporaryDir> m_caseDir;
    // Owns every host a case starts; the raw pointers handed out stay valid until cleanup() clears
    // this.
    std::vector<std::unique_ptr<Host>> m_hosts;
    // Every block name seen in the case, so cleanup can remove segments that killed hosts left.
    QStringList m_blockNames;
};

void TestSoloApplication::init()
{
    // Each case gets its own temporary and runtime folder, so that the
    // block keys and socket names of one case never meet another's.
    m_caseDir = std::make_unique<QTemporaryDir>(TestSupport::isolatedRoot() + QStringLiteral("/case-XXXXXX"));
    QVERIFY(m_caseDir->isValid());
    const QString tmp = m_caseDir->filePath(QStringLiteral("tmp"));
    const QString runtime = m_caseDir->filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(tmp));
    QVERIFY(QDir().mkpath(runtime));
    // Owner-only access, the 0700 mode the XDG base directory rules require of a runtime folder.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // startHost() reads the process environment each time it is called, so every host of this case
    // inherits both folders.
    qputenv("TMPDIR", QFile::encodeName(tmp));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

void TestSoloApplication::cleanup()
{
    // Hosts are stopped first so their attachments are gone before leftovers are removed, and
    // removal runs before m_caseDir.reset() deletes the key files it needs.
    for (auto& host : m_hosts)
        host->stop();
    m_hosts.clear();
    removeLeftovers();
    m_blockNames.clear();
    m_caseDir.reset();
}

// A killed host leaves its System V segment (and the lock's semaphore)
// behind; every key of this case comes from a file in its own temporary
// folder, so removing what those files name touches nothing else.
void TestSoloApplication::removeLeftovers()
{
    for (const QString& name : std::as_const(m_blockNames)) {
        QSharedMemory leftover(name);
        if (leftover.attach())
            leftover.detach(); // the last detach removes the segment
    }
    const QDir tmp(m_caseDir->filePath(QStringLiteral("tmp")));
    // Each key file is turned into its key with ftok and the same project id, reaching segments
    // and semaphores no QSharedMemory name was recorded for.
    const QStringList keyFiles = tmp.entryList({QStringLiteral("qipc_*")}, QDir::Files);
    for (const QString& file : keyFiles) {
        const key_t key = ::ftok(QFile::encodeName(tmp.filePath(file)).constData(), 'Q');
        if (key == -1)
            continue;
        const int shm = ::shmget(key, 0, 0);
        struct shmid_ds info;
        // Only a segment with no attachments is removed; one a live process still holds is left
        // alone.
        if (shm != -1 && ::shmctl(shm, IPC_STAT, &info) == 0 && info.shm_nattch == 0)
            ::shmctl(shm, IPC_RMID, nullptr);
        // The semaphore set is removed whenever it exists, with no attachment check.
        const int sem = ::semget(key, 0, 0);
        if (sem != -1)
            ::semctl(sem, 0, IPC_RMID);
    }
}

// An entry "NAME=value" sets a variable and a bare "NAME" removes it; a failed start only warns,
// and the Host is returned anyway, so later waits report the failure.
Host* TestSoloApplication::startHost(const QStringList& extraEnv, const QString& program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : extraEnv) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0)
            env.remove(pair); // a bare name unsets the variable
        else
            env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    m_hosts.push_back(std::make_unique<Host>(program, env));
    Host* host = m_hosts.back().get();
    if (!host->process().waitForStarted(kWaitMs))
        qWarning("host did not start: %s", qPrintable(host->process().errorString()));
    return host;
}

Host* TestSoloApplication::startPrimary(PrimaryInfo* info, const QStringList& extraEnv, const QString& program)
{
    Host* host = startHost(extraEnv, program);
    // nullptr when the host never reports itself as primary, e.g. because it was refused or
    // exited.
    if (!host->waitForLines(QStringLiteral("primary ")))
        return nullptr;
    // Only the first "primary " line is used; it must split into exactly four space-separated
    // fields.
    const QStringList fields = host->linesStartingWith(QStringLiteral("primary ")).constFirst().split(QLatin1Char(' '));
    if (fields.size() != 4)
        return nullptr;
    info->blockName = fields.at(1);
    info->serverName = fields.at(2);
    info->pid = fields.at(3).toLongLong();
    // Recorded so cleanup() can remove the block should this host be killed.
    m_blockNames << info->blockName;
    return host;
}

void TestSoloApplication::secondStartIsRefused_data()
{
    QTest::addColumn<bool>("runtimeFolder");
    QTest::newRow("socket in the runtime folder") << true;
    QTest::newRow("socket in the temporary folder") << false;
}

void TestSoloApplication::secondStartIsRefused()
{
    QFETCH(bool, runtimeFolder);
    // A bare XDG_RUNTIME_DIR removes the variable from the host's environment, so its socket goes
    // to the temporary folder.
    const QStringList env = runtimeFolder ? QStringList() : QStringList{QStringLiteral("XDG_RUNTIME_DIR")};
    const QString socketFolder = runtimeFolder ? qEnvironmentVariable("XDG_RUNTIME_DIR") : QDir::tempPath();

    PrimaryInfo primary;
    Host* first = startPrimary(&primary, env);
    QVERIFY(first);
    QCOMPARE(primary.pid, first->process().processId());
    QCOMPARE(primary.blockName.size(), 44);
    QVERIFY(!primary.blockName.contains(QLatin1Char('/')));
    const QString socketPath = socketFolder + QLatin1Char('/') + primary.blockName;
    // In the runtime folder the server name is the full socket path; otherwise it is the bare
    // block name, which QLocalSocket resolves in the temporary folder.
    QCOMPARE(primary.serverName, runtimeFolder ? socketPath : primary.blockName);
    QVERIFY(QFileInfo(socketPath).exists());

    // The block as another process sees it.
    {
        QSharedMemory view(primary.blockName);
        QVERIFY(view.attach(QSharedMemory::ReadOnly));
        // As read below: byte 0 is 1, a 32-bit zero at offset 4, the pid at 8, a NUL-terminated
        // user name in 128 bytes from 16, and at 144 a CRC-16 of the first 144 bytes.
        QVERIFY(view.size() >= 152);
        // The block's lock is held while copying, so the bytes are not read halfway through a
        // write.
        QVERIFY(view.lock());
        const QByteArray bytes(static_cast<const char*>(view.constData()), 152);
        view.unlock();
        view.detach();
        QCOMPARE(bytes.at(0), char(1));
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), quint32(0));
        QCOMPARE(qFromLittleEndian<qint64>(bytes.constData() + 8), primary.pid);
        const QByteArray user = bytes.mid(16, 128);
        QCOMPARE(QString::fromUtf8(user.left(user.indexOf('\0'))), currentUserName());
        QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 144),
                 qChecksum(QByteArrayView(bytes).first(144), Qt::ChecksumIso3309));
    }

    // Answered, not timed out: with a hand-over timeout far beyond the wait,
    // a start that waits it out fails here however slow the machine.
    Host* second = startHost(env + QStringList{QStringLiteral("SOLO_HOST_TIMEOUT=60000")});
    QVERIFY(second->process().waitForFinished(kWaitMs));
    QCOMPARE(second->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->process().exitCode(), 0);
    // A refused start prints nothing; it shows up only as the primary's single "instance" line.
    QVERIFY(second->lines().isEmpty());

    QVERIFY(first->ping());
    QVERIFY(first->running());
    int exitCode = -1;
    QVERIFY(first->quit(&exitCode));
    QCOMPARE(exitCode, 0);
    QCOMPARE(first->linesStartingWith(QStringLiteral("instance")).size(), 1);

    // A clean exit removes both the block and the socket.
    QVERIFY(!blockExists(primary.blockName));
    // socketPath is checked as a file in both rows, so the temporary-folder socket must be gone
    // too.
    QVERIFY(!QFileInfo(socketPath).exists());
}

void TestSoloApplication::simultaneousStartsElectOnePrimary()
{
    const int count = 5;
    std::vector<Host*> hosts;
    for (int i = 0; i < count; ++i)
        hosts.push_back(startHost());

    // Each start either ends or reports itself as the primary.
    const auto settled = [&hosts] {
        int done = 0;
        for (Host* host : hosts)
            if (!host->running() || !host->linesStartingWith(QStringLiteral("primary ")).isEmpty())
                ++done;
        return done;
    };
    QTRY_COMPARE_WITH_TIMEOUT(settled(), count, kWaitMs);

    Host* primary = nullptr;
    int refused = 0;
    for (Host* host : hosts) {
        if (host->running()) {
            // Any host still running after settling must be the primary, so a second running host
            // means two were elected.
            QVERIFY2(!primary, "two primaries");
            primary = host;
        } else {
            QCOMPARE(host->process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(host->process().exitCode(), 0);
            QVERIFY(host->lines().isEmpty());
            ++refused;
        }
    }
    QVERIFY(primary);
    QCOMPARE(refused, count - 1);
    QVERIFY(primary->ping());
    // The ping ensures every refused start's announcement has been handled before counting one
    // "instance" line for each.
    QCOMPARE(primary->linesStartingWith(QStringLiteral("instance")).size(), count - 1);
    // The primary here came from startHost(), so its block name is taken from the second field of
    // its line and recorded for cleanup.
    m_blockNames << primary->linesStartingWith(QStringLiteral("primary ")).constFirst().section(QLatin1Char(' '), 1, 1);
    QVERIFY(primary->quit());
}

void TestSoloApplication::killedPrimaryIsReplaced()
{
    PrimaryInfo primary;
    Host* first = startPrimary(&primary);
    QVERIFY(first);
    first->process().kill(); // SIGKILL: no destructor runs
    QVERIFY(first->process().waitForFinished(kWaitMs));
    QVERIFY(blockExists(primary.blockName)); // the segment outlived its process

    PrimaryInfo next;
    Host* second = startPrimary(&next);
    QVERIFY(second);
    // The replacement gets the same block name, so the name depends on the program, not on the
    // process that made it.
    QCOMPARE(next.blockName, primary.blockName);
    QCOMPARE(next.pid, second->process().processId());

    // And it guards like any primary.
    Host* third = startHost();
    QVERIFY(third->process().waitForFinished(kWaitMs));
    QCOMPARE(third->process().exitCode(), 0);
    QVERIFY(second->waitForLines(QStringLiteral("instance")));
    QVERIFY(second->quit());
    QVERIFY(!blockExists(primary.blockName));
}

void TestSoloApplication::identity_data()
{
    // Option bits passed to the host through SOLO_HOST_OPTIONS; the row names tell what each
    // combination is expected to do.
    QTest::addColumn<int>("options");
    QTest::addColumn<bool>("copyRefused");

    QTest::newRow("path is part of the identity") << 1 << false;
    QTest::newRow("path excluded") << (1 | 16) << true;
}

void TestSoloApplication::identity()
{
    QFETCH(int, options);
    QFETCH(bool, copyRefused);

    const QString copyDir = m_caseDir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(copyDir));
    const QString copy = copyDir + QStringLiteral("/solo_host");
    // A copy of the host in another folder, given the same permissions so it stays executable.
    QVERIFY(QFile::copy(QString::fromLatin1(HostPath), copy));
    QVERIFY(QFile::setPermissions(copy, QFile::permissions(QString::fromLatin1(HostPath))));

    const QStringList env{QStringLiteral("SOLO_HOST_OPTIONS=%1").arg(options)};
    PrimaryInfo original;
    Host* first = startPrimary(&original, env);
    QVERIFY(first);

    if (copyRefused) {
        Host* other = startHost(env, copy);
        QVERIFY(other->process().waitForFinished(kWaitMs));
        QCOMPARE(other->process().exitCode(), 0);
        QVERIFY(other->lines().isEmpty());
        QVERIFY(first->waitForLines(QStringLiteral("instance")));
    } else {
        PrimaryInfo besides;
        Host* other = startPrimary(&besides, env, copy);
        QVERIFY(other);
        QVERIFY(besides.blockName != original.blockName);
        QVERIFY(other->ping());
        QVERIFY(first->ping());
        QVERIFY(other->quit());
    }
    QVERIFY(first->quit());
    // Only a refused copy leaves an "instance" line at the first primary; a copy that became a
    // primary of its own leaves none.
    QVERIFY(first->linesStartingWith(QStringLiteral("instance")).size() == (copyRefused ? 1 : 0));
}

void TestSoloApplication::stoppedPrimaryDoesNotHoldUpSecondStart()
{
    PrimaryInfo primary;
    Host* first = startPrimary(&primary);
    QVERIFY(first);
    // A stopped primary still has its socket open but cannot answer.
    QCOMPARE(::kill(pid_t(primary.pid), SIGSTOP), 0);

    // Its 1 s hand-over timeout ends the start; the primary stays stopped
    // for the whole wait, so a start held up until it answers fails here.
    Host* second = startHost();
    const bool ended = second->process().waitForFinished(kWaitMs);
    ::kill(pid_t(primary.pid), SIGCONT);
    QVERIFY(ended);
    QCOMPARE(second->process().exitCode(), 0);

    // Resumed, the primary meets a half-finished announcement from a
    // process that is gone, and carries on.
    QVERIFY(first->ping());
    QVERIFY(first->running());
    Host* third = startHost();
    QVERIFY(third->process().waitForFinished(kWaitMs));
    QCOMPARE(third->process().exitCode(), 0);
    QVERIFY(first->waitForLines(QStringLiteral("instance")));
    QVERIFY(first->quit());
}

void TestSoloApplication::secondariesRegisterAndSendMessages()
{
    // Secondary mode, option bits and a message to send, the same for the primary and each later
    // start.
    const QStringList env{QStringLiteral("SOLO_HOST_SECONDARY=1"), QStringLiteral("SOLO_HOST_OPTIONS=%1").arg(1 | 4),
                          QStringLiteral("SOLO_HOST_SEND=hello")};
    PrimaryInfo primary;
    Host* first = startPrimary(&primary, env);
    QVERIFY(first);
    QVERIFY(first->waitForLines(QStringLiteral("sent ")));
    // The primary sends nothing and reports "sent 0"; each secondary reports "sent 1".
    QCOMPARE(first->linesStartingWith(QStringLiteral("sent ")), QStringList{QStringLiteral("sent 0")});

    for (int number = 1; number <= 2; ++number) {
        Host* secondary = startHost(env);
        QVERIFY(secondary->waitForLines(QStringLiteral("sent ")));
        QCOMPARE(secondary->lines(),
                 (QStringList{QStringLiteral("secondary %1").arg(number), QStringLiteral("sent 1")}));
        QVERIFY(first->waitForLines(QStringLiteral("message "), number));
        // The message arrives under the secondary's number: 1 for the first, 2 for the second.
        QCOMPARE(first->linesStartingWith(QStringLiteral("message ")).constLast(), messageLine(uint(number), "hello"));
        QVERIFY(secondary->quit());
    }
    QVERIFY(first->ping());
    QCOMPARE(first->linesStartingWith(QStringLiteral("instance")).size(), 2);
    QVERIFY(first->quit());
}

void TestSoloApplication::releasedPrimaryLetsNextStartTakeOver()
{
    PrimaryInfo primary;
    Host* first = startPrimary(&primary);
    QVERIFY(first);
    first->command("release");
    QVERIFY(first->waitForLines(QStringLiteral("released")));
    // serverName is the full socket path in the runtime folder here, so it can be checked as a
    // file.
    QVERIFY(!QFile::exists(primary.serverName));

    PrimaryInfo next;
    Host* second = startPrimary(&next);
    QVERIFY(second);
    QCOMPARE(next.blockName, primary.blockName);
    QVERIFY(first->running());
    QVERIFY(first->quit());
    // The ping shows the new primary still answers after the released process has exited.
    QVERIFY(second->ping()); // the old process' exit leaves the new primary alone
    Host* third = startHost();
    QVERIFY(third->process().waitForFinished(kWaitMs));
    QCOMPARE(third->process().exitCode(), 0);
    QVERIFY(second->waitForLines(QStringLiteral("instance")));
    QVERIFY(second->quit());
    QVERIFY(!blockExists(primary.blockName));
}

void TestSoloApplication::tornBlockIsResetAfterTimeout()
{
    // Learn the block name, then leave a block whose checksum never matches,
    // as a writer that died half way would.
    PrimaryInfo primary;
    Host* first = startPrimary(&primary);
    QVERIFY(first);
    QVERIFY(first->quit());

    // Created once the first primary has quit and removed its block, so a fresh block of that name
    // can be made here.
    QSharedMemory torn(primary.blockName);
    // A block some killed process of another suite left behind can answer to
    // this name (its key comes from a file's inode, and inodes are reused):
    // then that one is made torn instead.
    const bool created = torn.create(152);
    if (!created && torn.error() == QSharedMemory::AlreadyExists)
        qInfo("A block of this name exists already: it is used.");
    QVERIFY(created || (torn.error() == QSharedMemory::AlreadyExists && torn.attach() && torn.size() >= 152));
    QVERIFY(torn.lock());
    char* bytes = static_cast<char*>(torn.data());
    // Byte 0 and the pid at offset 8 are set, and the stored checksum is the true CRC XOR 1, so it
    // never matches the first 144 bytes.
    bytes[0] = 1;
    qToLittleEndian<qint64>(1, bytes + 8);
    qToLittleEndian<quint16>(quint16(qChecksum(QByteArrayView(bytes, 144), Qt::ChecksumIso3309) ^ 1), bytes + 144);
    QVERIFY(torn.unlock());

    Host* second = startHost();
    QVERIFY(second->waitForLines(QStringLiteral("primary "), 1, kWaitMs));
    // The new start took over only after waiting more than 5 s for the torn block.
    QVERIFY(second->elapsedSinceStart() > 5000);
    QVERIFY(second->quit());
    torn.detach();
}

void TestSoloApplication::handshake_data()
{
    // Each row sends a length frame, then, if that is acknowledged, a handshake body; the last two
    // columns give the expected outcome.
    QTest::addColumn<QByteArray>("name"); // empty: the primary's block name
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("corruptChecksum");
    QTest::addColumn<qint64>("announcedLength"); // 0: the body's real length
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("instances");

    QTest::newRow("first contact") << QByteArray() << 1 << false << qint64(0) << true << 1;
    QTest::newRow("secondary contact without notify") << QByteArray() << 2 << false << qint64(0) << true << 0;
    QTest::newRow("message contact") << QByteArray() << 3 << false << qint64(0) << true << 0;
    QTest::newRow("wrong checksum") << QByteArray() << 1 << true << qint64(0) << false << 0;
    QTest::newRow("wrong name") << QByteArray("not-the-block-name") << 1 << false << qint64(0) << false << 0;
    QTest::newRow("oversized length") << QByteArray() << 1 << false << (qint64(1) << 40) << false << 0;
    QTest::newRow("negative length") << QByteArray() << 1 << false << qint64(-8) << false << 0;
    // Nonzero, so the body is never sent; any handshake is at least 11 bytes, as the name's length
    // prefix alone takes 4.
    QTest::newRow("length too short for a handshake") << QByteArray() << 1 << false << qint64(4) << false << 0;
}

void TestSoloApplication::handshake()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(bool, corruptChecksum);
    QFETCH(qint64, announcedLength);
    QFETCH(bool, accepted);
    QFETCH(int, instances);

    PrimaryInfo primary;
    Host* host = startPrimary(&primary);
    QVERIFY(host);
    if (name.isEmpty())
        name = primary.blockName.toLatin1();
    const QByteArray body = ::handshake(name, qint8(kind), 0, corruptChecksum);

    QLocalSocket socket;
    socket.connectToServer(primary.serverName);
    QVERIFY(socket.waitForConnected(kWaitMs));
    // A nonzero announced length replaces the body's real one; every such row expects the primary
    // to close without acknowledging.
    socket.write(lengthFrame(announcedLength ? announcedLength : body.size()));
    if (announcedLength) {
        QVERIFY(!readAck(socket));
        QVERIFY(closedByPeer(socket));
    } else {
        // Two acknowledgements on success: one after the length frame, one after the body.
        QVERIFY(readAck(socket));
        socket.write(body);
        QCOMPARE(readAck(socket), accepted);
        if (accepted)
            QCOMPARE(socket.state(), QLocalSocket::ConnectedState);
        else
            QVERIFY(closedByPeer(socket));
    }

    // The ping makes sure the primary has handled this connection before the "instance" lines are
    // counted.
    QVERIFY(host->ping());
    QCOMPARE(host->linesStartingWith(QStringLiteral("instance")).size(), instances);
    // No row sends a message, so none may appear even after an accepted message contact.
    QVERIFY(host->linesStartingWith(QStringLiteral("message")).isEmpty());
    QVERIFY(host->quit());
}

void TestSoloApplication::messages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<qint64>("announcedLength"); // 0: the message's real length
    QTest::addColumn<bool>("accepted");

    QTest::newRow("text") << QByteArray("open this") << qint64(0) << true;
    QTest::newRow("empty") << QByteArray() << qint64(0) << true;
    QTest::newRow("larger than a socket buffer") << TestSupport::randomBytes(300 * 1024) << qint64(0) << true;
    QTest::newRow("oversized length") << QByteArray("x") << (qint64(1) << 40) << false;
    QTest::newRow("negative length") << QByteArray("x") << qint64(-1) << false;
}

void TestSoloApplication::messages()
{
    QFETCH(QByteArray, message);
    QFETCH(qint64, announcedLength);
    QFETCH(bool, accepted);

    PrimaryInfo primary;
    Host* host = startPrimary(&primary);
    QVERIFY(host);

    QLocalSocket socket;
    socket.connectToServer(primary.serverName);
    QVERIFY(socket.waitForConnected(kWaitMs));
    // A message contact (kind 3) with id 7, which the primary repeats in each message line.
    const QByteArray body = ::handshake(primary.blockName.toLatin1(), 3, 7, false);
    socket.write(lengthFrame(body.size()));
    QVERIFY(readAck(socket));
    socket.write(body);
    QVERIFY(readAck(socket));

    const QString expected = messageLine(7, message);
    // Twice: after a message the connection takes the next one.
    for (int round = 1; round <= 2; ++round) {
        // For the "empty" row the frame announces 0 and an empty write follows, yet an
        // acknowledgement is still expected.
        socket.write(lengthFrame(announcedLength ? announcedLength : message.size()));
        if (!accepted) {
            QVERIFY(!readAck(socket));
            QVERIFY(closedByPeer(socket));
            // A refused frame ends the connection, so the second round is skipped.
            break;
        }
        QVERIFY(readAck(socket));
        socket.write(message);
        QVERIFY(readAck(socket));
        QVERIFY(host->waitForLines(QStringLiteral("message "), round));
        QCOMPARE(host->linesStartingWith(QStringLiteral("message ")).constLast(), expected);
    }

    QVERIFY(host->ping());
    // Accepted rows leave exactly the two messages of the loop, and a message contact adds no
    // "instance" line.
    QCOMPARE(host->linesStartingWith(QStringLiteral("message ")).size(), accepted ? 2 : 0);
    QVERIFY(host->linesStartingWith(QStringLiteral("instance")).isEmpty());
    QVERIFY(host->quit());
}

TARVELO_TEST_MAIN(TestSoloApplication)
#include "tst_soloapplication.moc"
