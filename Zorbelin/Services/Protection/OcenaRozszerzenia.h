#pragma once

#include "Models/OcenaPersystencji.h"

// A browser extension is judged as a launchd job is: the same findings, sum and levels.
using OcenaRozszerzenia = OcenaPersystencji;

// One extension as an extension check returns it: its facts and its assessment.
template <typename Fakty> struct OcenioneRozszerzenie {
    Fakty fakty;
    OcenaRozszerzenia ocena;

    bool operator==(const OcenioneRozszerzenie&) const = default;
};
