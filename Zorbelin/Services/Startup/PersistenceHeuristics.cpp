/*
 * Rates one launchd job by trying a fixed list of rules on the facts gathered about it. ocen()
 * answers at once when the program is gone; otherwise each rule that fires adds a finding, and
 * ocenaZUstalen() makes the rating from the list. The table reguly holds the texts and points, Kod
 * is the index into it, and the helpers are plain text tests on path, arguments and label. The
 * rules read no files themselves: whether the program exists and how it is signed must already be
 * in PersistenceFakty.
 */
#include "Services/Startup/PersistenceHeuristics.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace PersistenceHeuristics
{

namespace
{

using Rodzaj = PodpisKodu::Rodzaj;

// Plain pointers and a number, so that the table can be constexpr; ustalenie() makes the QStrings
// when a rule fires.
struct Regula {
    const char* kod;
    const char* plakietka;
    const char* opis;
    const char* zalecenie;
    // In the table from 1, for a missing signature, to 5, for the five gravest signs.
    int punkty;
};

// In the order the rules are tried; equal points keep this order in the verdict.
enum class Kod {
    // The values index reguly, so both lists must keep the same order and length; a constant added
    // here without its row would shift the texts of those after it.
    brakProgramu,
    udajeApple,
    pobieraIUruchamia,
    podmianaBibliotek,
    systemZKataloguUzytkownika,
    podpisCofniety,
    folderTymczasowy,
    folderWspolny,
    powlokaZPoleceniem,
    losowaNazwa,
    ukrytyKatalog,
    bezPodpisu,
};

constexpr std::array<Regula, 12> reguly { {
    { "brak-programu", "Programu już nie ma",
        "Wskazuje na program, którego już nie ma na dysku. Pozostałość po odinstalowanym "
        "programie.",
        "Ten wpis nie ma już czego uruchomić. Możesz go usunąć, nic przez to nie przestanie "
        "działać.",
        2 },
    { "udaje-apple", "Podszywa się pod Apple",
        "Nazwa sugeruje usługę systemu Apple, ale program nie jest podpisany przez Apple.",
        "Apple nie podpisało tego programu. Jeśli go nie instalowałeś, wyłącz go.", 5 },
    { "pobiera-i-uruchamia", "Pobiera kod z sieci",
        "Przy każdym starcie pobiera z internetu polecenia i od razu je wykonuje.",
        "Sprawdź, czy rozpoznajesz ten program. Jeśli nie, wyłącz go.", 5 },
    { "podmiana-bibliotek", "Wchodzi w inne programy",
        "Dokłada własny kod do innych uruchamianych programów.",
        "Tak działają narzędzia programistyczne, ale też programy reklamowe. Nie znasz go? "
        "Wyłącz.",
        5 },
    { "system-z-katalogu-uzytkownika", "Ryzykowne uprawnienia",
        "Działa z uprawnieniami administratora, a uruchamia program z katalogu użytkownika.",
        "Zwykłe programy tak nie działają. Jeśli go nie rozpoznajesz, wyłącz go.", 5 },
    { "podpis-cofniety", "Cofnięty certyfikat",
        "Apple wycofało certyfikat, którym podpisano ten program.",
        "Apple wycofało zaufanie do tego programu. Warto go wyłączyć i zainstalować od nowa "
        "ze strony producenta.",
        5 },
    { "folder-tymczasowy", "Z folderu tymczasowego",
        "Uruchamia się z folderu na pliki tymczasowe, w którym programy nie są instalowane.",
        "Programy instaluje się w Programach, nie w folderze na pliki tymczasowe. Nie znasz "
        "go? Wyłącz.",
        4 },
    { "folder-wspolny", "Z folderu Wspólne",
        "Uruchamia się z folderu Wspólne, rzadko używanego przez zwykłe programy.",
        "Sprawdź, czy rozpoznajesz nazwę. Jeśli nie, wyłącz ten wpis.", 3 },
    { "powloka-z-poleceniem", "Uruchamia polecenie",
        "Zamiast programu uruchamia polecenie tekstowe.",
        "Zobacz, co to za program. Jeśli nie wiesz, skąd się wziął, wyłącz go.", 2 },
    { "losowa-nazwa", "Losowa nazwa", "Nazwa wygląda na wylosowaną, a nie nadaną przez producenta.",
        "Producenci nadają programom zrozumiałe nazwy. Nie rozpoznajesz tej? Wyłącz wpis.", 3 },
    { "ukryty-katalog", "Ukryty folder",
        "Program leży w ukrytym folderze, niewidocznym w Finderze.",
        "Znasz ten program? Jeśli nie, wyłącz go. Uruchomisz go ręcznie, gdyby był potrzebny.", 2 },
    { "bez-podpisu", "Bez podpisu",
        "Program nie ma podpisu producenta. Tak bywa przy narzędziach instalowanych ręcznie.",
        "Tak bywa przy narzędziach instalowanych ręcznie. Zostaw, jeśli rozpoznajesz nazwę.", 1 },
} };

PersistenceUstalenie ustalenie(Kod kod)
{
    const Regula& r = reguly[std::size_t(kod)];
    // The table's texts hold Polish letters, so they are decoded as UTF-8; read as Latin-1 they
    // would come out garbled.
    return { QString::fromUtf8(r.kod), QString::fromUtf8(r.plakietka), QString::fromUtf8(r.opis),
        QString::fromUtf8(r.zalecenie), r.punkty };
}

bool zaczynaSieOdKtoregos(const QString& text, std::initializer_list<const char*> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
        [&](const char* prefix) { return text.startsWith(QLatin1String(prefix)); });
}

bool zawieraKtores(const QString& text, std::initializer_list<const char*> parts)
{
    return std::any_of(parts.begin(), parts.end(),
        [&](const char* part) { return text.contains(QLatin1String(part)); });
}

// Substring tests without word boundaries: "curl\t" is not a download, "evaluate" is eval.
bool pobieraIUruchamia(const QString& polecenie)
{
    // Fires when a download and a hand-over to an interpreter both occur, in whatever order: "curl
    // -s host/x | sh" has "curl " and "| sh", while "curl -o file host/x" has only the first.
    const QString lower = polecenie.toLower();
    return zawieraKtores(lower, { "curl ", "wget ", "nscurl " })
        && zawieraKtores(lower,
            { "| sh", "|sh", "| bash", "|bash", "| zsh", "|zsh", "| python", "|python", "eval" });
}

bool powlokaZPoleceniem(const QString& program, const QStringList& argumenty)
{
    // Expects the bare file name in lower case, as ocen() passes it, and compares it whole.
    static const QStringList powloki { "sh", "bash", "zsh", "dash", "ksh", "csh", "tcsh", "python",
        "python2", "python3", "perl", "ruby", "php", "osascript", "node" };
    return powloki.contains(program)
        && std::any_of(argumenty.begin(), argumenty.end(), [](const QString& argument) {
               // An interpreter given just a script file does not count; the command has to come
               // in through one of these flags.
               return argument == QLatin1String("-c") || argument == QLatin1String("-e");
           });
}

int najdluzszyCiagSpolglosek(const QString& text)
{
    // Lower case only, so the caller lowers the text first; y counts as a vowel. Anything that is
    // not a letter ends a run: in "abcdfg1hj" the run bcdfg gives 5, the digit stops it and hj
    // gives 2, so the answer is 5.
    static const QString samogloski = QStringLiteral("aeiouyąęó");
    int longest = 0;
    int run = 0;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c) && !samogloski.contains(QChar(c)))
            longest = std::max(longest, ++run);
        else
            run = 0;
    }
    return longest;
}

