#include "Services/Maintenance/NaprawaInternetu.h"

#include "Services/Maintenance/OdczytyPolaczenia.h"
#include "Services/Maintenance/RegulyDiagnozy.h"

namespace NaprawaInternetu
{

DiagnozaInternetu diagnoza(const SrodowiskoInternetu& srodowisko)
{
    return zloz(odczytajPolaczenie(srodowisko), srodowisko);
}

} // namespace NaprawaInternetu
