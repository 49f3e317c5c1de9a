/*
 * Decides at start whether this process is the primary instance, a registered secondary or a
 * refused duplicate, and carries messages from other instances to the primary. A named shared
 * block holding an InstanceBlock records whether a primary runs, its process id and user, and a
 * count of secondaries; startInstance reads and updates it under the block's own lock and checks
 * it with a checksum. The primary listens on a local socket named after the block. Other instances
 * connect, send a handshake and then messages, each as an 8-byte big-endian length frame followed
 * by a body, and wait for a one-byte acknowledgement after every frame. release undoes all of it
 * so that a later start can become the primary.
 */
#include "SoloApplicationPrivate.h"

#include "SoloApplication.h"
#include "UserName.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QRandomGenerator>
#include <QSharedMemory>
#include <QThread>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

// The wire format's integers are big-endian, as this stream version writes them.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_5_6;
// Both sides of the socket set this version, so changing it changes the handshake's byte layout
// for every instance that must talk to another.
static_assert(StreamVersion == 17, "handshake stream version");

// The byte the primary writes back after each frame it has taken in; the client checks only that
// one byte arrived, not its value.
constexpr char Ack = '\n';
// The checksum covers every byte before the checksum field, 144 with the asserted layout, so the
// field itself and the padding after it are left out.
constexpr int ChecksummedBytes = int(offsetof(InstanceBlock, checksum));

// Waits 8 to 17 ms; the random part spreads out instances started at the same moment so they do
// not retry the block or the socket in lockstep.
void sleepRandomShort()
{
    QThread::msleep(8 + QRandomGenerator::global()->bounded(10));
}

// What is left of a budget; never negative, so that a late step polls once
// instead of waiting without limit.
int remaining(const QElapsedTimer& timer, int timeout)
{
    // Example: a 1000 ms budget checked after 1200 ms gives 0, not -200.
    return int(qMax<qint64>(0, qint64(timeout) - timer.elapsed()));
}

// Eight bytes holding the body's size, big-endian, which is the layout readLengthFrame decodes
// with qFromBigEndian.
QByteArray lengthFrame(qint64 length)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << length;
    return frame;
}

// Whether the process that a stale block names still exists. A process of
// another user counts as running (EPERM).
bool processIsRunning(qint64 pid)
{
    // The -1 that resetBlock stores and a record naming this very process both count as not
    // running, so such a record is cleared rather than taken for a live primary.
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return false;
    // Signal 0 only probes: the call succeeds when the process exists and may be signalled.
    if (::kill(pid_t(pid), 0) == 0)
        return true;
    return errno == EPERM;
}

} // namespace

SoloApplicationPrivate::SoloApplicationPrivate(SoloApplication* owner)
    : owner(owner)
{
}

SoloApplicationPrivate::~SoloApplicationPrivate()
{
    // Lets the owner's destruction drop the socket, the server and the primary record even when
    // releaseInstance was never called.
    release();
}

void SoloApplicationPrivate::computeBlockName()
{
    // Every input that defines the identity goes into one SHA-256 digest, so two starts share a
    // block only when all of them match.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("SoloApplication"));
    hash.addData(QCoreApplication::applicationName().toUtf8());
    hash.addData(QCoreApplication::organizationName().toUtf8());
    hash.addData(QCoreApplication::organizationDomain().toUtf8());
    // The strings are joined with no separator, so the list "ab", "c" hashes the same as "a",
    // "bc".
    if (!appDataList.isEmpty())
        hash.addData(appDataList.join(QString()).toUtf8());
    if (!(options & SoloApplication::ExcludeVersion)) {
        // The executable carries no version resource here; the build's
        // version stands in for it until the program sets one.
        QString version = QCoreApplication::applicationVersion();
        if (version.isEmpty())
            version = QStringLiteral(TARVELO_VERSION);
        hash.addData(version.toUtf8());
    }
    // Lower-cased, so paths that differ only in letter case name the same instance.
    if (!(options & SoloApplication::ExcludePath))
        hash.addData(QCoreApplication::applicationFilePath().toLower().toUtf8());
    if (options & SoloApplication::UserScope)
        hash.addData(::currentUserName().toUtf8());
    // The 32-byte digest gives 44 Base64 characters; '/' becomes '_' because the name is also a
    // file name under the runtime folder, where a slash would mean a subfolder.
    blockName = QString::fromLatin1(hash.result().toBase64().replace('/', '_'));
}

