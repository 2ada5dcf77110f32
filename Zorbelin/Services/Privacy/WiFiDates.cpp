/*
 * Reads when the known Wi-Fi networks were added and last used, from a system property list that
 * is fetched with administrator rights. dates runs plutil to print the file as XML, and readDates
 * turns that output into a hash from network name to its two dates. No value at all means that the
 * file could not be read; an empty hash means that it was read and gave no named network.
 */
#include "Services/Privacy/WiFiNetworks.h"

#include "Platform/Paths.h"
#include "Platform/ProcessRunner.h"
#include "Platform/PropertyList.h"
#include "Platform/ToolPaths.h"
#include "Services/Core/AdminRunner.h"
#include "Services/Core/AppLogger.h"

namespace WiFiNetworks
{

namespace
{

using Platform::PlistValue;

const QString ssidKeyPrefix = QStringLiteral("wifi.network.ssid.");

// Tries the three keys in order, each as text and then as bytes, and falls back on the entry's own
// key: "wifi.network.ssid.Cafe" gives "Cafe", while the bare prefix gives no name.
std::optional<QString> nameOf(const QString& key, const PlistValue& entry)
{
    for (const char* nameKey : { "SSIDString", "SSID", "ssid" }) {
        const PlistValue& value = entry[QString::fromLatin1(nameKey)];
        if (const auto text = value.toString(); text && !text->isEmpty())
            return text;
        // Qt's own decoding would repair a broken name silently; a broken one is no name.
        if (const auto data = value.toData()) {
            const auto text = Platform::decodeOutput(*data, Platform::OutputDecoding::Reject);
            if (text && !text->isEmpty())
                return text;
        }
    }
    if (key.startsWith(ssidKeyPrefix) && key.size() > ssidKeyPrefix.size())
        return key.mid(ssidKeyPrefix.size());
    return std::nullopt;
}

// Gives the newest date among the keys. Keys without a date are passed over, and if none has one
// the result is empty.
std::optional<QDateTime> latest(const PlistValue& entry, std::initializer_list<const char*> keys)
{
    std::optional<QDateTime> found;
    for (const char* key : keys) {
        const auto date = entry[QString::fromLatin1(key)].toDate();
        if (date && (!found || *date > *found))
            found = date;
    }
    return found;
}

std::optional<QHash<QString, WiFiNetworkDates>> readDates(const AdminRunner::Result& answer)
{
    if (answer.cancelled || answer.exitCode != 0)
        return std::nullopt;
    const auto file = Platform::PropertyList::fromBytes(answer.standardOutput.toUtf8());
    if (!file || file->type() != PlistValue::Type::dictionary)
        return std::nullopt;
    QHash<QString, WiFiNetworkDates> dates;
    for (const auto& [key, entry] : file->entries()) {
        if (entry.type() != PlistValue::Type::dictionary)
            continue;
        const auto name = nameOf(key, entry);
        if (!name)
            continue;
        // insert replaces, so if two entries give the same name, the one met later stays and the
        // count logged below is lower than the number of entries.
        dates.insert(*name,
            { latest(entry, { "AddedAt", "addedAt", "AddReason", "CreatedAt" }),
                latest(entry,
                    { "JoinedByUserAt", "JoinedBySystemAt", "LastConnected", "UpdatedAt",
                        "LastDiscoveredAt", "lastJoined" }) });
    }
    // The log gets two counts and no network names.
    QString line = QStringLiteral("wifi: wpisow w pliku ");
    line += QString::number(file->entries().size());
    line += QStringLiteral(", odczytano daty dla ");
    line += QString::number(dates.size());
    line += QStringLiteral(" sieci");
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("privacy"), line);
    return dates;
}

} // namespace

QFuture<std::optional<QHash<QString, WiFiNetworkDates>>> dates()
{
    const auto plutil = Platform::toolPaths().tool(QStringLiteral("/usr/bin/plutil"));
    if (!plutil)
        return QtFuture::makeReadyFuture(std::optional<QHash<QString, WiFiNetworkDates>> {});
    // "-o -" sends the result to standard output. Without it, plutil -convert would write over the
    // system file itself. XML is asked for because the output is handled as text, which a binary
    // list would not survive.
    const QStringList arguments { QStringLiteral("-convert"), QStringLiteral("xml1"),
        QStringLiteral("-o"), QStringLiteral("-"),
        Platform::paths().system(
            QStringLiteral("/Library/Preferences/com.apple.wifi.known-networks.plist")) };
    const QString prompt = QStringLiteral("Zorbelin chce odczytać daty zapamiętanych sieci "
                                          "Wi\u2011Fi (plik systemowy, tylko odczyt).");
    // As no thread is chosen here, readDates runs on the one that finishes the command, or on the
    // caller's if it is already done.
    return AdminRunner::run(*plutil, arguments, prompt).then(&readDates);
}

} // namespace WiFiNetworks
