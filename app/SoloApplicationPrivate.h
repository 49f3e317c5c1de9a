#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstddef>

class QLocalServer;
class QLocalSocket;
class QSharedMemory;
class SoloApplication;

// The record in the shared block, in the machine's byte order.
struct InstanceBlock {
    quint8 primary;         // 1 while a primary runs
    quint8 padding1[3];     // zero from creation, never written
    quint32 secondaryCount; // secondaries registered since the last reset
    qint64 primaryPid;      // -1 when none
    char primaryUser[128];  // UTF-8, zero-terminated, at most 127 bytes
    quint16 checksum;       // ISO 3309 checksum of bytes 0 to 143
    quint8 padding2[6];     // never written
};
static_assert(sizeof(InstanceBlock) == 152, "the shared block is 152 bytes");
static_assert(offsetof(InstanceBlock, secondaryCount) == 4, "block layout");
static_assert(offsetof(InstanceBlock, primaryPid) == 8, "block layout");
static_assert(offsetof(InstanceBlock, primaryUser) == 16, "block layout");
static_assert(offsetof(InstanceBlock, checksum) == 144, "block layout");

// The private part of SoloApplication: the shared block, the decision at
// start, the primary's server and the client side of the socket protocol.
class SoloApplicationPrivate : public QObject
{
    Q_OBJECT

public:
    // The qint8 in the handshake.
    enum ConnectionKind : qint8 {
        FirstContact = 1,     // an instance about to end because secondaries are refused
        SecondaryContact = 2, // a registered secondary
        MessageContact = 3,   // a connection that carries a message
    };

    enum ReadStage { HandshakeLength = 0, HandshakeBody = 1, MessageLength = 2, MessageBody = 3 };

    struct PeerState {
        qint64 messageLength = 0;
        quint32 instanceId = 0;
        ReadStage stage = HandshakeLength;
    };

    // Bounds on lengths announced by a peer; anything outside closes the
    // connection rather than making the primary buffer without limit.
    static constexpr qint64 MinHandshakeLength = 11; // empty name
    static constexpr qint64 MaxHandshakeLength = 4096;
    static constexpr qint64 MaxMessageLength = 16 * 1024 * 1024;

    explicit SoloApplicationPrivate(SoloApplication* owner);
    ~SoloApplicationPrivate() override;

    void computeBlockName();
    QString serverName() const;

    // The start decision. -1 when this process goes on (primary or
    // secondary), else the exit code the process must end with.
    int startInstance(bool allowSecondary, int timeout);

    bool connectToPrimaryInstance(int timeout, ConnectionKind kind);
    bool writeAckedMessage(int timeout, const QByteArray& body);
    bool writeAckedFrame(int timeout, const QByteArray& bytes);

    qint64 primaryProcessId() const;
    QString primaryUserName() const;

    // Closes the client socket, stops the server and clears the primary
    // record, detaches the block.
    void release();

    SoloApplication* owner;
    QSharedMemory* sharedBlock = nullptr;
    QLocalSocket* clientSocket = nullptr;
    QLocalServer* localServer = nullptr;
    quint32 instanceNumber = 0;
    QString blockName;
    int options = 0;
    QMap<QLocalSocket*, PeerState> peerStates;
    QStringList appDataList;

public slots:
    void slotConnectionEstablished();
    void slotDataAvailable(QLocalSocket* socket, uint instanceId);
    void slotClientConnectionClosed(QLocalSocket* socket, uint instanceId);

private:
    InstanceBlock* block() const;
    bool blockIsConsistent() const;
    void writeChecksum();
    void resetBlock();
    void becomePrimary();
    bool recordedPrimaryIsGone() const;
    int fail(const char* message);

    QByteArray handshakeBody(ConnectionKind kind) const;
    void acceptPeer(QLocalSocket* socket);
    void readPeer(QLocalSocket* socket);
    bool readLengthFrame(QLocalSocket* socket, ReadStage next, qint64 minimum, qint64 maximum);
    bool readHandshake(QLocalSocket* socket);
    bool readMessage(QLocalSocket* socket);
    void dropPeer(QLocalSocket* socket);

    bool m_handshakeDone = false; // the client socket's handshake was acknowledged
};
