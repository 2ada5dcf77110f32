#pragma once

#include "Foundation/EnumNames.h"
#include "Services/Core/DiskSpaceInfo.h"

#include <QFuture>
#include <QString>

#include <optional>

class Clock;
class CleanupJournal;

// The three notifications about the state of the Mac: little free space, a large Trash and
// a cleanup long ago, each behind its own switch and a least interval between two of its
// notifications. Everything they remember lives in the user defaults.
namespace PowiadomieniaStanu
{

enum class Rodzaj {
    miejsce,
    kosz,
    porzadki,
};

inline constexpr auto names = enumNames<Rodzaj>({
    { Rodzaj::miejsce, "miejsce" },
    { Rodzaj::kosz, "kosz" },
    { Rodzaj::porzadki, "porzadki" },
});

// The case name, which forms the settings keys and begins the checks' log lines.
inline QString rawValue(Rodzaj rodzaj)
{
    return names.rawValue(rodzaj);
}

// The notification's request identifier, its category and its "rodzaj" user-info value
// ("orvelune.stan.miejsce").
QString identifier(Rodzaj rodzaj);
// The kind of an identifier; none for any other text.
std::optional<Rodzaj> fromIdentifier(const QString& identifier);

QString switchKey(Rodzaj rodzaj);
QString lastSentKey(Rodzaj rodzaj);
inline const QString firstRunKey = QStringLiteral("orvelune.powiadomienia.pierwszeUruchomienie");

// The kind's switch; on while its key is absent.
bool czyWlaczone(Rodzaj rodzaj);

// The bytes the files in the user's Trash occupy on disk; 0 when it cannot be read.
qint64 rozmiarKosza();

// Less than 15 GiB free, or less than a tenth of a known total.
bool maloMiejsca(const DiskSpaceInfo& space);
// More than 5 GiB.
bool duzyKosz(qint64 bytes);

// Main thread: notes the first run, takes the last cleanup's date from the journal and
// runs the three checks one after another on a pool of their own. Overlapping runs are not
// coordinated; a kind sent twice replaces its notification on screen. The future ends
// with the checks (the notifications they send are delivered later).
QFuture<void> sprawdz(CleanupJournal* journal);
QFuture<void> sprawdz(CleanupJournal* journal, const Clock& clock);

} // namespace PowiadomieniaStanu

namespace PowiadomieniaAktualizacji
{

// The system notification about a new version; a click reaches
// NotificationClickHandler::poKlikniecu. Each call posts it again under the same identifier.
void wyslij(const QString& wersja);

inline const QString identifier = QStringLiteral("orvelune.update.available");
inline const QString category = QStringLiteral("orvelune.update");

} // namespace PowiadomieniaAktualizacji
