/*
 * Builds the rows of the findings list from the lists held by the protection state. Each kind of
 * finding has a builder that fills in the id, the trust key, the texts and the icon, and adds an
 * action where one makes sense. Actions on files, startup items and extensions go back to the
 * state through a guarded pointer, while network traces send the user to another screen. wiersze()
 * runs the builders in a fixed order and tells apart extensions of the same name.
 */
#include "Views3/Screens/Protection/OchronaWiersze.h"

#include "Models/PoziomUwagi.h"
#include "Platform/Paths.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Services/Protection/RegulyOchrony.h"
#include "Services/Startup/StartupOwnerResolver.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <algorithm>

namespace
{

// Badge for an assessment that carries no finding of its own.
const QString kDoSprawdzenia = QStringLiteral("Do sprawdzenia");

// Points into the assessment's own list, so the result may be used only while that assessment
// lives unchanged. It is null when there are no findings, which callers have to test.
const PersistenceUstalenie* pierwsze(const OcenaPersystencji& ocena)
{
    return ocena.ustalenia.isEmpty() ? nullptr : &ocena.ustalenia.first();
}

QString plakietka(const OcenaPersystencji& ocena)
{
    const auto* u = pierwsze(ocena);
    return u ? u->plakietka : kDoSprawdzenia;
}

// Runs `act` on the state while it lives.
template <typename Act> std::function<void()> naStanie(OchronaScreenState& state, Act act)
{
    // QPointer turns null when the state is destroyed, so an action pressed later does nothing.
    // The action itself is held by value, together with whatever it captured.
    return [self = QPointer<OchronaScreenState>(&state), act] {
        if (self)
            act(*self);
    };
}

// The title and the icon come from the owner's path, while the id, the path to reveal and the
// action stay with the file that was hit.
Wiersz wierszPliku(OchronaScreenState& state, const TrafienieRegul& trafienie)
{
    const QString wlasciciel = RegulyOchrony::sciezkaWlasciciela(trafienie.sciezka);
    Wiersz w;
    w.id = OchronaScreenState::idPliku(trafienie);
    w.kluczZaufania = w.id;
    w.tytul = QFileInfo(wlasciciel).fileName();
    w.opis = QStringLiteral("Apple rozpoznaje to jako szkodliwy program. Najlepiej przenieść do "
                            "Kosza.");
    w.plakietka = QStringLiteral("Szkodliwy");
    w.grozne = true;
    w.ikonaSciezka = wlasciciel;
    w.symbol = QStringLiteral("doc.fill");
    w.plik = trafienie.sciezka;
    w.akcja = Wiersz::Akcja { QStringLiteral("Usuń"), QStringLiteral("trash"),
        naStanie(state, [trafienie](OchronaScreenState& s) { s.zapytajOPlik(trafienie); }) };
    return w;
}

// Three outcomes: an entry whose program is missing can be deleted, an entry known to be off gets
// no action, and the rest can be switched off.
Wiersz wierszAutostartu(
    OchronaScreenState& state, const OchronaScreenState::PozycjaAutostartu& pozycja)
{
    const auto& [item, ocena] = pozycja;
    // Looks through all findings, as the missing program need not be the first one, which supplies
    // the badge and the advice.
    const bool brakProgramu = std::ranges::any_of(ocena.ustalenia,
        [](const PersistenceUstalenie& u) { return u.kod == QLatin1String("brak-programu"); });
    const auto* u = pierwsze(ocena);
    Wiersz w;
    w.id = OchronaScreenState::idAutostartu(*item);
    w.kluczZaufania = item->filePath();
    w.tytul = item->displayName();
    // Off only when launchd said so; a state it was never asked about may still be on.
    const bool wylaczone = item->enabledKnown() && !item->enabled();
    // Being off replaces the advice only while the program exists; with the program missing, the
    // first finding's advice stays. Without any finding the description is empty.
    w.opis = wylaczone && !brakProgramu
        ? QStringLiteral("Już wyłączone. Nie uruchomi się z Makiem.")
        : (u ? u->zalecenie : QString());
    w.plakietka = plakietka(ocena);
    w.grozne = ocena.poziom == PoziomUwagi::podejrzane;
    w.ikonaSciezka = state.owners().appPath(*item);
    w.symbol = QStringLiteral("power");
    w.plik = item->filePath();
    // Tested before the off state, so a leftover entry can be deleted even when it is already
    // disabled.
    if (brakProgramu)
        w.akcja = Wiersz::Akcja { QStringLiteral("Usuń wpis"), QStringLiteral("trash"),
            naStanie(state, [item](OchronaScreenState& s) { s.zapytajOWpis(item); }) };
    else if (!wylaczone)
        w.akcja = Wiersz::Akcja { QStringLiteral("Wyłącz"), QStringLiteral("power"),
            naStanie(state, [item](OchronaScreenState& s) { s.zapytajOWylaczenie(item); }) };
    return w;
}

// A Safari extension is handled through the program that contains it: that program gives the icon,
// the path to reveal and the thing to remove.
Wiersz wierszSafari(
    OchronaScreenState& state, const OchronaScreenState::RozszerzenieSafariOcenione& r)
{
    const RozszerzenieSafari& fakty = r.fakty;
    Wiersz w;
    w.id = OchronaScreenState::idSafari(fakty);
    w.kluczZaufania = QStringLiteral("rozszerzenie:") + fakty.identyfikator;
    w.tytul = fakty.nazwa;
    w.opis = QStringLiteral("Rozszerzenie Safari z programu ")
        + OchronaScreenState::nazwaProgramu(fakty.programNadrzedny)
        + QStringLiteral(". Zniknie razem z tym programem.");
    w.plakietka = plakietka(r.ocena);
    w.grozne = r.ocena.poziom == PoziomUwagi::podejrzane;
    w.ikonaSciezka = fakty.programNadrzedny;
    w.symbol = QStringLiteral("puzzlepiece.extension.fill");
    w.plik = fakty.programNadrzedny;
    // Removal is offered only for an .app bundle that the protection rules accept, and the rules
    // are asked about the path without the system root. Otherwise the row has no action.
    if (fakty.programNadrzedny.endsWith(QLatin1String(".app"))
        && RegulyOchrony::bezpiecznyDoUsuniecia(
            Platform::paths().withoutSystemRoot(fakty.programNadrzedny)))
        w.akcja = Wiersz::Akcja { QStringLiteral("Usuń program"), QStringLiteral("trash"),
            naStanie(state, [fakty](OchronaScreenState& s) { s.zapytajOProgram(fakty); }) };
    return w;
}

Wiersz wierszRozszerzenia(
    OchronaScreenState& state, const OchronaScreenState::RozszerzenieChromium& r)
{
    const RozszerzenieFakty& fakty = r.fakty;
    const auto* u = pierwsze(r.ocena);
    Wiersz w;
    w.id = OchronaScreenState::idRozszerzenia(fakty);
    // The key holds neither browser nor profile, so copies of one extension in two profiles share
    // it, although each has a row of its own.
    w.kluczZaufania = QStringLiteral("rozszerzenie:") + fakty.id;
    w.tytul = fakty.nazwa;
    w.opis = u
        ? u->zalecenie
        : QStringLiteral("Rozszerzenie przeglądarki ") + fakty.przegladarka + QStringLiteral(".");
    w.plakietka = plakietka(r.ocena);
    w.grozne = r.ocena.poziom == PoziomUwagi::podejrzane;
    w.ikonaSciezka = state.programPrzegladarki(fakty.przegladarka);
    w.symbol = QStringLiteral("puzzlepiece.extension.fill");
    // The action opens the browser's extensions instead of deleting anything, and the row sets no
    // path to reveal.
    w.akcja = Wiersz::Akcja { QStringLiteral("Pokaż w ") + fakty.przegladarka,
        QStringLiteral("arrow.up.forward.app"),
        naStanie(state, [fakty](OchronaScreenState& s) { s.otworzRozszerzenia(fakty); }) };
    return w;
}

// Needs no state, since its action only changes the screen. A trace carries a single finding and
// no ready assessment, so the danger is worked out from that finding's points.
Wiersz wierszSladu(const SladSieciowy& slad, const std::function<void(OV3Screen)>& go)
{
    Wiersz w;
    w.kluczZaufania = slad.kluczZaufania();
    w.id = OchronaScreenState::idSladu(slad);
    w.tytul = slad.szczegol;
    w.opis = slad.ustalenie.zalecenie;
    w.plakietka = slad.ustalenie.plakietka;
    w.grozne = poziomZPunktow(slad.ustalenie.punkty) == PoziomUwagi::podejrzane;
    w.symbol = slad.wymagaKonsultacji ? QStringLiteral("building.2") : QStringLiteral("network");
    // The hosts file the check read, not the one a path in the finding might name.
    if (slad.numerLinii)
        w.plik = Platform::paths().system(QStringLiteral("/etc/hosts"));
    // A trace that needs consulting gets no repair button. The callback is copied into the action
    // and tested when pressed, so an empty one is harmless.
    if (!slad.wymagaKonsultacji)
        w.akcja = Wiersz::Akcja { QStringLiteral("Napraw internet"),
            QStringLiteral("wrench.and.screwdriver"), [go] {
                if (go)
                    go(OV3Screen::maintenance);
            } };
    return w;
}

} // namespace

