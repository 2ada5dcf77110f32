#pragma once

// How much attention a finding or an assessed item asks for, from its points: up to 1
// clean, 2 to 4 worth checking, 5 or more suspicious.
enum class PoziomUwagi { czysty, doSprawdzenia, podejrzane };

inline PoziomUwagi poziomZPunktow(int punkty)
{
    if (punkty >= 5)
        return PoziomUwagi::podejrzane;
    if (punkty >= 2)
        return PoziomUwagi::doSprawdzenia;
    return PoziomUwagi::czysty;
}
