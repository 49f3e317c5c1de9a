#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the update tests: each path
// answers with a fixed reply (status, headers, body), optionally trickled
// in chunks, without a Content-Length, or stalled. It answers at most
// `maxRequests` requests and closes with its owner. With a TLS
// configuration it speaks https.
class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool contentLength = true;  // send Content-Length
        qint64 declaredLength = -1; // Content-Length to claim (-1: the body's)
        int chunkBytes = 0;         // > 0: send the body in pieces ...
        int chunkDelayMs = 0;       // ... this far apart
        bool stall = false;         // accept, then send nothing
        qint64 stallAfter = -1;     // >= 0: send headers and this many body bytes, then nothing
    };

    explicit TestHttpServer(const QSslConfiguration& tls = QSslConfiguration(), int maxRequests = 200,
                            QObject* parent = nullptr);
    ~TestHttpServer() override;

    bool listen();
    quint16 port() const;
    QString url(const QString& path) const;

    void setReply(const QString& path, const Reply& reply);
    static Reply ok(const QByteArray& body);
    static Reply redirect(const QString& location, int status = 302);

    int requests() const { return m_requests; }
    QList<QByteArray> paths() const { return m_paths; }
    QByteArray lastUserAgent() const { return m_lastUserAgent; }

private:
    void accept(QTcpSocket* socket);
    void handle(QTcpSocket* socket);
    void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer* m_server = nullptr;
    bool m_tls = false;
    int m_maxRequests;
    int m_requests = 0;
    QHash<QString, Reply> m_replies;
    QList<QByteArray> m_paths;
    QByteArray m_lastUserAgent;
};
