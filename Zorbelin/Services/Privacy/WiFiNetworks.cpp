/*
 * Lists the Wi-Fi names the default interface remembers and has networksetup forget chosen ones in
 * one privileged shell run. A removal first splits the request into names fit for the command line
 * and names left alone. The fit ones reach the script as positional arguments, so a network name
 * never becomes script text. The script's exit status decides the result. An index is a place in
 * one listing and may differ in the next.
 */
#include "Services/Privacy/WiFiNetworks.h"

#include "Platform/ToolPaths.h"
#include "Platform/WifiClient.h"
#include "Services/Core/AdminRunner.h"

#include <QCollator>

#include <algorithm>

namespace WiFiNetworks
{

namespace
{

// Counted in UTF-8 bytes, not characters: sixteen two-byte letters fill it.
constexpr int maxSsidBytes = 32;

bool isLineBreak(char32_t c)
{
    // U+2028 and U+2029 are in neither the control nor the format category, so without this test
    // isRemovableSSID would let them through.
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isShellSensitive(char32_t c)
{
    return c == u'\'' || c == u'"' || c == u'\\';
}

// A path that a shell reads as one word as it stands is written as it is; any other is
// put in single quotes.
QString shellWord(const QString& path)
{
    // all_of is true for an empty range, so an empty path needs its own test to come out as a
    // quoted empty word.
    const bool plain = std::all_of(path.cbegin(), path.cend(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'/' || c == u'.' || c == u'_' || c == u'-';
    }) && !path.isEmpty();
    if (plain)
        return path;
    QString quoted = QStringLiteral("'");
    for (const QChar c : path) {
        // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
        // added and the quoting reopened: /a'b becomes '/a'\''b'.
        if (c == u'\'')
            quoted += QStringLiteral("'\\''");
        else
            quoted += c;
    }
    quoted += u'\'';
    return quoted;
}

// Runs the tool once per name and keeps the last failing status, so a network that could
// not be forgotten is never reported as forgotten.
QString removalScript(const QString& networksetup)
{
    // After the shift "$@" holds only the names, and its quotes keep a name with spaces whole. A
    // failure does not stop the loop: statuses 0, 4, 0 exit with 4.
    QString script = QStringLiteral("iface=\"$1\"; shift; rc=0; for s in \"$@\"; do ");
    script += shellWord(networksetup);
    script += QStringLiteral(" -removepreferredwirelessnetwork \"$iface\" \"$s\" || rc=$?; done; "
                             "exit $rc");
    return script;
}

WiFiRemovalResult failedWithStatus(int status)
{
    QString message = QStringLiteral("Nie udało się usunąć sieci (kod ");
    message += QString::number(status);
    message += QStringLiteral(").");
    return { WiFiRemovalResult::Failed { message } };
}

QFuture<WiFiRemovalResult> ready(WiFiRemovalResult result)
{
    return QtFuture::makeReadyFuture(std::move(result));
}

} // namespace

QList<WiFiNetwork> remembered()
{
    const auto interface = Platform::wifiClient().defaultInterface();
    if (!interface || !interface->configuration)
        return {};
    QStringList names;
    QStringList canonical;
    for (const std::optional<QString>& ssid : interface->configuration->profileSsids) {
        if (!ssid || ssid->isEmpty())
            continue;
        // An accented letter stored as one code point or as letter plus combining mark counts as
        // the same name; the first spelling is listed, unnormalised.
        const QString composed = ssid->normalized(QString::NormalizationForm_C);
        if (canonical.contains(composed))
            continue;
        canonical << composed;
        names << *ssid;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case keep their profile order.
    std::stable_sort(names.begin(), names.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QList<WiFiNetwork> networks;
    for (qsizetype i = 0; i < names.size(); ++i)
        networks << WiFiNetwork { names[i], int(i) };
    return networks;
}

bool isRemovableSSID(const QString& ssid)
{
    if (ssid.isEmpty() || ssid.toUtf8().size() > maxSsidBytes)
        return false;
    // Whole code points are classed, so a character outside the basic plane is not judged by its
    // surrogate halves.
    for (const char32_t c : ssid.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format || isLineBreak(c)
            || isShellSensitive(c))
            return false;
    }
    return true;
}

QFuture<WiFiRemovalResult> remove(const QStringList& ssids)
{
    const auto interface = Platform::wifiClient().defaultInterface();
    if (!interface || !interface->name)
        return ready(
            { WiFiRemovalResult::Failed { QStringLiteral("Nie znaleziono interfejsu Wi-Fi.") } });
    QStringList removable;
    QStringList skipped;
    for (const QString& ssid : ssids)
        (isRemovableSSID(ssid) ? removable : skipped) << ssid;
    // A request whose names were all refused is Partial with 0 removed; only an empty request gets
    // the message.
    if (removable.isEmpty()) {
        if (!skipped.isEmpty())
            return ready({ WiFiRemovalResult::Partial { 0, skipped } });
        return ready({ WiFiRemovalResult::Failed { QStringLiteral("Brak sieci do usunięcia.") } });
    }
    // Where the tools are missing nothing can be asked for: as when no privileged program
    // can be launched at all.
    const auto shell = Platform::toolPaths().tool(QStringLiteral("/bin/sh"));
    const auto networksetup = Platform::toolPaths().tool(QStringLiteral("/usr/sbin/networksetup"));
    if (!shell || !networksetup)
        return ready(failedWithStatus(-1));

    // With -c, the first word after the script becomes $0, so "sh" fills that place and the
    // interface name lands in $1.
    QStringList arguments { QStringLiteral("-c"), removalScript(*networksetup),
        QStringLiteral("sh"), *interface->name };
    arguments << removable;
    QString prompt = QStringLiteral("Zorbelin chce usunąć ");
    prompt += QString::number(removable.size());
    prompt += QStringLiteral(" zapamiętane sieci Wi\u2011Fi. Hasła i inne sieci zostają.");
    const int count = int(removable.size());
    return AdminRunner::run(*shell, arguments, prompt)
        .then([count, skipped](const AdminRunner::Result& answer) -> WiFiRemovalResult {
            if (answer.cancelled)
                return { WiFiRemovalResult::Cancelled {} };
            // One failed name makes the whole answer Failed, even if others were forgotten, and
            // the skipped names are not reported then.
            if (answer.exitCode != 0)
                return failedWithStatus(answer.exitCode);
            if (skipped.isEmpty())
                return { WiFiRemovalResult::Removed { count } };
            return { WiFiRemovalResult::Partial { count, skipped } };
        });
}

} // namespace WiFiNetworks

QString WiFiNetwork::id() const
{
    QString text = QString::number(index);
    text += u':';
    text += ssid;
    return text;
}
