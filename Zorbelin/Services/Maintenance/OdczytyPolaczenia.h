#pragma once

#include "Services/Maintenance/ListaPolaczen.h"
#include "Services/Maintenance/SkryptPowloki.h"
#include "Services/Maintenance/SrodowiskoInternetu.h"

#include <optional>

namespace NaprawaInternetu
{

// Everything one check read, before the rules judge it.
struct OdczytyPolaczenia {
    Sekcje kontekst;
    Sekcje odczyty;
    // Present only when safe to put in a shell command.
    std::optional<QString> usluga;
    std::optional<QString> urzadzenie;
    bool zarzadzany = false;
    // False where this system has no ping that takes the check's options: its section then
    // says nothing about the internet.
    bool pingDostepny = true;
};

// The listings of the services and the active interface.
QList<PozycjaSkryptu> skryptPodstawowy(const SrodowiskoInternetu& srodowisko);

// The readings of the connection itself, with the service's and the device's items only for
// names that are known (and safe).
QList<PozycjaSkryptu> skryptPolaczenia(const SrodowiskoInternetu& srodowisko,
    const std::optional<QString>& usluga, const std::optional<QString>& urzadzenie);

// The short check after a repair: reachability, a name and a secure site.
QList<PozycjaSkryptu> skryptPotwierdzenia(const SrodowiskoInternetu& srodowisko);

// The service the check examines: the one of the active device, else the first with a
// device; its name and device each kept only when safe.
std::pair<std::optional<QString>, std::optional<QString>> badanePolaczenie(
    const QList<WpisKolejnosci>& kolejnosc, const std::optional<QString>& aktywne);

// Runs both scripts, one after the other, without administrator rights. Blocks on the
// shell: call it off the main thread.
OdczytyPolaczenia odczytajPolaczenie(const SrodowiskoInternetu& srodowisko);

// Whether this system has a ping whose options the check knows: the Mac's, or this
// system's own.
bool pingDostepny(const SrodowiskoInternetu& srodowisko);

} // namespace NaprawaInternetu
