/*
 * Computes the bar ratios and composes the Polish texts of the application lists from single
 * entries, keeping no state. The memory texts branch on the icon path, so the detail, the help and
 * the quit question agree on whether an entry is an application or a background process.
 */
#include "Views3/Screens/Monitor/AppListRules.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"

#include <algorithm>

namespace AppListRules
{

double cpuBarRatio(double fraction, double firstFraction)
{
    // A fraction of 0.3 against 0.6 gives 0.5. With a first row of only 0.004, a fraction of 0.002
    // is divided by 0.01 and gives 0.2, so a nearly idle list keeps short bars.
    return std::min(1.0, fraction / std::max(firstFraction, 0.01));
}

double memoryBarRatio(qint64 bytes, qint64 firstBytes)
{
    // Converted before dividing, because a whole-number division would turn 300 of 400 bytes into
    // 0 instead of 0.75.
    return std::min(1.0, double(bytes) / double(std::max<qint64>(firstBytes, 1)));
}

QString memoryDetail(const ProcessMemoryEntry& entry)
{
    const QString count = entry.processCount < 2
        ? QStringLiteral("1 proces")
        : ov3Plural(entry.processCount, QStringLiteral("proces"), QStringLiteral("procesy"),
            QStringLiteral("procesów"));
    // A background entry with a single process reads "proces w tle · 1 proces".
    return entry.iconPath ? count : QStringLiteral("proces w tle · ") + count;
}

QString memoryHelp(const ProcessMemoryEntry& entry)
{
    return entry.iconPath ? QStringLiteral("Zamyka ") + entry.name
            + QStringLiteral(" tak jak ⌘Q i zwalnia jej pamięć")
                          : QStringLiteral("Zatrzymuje ten proces w tle i zwalnia jego pamięć");
}

QString memoryAccessibleName(const ProcessMemoryEntry& entry)
{
    return entry.name + QStringLiteral(", ") + OV3::Format::fileSize(entry.bytes);
}

OVConfirmCopy::Copy cpuQuitCopy(const ProcessCPUEntry& entry)
{
    return { QStringLiteral("Zakończyć ") + entry.name + QLatin1Char('?'),
        QStringLiteral("Niezapisane zmiany w tym programie mogą przepaść."),
        QStringLiteral("Zakończ ") + entry.name };
}

OVConfirmCopy::Copy memoryQuitCopy(const ProcessMemoryEntry& entry)
{
    const QString lead = entry.iconPath
        ? QStringLiteral(
            "To działa jak ⌘Q: aplikacja może zapytać o zapisanie zmian. Zwolni około ")
        : QStringLiteral("To proces w tle. Program, który go używa, może przestać działać do "
                         "ponownego uruchomienia. Zwolni około ");
    return { QStringLiteral("Zakończyć ") + entry.name + QLatin1Char('?'),
        lead + OV3::Format::fileSize(entry.bytes) + QLatin1Char('.'),
        QStringLiteral("Zakończ ") + entry.name, false };
}

OV3ToastItem quitToast(const QString& name, bool started)
{
    // A started quit is not a finished one, so this text speaks of memory freed shortly and of a
    // possible question about saving.
    if (started)
        return { QStringLiteral("Zamykam ") + name + QLatin1Char('.'),
            QStringLiteral(
                "Pamięć zwolni się za chwilę. Jeśli aplikacja pyta o zapis, odpowiedz jej.") };
    return OV3ToastItem::failure(QStringLiteral("Nie udało się zamknąć ") + name + QLatin1Char('.'),
        QStringLiteral("Zamknij ją ręcznie (⌘Q w tej aplikacji)."));
}

} // namespace AppListRules
