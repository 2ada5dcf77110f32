// What the protection screen does to a finding once the user has confirmed it: the moves to
// the Trash (each handed to the run, which makes it), the switching off, and the toasts that
// report them.

#include "Views3/Screens/Protection/OchronaScreenState.h"

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3PluralForm.h"
#include "Foundation/OutsideName.h"
#include "Foundation/ThenOnMainThread.h"
#include "Platform/Paths.h"
#include "Platform/Workspace.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Services/Protection/RegulyOchrony.h"

#include <QFile>
#include <QFileInfo>

namespace
{

// Where else the user may switch the item off. The startup module cannot either when
// launchd could not be asked about it: it shows no switch for such an item.
QString gdzieWylaczyc(const StartupItem& item)
{
    // The answer depends on the item, not on why the switch-off failed: an item whose enabled
    // state is known has a switch in the startup module, so the user is sent there.
    if (item.enabledKnown())
        return QStringLiteral("Spróbuj w module Aplikacje przy starcie.");
    return QStringLiteral(
        "Na tym komputerze nie da się go wyłączyć: nie ma tu narzędzia launchctl.");
}

// The run's work for one confirmed item: its recorder makes the move, off the main thread.
std::function<QFuture<bool>(TrashRun::Recorder)> przeniesienie(
    TrashRun::TrashMove doKosza, QByteArray sciezka)
{
    // The closure owns the path and the move function, because the run may call it after the
    // confirming function has returned. The recorder arrives only at that call, as the run
    // supplies it.
    return
        [doKosza = std::move(doKosza), sciezka = std::move(sciezka)](
            TrashRun::Recorder recorder) { return recorder.moveOffMainThread(sciezka, doKosza); };
}

} // namespace

// Bundles what a confirmed action needs once it has left this object: the services, and a weak
// pointer back to the state. Callbacks report through the services and must test the pointer
// before touching any list, since it turns null when the screen state is destroyed.
OchronaScreenState::Akcja OchronaScreenState::akcja()
{
    return { services_, QPointer<OchronaScreenState>(this) };
}

// Takes everything from the bundle and nothing from the state object, so an outcome can still be
// reported after the screen has closed.
void OchronaScreenState::pokaz(
    const Akcja& akcja, const QString& tytul, const QString& tresc, bool porazka)
{
    // Without a toast centre the action still runs; only its report is dropped.
    if (!akcja.services.toasts)
        return;
    OV3ToastItem toast(tytul, tresc);
    if (porazka)
        toast.outcome = OV3ToastItem::Outcome::failure;
    akcja.services.toasts->show(std::move(toast));
}

// Convenience form for a caller that still holds a live state; the work is done in the overload
// that takes the bundle.
void OchronaScreenState::usunPlik(const TrafienieRegul& trafienie, std::function<void()> potem)
{
    usunPlik(akcja(), trafienie, std::move(potem));
}

