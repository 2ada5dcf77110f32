#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Platform
{

struct HttpRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Aborts a transfer that moves no bytes for this long.
    std::chrono::milliseconds timeout { 8000 };
};

// Why no HTTP answer arrived, in the classes the web-service client tells the user apart.
enum class HttpTransportError {
    None,
    Offline, // no network, or the connection dropped mid-way
    TimedOut, // nothing moved within the request's time-out
    CannotReachHost, // the name did not resolve, or nothing listened there
    Other, // TLS failures and everything else
};

struct HttpReply {
    // Set whenever the server answered with a status line, even when the transfer also
    // reports an error (4xx, 5xx, a redirect that was refused).
    std::optional<int> status;
    QByteArray body;
    HttpTransportError error = HttpTransportError::None;
    QString errorDescription;
};

// One asynchronous POST. The handler runs exactly once, on a thread of the transport's
// choosing. Safe to call from any thread.
class HttpTransport
{
public:
    using ReplyHandler = std::function<void(const HttpReply&)>;
    virtual ~HttpTransport() = default;
    virtual void post(const HttpRequest& request, ReplyHandler handler) = 0;
};

// QNetworkAccessManager on a thread of its own, so requests made from any thread (and
// before the main event loop runs) are served. Redirects are followed only within the
// same scheme, host and port, so request headers never travel to another origin; TLS
// peers are always verified. A TLS configuration, when given, replaces the system's
// (tests use it to trust a certificate of their own).
class QtHttpTransport : public HttpTransport
{
public:
    explicit QtHttpTransport(std::optional<QSslConfiguration> tls = std::nullopt);
    ~QtHttpTransport() override;
    QtHttpTransport(const QtHttpTransport&) = delete;
    QtHttpTransport& operator=(const QtHttpTransport&) = delete;

    void post(const HttpRequest& request, ReplyHandler handler) override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

inline HttpTransport& httpTransport()
{
    return Seam<HttpTransport>::get();
}

} // namespace Platform