QString SoloApplicationPrivate::serverName() const
{
    // The per-user runtime folder is private to the user; without it the
    // socket goes to the temporary folder (a relative name).
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The folder must exist, not only the variable, since listening in a missing folder would
    // fail.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(blockName);
    return blockName;
}

InstanceBlock* SoloApplicationPrivate::block() const
{
    // Valid only while the block is attached; callers hold the block's lock while they read or
    // write through it.
    return static_cast<InstanceBlock*>(sharedBlock->data());
}

bool SoloApplicationPrivate::blockIsConsistent() const
{
    const InstanceBlock* b = block();
    // A mismatch means the record was left half written; startInstance waits on such a record and
    // finally resets it.
    return b->checksum
           == qChecksum(QByteArrayView(reinterpret_cast<const char*>(b), ChecksummedBytes), Qt::ChecksumIso3309);
}

void SoloApplicationPrivate::writeChecksum()
{
    InstanceBlock* b = block();
    b->checksum = qChecksum(QByteArrayView(reinterpret_cast<const char*>(b), ChecksummedBytes), Qt::ChecksumIso3309);
}

// Empties the record and rewrites the checksum so the next blockIsConsistent check passes; the
// secondary count starts again at zero, so the next secondary gets number 1.
void SoloApplicationPrivate::resetBlock()
{
    InstanceBlock* b = block();
    b->primary = 0;
    b->secondaryCount = 0;
    b->primaryPid = -1;
    std::memset(b->primaryUser, 0, sizeof b->primaryUser);
    writeChecksum();
}

bool SoloApplicationPrivate::recordedPrimaryIsGone() const
{
    return !processIsRunning(block()->primaryPid);
}

int SoloApplicationPrivate::fail(const char* message)
{
    // Logs both the caller's text and the QSharedMemory error code and string; the returned 1
    // becomes the process's exit code.
    qCritical("%s", message);
    qCritical().noquote() << QStringLiteral("SoloApplication: ") + QString::number(sharedBlock->error())
                                 + QLatin1Char(' ') + sharedBlock->errorString();
    return 1;
}

