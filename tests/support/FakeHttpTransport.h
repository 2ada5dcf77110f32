#pragma once

#include "Platform/HttpTransport.h"

#include <QList>

#include <mutex>

// Records every request. Answers at once with `reply`, or, when `deferred` is set, keeps
// the handlers until a test answers them one by one, in any order.
class FakeHttpTransport : public Platform::HttpTransport
{
public:
    Platform::HttpReply reply = answer(200, R"({"success":true})");
    bool deferred = false;

    static Platform::HttpReply answer(int status, const QByteArray& body = {})
    {
        Platform::HttpReply result;
        result.status = status;
        result.body = body;
        return result;
    }
    static Platform::HttpReply failure(
        Platform::HttpTransportError error, const QString& description = QStringLiteral("failed"))
    {
        Platform::HttpReply result;
        result.error = error;
        result.errorDescription = description;
        return result;
    }

    void post(const Platform::HttpRequest& request, ReplyHandler handler) override
    {
        std::unique_lock lock(mutex_);
        requests_.append(request);
        if (deferred) {
            pending_.append(std::move(handler));
            return;
        }
        const Platform::HttpReply answerNow = reply;
        lock.unlock();
        handler(answerNow);
    }

    QList<Platform::HttpRequest> requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // Answers the index-th deferred request.
    void respond(int index, const Platform::HttpReply& answer)
    {
        ReplyHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = pending_.at(index);
        }
        handler(answer);
    }

private:
    mutable std::mutex mutex_;
    QList<Platform::HttpRequest> requests_;
    QList<ReplyHandler> pending_;
};
