/*
 * Plays the network: post() and download() log what was asked, then call the reply handler before
 * returning or leave it for the test to trigger. A test's answer and a transfer's cancel() both
 * end in finish(), where the first to arrive is the one that reaches the download's handler. The
 * mutex guards the lists and each download's answered flag and cancel count, and it is released
 * before handlers run, so a handler may call back into this object.
 */
#pragma once

#include "Platform/HttpTransport.h"

#include <QList>

#include <mutex>
#include <unistd.h>

// Records every request. Answers at once with `reply` (a download with `downloadReply`,
// its body written to the request's file), or, when `deferred` is set, keeps the handlers
// until a test answers them one by one, in any order. A cancelled download that is still
// unanswered reports Cancelled inside cancel(), as early as a transport can.
class FakeHttpTransport : public Platform::HttpTransport
{
public:
    Platform::HttpReply reply = answer(200, R"({"success":true})");
    Platform::HttpReply downloadReply = answer(200, "disk image bytes");
    bool deferred = false;

    struct Download {
        Platform::HttpDownloadRequest request;
        ProgressHandler progress;
        ReplyHandler handler;
        bool answered = false;
        int cancels = 0;
    };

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
            // Positions here count deferred posts alone, so they can differ from positions in
            // requests_ when a test switches `deferred` halfway.
            pending_.append(std::move(handler));
            return;
        }
        // The reply is copied and the lock dropped before the handler runs, because std::mutex is
        // not recursive: a handler that posts again or reads requests() would otherwise deadlock.
        const Platform::HttpReply answerNow = reply;
        lock.unlock();
        handler(answerNow);
    }

    std::shared_ptr<Platform::HttpTransfer> download(const Platform::HttpDownloadRequest& request,
        ProgressHandler progress, ReplyHandler handler) override
    {
        // The list and the transfer share this record, so a cancel is counted on the same object
        // the test queries, and the record stays alive after the caller drops its transfer.
        auto entry = std::make_shared<Download>(
            Download { request, std::move(progress), std::move(handler) });
        {
            std::lock_guard lock(mutex_);
            downloads_.append(entry);
        }
        auto transfer = std::make_shared<Transfer>(this, entry);
        // When not deferred, the handler runs inside download(), before the caller has the
        // returned transfer in hand.
        if (!deferred)
            finish(*entry, downloadReply);
        return transfer;
    }

    qsizetype downloadCount() const
    {
        std::lock_guard lock(mutex_);
        return downloads_.size();
    }
    Platform::HttpDownloadRequest downloadRequest(qsizetype index) const
    {
        std::lock_guard lock(mutex_);
        return downloads_.at(index)->request;
    }
    int cancels(qsizetype index) const
    {
        std::lock_guard lock(mutex_);
        return downloads_.at(index)->cancels;
    }
    void reportProgress(qsizetype index, qint64 received, qint64 total)
    {
        entry(index)->progress(received, total);
    }
    // Writes the answer's body to the download's file and calls its handler, once.
    void respondToDownload(qsizetype index, const Platform::HttpReply& answer)
    {
        finish(*entry(index), answer);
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
            // Copied rather than taken out, so the other positions do not shift: with two requests
            // waiting, respond(1) followed by respond(0) reaches both.
            handler = pending_.at(index);
        }
        handler(answer);
    }

private:
    struct Transfer : Platform::HttpTransfer {
        Transfer(FakeHttpTransport* owner, std::shared_ptr<Download> entry)
            : owner(owner)
            , entry(std::move(entry))
        {
        }
        void cancel() override
        {
            {
                std::lock_guard lock(owner->mutex_);
                // Counted even if the download was answered before; finish() then returns without
                // a second reply.
                ++entry->cancels;
            }
            owner->finish(*entry,
                failure(
                    Platform::HttpTransportError::Cancelled, QStringLiteral("Operation canceled")));
        }
        // A plain pointer that keeps nothing alive: the transport must outlive any transfer that
        // may still be cancelled.
        FakeHttpTransport* owner;
        std::shared_ptr<Download> entry;
    };

    std::shared_ptr<Download> entry(qsizetype index) const
    {
        std::lock_guard lock(mutex_);
        return downloads_.at(index);
    }

    void finish(Download& download, Platform::HttpReply answer)
    {
        {
            std::lock_guard lock(mutex_);
            // Tests and sets the flag in one step under the lock. The first caller gets false and
            // goes on; a cancel() after respondToDownload() gets true and leaves without writing
            // or calling the handler.
            if (std::exchange(download.answered, true))
                return;
        }
        // The body is written with a single call, and any count other than its full size,
        // including -1 for an error, turns the answer into a failure. An empty body, as in a
        // cancellation, leaves the file untouched.
        if (!answer.body.isEmpty()
            && ::write(download.request.file, answer.body.constData(), size_t(answer.body.size()))
                != answer.body.size())
            answer = failure(Platform::HttpTransportError::Other, QStringLiteral("short write"));
        answer.body.clear();
        download.handler(answer);
    }

    mutable std::mutex mutex_;
    QList<Platform::HttpRequest> requests_;
    QList<ReplyHandler> pending_;
    QList<std::shared_ptr<Download>> downloads_;
};
