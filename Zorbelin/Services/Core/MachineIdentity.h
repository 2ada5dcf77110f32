#pragma once

#include <QString>

#include <optional>

// A stable, anonymous identifier of this machine and its hardware model. Only a digest
// of the serial leaves the machine. Stateless: every call asks the system again, from
// any thread.
namespace MachineIdentity
{

// The platform serial number, or "unknown-mac" when it cannot be read.
QString serialNumber();

// The hardware model as the system names it; empty when it names none.
QString model();

// SHA-256 of "<bundle identifier>:<serial>" as 64 lower-case hexadecimal digits. Without
// a bundle identifier the build's own is used, whatever the bundle information says.
QString hashedMachineID(
    const QString& serial, const std::optional<QString>& bundleIdentifier = std::nullopt);

} // namespace MachineIdentity