int SoloApplicationPrivate::startInstance(bool allowSecondary, int timeout)
{
    // Spreads out starts launched together before any of them touches the block.
    sleepRandomShort();

    // Parented to this object, so it is deleted with it even if release never runs.
    sharedBlock = new QSharedMemory(blockName, this);
    // The last process may detach, which removes the block, between our
    // failed create and the attach: then the block is simply made again.
    // A start beside ours removes the lock's key file it made while we look
    // it up (a key error): that passes too, so both are tried again.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        // create succeeds only for the process that makes the block; that process takes the lock
        // at once and writes an empty record before anyone else can read it.
        if (sharedBlock->create(int(sizeof(InstanceBlock)))) {
            if (!sharedBlock->lock())
                return fail("SoloApplication: Unable to lock memory block after create.");
            resetBlock();
            break;
        }
        if (sharedBlock->error() == QSharedMemory::KeyError && attempt < kAttempts) {
            sleepRandomShort();
            continue;
        }
        if (sharedBlock->error() != QSharedMemory::AlreadyExists)
            return fail("SoloApplication: Unable to create block.");
        if (!sharedBlock->attach()) {
            const QSharedMemory::SharedMemoryError error = sharedBlock->error();
            if ((error == QSharedMemory::NotFound || error == QSharedMemory::KeyError) && attempt < kAttempts) {
                if (error == QSharedMemory::KeyError)
                    sleepRandomShort();
                continue;
            }
            return fail("SoloApplication: Unable to attach to shared memory block.");
        }
        // A block of another size is not ours; reading it would run past its end.
        if (sharedBlock->size() < qsizetype(sizeof(InstanceBlock)))
            return fail("SoloApplication: Unable to attach to shared memory block.");
        if (!sharedBlock->lock())
            return fail("SoloApplication: Unable to lock memory block after attach.");
        break;
    }

    // Bounds how long an inconsistent record is waited on before it is reset.
    QElapsedTimer timer;
    timer.start();
    // The lock is held at the top of every pass; it is let go only for the short random wait, so
    // that a writer holding it can finish.
    for (;;) {
        if (blockIsConsistent()) {
            // The block outlives a crashed primary; a record of a process
            // that is gone must not turn every later start away.
            if (block()->primary && recordedPrimaryIsGone())
                resetBlock();

            // No live primary: this process takes the role while still holding the lock, so a
            // start beside it already sees the record set.
            if (!block()->primary) {
                becomePrimary();
                sharedBlock->unlock();
                return -1;
            }
            // Refused: returns 0, which ends the process with exit code 0, after one attempt to
            // tell the primary with FirstContact; whether that attempt succeeded is not looked at.
            if (!allowSecondary) {
                sharedBlock->unlock();
                connectToPrimaryInstance(timeout, FirstContact);
                return 0;
            }
            // Secondary numbers come from the running count: the first secondary after a reset
            // gets 1, the next 2, and so on.
            InstanceBlock* b = block();
            b->secondaryCount += 1;
            writeChecksum();
            instanceNumber = b->secondaryCount;
            sharedBlock->unlock();
            // Announced after the unlock, so that other starts do not wait
            // on the block for the whole announcement.
            if (options & SoloApplication::NotifyOnSecondary)
                connectToPrimaryInstance(timeout, SecondaryContact);
            // -1 for a secondary whether or not its announcement got through.
            return -1;
        }

        // A writer died half way through its write.
        if (timer.elapsed() > 5000)
            resetBlock();

        // After 5 s of mismatches the record was reset above, so the next pass finds it consistent
        // and empty, and the start goes on as primary.
        sharedBlock->unlock();
        sleepRandomShort();
        if (!sharedBlock->lock())
            return fail("SoloApplication: Unable to lock memory after random wait.");
    }
}

void SoloApplicationPrivate::becomePrimary()
{
    InstanceBlock* b = block();
    // The record is written under the caller's lock before the server listens, so another start
    // may find a primary it cannot yet reach; connectToPrimaryInstance's retry loop covers that
    // wait.
    b->primary = 1;
    b->primaryPid = QCoreApplication::applicationPid();
    // Cut to 127 bytes so the last of the 128 stays zero and readers find a terminator; a 200-byte
    // name keeps its first 127 bytes.
    QByteArray user = ::currentUserName().toUtf8().left(int(sizeof b->primaryUser) - 1);
    std::memset(b->primaryUser, 0, sizeof b->primaryUser);
    std::memcpy(b->primaryUser, user.constData(), size_t(user.size()));
    writeChecksum();
    instanceNumber = 0;

    const QString name = serverName();
    // Removes a socket file that a crashed primary left behind, which would otherwise make listen
    // fail.
    QLocalServer::removeServer(name);
    localServer = new QLocalServer(this);
    // With UserScope only the same user may connect, matching an identity that includes the user;
    // without it any user can.
    localServer->setSocketOptions((options & SoloApplication::UserScope) ? QLocalServer::UserAccessOption
                                                                         : QLocalServer::WorldAccessOption);
    // A failed listen is only logged: the process stays primary, and other instances' connection
    // attempts then run out their budget.
    if (!localServer->listen(name))
        qWarning().noquote()
            << QStringLiteral("SoloApplication: Unable to listen on %1: %2").arg(name, localServer->errorString());
    connect(localServer, &QLocalServer::newConnection, this, &SoloApplicationPrivate::slotConnectionEstablished);
}

qint64 SoloApplicationPrivate::primaryProcessId() const
{
    // -1 when no block is attached or its lock cannot be taken, the same value the record holds
    // when there is no primary.
    if (!sharedBlock || !sharedBlock->isAttached() || !sharedBlock->lock())
        return -1;
    const qint64 pid = block()->primaryPid;
    sharedBlock->unlock();
    return pid;
}

