#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>

namespace Platform
{

// The platform serial number of the machine; none when it cannot be read.
class MachineSerial
{
public:
    virtual ~MachineSerial() = default;
    virtual std::optional<QString> serialNumber() const = 0;
};

// The DMI product serial. Only root may read it on most distributions, so an ordinary
// user gets none.
class LinuxMachineSerial : public MachineSerial
{
public:
    explicit LinuxMachineSerial(
        const QString& serialFile = QStringLiteral("/sys/class/dmi/id/product_serial"));
    std::optional<QString> serialNumber() const override;

private:
    QString serialFile_;
};

inline MachineSerial& machineSerial()
{
    return Seam<MachineSerial>::get();
}

} // namespace Platform
