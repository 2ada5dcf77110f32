#pragma once

#include "Platform/Seam.h"
#include "Platform/SmcKeyData.h"
#include "Platform/SmcKeyTable.h"

#include <QString>

#include <memory>
#include <optional>

namespace Platform
{

// One open connection to the system management controller; destroying it closes it.
class SmcConnection
{
public:
    virtual ~SmcConnection() = default;
    // One exchange of the 80-byte record; none when the call itself fails.
    virtual std::optional<SmcKeyData> call(const SmcKeyData& request) = 0;
};

// The system management controller. Safe from any thread; each open is its own connection.
class Smc
{
public:
    virtual ~Smc() = default;
    // None when there is no controller or it refuses the connection.
    virtual std::unique_ptr<SmcConnection> open() const = 0;
};

// A connection answered from a key table.
class SmcTableConnection : public SmcConnection
{
public:
    explicit SmcTableConnection(SmcKeyTable table)
        : table_(std::move(table))
    {
    }
    std::optional<SmcKeyData> call(const SmcKeyData& request) override
    {
        return table_.answer(request);
    }

private:
    SmcKeyTable table_;
};

// The kernel's sensors as controller keys, read afresh at each open. An applesmc chip gives
// its own keys (its temp*_label); the processor chips (coretemp, k10temp, zenpower,
// cpu_thermal) give "Tp" keys, the graphics chips (amdgpu, radeon, nouveau) "Tg" and the
// drives (nvme, drivetemp) "TH", each temp*_input in millidegrees as a "flt " value. The
// processor zones of the thermal class count only when no chip gave a processor key, since
// cpu_thermal is the same sensor in both places. Every fan*_input, with its fan*_max, gives
// "FNum", "F<i>Ac" and "F<i>Mx". Other chips give no key. With no key at all there is no
// controller.
class LinuxSmc : public Smc
{
public:
    explicit LinuxSmc(QString hwmonRoot = QStringLiteral("/sys/class/hwmon"),
        QString thermalRoot = QStringLiteral("/sys/class/thermal"));
    std::unique_ptr<SmcConnection> open() const override;

    static SmcKeyTable readTable(const QString& hwmonRoot, const QString& thermalRoot);

private:
    QString hwmonRoot_;
    QString thermalRoot_;
};

inline Smc& smc()
{
    return Seam<Smc>::get();
}

} // namespace Platform