QString SoloApplicationPrivate::primaryUserName() const
{
    if (!sharedBlock || !sharedBlock->isAttached() || !sharedBlock->lock())
        return QString();
    const InstanceBlock* b = block();
    // Reads at most 127 bytes, so a record lacking its terminator cannot run past the field.
    const QString user = QString::fromUtf8(b->primaryUser, qstrnlen(b->primaryUser, sizeof b->primaryUser - 1));
    sharedBlock->unlock();
    return user;
}

void SoloApplicationPrivate::release()
{
    // Dropping the client socket also forgets its handshake, so a later connectToPrimaryInstance
    // starts a fresh one.
    if (clientSocket) {
        clientSocket->abort();
        delete clientSocket;
        clientSocket = nullptr;
        m_handshakeDone = false;
    }
    if (!sharedBlock)
        return;
    if (sharedBlock->isAttached()) {
        const bool locked = sharedBlock->lock();
        // Only the primary owns a server, so only the primary clears the record; a secondary
        // leaves the record and the count as they are.
        if (localServer) {
            localServer->close();
            delete localServer;
            localServer = nullptr;
            // Written even if the lock failed: a stale record would turn the
            // next start away while this process still runs.
            InstanceBlock* b = block();
            b->primary = 0;
            b->primaryPid = -1;
            std::memset(b->primaryUser, 0, sizeof b->primaryUser);
            writeChecksum();
        }
        if (locked)
            sharedBlock->unlock();
        // Once the last process has detached, the block is gone and the next start creates it
        // afresh.
        sharedBlock->detach();
    }
    delete sharedBlock;
    sharedBlock = nullptr;
    delete localServer; // a server without a block (never happens after a start)
    localServer = nullptr;
}

// ---- client side ----

QByteArray SoloApplicationPrivate::handshakeBody(ConnectionKind kind) const
{
    // Layout: the name as a 4-byte length plus its bytes, the kind (1 byte), the instance number
    // (4 bytes) and a 2-byte checksum; with the 44-character block name that is 4 + 44 + 1 + 4 + 2
    // = 55 bytes.
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << blockName.toLatin1();
    out << qint8(kind);
    out << qint32(instanceNumber);
    // Taken over the bytes written so far, so it covers name, kind and number; readHandshake
    // recomputes it over the body minus its last two bytes.
    out << quint16(qChecksum(QByteArrayView(body), Qt::ChecksumIso3309));
    return body;
}

// Returns true at once for a socket whose handshake was already acknowledged, so repeated calls
// reuse one connection; otherwise it connects and sends the handshake within one budget.
bool SoloApplicationPrivate::connectToPrimaryInstance(int timeout, ConnectionKind kind)
{
    QElapsedTimer timer;
    timer.start();
    if (!clientSocket)
        clientSocket = new QLocalSocket(this);
    if (clientSocket->state() == QLocalSocket::ConnectedState) {
        if (m_handshakeDone)
            return true;
        // A handshake that was never acknowledged: start over.
        clientSocket->abort();
    }

    for (;;) {
        // Each pass waits a little first, which gives a primary that has written its record but
        // does not yet listen time to start its server.
        sleepRandomShort();
        if (clientSocket->state() != QLocalSocket::ConnectingState)
            clientSocket->connectToServer(serverName(), QIODevice::ReadWrite);
        if (clientSocket->state() == QLocalSocket::ConnectingState) {
            const int left = remaining(timer, timeout);
            if (left > 0)
                clientSocket->waitForConnected(left);
        }
        if (clientSocket->state() == QLocalSocket::ConnectedState)
            break;
        // Example: with 1000 ms, passes repeat until the connection is up or 1000 ms have gone;
        // when nothing listens, each connectToServer fails quickly and the loop retries until the
        // budget is spent.
        if (timer.elapsed() >= timeout)
            return false;
    }

    // The handshake gets only what is left of the same budget, not a fresh one.
    m_handshakeDone = writeAckedMessage(remaining(timer, timeout), handshakeBody(kind));
    // Aborting leaves the socket unconnected, so the next call reconnects and resends the
    // handshake instead of writing to a peer stuck mid-handshake.
    if (!m_handshakeDone)
        clientSocket->abort();
    return m_handshakeDone;
}

