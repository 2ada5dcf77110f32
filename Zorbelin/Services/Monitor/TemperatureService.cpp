/*
 * Reads temperatures and fan speeds by exchanging request and reply records with the system
 * management controller. Both readSMC and readFans open a connection of their own and then ask key
 * by key: one exchange gives a key's size and type, a second its bytes, and decode turns those
 * into a number. Which temperature keys to ask for comes from the KeyCache passed in, so passes
 * sharing one cache do not repeat the enumeration. Failures travel up as empty optionals, and a
 * sensor or fan that fails is skipped without ending the pass.
 */
#include "Services/Monitor/TemperatureService.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace TemperatureService
{

namespace
{

using Platform::SmcKeyData;

// Bounds the enumeration, since the count comes from the controller and each index costs an
// exchange.
constexpr quint32 maxKeys = 4096;

bool startsWithAny(const QString& key, std::initializer_list<const char*> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
        [&](const char* prefix) { return key.startsWith(QLatin1String(prefix)); });
}

// A plausible temperature lies strictly between 5 and 120 degrees.
bool plausible(double celsius)
{
    return celsius > 5 && celsius < 120;
}

std::optional<double> mean(const QList<double>& values)
{
    // Without this an empty list would divide zero by zero and give NaN instead of no value.
    if (values.isEmpty())
        return std::nullopt;
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / double(values.size());
}

// The type code reported by the key's info picks the conversion; a type not handled here gives no
// value.
std::optional<double> decode(const SmcKeyData& reply, quint32 type, quint32 size)
{
    const quint8* b = reply.value();
    if (type == Platform::smcCode("flt ")) {
        if (size != 4)
            return std::nullopt;
        // The float is read little-endian, while the integer and fixed-point types below are read
        // most significant byte first.
        const double value = qFromLittleEndian<float>(b);
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }
    if (type == Platform::smcCode("sp78")) {
        if (size != 2)
            return std::nullopt;
        // Signed, with 8 fractional bits: bytes 2D 80 make 11648, and 11648 / 256 is 45.5. The
        // cast through qint16 keeps the sign, so FF 00 gives -1.
        return double(qint16(quint16(b[0] << 8 | b[1]))) * 0.00390625;
    }
    if (type == Platform::smcCode("fpe2")) {
        if (size != 2)
            return std::nullopt;
        // Unsigned, with 2 fractional bits: bytes 1F 40 make 8000, which is 2000 after the
        // scaling.
        return double(quint16(b[0] << 8 | b[1])) * 0.25;
    }
    if (type == Platform::smcCode("ui8 "))
        return double(b[0]);
    if (type == Platform::smcCode("ui16"))
        return double(qFromBigEndian<quint16>(b));
    if (type == Platform::smcCode("ui32"))
        return double(qFromBigEndian<quint32>(b));
    return std::nullopt;
}

} // namespace

std::unique_ptr<SMC> SMC::open(const Platform::Smc& controller)
{
    auto connection = controller.open();
    if (!connection)
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<SMC>(new SMC(std::move(connection)));
}

std::optional<SmcKeyData> SMC::call(const SmcKeyData& request)
{
    return connection_->call(request);
}

quint32 SMC::code(const QString& key)
{
    return Platform::smcCode(key.toUtf8());
}

std::optional<SmcKeyData> SMC::keyInfo(quint32 key)
{
    SmcKeyData request;
    request.setKey(key);
    request.setCommand(SmcKeyData::keyInfo);
    return call(request);
}

// A read carries the size, type and attributes the key's info gave.
std::optional<SmcKeyData> SMC::read(quint32 key, const SmcKeyData& info)
{
    SmcKeyData request;
    request.setKey(key);
    request.setDataSize(info.dataSize());
    request.setDataType(info.dataType());
    request.setAttributesWord(info.attributesWord());
    request.setCommand(SmcKeyData::readKey);
    return call(request);
}

