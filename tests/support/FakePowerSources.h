/*
 * Plays the battery hardware: a test stores a set of properties, or has setCharge() build one, and
 * smartBattery() hands it back and counts the call. The mutex covers the properties and the count,
 * while the internal battery flag is a separate atomic. A reader on another thread may therefore
 * see the flag change before the properties do.
 */
#pragma once

#include "Platform/PowerSources.h"

#include <atomic>
#include <mutex>

// The battery a test chooses; counts its readings so a test sees when the screen reads.
class FakePowerSources : public Platform::PowerSources
{
public:
    void setBattery(std::optional<Platform::BatteryProperties> battery)
    {
        std::lock_guard lock(mutex_);
        battery_ = std::move(battery);
    }
    void setHasInternalBattery(bool has) { hasInternalBattery_ = has; }
    // A sound internal battery at this charge, on external power or not (left out: unknown).
    void setCharge(qint64 percent, std::optional<bool> externalConnected)
    {
        namespace Key = Platform::BatteryKey;
        using Platform::PlistValue;
        // The raw maximum of 4500 is 90 percent of the design capacity of 5000. With maxCapacity
        // at 100, `percent` serves as currentCapacity unchanged, and it is not clamped.
        Platform::BatteryProperties battery {
            { Key::designCapacity, PlistValue::integer(5000) },
            { Key::appleRawMaxCapacity, PlistValue::integer(4500) },
            { Key::currentCapacity, PlistValue::integer(percent) },
            { Key::maxCapacity, PlistValue::integer(100) },
            { Key::isCharging, PlistValue::boolean(false) },
        };
        if (externalConnected)
            battery.insert(Key::externalConnected, PlistValue::boolean(*externalConnected));
        setHasInternalBattery(true);
        setBattery(std::move(battery));
    }

    std::optional<Platform::BatteryProperties> smartBattery() const override
    {
        std::lock_guard lock(mutex_);
        // Readings that return no battery count as well; hasInternalBattery() does not.
        ++reads_;
        return battery_;
    }
    bool hasInternalBattery() const override { return hasInternalBattery_; }

    int reads() const
    {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<Platform::BatteryProperties> battery_;
    std::atomic<bool> hasInternalBattery_ = false;
    mutable int reads_ = 0;
};
