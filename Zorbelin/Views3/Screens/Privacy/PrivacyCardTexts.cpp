/*
 * Turns the state of the Wi-Fi and Bluetooth cards into Polish labels, cells and messages. The
 * functions depend on their arguments alone and keep nothing but constant tables, so they can be
 * called in any order. Both date cell functions go through dateLabel(), which gives missing dates
 * one look.
 */
#include "Views3/Screens/Privacy/PrivacyCardTexts.h"

#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"

#include <QLocale>

#include <initializer_list>

namespace PrivacyCardTexts
{

QString dateLabel(const std::optional<QDateTime>& date)
{
    if (!date)
        return QStringLiteral("-");
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    // The day is taken after the change to local time: 23:30 UTC on 14 March is already 15 March
    // in Warsaw.
    return polish.toString(date->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

QString bluetoothSymbol(const QString& name)
{
    struct Rule {
        std::initializer_list<const char*> words;
        const char* symbol;
    };
    // The first matching rule wins, so order matters: "headphones" contains "phone" and would get
    // the phone symbol if the third rule came first. Words must be in lower case, because they are
    // compared with the lowered name.
    static const Rule rules[] = {
        { { "airpods", "słuchawki", "headphones", "buds" }, "airpods" },
        { { "watch" }, "applewatch" },
        { { "iphone", "phone" }, "iphone" },
        { { "ipad" }, "ipad" },
        { { "mouse", "mysz", "trackpad" }, "computermouse" },
        { { "keyboard", "klawiatura" }, "keyboard" },
        { { "macbook", "imac" }, "laptopcomputer" },
        { { "tv" }, "appletv" },
    };
    const QString lower = name.toLower();
    for (const Rule& rule : rules)
        for (const char* word : rule.words)
            if (lower.contains(QString::fromUtf8(word)))
                return QString::fromUtf8(rule.symbol);
    // Also the result for an empty name.
    return QStringLiteral("wave.3.right");
}

QString expandTitle(bool expanded, qsizetype count)
{
    if (expanded)
        return QStringLiteral("Zwiń");
    return QStringLiteral("Pokaż (") + OV3::Format::count(count) + u')';
}

QString selectionLabel(qsizetype selected, qsizetype selectable)
{
    return selected == selectable ? QStringLiteral("Odznacz") : QStringLiteral("Zaznacz wszystkie");
}

QString wifiRemoveTitle(bool removing, qsizetype selected)
{
    if (removing)
        return QStringLiteral("Usuwam…");
    return QStringLiteral("Usuń zaznaczone (") + OV3::Format::count(selected) + u')';
}

QString bluetoothRemoveTitle(qsizetype selected)
{
    return QStringLiteral("Usuń zaznaczone (") + OV3::Format::count(selected) + u')';
}

WiFiDatesRow wifiDatesRow(const std::optional<QHash<QString, WiFiNetworkDates>>& dates)
{
    // No value means the dates were not read yet, an empty hash that they were read and none
    // exist. Merging the two would bring the button back after an empty read.
    if (!dates)
        return WiFiDatesRow::button;
    return dates->isEmpty() ? WiFiDatesRow::noDates : WiFiDatesRow::headings;
}

QString datesButtonTitle(bool loading)
{
    return loading ? QStringLiteral("Czytam daty…")
                   : QStringLiteral("Pokaż daty (hasło administratora)");
}

std::pair<QString, QString> wifiDateCells(
    const QHash<QString, WiFiNetworkDates>& dates, const QString& ssid)
{
    const auto found = dates.constFind(ssid);
    // A network without an entry looks the same as one whose entry holds neither date; otherwise
    // each date may be missing on its own.
    if (found == dates.constEnd())
        return { dateLabel(std::nullopt), dateLabel(std::nullopt) };
    return { dateLabel(found->addedAt), dateLabel(found->lastJoinedAt) };
}

QString bluetoothDateCell(const BluetoothDevice& device)
{
    // A live connection takes precedence over any stored date.
    return device.isConnected ? QStringLiteral("teraz") : dateLabel(device.lastConnectedAt);
}

std::optional<QString> wifiRemovalMessage(const WiFiRemovalResult& result)
{
    const QString settings
        = QStringLiteral(" o nietypowej nazwie - usuń je w Ustawieniach systemowych.");
    if (const auto* removed = std::get_if<WiFiRemovalResult::Removed>(&result.value))
        return QStringLiteral("Usunięto ") + OV3::Format::count(removed->count) + u' '
            + (removed->count == 1 ? QStringLiteral("sieć") : QStringLiteral("sieci")) + u'.';
    if (const auto* partial = std::get_if<WiFiRemovalResult::Partial>(&result.value)) {
        const QString skipped = OV3::Format::count(partial->skipped.size());
        // With nothing removed the sentence starts at the skipped ones: 0 and 2 give "Pominięto 2
        // sieci o nietypowej nazwie…", while 3 and 2 give "Usunięto 3. Pominięto 2 o nietypowej
        // nazwie…".
        if (partial->removed <= 0)
            return QStringLiteral("Pominięto ") + skipped + QStringLiteral(" sieci") + settings;
        return QStringLiteral("Usunięto ") + OV3::Format::count(partial->removed)
            + QStringLiteral(". Pominięto ") + skipped + settings;
    }
    if (const auto* failed = std::get_if<WiFiRemovalResult::Failed>(&result.value))
        return QStringLiteral("Nie udało się usunąć: ") + failed->message;
    return std::nullopt;
}

QString bluetoothRemovalMessage(const BluetoothDevices::UnpairResult& result)
{
    // A single failure is enough for this wording, which gives both counts without a noun and so
    // needs no plural form.
    if (!result.failed.isEmpty())
        return QStringLiteral("Usunięto ") + OV3::Format::count(result.removed)
            + QStringLiteral(". Nie udało się usunąć ") + OV3::Format::count(result.failed.size())
            + QStringLiteral(" - sprawdź w Ustawieniach systemowych → Bluetooth.");
    // This noun has three forms: 1 urządzenie, 2 urządzenia, 5 urządzeń.
    return QStringLiteral("Usunięto ")
        + ov3Plural(result.removed, QStringLiteral("urządzenie"), QStringLiteral("urządzenia"),
            QStringLiteral("urządzeń"))
        + u'.';
}

} // namespace PrivacyCardTexts
