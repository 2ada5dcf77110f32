#pragma once

#include "Services/Core/HubResponse.h"

#include <QFuture>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class AppLogger;

namespace Platform
{
class HttpTransport;
}

// The application's only client of its web service: one HTTPS POST of a JSON object per
// exchange, the action named in the query and in the body. Every property is fixed at
// creation, so the client may be used from any thread and several requests may be in
// flight at once. Each request and each failure is logged under the category "hub";
// the error-report centre ignores that category, so a failing service never proposes a
// report about itself.
class HubClient
{
public:
    static HubClient& shared();

    // Without a transport each request goes through the platform's current one; without
    // a logger, through the application log. An injected logger must outlive every
    // request made through this client.
    explicit HubClient(
        std::shared_ptr<Platform::HttpTransport> transport = {}, AppLogger* logger = nullptr);

    // The start-up heartbeat; skipped (a success) unless usage statistics are allowed.
    QFuture<HubResponse> ping();
    QFuture<HubResponse> reportBug(
        const QString& message, const QString& email, const QString& logs);
    // A usage event; skipped (a success) unless usage statistics are allowed.
    QFuture<HubResponse> logEvent(const QString& name, const QJsonObject& data);
    // The one exchange every action goes through; fields of the payload that share a name
    // with a common field are overwritten by it.
    QFuture<HubResponse> request(const QString& action, const QJsonObject& payload);

    bool hasConfiguredAPIKey() const;

    const QUrl& baseURL() const { return baseURL_; }
    const QString& apiKey() const { return apiKey_; }
    const QString& appVersion() const { return appVersion_; }
    const QString& channel() const { return channel_; }
    const QString& machineHash() const { return machineHash_; }

private:
    static QString configuredAPIKey(
        const std::optional<QString>& environmentValue, const std::optional<QString>& bundleValue);
    static bool isTelemetryEnabled();
    QJsonObject body(const QString& action, const QJsonObject& payload) const;
    AppLogger& logger() const;

    std::shared_ptr<Platform::HttpTransport> transport_;
    QPointer<AppLogger> logger_;
    QUrl baseURL_;
    QString apiKey_;
    QString appVersion_;
    QString channel_;
    QString machineHash_;
};
