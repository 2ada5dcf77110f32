#pragma once

#include "App/TrashRun.h"
#include "DesignSystem3/Motion/OV3Animation.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/Clock.h"
#include "Models/OcenaPersystencji.h"
#include "Models/StartupToggleResult.h"
#include "Services/Protection/OcenaRozszerzenia.h"
#include "Services/Protection/RaportSledzenia.h"
#include "Services/Protection/RozszerzeniaPrzegladarki.h"
#include "Services/Protection/RozszerzeniaSafari.h"
#include "Services/Protection/SladSieciowy.h"
#include "Services/Protection/SladyReklamowe.h"
#include "Services/Protection/WynikSkanuRegul.h"
#include "Services/Startup/StartupManager.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ListaZaufanych;
class OV3ToastCenter;
class QThreadPool;
class StartupOwnerResolver;

// Everything the protection screen knows and does, without drawing: the phase, the four
// stages of a check and what each found, the open question and the actions on findings.
// The widgets read it and call its actions; tests drive it alone.
//
// Main thread. The check is the screen's: leaving stops the file scan, and an answer that
// comes after the state has gone is dropped. A confirmed action runs to its end without
// the screen, its toast reaching the long-lived toast centre.
class OchronaScreenState : public QObject
{
    Q_OBJECT
public:
    enum class Faza { start, sprawdzanie, wynik };
    // In run order, which is also the order of the tiles.
    enum class Etap { autostart = 0, przegladarki = 1, siec = 2, pliki = 3 };
    static constexpr std::array<Etap, 4> etapy { Etap::autostart, Etap::przegladarki, Etap::siec,
        Etap::pliki };
    static std::optional<Etap> etapZ(int wartosc);

    struct StanEtapu {
        enum class Rodzaj { gotowe, pominiety, czeka, trwa };
        Rodzaj rodzaj = Rodzaj::czeka;
        // The findings of a finished stage.
        qint64 liczba = 0;
        // Why a stage was not done.
        QString powod;
        // The part of a finished stage this system could not check, and why; empty when
        // all of it was checked.
        QString niesprawdzone;

        static StanEtapu gotowe(qint64 n, QString niesprawdzone = {})
        {
            return { Rodzaj::gotowe, n, {}, std::move(niesprawdzone) };
        }
        static StanEtapu pominiety(QString powod) { return { Rodzaj::pominiety, 0, powod, {} }; }
        static StanEtapu czeka() { return { Rodzaj::czeka, 0, {}, {} }; }
        static StanEtapu trwa() { return { Rodzaj::trwa, 0, {}, {} }; }
        bool operator==(const StanEtapu&) const = default;
    };

    // The one confirmation the screen asks at a time.
    struct Pytanie {
        QUuid id = QUuid::createUuid();
        QString tytul;
        QString tresc;
        QString przycisk;
        std::function<void()> akcja;
    };

    using PozycjaAutostartu = std::pair<std::shared_ptr<StartupItem>, OcenaPersystencji>;
    using RozszerzenieChromium = OcenioneRozszerzenie<RozszerzenieFakty>;
    using RozszerzenieSafariOcenione = OcenioneRozszerzenie<RozszerzenieSafari>;
    using Przerwij = std::function<bool()>;
    using Postep = std::function<void(qint64)>;

    struct Services {
        // Each defaults to the engine's own call when empty. All but the startup list are
        // run on the state's pool, one at a time.
        std::function<QFuture<StartupManager::Items>()> listaAutostartu;
        std::function<RaportSledzenia()> sledzenie;
        std::function<RozszerzeniaSafari::Znalezione()> rozszerzeniaSafari;
        std::function<RozszerzeniaSkaner::Wynik()> rozszerzenia;
        std::function<SladyReklamowe::WynikSladow(const ListaZaufanych&)> sladySieci;
        // Whether this system can list Safari's extensions and tell the network services'
        // settings; without them those parts of their stages are not checked.
        std::function<bool()> safariDostepne;
        std::function<bool()> uslugiSieciDostepne;
        std::function<WynikSkanuRegul(const Przerwij&, const Postep&)> skanujPliki;
        // The way of a confirmed item to the Trash, by the file system's bytes, which the run
        // calls off the main thread; the application's, with the administrator's right for
        // what the user may not move, when empty.
        TrashRun::TrashMove doKosza;
        // Where the moves to the Trash run, each confirmed finding a run of its own; when
        // none, the one the application's protection screens share.
        TrashRun* kosz = nullptr;
        std::function<QFuture<StartupToggleResult>(const StartupItem&, bool)> toggle;
        // The shared ones when none is given; they must outlive the state's work.
        StartupOwnerResolver* owners = nullptr;
        ListaZaufanych* zaufane = nullptr;
        Clock* clock = nullptr;
        // A pool of its own when none is given.
        QThreadPool* pool = nullptr;
        // The application of a bundle identifier; the workspace's lookup when empty.
        std::function<std::optional<QString>(const QString&)> program;
        QPointer<OV3ToastCenter> toasts;
    };

