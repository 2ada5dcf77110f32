#pragma once

#include "Models/FanReading.h"
#include "Platform/Smc.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

// The temperature sensors and fans of the system management controller. Every failure is a
// missing value; blocking, any thread.
namespace TemperatureService
{

// The four temperature series.
enum class Kind { cpu, gpu, disk, battery };

// The controller's own temperatures: the processor and graphics means and the hottest disk.
struct ControllerTemperatures {
    std::optional<double> cpu;
    std::optional<double> gpu;
    std::optional<double> ssd;

    bool operator==(const ControllerTemperatures&) const = default;
};

// One open connection, closed when the object goes.
class SMC
{
public:
    static std::unique_ptr<SMC> open(const Platform::Smc& controller);

    std::optional<Platform::SmcKeyData> call(const Platform::SmcKeyData& request);
    static quint32 code(const QString& key);
    // Every key the controller lists, at most 4096, in index order.
    QStringList allKeys();
    std::optional<double> readNumber(const QString& key);

private:
    explicit SMC(std::unique_ptr<Platform::SmcConnection> connection)
        : connection_(std::move(connection))
    {
    }
    std::optional<Platform::SmcKeyData> keyInfo(quint32 key);
    std::optional<Platform::SmcKeyData> read(quint32 key, const Platform::SmcKeyData& info);

    std::unique_ptr<Platform::SmcConnection> connection_;
};

// The temperature keys, enumerated once and kept, even when the enumeration found none:
// enumerating costs thousands of exchanges. The monitor owns the one its passes share.
class KeyCache
{
public:
    QStringList keys(SMC& smc);

private:
    std::mutex lock_;
    std::optional<QStringList> keys_;
};

QStringList temperatureKeys(SMC& smc, KeyCache& cache);

ControllerTemperatures readSMC(const Platform::Smc& controller, KeyCache& cache);
// The fans in controller order; a fan whose speed cannot be read is left out. Nothing when
// the controller gives no fan count: a machine that cannot say how many fans it has is not
// thereby fanless.
std::optional<QList<FanReading>> readFans(const Platform::Smc& controller);

// "—" for no value, else the nearest whole degree (halves away from zero) and " °C".
QString format(std::optional<double> celsius);

} // namespace TemperatureService
