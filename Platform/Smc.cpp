/*
 * Turns the kernel's hwmon and thermal files into a table of four-character keys and hands it out
 * as a connection. open() builds a new table through readTable(), so a connection keeps the
 * readings of the moment it was opened. readTable() walks the chips in number order, and one
 * KeyNames and one processor flag go along with the table from chip to chip. The thermal zones
 * come last because that flag decides whether they are read. A sensor that gives no usable number
 * is skipped and the rest still count.
 */
#include "Platform/Smc.h"

#include "Platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Platform
{

// Runs while Seam<Smc> holds its mutex, which is not recursive, so nothing built here may ask for
// smc().
template <> std::shared_ptr<Smc> Seam<Smc>::makeDefault()
{
    return std::make_shared<LinuxSmc>();
}

namespace
{

const QStringList processorChips { QStringLiteral("coretemp"), QStringLiteral("k10temp"),
    QStringLiteral("zenpower"), QStringLiteral("cpu_thermal") };
const QStringList graphicsChips { QStringLiteral("amdgpu"), QStringLiteral("radeon"),
    QStringLiteral("nouveau") };
const QStringList driveChips { QStringLiteral("nvme"), QStringLiteral("drivetemp") };
// A key holds two characters after its prefix.
constexpr int keysPerPrefix = 100;
// Fan keys have room for one digit; ten fans or more read as no fans anyway.
constexpr int fanKeyLimit = 10;

std::optional<QByteArray> readSensor(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll().trimmed();
    // A sensor that is switched off answers its read with an error, not with text.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

std::optional<double> readSensorNumber(const QString& path)
{
    const auto text = readSensor(path);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The entries of a sysfs class folder ("hwmon0", "hwmon10", "hwmon2") in number order.
QStringList numbered(const QString& root, const QString& stem)
{
    const QStringList names = FileSystem::sortedNames(root, stem.toUtf8());
    // Sorted as numbers, since as text "hwmon10" would come before "hwmon2" and the keys, dealt
    // out in this order, would follow. A name whose rest is not a number is dropped.
    QList<std::pair<int, QString>> order;
    for (const QString& name : names) {
        bool ok = false;
        const int number = name.mid(stem.size()).toInt(&ok);
        if (ok)
            order.append({ number, name });
    }
    std::sort(order.begin(), order.end());
    QStringList sorted;
    for (const auto& [number, name] : order)
        sorted.append(QDir(root).filePath(name));
    return sorted;
}

// The numbers N of a chip's files called <stem>N_input, in number order.
QList<int> inputs(const QString& chip, const QString& stem)
{
    // The wildcard below lets anything stand between the stem and "_input"; this keeps only digits
    // there, so "temp12_input" gives 12.
    static const QRegularExpression digits(QStringLiteral("^[a-z]+(\\d+)_input$"));
    QList<int> numbers;
    for (const QString& name :
        QDir(chip).entryList({ stem + QStringLiteral("*_input") }, QDir::Files)) {
        const auto match = digits.match(name);
        if (match.hasMatch())
            numbers.append(match.captured(1).toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// Deals out keys for chips that have none of their own. The count for each prefix runs on from
// chip to chip, so a second processor chip continues where the first one stopped.
class KeyNames
{
public:
    // The next free key of `prefix` ("Tp00", "Tp01", …); none once the prefix is full.
    std::optional<QByteArray> next(const QByteArray& prefix, const SmcKeyTable& table)
    {
        // A reference into the hash: the count moves on even past keys the table already holds,
        // and a new prefix starts at 0.
        int& used = used_[prefix];
        while (used < keysPerPrefix) {
            const QByteArray key = prefix + QByteArray::number(used++).rightJustified(2, '0');
            if (!table.contains(key))
                return key;
        }
        return std::nullopt;
    }

private:
    QHash<QByteArray, int> used_;
};

// The first two are capital T with a small letter, the form dealt out here as "Tp"; "TC0P" is a
// label that matches too. "Tg" and "TH" keys do not, so they never hold back the thermal zones.
bool isProcessorKey(QByteArrayView key)
{
    for (const char* prefix : { "Tp", "Te", "TC", "Tc" })
        if (key.startsWith(prefix))
            return true;
    return false;
}

void addChipTemperatures(
    const QString& chip, const QString& name, SmcKeyTable& table, KeyNames& names, bool& processor)
{
    // Still empty after the choice below only for applesmc, whose keys come from its labels.
    QByteArray prefix;
    if (processorChips.contains(name))
        prefix = "Tp";
    else if (graphicsChips.contains(name))
        prefix = "Tg";
    else if (driveChips.contains(name))
        prefix = "TH";
    else if (name != QLatin1String("applesmc"))
        return;

    for (const int number : inputs(chip, QStringLiteral("temp"))) {
        const QString stem = QDir(chip).filePath(QStringLiteral("temp%1_").arg(number));
        // Read before a key is asked for, so a silent sensor uses up no number.
        const auto milli = readSensorNumber(stem + QStringLiteral("input"));
        if (!milli)
            continue;
        std::optional<QByteArray> key;
        if (prefix.isEmpty()) {
            const auto label = readSensor(stem + QStringLiteral("label"));
            // The table packs just the first four bytes of a key, so a longer label could fall on
            // another sensor's key.
            if (label && label->size() == 4)
                key = *label;
        } else {
            key = names.next(prefix, table);
        }
        if (!key)
            continue;
        // Millidegrees to degrees: 45500 becomes 45.5.
        table.addFloat(*key, float(*milli / 1000.0));
        // Set only once a value is in the table: a processor chip whose sensors all fail still
        // leaves the thermal zones to be read.
        processor = processor || isProcessorKey(*key);
    }
}

void addThermalZones(const QString& root, SmcKeyTable& table, KeyNames& names)
{
    for (const QString& zone : numbered(root, QStringLiteral("thermal_zone"))) {
        const auto type = readSensor(QDir(zone).filePath(QStringLiteral("type")));
        if (!type || !(type->startsWith("cpu") || *type == "x86_pkg_temp"))
            continue;
        const auto milli = readSensorNumber(QDir(zone).filePath(QStringLiteral("temp")));
        if (!milli)
            continue;
        if (const auto key = names.next("Tp", table))
            table.addFloat(*key, float(*milli / 1000.0));
    }
}

} // namespace

LinuxSmc::LinuxSmc(QString hwmonRoot, QString thermalRoot)
    : hwmonRoot_(std::move(hwmonRoot))
    , thermalRoot_(std::move(thermalRoot))
{
}

SmcKeyTable LinuxSmc::readTable(const QString& hwmonRoot, const QString& thermalRoot)
{
    SmcKeyTable table;
    KeyNames names;
    bool processor = false;
    int fans = 0;
    for (const QString& chip : numbered(hwmonRoot, QStringLiteral("hwmon"))) {
        const auto name = readSensor(QDir(chip).filePath(QStringLiteral("name")));
        if (!name)
            continue;
        addChipTemperatures(chip, QString::fromUtf8(*name), table, names, processor);
        for (const int number : inputs(chip, QStringLiteral("fan"))) {
            const QString stem = QDir(chip).filePath(QStringLiteral("fan%1_").arg(number));
            const auto rpm = readSensorNumber(stem + QStringLiteral("input"));
            if (!rpm)
                continue;
            // Fans are numbered across all chips without gaps, from 0: fan1 and fan3 of the first
            // chip become F0 and F1. Past the limit they are still counted for "FNum" but get no
            // keys.
            if (fans < fanKeyLimit) {
                const QByteArray index = QByteArray::number(fans);
                table.addFloat("F" + index + "Ac", float(*rpm));
                if (const auto max = readSensorNumber(stem + QStringLiteral("max")))
                    table.addFloat("F" + index + "Mx", float(*max));
            }
            ++fans;
        }
    }
    // The count is a single byte, and without the cap 256 fans would read as 0. With no fan the
    // key is left out, so that a machine without sensors gives an empty table and open() returns
    // null.
    if (fans > 0)
        table.add("FNum", "ui8 ", QByteArray(1, char(std::min(fans, 255))));
    if (!processor)
        addThermalZones(thermalRoot, table, names);
    return table;
}

std::unique_ptr<SmcConnection> LinuxSmc::open() const
{
    SmcKeyTable table = readTable(hwmonRoot_, thermalRoot_);
    if (table.isEmpty())
        return nullptr;
    return std::make_unique<SmcTableConnection>(std::move(table));
}

} // namespace Platform