    explicit OchronaScreenState(Services services, QObject* parent = nullptr);
    ~OchronaScreenState() override;

    // Stored state.
    Faza faza() const { return faza_; }
    // A stage without an entry waits.
    StanEtapu stan(Etap etap) const;
    bool przerwano() const { return przerwano_; }
    const QList<PozycjaAutostartu>& pozycjeAutostartu() const { return pozycjeAutostartu_; }
    const QList<RozszerzenieChromium>& rozszerzenia() const { return rozszerzenia_; }
    const QList<RozszerzenieSafariOcenione>& rozszerzeniaSafari() const
    {
        return rozszerzeniaSafari_;
    }
    const QList<SladSieciowy>& sladySieci() const { return sladySieci_; }
    const std::optional<RaportSledzenia>& sledzenie() const { return sledzenie_; }
    const QList<TrafienieRegul>& trafieniaPlikow() const { return trafieniaPlikow_; }
    const std::optional<WynikSkanuRegul>& wynikPlikow() const { return wynikPlikow_; }
    qint64 postepPlikow() const { return postepPlikow_; }
    qint64 sprawdzonoAutostartu() const { return sprawdzonoAutostartu_; }
    qint64 sprawdzonoRozszerzen() const { return sprawdzonoRozszerzen_; }
    qint64 pominietych() const { return pominietych_; }
    bool pokazOpis() const { return pokazOpis_; }
    const std::optional<Pytanie>& pytanie() const { return pytanie_; }
    // How the last phase change moves: none when the user asked to reduce motion.
    const std::optional<OV3Spring>& animacjaFazy() const { return animacjaFazy_; }
    // The running file scan's stop switch.
    const std::shared_ptr<CancellationToken>& zatrzymanie() const { return zatrzymanie_; }
    ListaZaufanych& zaufane() const { return *services_.zaufane; }
    StartupOwnerResolver& owners() const { return *services_.owners; }
    // Every listed finding; the tracking report is not one.
    qint64 znaleziska() const;
    // Whether every stage ran to its end and checked all it covers: only then does finding
    // nothing mean the Mac is safe.
    bool wszystkoSprawdzone() const;

    // The whole check. Returns at once while one runs; the work starts a turn of the event
    // loop later.
    void sprawdzWszystko();
    // The main button during a check: the running stage ends, the next ones are left out.
    void przerwij();
    void setPokazOpis(bool pokaz);

    // The question about every harmful file listed, asked after a check that found some.
    void zapytajOWszystkiePliki();
    // However the alert closes, the question goes; confirming runs its action.
    void potwierdzPytanie();
    void zamknijPytanie();

    // The questions a row's action asks; confirming acts.
    void zapytajOPlik(const TrafienieRegul& trafienie);
    void zapytajOWpis(const std::shared_ptr<StartupItem>& item);
    void zapytajOWylaczenie(const std::shared_ptr<StartupItem>& item);
    void zapytajOProgram(const RozszerzenieSafari& rozszerzenie);
    // Takes every entry with the row's identity off the lists and recounts the stages.
    void usunZListy(const QString& id);
    // "To moje, nie pokazuj więcej": trusted from now on, and off the list.
    void zaufaj(const QString& klucz, const QString& opis, const QString& id);
    // Opens the extension's page in its browser, when that browser is installed; nothing
    // tells whether it opened.
    void otworzRozszerzenia(const RozszerzenieFakty& rozszerzenie) const;

