#pragma once

#include "Platform/WifiClient.h"

#include <mutex>

// A Wi-Fi service a test describes: no interface until one is given.
class FakeWifiClient : public Platform::WifiClient
{
public:
    void setInterface(std::optional<Platform::WifiInterface> interface)
    {
        std::lock_guard lock(mutex_);
        interface_ = std::move(interface);
    }
    // An interface of that name remembering those networks.
    void remember(const QList<std::optional<QString>>& ssids,
        std::optional<QString> name = QStringLiteral("en0"))
    {
        setInterface(
            Platform::WifiInterface { std::move(name), Platform::WifiConfiguration { ssids } });
    }

    std::optional<Platform::WifiInterface> defaultInterface() const override
    {
        std::lock_guard lock(mutex_);
        return interface_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<Platform::WifiInterface> interface_;
};
