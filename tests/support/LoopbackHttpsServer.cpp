/*
 * Answers a single request on each TLS connection, all from signals of the event loop, so the
 * request list and the connection count need no lock. A new socket goes to serve(), which gathers
 * bytes until parse() finds a whole request, records it, asks the handler, and writes head() and
 * the body. The connection then closes, either at once or, for a dripped body, when drip() has run
 * out of bytes.
 */
#include "support/LoopbackHttpsServer.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

#include <memory>
#include <optional>
#include <stdexcept>

namespace
{

// A whole request once its headers and Content-Length bytes of body have arrived.
std::optional<LoopbackHttpsServer::Request> parse(const QByteArray& buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on the lines, which the trimming below
    // takes off.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return std::nullopt;
    LoopbackHttpsServer::Request request;
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(
                lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // No Content-Length, or one that is not a number, counts as 0, so a plain GET is complete at
    // its blank line. With headerEnd 50 and a length of 10, the buffer must hold 50 + 4 + 10 = 64
    // bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    request.body = buffer.mid(headerEnd + 4, length);
    return request;
}

// The status line and headers of the response.
QByteArray head(const LoopbackHttpsServer::Response& response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
    bool lengthGiven = false;
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
        lengthGiven = lengthGiven || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    if (!lengthGiven)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    return out;
}

// Writes the body a byte at a time, then closes.
void drip(QSslSocket* socket, const QByteArray& body, std::chrono::milliseconds apart)
{
    // As a child of the socket, the timer stops with it when the client hangs up early.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        // Tested before writing, so the close comes one tick after the last byte: a body of 3
        // bytes is sent on ticks 1 to 3 and closed on tick 4.
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(apart);
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer(const SelfSignedCertificate& identity, Handler handler)
    : handler_(std::move(handler))
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(identity.certificate);
    configuration.setPrivateKey(identity.key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(configuration);
    // Counted when the handshake starts, so a client that then refuses the certificate still
    // counts.
    connect(&server_, &QSslServer::startedEncryptionHandshake, this, [this] { ++connections_; });
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is drained until it gives
        // null.
        while (auto* socket = qobject_cast<QSslSocket*>(server_.nextPendingConnection()))
            serve(socket);
    });
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the loopback server cannot listen");
}

LoopbackHttpsServer::~LoopbackHttpsServer()
{
    server_.close();
}

QUrl LoopbackHttpsServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

void LoopbackHttpsServer::serve(QSslSocket* socket)
{
    socket->setParent(this);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    if (!handler_)
        return;
    // Shared because readMore is copied into the connection and also called directly below; both
    // must add to the same bytes.
    auto buffer = std::make_shared<QByteArray>();
    auto readMore = [this, socket, buffer] {
        *buffer += socket->readAll();
        const auto request = parse(*buffer);
        if (!request)
            return;
        requests_.append(*request);
        // One request per connection: what comes after it is not read.
        disconnect(socket, &QSslSocket::readyRead, this, nullptr);
        const Response response = handler_(*request);
        socket->write(head(response));
        if (response.drip.count() > 0)
            return drip(socket, response.body, response.drip);
        socket->write(response.body);
        // Qt sends what is still waiting to be written before it closes.
        socket->disconnectFromHost();
    };
    connect(socket, &QSslSocket::readyRead, this, readMore);
    // Bytes that arrived with the handshake raised no signal of their own.
    if (socket->bytesAvailable() > 0)
        readMore();
}
