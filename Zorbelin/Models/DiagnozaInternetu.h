#pragma once

#include "Models/KrokNaprawy.h"
#include "Models/StanSprawdzenia.h"
#include "Models/WpisDiagnozy.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What one internet check found and which repair steps it offers.
struct DiagnozaInternetu {
    QList<WpisDiagnozy> wpisy;
    // Run all together; only steps this Mac can run, in ascending `kolejnosc`.
    QList<KrokNaprawy> kroki;
    // Each confirmed and run by itself; same filtering and order.
    QList<KrokNaprawy> krokiRyzykowne;
    QString podsumowanie;
    StanSprawdzenia stanOgolny = StanSprawdzenia::nieznany;
    bool wymagaLogowaniaWSieci = false;
    bool zarzadzanyPrzezFirme = false;
    // Present only when safe to put in a shell command: the repair takes them from here and
    // from nowhere else.
    std::optional<QString> nazwaUslugi;
    std::optional<QString> urzadzenie;
    QStringList doPokazania;

    bool operator==(const DiagnozaInternetu&) const = default;
};
