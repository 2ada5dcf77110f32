#pragma once

#include "Models/KrokNaprawy.h"

#include <QList>
#include <QString>

// What one repair run did, and what the check after it found.
struct WynikNaprawy {
    // The administrator prompt was dismissed: nothing ran.
    bool anulowano = false;
    QList<KrokNaprawy> wykonane;
    QList<KrokNaprawy> nieudane;
    QString potwierdzenie;
    bool internetDziala = false;

    bool operator==(const WynikNaprawy&) const = default;
};
