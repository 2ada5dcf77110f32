#include "Platform/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace Platform
{

template <> std::shared_ptr<HttpTransport> Seam<HttpTransport>::makeDefault()
{
    return std::make_shared<QtHttpTransport>();
}

namespace
{

HttpTransportError classify(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
        return HttpTransportError::None;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return HttpTransportError::Offline;
    // Nothing but the transfer time-out aborts our replies, so a cancellation is one.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpTransportError::TimedOut;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
        return HttpTransportError::CannotReachHost;
    default:
        return HttpTransportError::Other;
    }
}

// Qt turns 4xx and 5xx statuses, and redirects it declines to follow, into errors too.
// Those are answers, told by their status; only a failed transfer is an error here.
bool isAnsweredByStatus(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::TooManyRedirectsError
        || error == QNetworkReply::InsecureRedirectError
        || (error >= QNetworkReply::ContentAccessDenied
            && error <= QNetworkReply::UnknownContentError)
        || error == QNetworkReply::ProtocolInvalidOperationError
        || (error >= QNetworkReply::InternalServerError
            && error <= QNetworkReply::UnknownServerError);
}

HttpReply replyOf(QNetworkReply& reply)
{
    HttpReply result;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.status = status.toInt();
    result.body = reply.readAll();
    if (result.status && isAnsweredByStatus(reply.error()))
        return result;
    result.error = classify(reply.error());
    if (result.error != HttpTransportError::None)
        result.errorDescription = reply.errorString();
    return result;
}

} // namespace

struct QtHttpTransport::Worker {
    QThread thread;
    // Lives on the thread; the manager is its child, made there on first use.
    QObject* context = nullptr;
    QNetworkAccessManager* manager = nullptr;
    std::optional<QSslConfiguration> tls;

    void send(const HttpRequest& request, const ReplyHandler& handler)
    {
        if (!manager)
            manager = new QNetworkAccessManager(context);
        QNetworkRequest outgoing(request.url);
        for (const auto& [name, value] : request.headers)
            outgoing.setRawHeader(name, value);
        outgoing.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
        outgoing.setTransferTimeout(int(request.timeout.count()));
        if (tls)
            outgoing.setSslConfiguration(*tls);
        QNetworkReply* reply = manager->post(outgoing, request.body);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, handler] {
            handler(replyOf(*reply));
            reply->deleteLater();
        });
    }
};

QtHttpTransport::QtHttpTransport(std::optional<QSslConfiguration> tls)
    : worker_(std::make_unique<Worker>())
{
    if (tls)
        tls->setPeerVerifyMode(QSslSocket::VerifyPeer);
    worker_->tls = std::move(tls);
    worker_->context = new QObject;
    worker_->context->moveToThread(&worker_->thread);
    // Replies still in flight go with the context; their handlers are dropped uncalled.
    QObject::connect(&worker_->thread, &QThread::finished, worker_->context, &QObject::deleteLater);
    worker_->thread.setObjectName(QStringLiteral("HttpTransport"));
    worker_->thread.start();
}

QtHttpTransport::~QtHttpTransport()
{
    worker_->thread.quit();
    worker_->thread.wait();
}

void QtHttpTransport::post(const HttpRequest& request, ReplyHandler handler)
{
    Worker* worker = worker_.get();
    QMetaObject::invokeMethod(
        worker->context,
        [worker, request, handler = std::move(handler)] { worker->send(request, handler); },
        Qt::QueuedConnection);
}

} // namespace Platform
