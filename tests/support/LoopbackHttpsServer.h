#pragma once

#include "support/SelfSignedCertificate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QUrl>

#include <chrono>
#include <functional>

class QSslSocket;

// A small HTTPS/1.1 server on 127.0.0.1 only, on a free port, serving one request per
// connection from the main thread's event loop. It closes with its owner.
class LoopbackHttpsServer : public QObject
{
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query, as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        // A Content-Length among the headers replaces the body's own, so a test can
        // close the connection mid-body.
        QByteArray body;
        // When set, the headers go at once and the body one byte this far apart, as a
        // crawling or hostile server sends it.
        std::chrono::milliseconds drip { 0 };
    };
    using Handler = std::function<Response(const Request&)>;

    // Without a handler the server accepts connections and never answers.
    LoopbackHttpsServer(const SelfSignedCertificate& identity, Handler handler);
    ~LoopbackHttpsServer() override;

    quint16 port() const { return server_.serverPort(); }
    QUrl url(const QString& pathAndQuery) const;
    QList<Request> requests() const { return requests_; }
    // Connections that reached the TLS handshake, answered or not.
    int connections() const { return connections_; }

private:
    void serve(QSslSocket* socket);

    QSslServer server_;
    Handler handler_;
    QList<Request> requests_;
    int connections_ = 0;
};
