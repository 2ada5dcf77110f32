/*
 * Lists the paired Bluetooth devices and removes chosen pairings through the platform's client.
 * For a removal, unpair walks one listing to send the requests, then takes a second listing and
 * derives the outcome from the addresses still in it. Both functions match devices by address
 * alone, so records without one are passed over.
 */
#include "Services/Privacy/BluetoothDevices.h"

#include "Platform/BluetoothClient.h"
#include "Services/Core/AppLogger.h"

#include <QCollator>

#include <algorithm>

namespace BluetoothDevices
{

namespace
{

QList<Platform::PairedBluetoothDevice> pairedDevices(const Platform::BluetoothClient& client)
{
    return client.pairedDevices().value_or(QList<Platform::PairedBluetoothDevice> {});
}

bool hasAddress(const Platform::PairedBluetoothDevice& device)
{
    return device.addressString && !device.addressString->isEmpty();
}

} // namespace

QList<BluetoothDevice> paired()
{
    QList<BluetoothDevice> devices;
    for (const Platform::PairedBluetoothDevice& device :
        pairedDevices(Platform::bluetoothClient())) {
        if (!hasAddress(device))
            continue;
        const QString address = *device.addressString;
        // The fallbacks apply to a missing name, not to an empty one: first nameOrAddress, then
        // the address itself.
        devices << BluetoothDevice { address,
            device.name.value_or(device.nameOrAddress.value_or(address)), device.isConnected,
            device.recentAccessDate };
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(devices.begin(), devices.end(),
        [&collator](const BluetoothDevice& a, const BluetoothDevice& b) {
            return collator.compare(a.name, b.name) < 0;
        });
    return devices;
}

UnpairResult unpair(const QSet<QString>& addresses)
{
    Platform::BluetoothClient& client = Platform::bluetoothClient();
    UnpairResult result;
    int attempts = 0;
    for (const Platform::PairedBluetoothDevice& device : pairedDevices(client)) {
        if (!device.addressString || !addresses.contains(*device.addressString))
            continue;
        // These go straight to the failures and are not counted as attempts, which keeps them out
        // of the subtraction below.
        if (device.isConnected || !device.respondsToRemove) {
            result.failed << *device.addressString;
            continue;
        }
        client.remove(device.handle);
        ++attempts;
    }

    // Must follow the removal loop, since it shows which pairings outlasted the requests.
    QSet<QString> stillListed;
    for (const Platform::PairedBluetoothDevice& device : pairedDevices(client))
        if (device.addressString)
            stillListed.insert(*device.addressString);
    QStringList stillPaired;
    // Addresses that failed above are normally still listed too; skipping them avoids reporting
    // them twice and subtracting them from attempts they were never part of.
    for (const QString& address : addresses)
        if (stillListed.contains(address) && !result.failed.contains(address))
            stillPaired << address;

    // Three attempts with one address still listed give 2. An address that appears only in the
    // second listing had no attempt, so the difference can fall below zero; the log line gets it
    // as it is, the result is clamped.
    const int difference = attempts - int(stillPaired.size());
    result.failed << stillPaired;
    QString line = QStringLiteral("bluetooth: usunięto parowań=");
    line += QString::number(difference);
    line += QStringLiteral(" nieudane=");
    line += QString::number(result.failed.size());
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("privacy"), line);
    result.removed = std::max(difference, 0);
    return result;
}

} // namespace BluetoothDevices