bool wygladaLosowo(const QString& etykieta)
{
    static const QStringList pominiete { "plist", "com", "org", "net" };
    const QStringList parts = etykieta.toLower().split(u'.', Qt::SkipEmptyParts);
    // One odd part is enough. In "com.xkqzvtr.agent" the first part is skipped and the second is a
    // run of 7 consonants, past the limit of 6.
    return std::any_of(parts.begin(), parts.end(), [](const QString& part) {
        if (pominiete.contains(part))
            return false;
        // Digits break up consonant runs, so a hash could pass the other test and gets one of its
        // own. The minimum of 16 characters spares short words made of hex letters, such as
        // "decade".
        const bool hex = part.size() >= 16 && std::all_of(part.begin(), part.end(), [](QChar c) {
            return QStringLiteral("0123456789abcdef").contains(c);
        });
        return hex || najdluzszyCiagSpolglosek(part) >= 6;
    });
}

bool wUkrytymKatalogu(const QString& program)
{
    QStringList components = program.split(u'/');
    // Drops the file name, as only folders count: /Users/x/.cache/tool is in a hidden folder,
    // /Users/x/.tool is not. split() gives at least one element even for an empty path, so there
    // is one to remove.
    components.removeLast();
    return std::any_of(components.begin(), components.end(),
        [](const QString& component) { return component.startsWith(u'.'); });
}

