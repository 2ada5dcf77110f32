#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The outcome of one exchange with the web service. Every exchange ends in one of these,
// never in an exception or an absent reply.
struct HubResponse {
    bool success = false;
    // A message for the user, or the service's own error text.
    std::optional<QString> error;
    // The whole reply object when one was parsed; otherwise a small object made by the
    // client ({"code": "transport"}, {"skipped": "telemetry_disabled"}, …).
    std::optional<QJsonObject> data;

    // The entry "code" of data when it is text.
    std::optional<QString> code() const;

    bool operator==(const HubResponse&) const = default;
};
