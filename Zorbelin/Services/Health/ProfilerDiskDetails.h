#pragma once

#include "Platform/PropertyList.h"

#include <QHash>
#include <QString>

#include <optional>

namespace Platform
{
class DiskTools;
}

// What the system report says of one device name.
struct ProfilerDiskDetails {
    std::optional<QString> serialNumber;
    std::optional<QString> model;
    std::optional<QString> revision;
    std::optional<bool> trimSupport;
    std::optional<qint64> powerOnHours;

    bool operator==(const ProfilerDiskDetails&) const = default;
};

// By the report's device name ("disk0"), exactly as written there.
using ProfilerDetailsMap = QHash<QString, ProfilerDiskDetails>;

namespace ProfilerDetails
{

// Folds one decoded report value into the map: every object with a text "bsd_name",
// however deep, gives or updates that device's record; a value found replaces the stored
// one, a value not found leaves it.
void merge(const Platform::PlistValue& value, ProfilerDetailsMap& into);

// The NVMe report, then the SATA report, each folded in; a report the tool does not give,
// or gives as anything but a JSON object, adds nothing.
ProfilerDetailsMap load(const Platform::DiskTools& tools);

} // namespace ProfilerDetails
