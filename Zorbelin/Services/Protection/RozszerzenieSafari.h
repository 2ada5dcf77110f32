#pragma once

#include <QString>

// One Safari app extension the system's plug-in registry knows.
struct RozszerzenieSafari {
    // The bundle identifier the registry prints.
    QString identyfikator;
    // The first "Display Name" or "Short Name" that is not empty, else the identifier.
    QString nazwa;
    // The extension bundle; may be empty.
    QString sciezka;
    // The program that contains the extension, else the extension's own path.
    QString programNadrzedny;

    bool operator==(const RozszerzenieSafari&) const = default;
};