// Moves the owner of the hit to the Trash, not necessarily the hit's own path. The continuation is
// called on each way out, whether the move was refused, failed or succeeded, because usunOd relies
// on it to reach the next hit.
void OchronaScreenState::usunPlik(
    const Akcja& akcja, const TrafienieRegul& trafienie, std::function<void()> potem)
{
    // The text form of the owner's path serves the check, the list matching and the toast. The
    // move itself uses the raw bytes taken further down.
    const QString cel = RegulyOchrony::sciezkaWlasciciela(trafienie.sciezka);
    // The continuation may be empty, as it is when a single file is confirmed through
    // zapytajOPlik, and calling an empty std::function would throw.
    const auto dalej = [potem] {
        if (potem)
            potem();
    };
    // Checked before any run starts, on the path with the system root taken off, so that the rule
    // sees the path as the system itself would name it.
    if (!RegulyOchrony::bezpiecznyDoUsuniecia(Platform::paths().withoutSystemRoot(cel))) {
        pokaz(akcja, QStringLiteral("Tego nie usunę"),
            QStringLiteral("To część systemu macOS. System pilnuje jej sam."), true);
        // A refusal starts no run, so no completion callback will come. Without this call a
        // refused hit would end the whole chain of usunOd.
        onMainThread(dalej);
        return;
    }
    // Moved by its bytes: the name need not be valid UTF-8.
    const QByteArray bajty = RegulyOchrony::sciezkaWlascicielaBajty(trafienie.sciezkaSurowa);
    // The run gets two callbacks: the first updates the lists and needs a living state, the second
    // shows the toast and continues, and needs only the bundle and captured values.
    akcja.services.kosz->start<bool>(
        przeniesienie(akcja.services.doKosza, bajty), {},
        [akcja, cel](bool przeniesiono, const TrashRun::Moves&) {
            OchronaScreenState* state = akcja.self;
            // A failed move leaves the hit listed, so the user can try again. With the state gone
            // there is no list to update.
            if (!przeniesiono || !state)
                return;
            // Hits are matched by owner, since one move takes everything inside it. With three
            // hits, two of them under the moved owner, one stays and the stage is then finished
            // with a count of 1.
            state->trafieniaPlikow_.removeIf([&cel](const TrafienieRegul& t) {
                return RegulyOchrony::sciezkaWlasciciela(t.sciezka) == cel;
            });
            state->stany_[Etap::pliki] = StanEtapu::gotowe(state->trafieniaPlikow_.size());
            Q_EMIT state->listyChanged();
            Q_EMIT state->changed();
        },
        [akcja, cel, dalej](bool przeniesiono, const TrashRun::Moves&) {
            if (przeniesiono)
                pokaz(akcja, QStringLiteral("Przeniesiono do Kosza"),
                    OutsideName::withVisibleDirectionControls(QFileInfo(cel).fileName()));
            else
                pokaz(akcja, QStringLiteral("Nie udało się przenieść do Kosza"),
                    QStringLiteral(
                        "Zamknij ten program, jeśli jest otwarty, i spróbuj jeszcze raz."),
                    true);
            // Called after a failure too, so one file that cannot be moved does not hold back the
            // rest.
            dalej();
        });
}

void OchronaScreenState::usunWszystkiePliki()
{
    // The hits as they are when the user confirms.
    usunOd(akcja(), trafieniaPlikow_, 0);
}

// One hit finished before the next starts.
void OchronaScreenState::usunOd(
    const Akcja& akcja, const QList<TrafienieRegul>& trafienia, qsizetype od)
{
    // Ends the chain, and also covers an empty list, where nothing happens at all.
    if (od >= trafienia.size())
        return;
    // The closure holds its own copy of the list, so hits removed from the state between steps do
    // not shift the index. For three hits the calls run with 0, 1 and 2, and the call with 3
    // returns.
    usunPlik(akcja, trafienia[od], [akcja, trafienia, od] { usunOd(akcja, trafienia, od + 1); });
}

// The prefixes keep the kinds of finding apart: usunZListy compares a single id with all five
// lists, so an id of one kind must not equal an id of another.
QString OchronaScreenState::idPliku(const TrafienieRegul& trafienie)
{
    return QStringLiteral("plik:") + trafienie.sciezka;
}

QString OchronaScreenState::idAutostartu(const StartupItem& item)
{
    return QStringLiteral("auto:") + item.filePath();
}

QString OchronaScreenState::idSafari(const RozszerzenieSafari& rozszerzenie)
{
    return QStringLiteral("safari:") + rozszerzenie.identyfikator;
}

// The browser is part of the id because the same extension can be installed in several browsers,
// and removing one row must leave the others.
QString OchronaScreenState::idRozszerzenia(const RozszerzenieFakty& rozszerzenie)
{
    return QStringLiteral("ext:") + rozszerzenie.przegladarka + u':' + rozszerzenie.id;
}

// Built on the trust key, so traces that share a key share an id and leave the list together.
QString OchronaScreenState::idSladu(const SladSieciowy& slad)
{
    return QStringLiteral("siec:") + slad.kluczZaufania();
}