    // The row identities the lists and the findings list share.
    static QString idPliku(const TrafienieRegul& trafienie);
    static QString idAutostartu(const StartupItem& item);
    static QString idSafari(const RozszerzenieSafari& rozszerzenie);
    static QString idRozszerzenia(const RozszerzenieFakty& rozszerzenie);
    static QString idSladu(const SladSieciowy& slad);
    // The sentence that sums up Safari's tracking report.
    static QString opisSledzenia(const RaportSledzenia& raport);
    // The name of the application an extension comes with, without ".app".
    static QString nazwaProgramu(const QString& programNadrzedny);

    // Moves a harmful file, or the application bundle it lies in, to the Trash. `potem` runs
    // once the move has answered, also when the screen has gone by then.
    void usunPlik(const TrafienieRegul& trafienie, std::function<void()> potem = {});

    // The application of a bundle identifier, looked up once per identifier while the state
    // lives: the rows of the browsers' extensions only read what stage 2 found.
    std::optional<QString> programPrzegladarki(const QString& przegladarka) const;

Q_SIGNALS:
    // Any change of what the screen shows.
    void changed();
    // The phase changed; the views animate it unless motion is reduced.
    void fazaChanged();
    // A question was asked (also one replacing another) or closed.
    void pytanieChanged();
    // One of the finding lists changed; the rows are built anew.
    void listyChanged();

private:
    template <typename T, typename Work, typename Then> void naPuli(Work work, Then then);
    void etap1();
    void etap2();
    void etap3();
    void etap4();
    void koniec();
    void ustawFaze(Faza faza);
    void zapytaj(Pytanie pytanie);
    // What an action needs to end without the screen.
    struct Akcja {
        Services services;
        QPointer<OchronaScreenState> self;
    };
    Akcja akcja();
    static void usunPlik(
        const Akcja& akcja, const TrafienieRegul& trafienie, std::function<void()> potem);
    void usunWszystkiePliki();
    static void usunOd(const Akcja& akcja, const QList<TrafienieRegul>& trafienia, qsizetype od);
    static void usunWpis(const Akcja& akcja, const std::shared_ptr<StartupItem>& item);
    static void wylacz(const Akcja& akcja, const std::shared_ptr<StartupItem>& item);
    static void usunProgram(const Akcja& akcja, const RozszerzenieSafari& rozszerzenie);
    void przeliczEtapy();
    static void pokaz(
        const Akcja& akcja, const QString& tytul, const QString& tresc, bool porazka = false);

    Services services_;
    Faza faza_ = Faza::start;
    QHash<Etap, StanEtapu> stany_;
    bool przerwano_ = false;
    QList<PozycjaAutostartu> pozycjeAutostartu_;
    QList<RozszerzenieChromium> rozszerzenia_;
    QList<RozszerzenieSafariOcenione> rozszerzeniaSafari_;
    QList<SladSieciowy> sladySieci_;
    std::optional<RaportSledzenia> sledzenie_;
    QList<TrafienieRegul> trafieniaPlikow_;
    std::optional<WynikSkanuRegul> wynikPlikow_;
    qint64 postepPlikow_ = 0;
    qint64 sprawdzonoAutostartu_ = 0;
    qint64 sprawdzonoRozszerzen_ = 0;
    qint64 pominietych_ = 0;
    bool pokazOpis_ = false;
    std::optional<Pytanie> pytanie_;
    // The stop switch and the count of files looked at, the only state the file stage's
    // worker shares. Each check gets its own, so a stopped scan still winding down is never
    // revived by the next.
    std::shared_ptr<CancellationToken> zatrzymanie_ = std::make_shared<CancellationToken>();
    std::shared_ptr<std::atomic<qint64>> postepSkanu_ = std::make_shared<std::atomic<qint64>>(0);
    // Looked up by stage 2, read by the rows.
    QHash<QString, std::optional<QString>> programyPrzegladarek_;
    // Copies the file stage's counter while it runs.
    std::unique_ptr<Clock::Timer> kopiarka_;
    std::optional<OV3Spring> animacjaFazy_;
};