bool SoloApplicationPrivate::writeAckedMessage(int timeout, const QByteArray& body)
{
    QElapsedTimer timer;
    timer.start();
    // The length frame and the body share one budget: a length ack that takes 700 ms of 1000
    // leaves 300 ms for the body.
    if (!writeAckedFrame(remaining(timer, timeout), lengthFrame(body.size())))
        return false;
    return writeAckedFrame(remaining(timer, timeout), body);
}

bool SoloApplicationPrivate::writeAckedFrame(int timeout, const QByteArray& bytes)
{
    // A short write fails at once; an empty body writes nothing but still waits for its ack, which
    // the primary sends after reading a zero-length message.
    if (!bytes.isEmpty() && clientSocket->write(bytes) != bytes.size())
        return false;
    clientSocket->flush();
    // A byte already buffered counts as the ack without waiting; with no budget left the wait
    // gives up at once.
    if (clientSocket->bytesAvailable() <= 0 && !clientSocket->waitForReadyRead(qMax(0, timeout)))
        return false;
    char ack = 0;
    return clientSocket->read(&ack, 1) == 1;
}

// ---- primary side ----

void SoloApplicationPrivate::slotConnectionEstablished()
{
    // One newConnection signal may stand for several waiting connections, so all of them are
    // taken.
    while (QLocalSocket* socket = localServer->nextPendingConnection())
        acceptPeer(socket);
}

void SoloApplicationPrivate::acceptPeer(QLocalSocket* socket)
{
    // Each connection starts at HandshakeLength; its state is keyed by the socket pointer and
    // erased when the socket is dropped or destroyed.
    peerStates.insert(socket, PeerState());
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { readPeer(socket); });
    connect(socket, &QLocalSocket::aboutToClose, this, [this, socket]() {
        const auto it = peerStates.constFind(socket);
        if (it != peerStates.constEnd())
            slotClientConnectionClosed(socket, it->instanceId);
    });
    // The socket deletes itself once disconnected, and its destroyed signal then removes its
    // state.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket]() { peerStates.remove(socket); });
    // Bytes that came with the connection do not raise another readyRead.
    if (socket->bytesAvailable() > 0)
        readPeer(socket);
}

void SoloApplicationPrivate::readPeer(QLocalSocket* socket)
{
    // A slot of receivedMessage or instanceStarted may release the server,
    // which deletes its sockets.
    QPointer<QLocalSocket> guard(socket);
    // One readyRead can bring several frames, such as a length frame together with its body, so
    // the loop keeps stepping until a stage lacks bytes or the peer is gone.
    for (;;) {
        const auto it = peerStates.constFind(socket);
        if (!guard || it == peerStates.constEnd())
            return;
        bool progressed = false;
        switch (it->stage) {
        case HandshakeLength:
            // The lower bound 11 is an empty name: 4 + 0 + 1 + 4 + 2 bytes; the usual 55-byte
            // handshake lies well inside.
            progressed = readLengthFrame(socket, HandshakeBody, MinHandshakeLength, MaxHandshakeLength);
            break;
        case HandshakeBody:
            progressed = readHandshake(socket);
            break;
        case MessageLength:
            // A zero-length message is allowed; more than 16 MiB drops the connection.
            progressed = readLengthFrame(socket, MessageBody, 0, MaxMessageLength);
            break;
        case MessageBody:
            progressed = readMessage(socket);
            break;
        }
        if (!progressed)
            return;
    }
}

void SoloApplicationPrivate::dropPeer(QLocalSocket* socket)
{
    // The state goes first, so readPeer's next lookup fails and the aboutToClose handler that
    // abort raises finds nothing to read.
    peerStates.remove(socket);
    socket->abort();
}