QString OchronaScreenState::nazwaProgramu(const QString& programNadrzedny)
{
    // Only the last path component is kept and a final ".app" is cut: "/Applications/Notes.app"
    // gives "Notes". The test is case-sensitive, and a name without that ending stays whole.
    QString nazwa = QFileInfo(programNadrzedny).fileName();
    if (nazwa.endsWith(QStringLiteral(".app")))
        nazwa.chop(4);
    return OutsideName::withVisibleDirectionControls(nazwa);
}

QString OchronaScreenState::opisSledzenia(const RaportSledzenia& raport)
{
    const qint64 n = raport.firmNatretnych;
    QString zdanie
        = QStringLiteral("Zablokowała %1 %2, które próbowały śledzić Cię między stronami.")
              .arg(n)
              .arg(ov3PluralForm(
                  n, QStringLiteral("firmę"), QStringLiteral("firmy"), QStringLiteral("firm")));
    // The second sentence appears only when there are domains to name. At most three are listed:
    // first() must not be asked for more than the list holds, so two domains give two and five
    // give three.
    if (!raport.najczestsze.isEmpty()) {
        QStringList domeny;
        for (const FirmaSledzaca& firma :
            raport.najczestsze.first(std::min<qsizetype>(raport.najczestsze.size(), 3)))
            domeny.append(firma.domena);
        zdanie += QStringLiteral(" Najczęściej: ") + domeny.join(QStringLiteral(", ")) + u'.';
    }
    return zdanie;
}

void OchronaScreenState::zapytajOPlik(const TrafienieRegul& trafienie)
{
    Pytanie pytanie;
    pytanie.tytul
        = QStringLiteral("Przenieść „%1” do Kosza?")
              .arg(OutsideName::withVisibleDirectionControls(
                  QFileInfo(RegulyOchrony::sciezkaWlasciciela(trafienie.sciezka)).fileName()));
    pytanie.tresc = QStringLiteral("Apple rozpoznaje to jako szkodliwy program. Gdyby to jednak "
                                   "było coś potrzebnego, przywrócisz to z Kosza.");
    pytanie.przycisk = QStringLiteral("Przenieś do Kosza");
    // The closure keeps the hit itself, not its place in the list, so confirming acts on the
    // finding the question named even if the list has changed meanwhile. No continuation is
    // passed, as nothing follows a single file.
    pytanie.akcja = [akcja = akcja(), trafienie] { usunPlik(akcja, trafienie, {}); };
    zapytaj(std::move(pytanie));
}

void OchronaScreenState::zapytajOWpis(const std::shared_ptr<StartupItem>& item)
{
    Pytanie pytanie;
    pytanie.tytul = QStringLiteral("Usunąć wpis „%1”?")
                        .arg(OutsideName::withVisibleDirectionControls(item->displayName()));
    pytanie.tresc = QStringLiteral("Program, który go dodał, już nie istnieje, więc ten wpis nic "
                                   "nie robi. Nic nie przestanie działać. Wpis trafi do Kosza.");
    pytanie.przycisk = QStringLiteral("Usuń wpis");
    // The shared pointer keeps the item alive while the question is open and through the run that
    // may follow.
    pytanie.akcja = [akcja = akcja(), item] { usunWpis(akcja, item); };
    zapytaj(std::move(pytanie));
}

void OchronaScreenState::zapytajOWylaczenie(const std::shared_ptr<StartupItem>& item)
{
    Pytanie pytanie;
    pytanie.tytul = QStringLiteral("Wyłączyć „%1”?")
                        .arg(OutsideName::withVisibleDirectionControls(item->displayName()));
    pytanie.tresc = QStringLiteral("Nie uruchomi się przy następnym starcie Maca. Jeśli okaże się "
                                   "potrzebny, włączysz go z powrotem w module Aplikacje przy "
                                   "starcie.");
    pytanie.przycisk = QStringLiteral("Wyłącz");
    pytanie.akcja = [akcja = akcja(), item] { wylacz(akcja, item); };
    zapytaj(std::move(pytanie));
}

