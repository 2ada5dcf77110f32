#include "Platform/HttpTransport.h"

#include "Platform/HandedOver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Platform
{

template <> std::shared_ptr<HttpTransport> Seam<HttpTransport>::makeDefault()
{
    return std::make_shared<QtHttpTransport>();
}

namespace
{

// What a download may hold in memory between the socket and its file.
constexpr qint64 downloadBufferBytes = 1 << 20;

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

// The reply's status and error; its body is the caller's to read.
HttpReply replyOf(QNetworkReply& reply)
{
    HttpReply result;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.status = status.toInt();
    if (result.status && isAnsweredByStatus(reply.error()))
        return result;
    result.error = classify(reply.error());
    if (result.error != HttpTransportError::None)
        result.errorDescription = reply.errorString();
    return result;
}

bool writeAll(int file, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t step
            = ::write(file, bytes.constData() + written, size_t(bytes.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

// Why a download ended early on our side; Qt reports each as a plain cancellation.
struct DownloadEnd {
    std::optional<QUrl> refusedRedirect;
    std::optional<int> writeError;
    qint64 written = 0;
    bool tooLarge = false;
};

} // namespace

// The cancel handle. The reply is touched only on the transport's thread; cancel() asks
// there, and the flag tells our own abort from Qt's idle time-out, which looks the same.
struct QtDownloadTransfer : HttpTransfer, std::enable_shared_from_this<QtDownloadTransfer> {
    QPointer<QObject> context;
    std::atomic<bool> cancelled { false };
    QPointer<QNetworkReply> reply;

    void cancel() override
    {
        cancelled = true;
        if (QObject* target = context.data())
            QMetaObject::invokeMethod(target, HandedOver([self = shared_from_this()] {
                if (self->reply)
                    self->reply->abort();
            }),
                Qt::QueuedConnection);
    }
};

namespace
{

HttpReply downloadReplyOf(QNetworkReply& reply, const DownloadEnd& end, bool cancelled)
{
    // The body went to the file as it came; what is left unread was never asked for.
    HttpReply result = replyOf(reply);
    const auto failed = [&result](HttpTransportError error, const QString& description) {
        result.error = error;
        result.errorDescription = description;
        return result;
    };
    if (end.refusedRedirect)
        return failed(HttpTransportError::Other,
            QStringLiteral("redirect to %1 refused")
                .arg(end.refusedRedirect->toDisplayString(
                    QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
    if (end.tooLarge)
        return failed(
            HttpTransportError::Other, QStringLiteral("the download is longer than allowed"));
    if (end.writeError)
        return failed(HttpTransportError::Other,
            QStringLiteral("the download cannot be written: %1")
                .arg(QString::fromLocal8Bit(std::strerror(*end.writeError))));
    if (cancelled && reply.error() == QNetworkReply::OperationCanceledError)
        return failed(HttpTransportError::Cancelled, reply.errorString());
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
        // The body is gathered here as it arrives, so the bound holds while it comes.
        auto body = std::make_shared<QByteArray>();
        auto tooLarge = std::make_shared<bool>(false);
        auto late = std::make_shared<bool>(false);
        const qint64 limit = request.bodyLimit;
        QTimer::singleShot(request.deadline, reply, [reply, late] {
            *late = true;
            reply->abort();
        });
        auto refuse = [reply, body, tooLarge] {
            *tooLarge = true;
            body->clear();
            body->squeeze();
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, refuse] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > limit)
                refuse();
        });
        auto gather = [reply, body, tooLarge, limit, refuse] {
            if (*tooLarge || !reply->isReadable())
                return;
            if (body->size() + reply->bytesAvailable() > limit) {
                refuse();
                return;
            }
            body->append(reply->readAll());
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, gather);
        QObject::connect(reply, &QNetworkReply::finished, reply,
            [reply, handler, body, tooLarge, late, limit, gather, deadline = request.deadline] {
                gather();
                HttpReply answer = replyOf(*reply);
                if (*late) {
                    answer.error = HttpTransportError::TimedOut;
                    answer.errorDescription
                        = QStringLiteral("no whole reply within %1 ms").arg(deadline.count());
                } else if (*tooLarge) {
                    answer.error = HttpTransportError::Other;
                    answer.errorDescription
                        = QStringLiteral("the reply is longer than %1 bytes").arg(limit);
                } else {
                    answer.body = std::move(*body);
                }
                handler(answer);
                reply->deleteLater();
            });
    }

    void fetch(const HttpDownloadRequest& request,
        const std::shared_ptr<QtDownloadTransfer>& transfer, const ProgressHandler& progress,
        const ReplyHandler& handler)
    {
        if (transfer->cancelled) {
            HttpReply cancelled;
            cancelled.error = HttpTransportError::Cancelled;
            cancelled.errorDescription = QStringLiteral("Operation canceled");
            handler(cancelled);
            return;
        }
        if (!manager)
            manager = new QNetworkAccessManager(context);
        QNetworkRequest outgoing(request.url);
        outgoing.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        outgoing.setTransferTimeout(int(request.idleTimeout.count()));
        if (tls)
            outgoing.setSslConfiguration(*tls);
        QNetworkReply* reply = manager->get(outgoing);
        // Without a bound, Qt's network thread reads ahead of this one's writes and the
        // whole image piles up in memory whenever the disk is the slower side; bounded, it
        // stops reading from the socket until the buffer is drained.
        reply->setReadBufferSize(downloadBufferBytes);
        transfer->reply = reply;
        auto end = std::make_shared<DownloadEnd>();
        const int file = request.file;
        QObject::connect(reply, &QNetworkReply::redirected, reply,
            [reply, end, rule = request.allowRedirect](const QUrl& target) {
                if (rule && rule(target)) {
                    Q_EMIT reply->redirectAllowed();
                    return;
                }
                end->refusedRedirect = target;
                reply->abort();
            });
        const qint64 largest = request.largestBody;
        const auto refuse = [reply, end] {
            end->tooLarge = true;
            reply->abort();
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, largest, refuse] {
            const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
            if (announced.isValid() && announced.toLongLong() > largest)
                refuse();
        });
        auto drain = [reply, end, file, largest, refuse] {
            if (end->writeError || end->refusedRedirect || end->tooLarge)
                return;
            const QByteArray bytes = reply->readAll();
            if (bytes.size() > largest - end->written) {
                refuse();
                return;
            }
            end->written += bytes.size();
            if (!writeAll(file, bytes)) {
                end->writeError = errno ? errno : EIO;
                reply->abort();
            }
        };
        QObject::connect(reply, &QNetworkReply::readyRead, reply, drain);
        if (progress)
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [reply, end, transfer, handler, drain] {
                drain();
                handler(downloadReplyOf(*reply, *end, transfer->cancelled));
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
    QMetaObject::invokeMethod(worker->context,
        HandedOver(
            [worker, request, handler = std::move(handler)] { worker->send(request, handler); }),
        Qt::QueuedConnection);
}

std::shared_ptr<HttpTransfer> QtHttpTransport::download(
    const HttpDownloadRequest& request, ProgressHandler progress, ReplyHandler handler)
{
    Worker* worker = worker_.get();
    auto transfer = std::make_shared<QtDownloadTransfer>();
    transfer->context = worker->context;
    QMetaObject::invokeMethod(worker->context,
        HandedOver([worker, request, transfer, progress = std::move(progress),
                       handler = std::move(handler)] {
            worker->fetch(request, transfer, progress, handler);
        }),
        Qt::QueuedConnection);
    // After the fetch on the same thread, so its reply exists unless it has already ended.
    // Ended here, the transfer reads as timed out: only a cancel() is a cancellation.
    QMetaObject::invokeMethod(worker->context, HandedOver([transfer, deadline = request.deadline] {
        if (QNetworkReply* reply = transfer->reply.data())
            QTimer::singleShot(deadline, reply, [reply] { reply->abort(); });
    }),
        Qt::QueuedConnection);
    return transfer;
}

} // namespace Platform
