#include "Platform/MachineSerial.h"

#include <QFile>

namespace Platform
{

template <> std::shared_ptr<MachineSerial> Seam<MachineSerial>::makeDefault()
{
    return std::make_shared<LinuxMachineSerial>();
}

LinuxMachineSerial::LinuxMachineSerial(const QString& serialFile)
    : serialFile_(serialFile)
{
}

std::optional<QString> LinuxMachineSerial::serialNumber() const
{
    QFile file(serialFile_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // sysfs ends the value with a line break; a blank value is as good as none.
    const QString serial = QString::fromUtf8(file.readAll()).trimmed();
    if (serial.isEmpty())
        return std::nullopt;
    return serial;
}

} // namespace Platform