void OchronaScreenState::zapytajOProgram(const RozszerzenieSafari& rozszerzenie)
{
    Pytanie pytanie;
    pytanie.tytul = QStringLiteral("Przenieść program „%1” do Kosza?")
                        .arg(nazwaProgramu(rozszerzenie.programNadrzedny));
    pytanie.tresc = QStringLiteral("Rozszerzenie „%1” zniknie z Safari razem z tym programem. "
                                   "Gdyby był potrzebny, przywrócisz go z Kosza.")
                        .arg(OutsideName::withVisibleDirectionControls(rozszerzenie.nazwa));
    pytanie.przycisk = QStringLiteral("Przenieś do Kosza");
    pytanie.akcja = [akcja = akcja(), rozszerzenie] { usunProgram(akcja, rozszerzenie); };
    zapytaj(std::move(pytanie));
}

// Works in two steps: the entry's file is moved to the Trash, and only if that fails is the item
// switched off instead. Either success takes it off the list, but the toasts differ, because after
// a switch-off the file is still in place.
void OchronaScreenState::usunWpis(const Akcja& akcja, const std::shared_ptr<StartupItem>& item)
{
    akcja.services.kosz->start<bool>(
        przeniesienie(akcja.services.doKosza, QFile::encodeName(item->filePath())), {},
        [akcja, item](bool przeniesiono, const TrashRun::Moves&) {
            if (OchronaScreenState* state = akcja.self; przeniesiono && state)
                state->usunZListy(idAutostartu(*item));
        },
        [akcja, item](bool przeniesiono, const TrashRun::Moves&) {
            if (przeniesiono) {
                pokaz(akcja, QStringLiteral("Gotowe"),
                    QStringLiteral("Wpis „%1” usunięty.")
                        .arg(OutsideName::withVisibleDirectionControls(item->displayName())));
                return;
            }
            // The property list stays where it was: only a switch-off can still be reported.
            thenOnMainThread(
                akcja.services.toggle(*item, false), [akcja, item](StartupToggleResult wynik) {
                    // Any result other than success ends here with a failure toast, a cancelled
                    // switch-off included, whereas wylacz stays silent on cancelling.
                    if (wynik.kind != StartupToggleResult::Kind::success) {
                        pokaz(akcja, QStringLiteral("Nie udało się usunąć wpisu"),
                            gdzieWylaczyc(*item), true);
                        return;
                    }
                    // Set outside the check of the state: the item is shared, so its other holders
                    // see the new value even when the screen is gone.
                    item->setEnabled(false);
                    if (OchronaScreenState* state = akcja.self)
                        state->usunZListy(idAutostartu(*item));
                    pokaz(akcja, QStringLiteral("Wyłączono"),
                        OutsideName::withVisibleDirectionControls(item->displayName()));
                });
        });
}

// Only switches the item off; its file is not moved. The item leaves the findings on success
// alone.
void OchronaScreenState::wylacz(const Akcja& akcja, const std::shared_ptr<StartupItem>& item)
{
    thenOnMainThread(akcja.services.toggle(*item, false), [akcja, item](StartupToggleResult wynik) {
        switch (wynik.kind) {
        case StartupToggleResult::Kind::success:
            item->setEnabled(false);
            if (OchronaScreenState* state = akcja.self)
                state->usunZListy(idAutostartu(*item));
            pokaz(akcja, QStringLiteral("Wyłączono"),
                OutsideName::withVisibleDirectionControls(item->displayName()));
            return;
        // The user's own decision needs no report: the item stays listed and no toast is shown.
        case StartupToggleResult::Kind::cancelled:
            return;
        default:
            pokaz(akcja, QStringLiteral("Nie udało się wyłączyć"), gdzieWylaczyc(*item), true);
        }
    });
}

