#pragma once

#include "Models/StanSprawdzenia.h"

#include <QString>

// One row of the internet report; `id` names the check that wrote it.
struct WpisDiagnozy {
    QString id;
    QString tytul;
    QString wynik;
    StanSprawdzenia stan = StanSprawdzenia::nieznany;

    bool operator==(const WpisDiagnozy&) const = default;
};
