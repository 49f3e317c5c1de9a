/*
 * Serves canned HTTP/1.1 replies on the loopback interface for the update tests. The constructor
 * picks a plain or a TLS listener, and each accepted socket is parented here and read by handle.
 * handle buffers the request in a socket property until the blank line after the headers, then
 * counts it, records its path and User-Agent, and picks the reply by exact path, then the "*"
 * entry, else a 404. send writes the status line and headers with Connection: close, then the body
 * whole, cut short, in timed pieces, or not at all. The request count, the recorded paths and the
 * reply table are shared by every connection.
 */
#include "TestHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// TLS is chosen only when the configuration carries a local certificate, so the default
// QSslConfiguration argument gives a plain http server.
TestHttpServer::TestHttpServer(const QSslConfiguration& tls, int maxRequests, QObject* parent)
    : QObject(parent)
    , m_tls(!tls.localCertificate().isNull())
    , m_maxRequests(maxRequests)
{
    if (m_tls) {
        auto* server = new QSslServer(this);
        server->setSslConfiguration(tls);
        // Handed over once the handshake is done.
        const auto drain = [this, server] {
            // Both signals below run this drain; it empties the queue, so whichever fires second
            // finds nothing pending and does nothing.
            while (server->hasPendingConnections())
                accept(server->nextPendingConnection());
        };
        connect(server, &QSslServer::pendingConnectionAvailable, this, drain);
        connect(server, &QSslServer::newConnection, this, drain);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (m_server->hasPendingConnections())
                accept(m_server->nextPendingConnection());
        });
    }
}

TestHttpServer::~TestHttpServer()
{
    // Stops listening; open sockets are children of this object and go with it.
    m_server->close();
}

bool TestHttpServer::listen()
{
    // Port 0 lets the system choose a free port, which port() then reads back.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(port())
        .arg(path);
}

void TestHttpServer::setReply(const QString& path, const Reply& reply)
{
    // A later reply for the same path replaces the earlier one; the key "*" becomes the fallback
    // that handle uses for any path without its own entry.
    m_replies.insert(path, reply);
}

TestHttpServer::Reply TestHttpServer::ok(const QByteArray& body)
{
    Reply reply;
    reply.body = body;
    return reply;
}

TestHttpServer::Reply TestHttpServer::redirect(const QString& location, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.append({"Location", location.toUtf8()});
    return reply;
}

void TestHttpServer::accept(QTcpSocket* socket)
{
    // Reparented so that no socket outlives the server, and deleted on its own once the peer
    // disconnects.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { handle(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Bytes may already be buffered when the socket is handed over; they are handled now instead
    // of waiting for a later readyRead.
    if (socket->bytesAvailable() > 0)
        handle(socket);
}

void TestHttpServer::handle(QTcpSocket* socket)
{
    // The request accumulates across readyRead calls in the socket's "request" property, and only
    // the part up to the first CRLFCRLF is parsed, so any request body is ignored.
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", buffer);
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // One reply per connection: once "answered" is set, later bytes are only appended.
    if (end < 0 || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    // Counted over all connections; with the default of 200, the 201st request and every one after
    // it is aborted instead of answered.
    if (++m_requests > m_maxRequests) {
        socket->abort();
        return;
    }
    // Splitting on '\n' leaves each '\r', which trimmed removes; "GET /update.json HTTP/1.1"
    // yields the path "/update.json", query string included, so lookups are exact.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    const QByteArray path = requestLine.value(1);
    m_paths.append(path);
    for (const QByteArray& line : lines) {
        // Matched without regard to case; mid(11) skips the 11 characters of "user-agent:", and
        // when the header repeats, the last one wins.
        if (line.toLower().startsWith("user-agent:"))
            m_lastUserAgent = line.mid(11).trimmed();
    }
    Reply reply;
    // No percent-decoding is done, so a path such as "/x/..%2Fname" is looked up exactly as it was
    // sent.
    const QString key = QString::fromLatin1(path);
    if (m_replies.contains(key))
        reply = m_replies.value(key);
    else if (m_replies.contains(QStringLiteral("*")))
        reply = m_replies.value(QStringLiteral("*"));
    else
        reply.status = 404, reply.body = "not found";
    send(socket, reply);
}

void TestHttpServer::send(QTcpSocket* socket, const Reply& reply)
{
    // Nothing is written, not even the headers, and the socket stays open until the client gives
    // up.
    if (reply.stall)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Test\r\n";
    for (const auto& header : reply.headers)
        head += header.first + ": " + header.second + "\r\n";
    // declaredLength lets a reply claim a size its body does not have, for example 2 MiB over a
    // 4096-byte body.
    if (reply.contentLength)
        head += "Content-Length: "
                + QByteArray::number(reply.declaredLength >= 0 ? reply.declaredLength : reply.body.size()) + "\r\n";
    // With Connection: close, the body ends where the connection ends, which is how a reply
    // without Content-Length is delimited.
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    // The headers and the first stallAfter bytes are sent (1024 of 4096, say), and then the socket
    // stays open with nothing more.
    if (reply.stallAfter >= 0) {
        socket->write(reply.body.left(reply.stallAfter));
        return;
    }
    if (reply.chunkBytes <= 0) {
        socket->write(reply.body);
        // disconnectFromHost closes only after the pending bytes are written.
        socket->disconnectFromHost();
        return;
    }
    // Trickled: one piece per tick, then close.
    auto* timer = new QTimer(socket);
    // The lambda holds its captures by value, so the position is kept in a shared counter that
    // survives from tick to tick.
    auto offset = std::make_shared<qsizetype>(0);
    const QByteArray body = reply.body;
    const int chunk = reply.chunkBytes;
    // The timer is a child of the socket, but the socket may still be deleted, so each tick checks
    // the guard first.
    QPointer<QTcpSocket> guarded(socket);
    connect(timer, &QTimer::timeout, socket, [guarded, timer, offset, body, chunk] {
        if (!guarded)
            return;
        // mid clips the last piece; a 300 KiB body in 32 KiB pieces goes out as nine full pieces
        // and one of 12 KiB.
        guarded->write(body.mid(*offset, chunk));
        *offset += chunk;
        if (*offset >= body.size()) {
            timer->stop();
            guarded->disconnectFromHost();
        }
    });
    // The first piece goes out only after one delay, not at once.
    timer->start(reply.chunkDelayMs);
}