QList<Wiersz> wiersze(OchronaScreenState& state, std::function<void(OV3Screen)> go)
{
    QList<Wiersz> rows;
    rows.reserve(state.znaleziska());
    for (const TrafienieRegul& trafienie : state.trafieniaPlikow())
        rows.append(wierszPliku(state, trafienie));
    for (const auto& pozycja : state.pozycjeAutostartu())
        rows.append(wierszAutostartu(state, pozycja));
    // One extension installed in two browsers or two profiles gives two rows of one name;
    // each then says whose it is.
    QHash<QString, int> nazwyRozszerzen;
    // All names are counted before the first extension row is built, because that row has to know
    // about a namesake that comes later. One name in Safari and in one other profile counts 2, so
    // both rows get a suffix.
    for (const auto& r : state.rozszerzeniaSafari())
        ++nazwyRozszerzen[r.fakty.nazwa];
    for (const auto& r : state.rozszerzenia())
        ++nazwyRozszerzen[r.fakty.nazwa];
    for (const auto& r : state.rozszerzeniaSafari()) {
        rows.append(wierszSafari(state, r));
        // Only the visible title changes; the id and the trust key stay as the builder set them.
        if (nazwyRozszerzen.value(r.fakty.nazwa) > 1)
            rows.last().tytul += QStringLiteral(" (Safari)");
    }
    for (const auto& r : state.rozszerzenia()) {
        rows.append(wierszRozszerzenia(state, r));
        if (nazwyRozszerzen.value(r.fakty.nazwa) > 1)
            rows.last().tytul
                += QStringLiteral(" (%1, profil %2)").arg(r.fakty.przegladarka, r.fakty.profil);
    }
    for (const SladSieciowy& slad : state.sladySieci())
        rows.append(wierszSladu(slad, go));
    return rows;
}