QStringList SMC::allKeys()
{
    const quint32 countKey = code(QStringLiteral("#KEY"));
    const auto info = keyInfo(countKey);
    if (!info)
        return {};
    const auto count = read(countKey, *info);
    if (!count)
        return {};

    const quint32 n = std::min(qFromBigEndian<quint32>(count->value()), maxKeys);
    QStringList keys;
    // An index whose exchange fails is passed over, so the list can be shorter than n.
    for (quint32 i = 0; i < n; ++i) {
        SmcKeyData byIndex;
        byIndex.setCommand(SmcKeyData::keyByIndex);
        byIndex.setIndex(i);
        if (const auto reply = call(byIndex))
            keys.append(QString::fromUtf8(Platform::smcChars(reply->key())));
    }
    return keys;
}

std::optional<double> SMC::readNumber(const QString& key)
{
    const quint32 packed = code(key);
    const auto info = keyInfo(packed);
    if (!info || info->dataSize() == 0)
        return std::nullopt;
    const auto reply = read(packed, *info);
    if (!reply)
        return std::nullopt;
    return decode(*reply, info->dataType(), info->dataSize());
}

QStringList KeyCache::keys(SMC& smc)
{
    // Held through the whole enumeration: a second thread arriving meanwhile waits and then takes
    // the stored list instead of enumerating again.
    std::lock_guard hold(lock_);
    if (keys_)
        return *keys_;
    QStringList found;
    for (const QString& key : smc.allKeys())
        if (startsWithAny(key, { "Tp", "Te", "TC", "Tc", "Tg", "TG", "TH" }))
            found.append(key);
    keys_ = found;
    return found;
}

QStringList temperatureKeys(SMC& smc, KeyCache& cache)
{
    return cache.keys(smc);
}

ControllerTemperatures readSMC(const Platform::Smc& controller, KeyCache& cache)
{
    const auto smc = SMC::open(controller);
    if (!smc)
        return {};
    QList<double> processor;
    QList<double> graphics;
    // Empty until the first TH key reads; value_or then compares that reading with itself, and
    // later ones can only raise it.
    std::optional<double> disk;
    for (const QString& key : temperatureKeys(*smc, cache)) {
        const auto value = smc->readNumber(key);
        // Dropped before averaging, so that readings of 50, 60 and 0 give a mean of 55 and not
        // about 36.7.
        if (!value || !plausible(*value))
            continue;
        if (startsWithAny(key, { "Tp", "Te", "TC", "Tc" }))
            processor.append(*value);
        else if (startsWithAny(key, { "Tg", "TG" }))
            graphics.append(*value);
        else if (key.startsWith(QLatin1String("TH")))
            disk = std::max(disk.value_or(*value), *value);
    }
    return { mean(processor), mean(graphics), disk };
}

std::optional<QList<FanReading>> readFans(const Platform::Smc& controller)
{
    const auto smc = SMC::open(controller);
    if (!smc)
        return std::nullopt;
    const auto count = smc->readNumber(QStringLiteral("FNum"));
    if (!count)
        return std::nullopt;
    // The controller did answer here, hence an empty list and not the missing value used above.
    // Staying below ten also keeps the fan number to one digit, so the keys built from it, such as
    // F0Ac, remain four characters long.
    if (!(*count > 0 && *count < 10))
        return QList<FanReading> {};
    QList<FanReading> fans;
    for (int i = 0; i < int(*count); ++i) {
        const QString number = QString::number(i);
        const auto rpm = smc->readNumber(QLatin1Char('F') + number + QStringLiteral("Ac"));
        // Zero passes as the speed of a stopped fan. A skipped fan leaves a gap in the numbering,
        // because each reading carries its own index i.
        if (!rpm || !(*rpm >= 0 && *rpm < 20000))
            continue;
        auto max = smc->readNumber(QLatin1Char('F') + number + QStringLiteral("Mx"));
        // A maximum not above the current speed is dropped while the fan is kept: 2000 with a
        // maximum of 0 is listed without one.
        if (max && !(*max > *rpm))
            max.reset();
        fans.append({ i, *rpm, max });
    }
    return fans;
}

QString format(std::optional<double> celsius)
{
    // The result of llround is unspecified for NaN and infinity, so they are caught first.
    if (!celsius || !std::isfinite(*celsius))
        return QStringLiteral("—");
    return QString::number(std::llround(*celsius)) + QStringLiteral(" °C");
}

} // namespace TemperatureService
