#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// One remembered network, numbered by its place in the sorted list.
struct WiFiNetwork {
    QString ssid;
    int index = 0;

    // "<index>:<ssid>", which list views key their rows by.
    QString id() const;
    bool operator==(const WiFiNetwork&) const = default;
};

struct WiFiNetworkDates {
    std::optional<QDateTime> addedAt;
    std::optional<QDateTime> lastJoinedAt;
    bool operator==(const WiFiNetworkDates&) const = default;
};

// What became of a request to forget networks.
struct WiFiRemovalResult {
    // Every removable name was handed to the removal, which succeeded.
    struct Removed {
        int count = 0;
        bool operator==(const Removed&) const = default;
    };
    // Some names could not be handed over and were left alone, in request order.
    struct Partial {
        int removed = 0;
        QStringList skipped;
        bool operator==(const Partial&) const = default;
    };
    // Nothing usable happened; the sentence is for the user.
    struct Failed {
        QString message;
        bool operator==(const Failed&) const = default;
    };
    struct Cancelled {
        bool operator==(const Cancelled&) const = default;
    };

    std::variant<Removed, Partial, Failed, Cancelled> value;
    bool operator==(const WiFiRemovalResult&) const = default;
};

// The networks the default Wi-Fi interface remembers, and forgetting them with the
// administrator right. Nothing is kept between calls.
namespace WiFiNetworks
{

// Any thread.
QList<WiFiNetwork> remembered();
// Whether a name may be handed to the removal command: short enough for a network name,
// and free of anything a shell or the tool could misread.
bool isRemovableSSID(const QString& ssid);
// At most one administrator prompt, none when nothing is removable or there is no
// interface; the work runs off the caller's thread.
QFuture<WiFiRemovalResult> remove(const QStringList& ssids);
// Reads the system's file of known networks with the administrator right, one prompt per
// call; none when it cannot be read or understood.
QFuture<std::optional<QHash<QString, WiFiNetworkDates>>> dates();

} // namespace WiFiNetworks
