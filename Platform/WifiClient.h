#pragma once

#include "Platform/Seam.h"

#include <QList>
#include <QString>

#include <optional>

namespace Platform
{

// What the system's Wi-Fi service tells of the default interface: its name, and the
// networks its configuration remembers, in the configuration's order. Each is optional
// because the service may leave it out.
struct WifiConfiguration {
    // One entry per remembered network profile; none for a profile without a name.
    QList<std::optional<QString>> profileSsids;
};

struct WifiInterface {
    std::optional<QString> name;
    std::optional<WifiConfiguration> configuration;
};

class WifiClient
{
public:
    virtual ~WifiClient() = default;
    // None when the machine has no Wi-Fi interface.
    virtual std::optional<WifiInterface> defaultInterface() const = 0;
};

// Linux has no such service: there is no interface, so nothing is listed or removed.
class LinuxWifiClient : public WifiClient
{
public:
    std::optional<WifiInterface> defaultInterface() const override { return std::nullopt; }
};

inline WifiClient& wifiClient()
{
    return Seam<WifiClient>::get();
}

} // namespace Platform
