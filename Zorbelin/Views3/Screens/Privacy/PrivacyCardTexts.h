#pragma once

#include "Services/Privacy/BluetoothDevices.h"
#include "Services/Privacy/WiFiNetworks.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>

// The words of the Wi-Fi and Bluetooth cards, apart from the widgets that show them.
namespace PrivacyCardTexts
{

// "14 mar 2025" in the Polish medium style; "-" for no date.
QString dateLabel(const std::optional<QDateTime>& date);
// The symbol for a device, guessed from words in its name.
QString bluetoothSymbol(const QString& name);

// "Zwiń" while expanded, else "Pokaż (<count>)".
QString expandTitle(bool expanded, qsizetype count);
// "Odznacz" when everything selectable is selected (also none of none).
QString selectionLabel(qsizetype selected, qsizetype selectable);
QString wifiRemoveTitle(bool removing, qsizetype selected);
QString bluetoothRemoveTitle(qsizetype selected);

// What the Wi-Fi dates row holds: the button until the dates were read, then the sentence
// for none or the column headings.
enum class WiFiDatesRow { button, noDates, headings };
WiFiDatesRow wifiDatesRow(const std::optional<QHash<QString, WiFiNetworkDates>>& dates);
QString datesButtonTitle(bool loading);
// A network's two date cells; "-" in both without an entry.
std::pair<QString, QString> wifiDateCells(
    const QHash<QString, WiFiNetworkDates>& dates, const QString& ssid);
// The Bluetooth date cell.
QString bluetoothDateCell(const BluetoothDevice& device);

// The sentence after a Wi-Fi removal; none after a dismissed prompt.
std::optional<QString> wifiRemovalMessage(const WiFiRemovalResult& result);
QString bluetoothRemovalMessage(const BluetoothDevices::UnpairResult& result);

} // namespace PrivacyCardTexts
