#pragma once

#include "Platform/Notifications.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>

// A notification centre a test sets up: its authorisation, the user's answer to the
// prompt and whether a request is taken. Every answer comes later on the main thread, as
// the centre's do; the user's answer to the prompt then becomes the status. A click is
// what the test sends through click().
class FakeNotifications : public Platform::Notifications
{
public:
    Authorization status = Authorization::authorized;
    bool userAllows = true;
    Failure addFailure;
    QList<Platform::NotificationRequest> added;
    int prompts = 0;

    void authorizationStatus(std::function<void(Authorization)> done) override
    {
        later([this, done] { done(status); });
    }
    void requestAuthorization(std::function<void(bool granted)> done) override
    {
        ++prompts;
        later([this, done] {
            status = userAllows ? Authorization::authorized : Authorization::denied;
            done(userAllows);
        });
    }
    void add(
        const Platform::NotificationRequest& request, std::function<void(Failure)> done) override
    {
        added.append(request);
        later([this, done] { done(addFailure); });
    }
    void setClickReceiver(std::function<void(const Platform::NotificationClick&)> receiver) override
    {
        receiver_ = std::move(receiver);
    }

    bool hasClickReceiver() const { return bool(receiver_); }
    void click(const Platform::NotificationClick& click)
    {
        if (receiver_)
            receiver_(click);
    }

private:
    template <typename Work> static void later(Work work)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    }

    std::function<void(const Platform::NotificationClick&)> receiver_;
};
