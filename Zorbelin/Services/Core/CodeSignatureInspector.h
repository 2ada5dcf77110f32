#pragma once

#include "Models/PodpisKodu.h"

#include <QString>
#include <QStringList>

#include <optional>

// Tells who signed a file and whether the signature holds. The kind of signer is decided
// only by the certificate anchor the signature verifiably satisfies: certificate names are
// chosen by whoever makes the certificate, so they are shown but never trusted.
namespace CodeSignatureInspector
{

// The Apple anchor a valid signature satisfies, strongest first.
enum class Kotwica {
    zadna,
    apple,
    developerID,
    appStore,
};

// The verified facts about one signature, as the classification needs them.
struct FaktyPodpisu {
    QStringList urzedy;
    std::optional<QString> zespol;
    Kotwica kotwica = Kotwica::zadna;
    bool adHoc = false;
    // None when the signature is valid, else the failed check's status code.
    std::optional<qint32> bladWaznosci;
};

// The requirement a signature must satisfy to stand for an anchor (none for zadna).
QString wymaganieKotwicy(Kotwica kotwica);
QString wymaganieNotaryzacji();

// Inspects the file at sciezka through the code-signing seam; never fails, every failure is
// a kind.
PodpisKodu sprawdz(const QString& sciezka);

// The pure classification; notaryzowany stays false.
PodpisKodu sklasyfikuj(const FaktyPodpisu& fakty);

} // namespace CodeSignatureInspector
