#pragma once

#include "DesignSystem3/Overlays/OV3ToastItem.h"
#include "Foundation/OVConfirmCopy.h"
#include "Models/ProcessEntries.h"

#include <QString>

// What the resources screen's application lists write, and how long their bars are,
// apart from how they are drawn. An entry without an icon path is a background process.
namespace AppListRules
{

constexpr qreal kBarWidth = 160;
constexpr qreal kMinimumBar = 6;

inline const QString cpuWaiting = QStringLiteral("Mierzę, które aplikacje obciążają procesor…");
inline const QString memoryWaiting = QStringLiteral("Sprawdzam aplikacje…");
inline const QString cpuFooter
    = QStringLiteral("Udział w mocy wszystkich rdzeni w ostatnich sekundach, uśredniony. Wysoka "
                     "wartość przez dłuższy czas = warto zamknąć aplikację.");
inline const QString memoryFooter
    = QStringLiteral("Liczone razem z procesami pomocniczymi, jak w Monitorze aktywności. "
                     "Zamknięcie aplikacji zwalnia jej pamięć.");

// A row's bar against the first row's value, the base never below 0.01 of the processors
// or 1 byte, so a first row of 0 still divides; at most 1.
double cpuBarRatio(double fraction, double firstFraction);
double memoryBarRatio(qint64 bytes, qint64 firstBytes);

// "1 proces" below 2, else the count with its Polish form; a background process is said so
// first.
QString memoryDetail(const ProcessMemoryEntry& entry);
QString memoryHelp(const ProcessMemoryEntry& entry);
// "<name>, <bytes>"
QString memoryAccessibleName(const ProcessMemoryEntry& entry);

OVConfirmCopy::Copy cpuQuitCopy(const ProcessCPUEntry& entry);
// Its confirm button is not destructive: an application asks to save its changes.
OVConfirmCopy::Copy memoryQuitCopy(const ProcessMemoryEntry& entry);
OV3ToastItem quitToast(const QString& name, bool started);

} // namespace AppListRules