bool wFolderzeTymczasowym(const QString& program)
{
    // On macOS /tmp and /var are links into /private, and a property list may use either form. The
    // closing slash keeps a folder such as /tmpfiles from matching.
    return zaczynaSieOdKtoregos(program,
        { "/tmp/", "/private/tmp/", "/var/tmp/", "/private/var/tmp/", "/var/folders/",
            "/private/var/folders/" });
}

} // namespace

OcenaPersystencji ocen(const PersistenceFakty& fakty)
{
    // Ends the rating with this single finding of 2 points, since the other rules would judge a
    // program that can no longer run. A job that names no program at all goes on to the rules with
    // an empty path.
    if (fakty.sciezkaProgramu && !fakty.programIstnieje) {
        const PersistenceUstalenie brak = ustalenie(Kod::brakProgramu);
        return { poziomZPunktow(brak.punkty), brak.punkty, { brak } };
    }

    const QString program = fakty.sciezkaProgramu.value_or(QString());
    const QString nazwa = program.section(u'/', -1).toLower();
    // Joined into one line so that the download rule also finds a command whose pieces are spread
    // over several arguments.
    const QString polecenie = (QStringList { program } + fakty.argumenty).join(u' ');
    const Rodzaj rodzaj = fakty.podpis.rodzaj;
    // A signature that could not be read is not counted as weak, so the last three rules stay
    // silent for it.
    const bool slabyPodpis
        = rodzaj == Rodzaj::adHoc || rodzaj == Rodzaj::brak || rodzaj == Rodzaj::uniewazniony;
    const auto zmienne = fakty.zmienneSrodowiska.keys();

    QList<PersistenceUstalenie> ustalenia;
    // The calls below follow the order of Kod, which is what gives findings of equal points their
    // fixed order.
    const auto jesli = [&](bool fires, Kod kod) {
        if (fires)
            ustalenia.append(ustalenie(kod));
    };
    // Only a signature that was read and is another's says the job is not Apple's: one that
    // could not be read (as none can on some systems) says nothing either way.
    jesli(rodzaj != Rodzaj::apple && rodzaj != Rodzaj::nieznany
            && fakty.etykieta.toLower().startsWith(QLatin1String("com.apple.")),
        Kod::udajeApple);
    jesli(pobieraIUruchamia(polecenie), Kod::pobieraIUruchamia);
    // Only the names matter, in either letter case; DYLD_INSERT_LIBRARIES makes the macOS loader
    // add libraries to a process.
    jesli(std::any_of(zmienne.begin(), zmienne.end(),
              [](const QString& name) {
                  return name.toUpper().startsWith(QLatin1String("DYLD_INSERT"));
              }),
        Kod::podmianaBibliotek);
    // Jobs in this folder run as root unless they name another user, while programs under /Users
    // can often be replaced without administrator rights; it takes both to fire.
    jesli(fakty.sciezkaPlist.startsWith(QLatin1String("/Library/LaunchDaemons"))
            && program.startsWith(QLatin1String("/Users/")),
        Kod::systemZKataloguUzytkownika);
    jesli(rodzaj == Rodzaj::uniewazniony, Kod::podpisCofniety);
    jesli(wFolderzeTymczasowym(program), Kod::folderTymczasowy);
    // A daemon whose program lies here meets the rule for /Users/ above as well and gets both
    // findings.
    jesli(program.startsWith(QLatin1String("/Users/Shared/")), Kod::folderWspolny);
    jesli(powlokaZPoleceniem(nazwa, fakty.argumenty), Kod::powlokaZPoleceniem);
    // An odd name or a hidden folder counts only together with a weak signature. An unsigned
    // /Users/x/.cache/tool with the label com.xkqzvtr.agent gets three findings from here on: 3
    // points for the name, 2 for the folder and 1 for the missing signature.
    jesli(slabyPodpis && wygladaLosowo(fakty.etykieta), Kod::losowaNazwa);
    jesli(slabyPodpis && wUkrytymKatalogu(program), Kod::ukrytyKatalog);
    jesli(slabyPodpis && rodzaj == Rodzaj::brak, Kod::bezPodpisu);

    return ocenaZUstalen(std::move(ustalenia));
}

} // namespace PersistenceHeuristics
