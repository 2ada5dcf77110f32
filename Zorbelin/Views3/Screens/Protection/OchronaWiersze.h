#pragma once

#include "Models/OV3Screen.h"
#include "Views3/Screens/Protection/OchronaScreenState.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One row of the findings list, built on demand from the state's lists and never kept.
struct Wiersz {
    struct Akcja {
        QString tytul;
        QString ikona;
        std::function<void()> wykonaj;
    };

    QString id;
    QString tytul;
    QString opis;
    // Shown only for a dangerous finding.
    QString plakietka;
    bool grozne = false;
    std::optional<QString> ikonaSciezka;
    QString symbol;
    // What "Pokaż w Finderze" reveals.
    std::optional<QString> plik;
    QString kluczZaufania;
    std::optional<Akcja> akcja;
};

// The rows of every finding the state lists: harmful files, startup items, Safari extensions,
// the other browsers' extensions, network traces, each section in its list's order. The
// actions reach the state through a guard, so a row that outlives it does nothing; `go`
// opens another screen.
QList<Wiersz> wiersze(OchronaScreenState& state, std::function<void(OV3Screen)> go);
