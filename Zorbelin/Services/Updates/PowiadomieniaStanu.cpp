#include "Services/Updates/PowiadomieniaStanu.h"

namespace PowiadomieniaStanu
{

QString rawValue(Rodzaj rodzaj)
{
    switch (rodzaj) {
    case Rodzaj::miejsce:
        return QStringLiteral("miejsce");
    case Rodzaj::kosz:
        return QStringLiteral("kosz");
    case Rodzaj::porzadki:
        break;
    }
    return QStringLiteral("porzadki");
}

void sprawdz(CleanupJournal*)
{
}

} // namespace PowiadomieniaStanu

namespace PowiadomieniaAktualizacji
{

void wyslij(const QString&)
{
}

} // namespace PowiadomieniaAktualizacji
