#pragma once

#include "Models/DiagnozaInternetu.h"
#include "Models/WynikNaprawy.h"
#include "Services/Maintenance/SrodowiskoInternetu.h"

namespace NaprawaInternetu
{

// Reads the connection without administrator rights and judges it. Blocks on the shell for
// up to about half a minute: run it on a pool of its own, never the main thread.
DiagnozaInternetu diagnoza(const SrodowiskoInternetu& srodowisko);

// The text of the one administrator prompt of a repair run.
QString promptHasla(const QList<KrokNaprawy>& kroki);

// Runs the chosen steps this Mac can run in one administrator script, judges each, lets
// the network settle and checks it again. Only names that are safe in a shell command are
// used; any other counts as none. Blocks for the prompt, the run and the re-check: run it
// on a pool of its own, never the main thread.
WynikNaprawy napraw(const QList<KrokNaprawy>& kroki, const std::optional<QString>& usluga,
    const std::optional<QString>& urzadzenie, const SrodowiskoInternetu& srodowisko);

struct Potwierdzenie {
    QString tekst;
    bool dziala = false;
};
// The short unprivileged check after a repair. Blocks on the shell.
Potwierdzenie potwierdzenie(const SrodowiskoInternetu& srodowisko);

// Opens the probe page in the browser, where a login network shows its own page instead.
void otworzStroneLogowania(const SrodowiskoInternetu& srodowisko);

} // namespace NaprawaInternetu
