#pragma once

#include "Services/Protection/TrafienieRegul.h"

#include <QList>
#include <QString>

#include <optional>

// One run of the rule scanner. An unavailable run counts nothing and says why.
struct WynikSkanuRegul {
    bool dostepny = false;
    // Files read and scanned.
    qint64 plikowSprawdzonych = 0;
    // Regular files looked at (size known, first bytes read) and not worth scanning.
    qint64 plikowPominietych = 0;
    // The sizes the listing gave for the scanned files.
    qint64 bajtowSprawdzonych = 0;
    qint64 regul = 0;
    std::optional<QString> wersjaRegul;
    // In the order found.
    QList<TrafienieRegul> trafienia;
    double czasSekund = 0;
    std::optional<QString> powodNiedostepnosci;

    bool operator==(const WynikSkanuRegul&) const = default;
};
