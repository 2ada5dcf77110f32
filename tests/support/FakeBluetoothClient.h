#pragma once

#include "Platform/BluetoothClient.h"

#include <QList>

#include <functional>
#include <mutex>
#include <optional>

// A Bluetooth service a test describes. A device sent "remove" leaves the list, unless the
// test made the service ignore it; a test may also change the list between the two
// readings of a removal, as a pairing made meanwhile would.
class FakeBluetoothClient : public Platform::BluetoothClient
{
public:
    using Device = Platform::PairedBluetoothDevice;

    void setDevices(std::optional<QList<Device>> devices)
    {
        std::lock_guard lock(mutex_);
        devices_ = std::move(devices);
    }
    // Handles whose removal the service acknowledges but does not carry out.
    void ignoreRemovalOf(quint64 handle)
    {
        std::lock_guard lock(mutex_);
        ignored_ << handle;
    }
    // Runs after every removal sent.
    std::function<void(FakeBluetoothClient&)> afterRemove;

    QList<quint64> removals() const
    {
        std::lock_guard lock(mutex_);
        return removals_;
    }

    std::optional<QList<Device>> pairedDevices() const override
    {
        std::lock_guard lock(mutex_);
        return devices_;
    }
    void remove(quint64 handle) override
    {
        {
            std::lock_guard lock(mutex_);
            removals_ << handle;
            if (devices_ && !ignored_.contains(handle))
                devices_->removeIf(
                    [handle](const Device& device) { return device.handle == handle; });
        }
        if (afterRemove)
            afterRemove(*this);
    }

private:
    mutable std::mutex mutex_;
    std::optional<QList<Device>> devices_;
    QList<quint64> ignored_;
    QList<quint64> removals_;
};
