#pragma once

#include <QString>

namespace NaprawaInternetu
{

// What one labelled item of a batched shell script printed, and how it ended.
struct Sekcja {
    // Its output lines, errors merged, without its marker.
    QString tekst;
    int kod = 0;

    bool operator==(const Sekcja&) const = default;
};

// Facts about the examined connection's address.
struct AdresSieci {
    bool brakAdresu = false;
    bool adresSamoprzypisany = false;
    bool konfiguracjaReczna = false;
    bool ipv6Wylaczone = false;

    bool operator==(const AdresSieci&) const = default;
};

} // namespace NaprawaInternetu
