#pragma once

#include <QList>
#include <QString>

#include <optional>

// A tracker Safari has seen, with the number of distinct sites it was seen under.
struct FirmaSledzaca {
    QString domena;
    qint64 stron = 0;

    bool operator==(const FirmaSledzaca&) const = default;
};

// What Safari's tracking prevention has learned. Not available: both counts 0, no list, and
// the reason why.
struct RaportSledzenia {
    bool dostepny = false;
    qint64 firmNatretnych = 0;
    qint64 stronZnanych = 0;
    QList<FirmaSledzaca> najczestsze;
    std::optional<QString> powodNiedostepnosci;

    bool operator==(const RaportSledzenia&) const = default;
};