bool SoloApplicationPrivate::readLengthFrame(QLocalSocket* socket, ReadStage next, qint64 minimum, qint64 maximum)
{
    // Fewer than 8 bytes means waiting for the next readyRead; nothing is consumed.
    if (socket->bytesAvailable() < 8)
        return false;
    char raw[8];
    if (socket->read(raw, 8) != 8) {
        dropPeer(socket);
        return false;
    }
    // Example: a 55-byte handshake arrives as seven zero bytes followed by 0x37.
    const qint64 length = qFromBigEndian<qint64>(raw);
    if (length < minimum || length > maximum) {
        dropPeer(socket);
        return false;
    }
    // The announced length and the next stage persist across readyRead signals until the whole
    // body has arrived.
    PeerState& state = peerStates[socket];
    state.messageLength = length;
    state.stage = next;
    // This ack ends the client's wait in writeAckedFrame for the length frame.
    socket->write(&Ack, 1);
    return true;
}

bool SoloApplicationPrivate::readHandshake(QLocalSocket* socket)
{
    PeerState& state = peerStates[socket];
    // The body is read only once all of it is buffered, so a partly arrived handshake stays for a
    // later pass.
    if (socket->bytesAvailable() < state.messageLength)
        return false;
    const QByteArray body = socket->read(state.messageLength);

    QDataStream in(body);
    in.setVersion(StreamVersion);
    QByteArray name;
    qint8 kind = 0;
    qint32 instanceId = 0;
    quint16 checksum = 0;
    in >> name >> kind >> instanceId >> checksum;

    // Anything from the first zero byte on is left out of the name comparison.
    const qsizetype zero = name.indexOf('\0');
    if (zero >= 0)
        name.truncate(zero);
    // Any of these drops the connection without an ack, so the client's wait fails: a stream
    // error, a body too short for a checksum, a name of another identity, or a checksum that does
    // not match.
    if (in.status() != QDataStream::Ok || body.size() < 2 || name != blockName.toLatin1()
        || checksum != qChecksum(QByteArrayView(body).first(body.size() - 2), Qt::ChecksumIso3309)) {
        dropPeer(socket);
        return false;
    }

    // state is not touched after the signal, since a slot may destroy the socket and so erase this
    // entry.
    state.stage = MessageLength;
    state.instanceId = quint32(instanceId);
    QPointer<QLocalSocket> guard(socket);
    // FirstContact always raises instanceStarted; SecondaryContact only when this primary has
    // NotifyOnSecondary set; MessageContact never does.
    if (kind == FirstContact || (kind == SecondaryContact && (options & SoloApplication::NotifyOnSecondary)))
        emit owner->instanceStarted();
    if (!guard)
        return false;
    // Acknowledged only after the signal, and only if the socket outlived it.
    socket->write(&Ack, 1);
    return true;
}

bool SoloApplicationPrivate::readMessage(QLocalSocket* socket)
{
    PeerState& state = peerStates[socket];
    if (socket->bytesAvailable() < state.messageLength)
        return false;
    const QByteArray message = socket->read(state.messageLength);
    // Copied before the signal, because a slot may destroy the socket, which removes this entry
    // and leaves the reference dangling.
    const uint instanceId = state.instanceId;
    // Back to MessageLength, so one connection can carry any number of messages in turn.
    state.stage = MessageLength;
    QPointer<QLocalSocket> guard(socket);
    emit owner->receivedMessage(instanceId, message);
    if (!guard)
        return false;
    socket->write(&Ack, 1);
    return true;
}

void SoloApplicationPrivate::slotDataAvailable(QLocalSocket* socket, uint /*instanceId*/)
{
    const auto it = peerStates.constFind(socket);
    // Reads only for a connection already waiting for a message body; in any other stage it does
    // nothing.
    if (it != peerStates.constEnd() && it->stage == MessageBody)
        readMessage(socket);
}

void SoloApplicationPrivate::slotClientConnectionClosed(QLocalSocket* socket, uint /*instanceId*/)
{
    // A last message that arrived together with the close is not lost.
    if (socket->bytesAvailable() > 0)
        readPeer(socket);
}
