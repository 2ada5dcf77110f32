#include "Services/Updates/PowiadomieniaStanu.h"

namespace PowiadomieniaStanu
{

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