void OchronaScreenState::usunProgram(const Akcja& akcja, const RozszerzenieSafari& rozszerzenie)
{
    // The full path is what gets moved and what the extensions are matched by; the shortened name
    // is only for the toasts, since two applications in different folders may share it.
    const QString program = rozszerzenie.programNadrzedny;
    const QString nazwa = nazwaProgramu(program);
    akcja.services.kosz->start<bool>(
        przeniesienie(akcja.services.doKosza, QFile::encodeName(program)), {},
        [akcja, program](bool przeniesiono, const TrashRun::Moves&) {
            OchronaScreenState* state = akcja.self;
            if (!przeniesiono || !state)
                return;
            // Every extension of that application goes with it.
            state->rozszerzeniaSafari_.removeIf([&program](const RozszerzenieSafariOcenione& r) {
                return r.fakty.programNadrzedny == program;
            });
            state->stany_[Etap::przegladarki] = StanEtapu::gotowe(
                state->rozszerzenia_.size() + state->rozszerzeniaSafari_.size());
            Q_EMIT state->listyChanged();
            Q_EMIT state->changed();
        },
        [akcja, nazwa](bool przeniesiono, const TrashRun::Moves&) {
            if (przeniesiono)
                pokaz(akcja, QStringLiteral("Przeniesiono do Kosza"), nazwa);
            else
                pokaz(akcja, QStringLiteral("Nie udało się"),
                    QStringLiteral("Zamknij program %1 i spróbuj jeszcze raz.").arg(nazwa), true);
        });
}

// Callers need not know which list holds the finding, because the id's prefix lets only one kind
// match. The stages are recounted after the removals and before the signals, so listeners read
// counts that agree with the lists. An unknown id removes nothing but still signals.
void OchronaScreenState::usunZListy(const QString& id)
{
    trafieniaPlikow_.removeIf([&id](const TrafienieRegul& t) { return idPliku(t) == id; });
    pozycjeAutostartu_.removeIf(
        [&id](const PozycjaAutostartu& p) { return idAutostartu(*p.first) == id; });
    rozszerzeniaSafari_.removeIf(
        [&id](const RozszerzenieSafariOcenione& r) { return idSafari(r.fakty) == id; });
    rozszerzenia_.removeIf(
        [&id](const RozszerzenieChromium& r) { return idRozszerzenia(r.fakty) == id; });
    sladySieci_.removeIf([&id](const SladSieciowy& s) { return idSladu(s) == id; });
    przeliczEtapy();
    Q_EMIT listyChanged();
    Q_EMIT changed();
}

// Counts come from the lists as they stand, so this must run after a removal. The file stage is
// touched only if a file result exists and was available; otherwise its earlier state is kept.
void OchronaScreenState::przeliczEtapy()
{
    // What a stage could not check stays unchecked however many findings go.
    stany_[Etap::autostart]
        = StanEtapu::gotowe(pozycjeAutostartu_.size(), stan(Etap::autostart).niesprawdzone);
    stany_[Etap::przegladarki] = StanEtapu::gotowe(
        rozszerzenia_.size() + rozszerzeniaSafari_.size(), stan(Etap::przegladarki).niesprawdzone);
    stany_[Etap::siec] = StanEtapu::gotowe(sladySieci_.size(), stan(Etap::siec).niesprawdzone);
    // An unchecked file stage keeps saying so.
    if (wynikPlikow_ && wynikPlikow_->dostepny)
        stany_[Etap::pliki] = StanEtapu::gotowe(trafieniaPlikow_.size());
}

// Two strings with different jobs: the key is what the trust list remembers, the id is what finds
// the row to remove now.
void OchronaScreenState::zaufaj(const QString& klucz, const QString& opis, const QString& id)
{
    zaufane().dodaj(klucz, opis);
    usunZListy(id);
    ++pominietych_;
    // usunZListy has already signalled, but before the skipped count went up, so a second signal
    // is needed for the new count to be shown.
    Q_EMIT changed();
}

void OchronaScreenState::otworzRozszerzenia(const RozszerzenieFakty& rozszerzenie) const
{
    // A browser with no known application gives no value, and the request then ends without a
    // message.
    const std::optional<QString> program = programPrzegladarki(rozszerzenie.przegladarka);
    if (!program)
        return;
    // Not waited for, and a failure is not reported.
    services_.pool->start(
        [program = *program,
            address = QStringLiteral("chrome://extensions/?id=") + rozszerzenie.id] {
            Platform::workspace().openInApplication(address, program);
        });
}
