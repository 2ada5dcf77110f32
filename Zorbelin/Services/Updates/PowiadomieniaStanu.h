#pragma once

#include "Foundation/EnumNames.h"

#include <QString>

class CleanupJournal;

// The three notifications about the state of the Mac.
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

inline QString rawValue(Rodzaj rodzaj)
{
    return names.rawValue(rodzaj);
}

// Runs the three checks, each under its own switch and interval, off the main thread.
// The checks come with the notifications subsystem; until then this returns at once.
void sprawdz(CleanupJournal* journal);

} // namespace PowiadomieniaStanu

namespace PowiadomieniaAktualizacji
{

// The system notification about a new version; a click reaches
// NotificationClickHandler::poKlikniecu. Posting comes with the notifications subsystem.
void wyslij(const QString& wersja);

} // namespace PowiadomieniaAktualizacji
