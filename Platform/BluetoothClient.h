#pragma once

#include "Platform/Seam.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace Platform
{

// One paired device as the system's Bluetooth service describes it. The service may leave
// any of the texts out.
struct PairedBluetoothDevice {
    // The service's own handle of the device object, for sending it the removal.
    quint64 handle = 0;
    std::optional<QString> addressString;
    std::optional<QString> name;
    std::optional<QString> nameOrAddress;
    bool isConnected = false;
    std::optional<QDateTime> recentAccessDate;
    // Whether the device object answers the unpublished "remove" message; only such a
    // device may be sent it.
    bool respondsToRemove = false;
};

class BluetoothClient
{
public:
    virtual ~BluetoothClient() = default;
    // The paired devices in the service's order; none when it gives no list.
    virtual std::optional<QList<PairedBluetoothDevice>> pairedDevices() const = 0;
    // Sends "remove" to the device of that handle and waits for it; its answer is not told.
    virtual void remove(quint64 handle) = 0;
};

// Linux offers no such service here: no list, and nothing to remove.
class LinuxBluetoothClient : public BluetoothClient
{
public:
    std::optional<QList<PairedBluetoothDevice>> pairedDevices() const override
    {
        return std::nullopt;
    }
    void remove(quint64) override { }
};

inline BluetoothClient& bluetoothClient()
{
    return Seam<BluetoothClient>::get();
}

} // namespace Platform
