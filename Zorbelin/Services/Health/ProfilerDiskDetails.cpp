/*
 * Collects per-device details from the system report tool. load runs the tool once for each report
 * type, parses the JSON, converts it with DiskHealthValues::fromJson and hands it to merge, which
 * walks the tree and updates the map. Each field is looked up under several key spellings, and
 * what isn't found stays unset. Because later finds replace earlier ones, the order of the reports
 * and of the nesting decides which value remains.
 */
#include "Services/Health/ProfilerDiskDetails.h"

#include "Platform/DiskTools.h"
#include "Services/Health/DiskHealthValues.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ProfilerDetails
{

using Platform::PlistValue;

namespace
{

// Key order is preference order. A key whose value can't be read doesn't end the search, and the
// test is for presence, so a false boolean counts as found.
template <typename T, typename Read>
std::optional<T> firstOf(
    const PlistValue& object, std::initializer_list<const char*> keys, Read read)
{
    for (const char* key : keys)
        if (auto value = read(object[QLatin1String(key)]))
            return value;
    return std::nullopt;
}

std::optional<QString> nonEmptyText(const PlistValue& value)
{
    const auto text = value.toString();
    if (!text)
        return std::nullopt;
    // Blank text counts as missing, so that it neither hides a later key in firstOf nor overwrites
    // a stored value in merge.
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

template <typename T> void replaceIfFound(std::optional<T>& stored, const std::optional<T>& found)
{
    if (found)
        stored = found;
}

} // namespace

void merge(const PlistValue& value, ProfilerDetailsMap& into)
{
    if (value.type() == PlistValue::Type::array) {
        for (const PlistValue& item : value.items())
            merge(item, into);
        return;
    }
    if (value.type() != PlistValue::Type::dictionary)
        return;
    // An object without a text name is no device itself, but its members are still searched below.
    if (const auto name = value[QStringLiteral("bsd_name")].toString()) {
        ProfilerDiskDetails found;
        found.trimSupport = firstOf<bool>(value,
            { "spnvme_trim_support", "spsata_trim_support", "trim_support", "trim" },
            DiskHealthValues::boolFromYesNo);
        found.powerOnHours = firstOf<qint64>(value,
            { "power_on_hours", "spnvme_power_on_hours", "spsata_power_on_hours",
                "POWER_ON_HOURS" },
            DiskHealthValues::intFromAny);
        found.serialNumber = firstOf<QString>(
            value, { "device_serial", "serial_number", "serial_num" }, nonEmptyText);
        found.model = firstOf<QString>(value, { "device_model", "_name" }, nonEmptyText);
        found.revision = firstOf<QString>(value, { "device_revision", "revision" }, nonEmptyText);
        // This creates the record even when no field was found. The reference must not be used
        // after the recursion below, since an insertion into the hash can invalidate it.
        ProfilerDiskDetails& stored = into[*name];
        replaceIfFound(stored.serialNumber, found.serialNumber);
        replaceIfFound(stored.model, found.model);
        replaceIfFound(stored.revision, found.revision);
        replaceIfFound(stored.trimSupport, found.trimSupport);
        replaceIfFound(stored.powerOnHours, found.powerOnHours);
    }
    for (const auto& [key, member] : value.entries())
        merge(member, into);
}

ProfilerDetailsMap load(const Platform::DiskTools& tools)
{
    ProfilerDetailsMap details;
    for (const QString& dataType :
        { QStringLiteral("SPNVMeDataType"), QStringLiteral("SPSerialATADataType") }) {
        const auto output = tools.run(
            QStringLiteral("/usr/sbin/system_profiler"), { dataType, QStringLiteral("-json") });
        // A failed report is passed over so that the other one can still contribute.
        if (!output)
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*output, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            continue;
        // The report's list sits under its own type name; when that member is missing, merge
        // receives an empty value and adds nothing.
        merge(DiskHealthValues::fromJson(document.object().value(dataType)), details);
    }
    return details;
}

} // namespace ProfilerDetails
