#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// One paired device as listed: identified by its address.
struct BluetoothDevice {
    QString address;
    QString name;
    bool isConnected = false;
    std::optional<QDateTime> lastConnectedAt;

    QString id() const { return address; }
    bool operator==(const BluetoothDevice&) const = default;
};

// The devices paired with this machine, and removing their pairings. Both calls block on
// the system's Bluetooth service and may run on any thread; nothing is kept between them.
namespace BluetoothDevices
{

struct UnpairResult {
    // Pairings gone after the call, never below 0.
    int removed = 0;
    // Requested devices that were connected or refused the removal, then those still paired.
    QStringList failed;
    bool operator==(const UnpairResult&) const = default;
};

// Sorted by name, case-insensitively in the user's language; equal names keep the service's
// order.
QList<BluetoothDevice> paired();
UnpairResult unpair(const QSet<QString>& addresses);

} // namespace BluetoothDevices
