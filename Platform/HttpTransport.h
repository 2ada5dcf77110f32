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
    // Aborts a transfer not done after this long, however steadily it moves: a reply that
    // drips a byte now and then never trips the time-out above.
    std::chrono::milliseconds deadline { 30000 };
    // A reply body longer than this is not kept: the transfer ends as it passes the bound
    // (or as soon as the announced length does) with an error, so a reply of a gigabyte
    // never sits in memory. No answer of the web service comes near it.
    qint64 bodyLimit = 16LL << 20;
};

// Why no HTTP answer arrived, in the classes the web-service client tells the user apart.
enum class HttpTransportError {
    None,
    Offline, // no network, or the connection dropped mid-way
    TimedOut, // nothing moved within the request's time-out, or it was not done by its deadline
    CannotReachHost, // the name did not resolve, or nothing listened there
    Cancelled, // the caller cancelled the transfer
    Other, // TLS failures, refused redirects and everything else
};

struct HttpReply {
    // Set whenever the server answered with a status line, even when the transfer also
    // reports an error (4xx, 5xx, a redirect that was refused).
    std::optional<int> status;
    QByteArray body;
    HttpTransportError error = HttpTransportError::None;
    QString errorDescription;
};

// One GET whose body goes to a file as it arrives, so a large download never sits in memory.
struct HttpDownloadRequest {
    QUrl url;
    // An open descriptor the body is written to; the caller keeps it open until the reply
    // handler has run.
    int file = -1;
    // Asked for every redirect target before it is followed; a refused one ends the transfer
    // with an error. Without a rule no redirect is followed.
    std::function<bool(const QUrl&)> allowRedirect;
    // Aborts a transfer that moves no bytes for this long.
    std::chrono::milliseconds idleTimeout { 60000 };
    // A body longer than this is not taken: the transfer ends with an error once more would
    // be written (or at once, when the reply announces more), so no more than this ever
    // reaches the file. Every caller states its own bound; none is taken without one.
    qint64 largestBody = 0;
    // Aborts a transfer not done after this long, however steadily it moves; an update
    // image at a crawl of a few kilobytes a second ends well before.
    std::chrono::milliseconds deadline { std::chrono::hours(1) };
};

// A running download. cancel() may come at any time from any thread; the reply handler
// then still runs once, with HttpTransportError::Cancelled unless the transfer had ended.
class HttpTransfer
{
public:
    virtual ~HttpTransfer() = default;
    virtual void cancel() = 0;
};

// Asynchronous POSTs and downloads. Each reply handler runs exactly once, on a thread of the
// transport's choosing. Safe to call from any thread.
class HttpTransport
{
public:
    using ReplyHandler = std::function<void(const HttpReply&)>;
    // Bytes received so far and the whole length, -1 while the server has not told it.
    using ProgressHandler = std::function<void(qint64 received, qint64 total)>;
    virtual ~HttpTransport() = default;
    virtual void post(const HttpRequest& request, ReplyHandler handler) = 0;
    // The reply's body stays empty: the bytes are in the file.
    virtual std::shared_ptr<HttpTransfer> download(
        const HttpDownloadRequest& request, ProgressHandler progress, ReplyHandler handler)
        = 0;
};

// QNetworkAccessManager on a thread of its own, so requests made from any thread (and
// before the main event loop runs) are served. A POST follows redirects only within the
// same scheme, host and port, so request headers never travel to another origin; a
// download follows those its caller's rule allows. TLS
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
    std::shared_ptr<HttpTransfer> download(const HttpDownloadRequest& request,
        ProgressHandler progress, ReplyHandler handler) override;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

inline HttpTransport& httpTransport()
{
    return Seam<HttpTransport>::get();
}

} // namespace Platform
