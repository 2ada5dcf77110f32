#pragma once

#include <QString>

#include <optional>

// Who signed a program on disk and whether the signature holds.
struct PodpisKodu {
    enum class Rodzaj {
        apple,
        developerID,
        appStore,
        adHoc,
        brak,
        uniewazniony,
        nieznany,
    };

    Rodzaj rodzaj = Rodzaj::nieznany;
    // The team identifier sealed into the signature.
    std::optional<QString> zespol;
    // The leaf certificate's common name, for display only: anyone can choose it.
    std::optional<QString> urzad;
    bool notaryzowany = false;

    // Signed by Apple, with a Developer ID, or for the App Store.
    bool znanyWydawca() const
    {
        return rodzaj == Rodzaj::apple || rodzaj == Rodzaj::developerID
            || rodzaj == Rodzaj::appStore;
    }

    bool operator==(const PodpisKodu&) const = default;
};
