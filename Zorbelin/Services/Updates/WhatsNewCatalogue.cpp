/*
 * Builds the catalogue of release notes that is compiled into the program, in Polish, with nothing
 * read from disk or the network. The small helpers item() and release() turn UTF-8 literals into
 * Qt values, build() nests their results into one list, and releases() keeps that list and hands
 * it out by reference. The entries run from the newest version down to the oldest, and that order
 * is kept by hand: nothing here sorts them or checks for a version listed twice. Publishing notes
 * for a new version therefore means adding one release at the top of the list in build().
 */
#include "Services/Updates/WhatsNewContent.h"

namespace
{

// The first three arguments have the same type, so swapping the title and the detail, or the icon
// and the title, still compiles and only shows on screen. The tint comes last and may be left out:
// blue is the default, and of the releases below only 2.1.9 names other tints.
WhatsNewItem item(
    const char* icon, const char* title, const char* detail, WhatsNewTint tint = WhatsNewTint::blue)
{
    // Filled field by field, so the result does not depend on the order in which WhatsNewItem
    // declares its members, as the braced return in release() does. A field added to that type
    // later keeps its own default here until this function sets it.
    WhatsNewItem made;
    // Icon names follow the dotted style of Apple's SF Symbols, such as "trash.slash". They travel
    // as plain text, so the compiler cannot catch a misspelt one; check a new name against the
    // symbols of the oldest system the program supports.
    made.icon = QString::fromUtf8(icon);
    made.tint = tint;
    // The texts are full of Polish letters and typographic quotes, which take several bytes each
    // in UTF-8. The letter "ż", for instance, is the two bytes C5 BC and must become one
    // character; read as Latin-1 it would show as two wrong ones. The source file therefore has to
    // stay saved as UTF-8.
    made.title = QString::fromUtf8(title);
    made.detail = QString::fromUtf8(detail);
    return made;
}

// The version is carried as written and is not parsed here, so "3.0.6-dev" keeps its suffix and
// code that looks a release up by its text must use the same spelling. The items arrive by value:
// the braces at the call build a temporary list, which this function then owns and can pass on.
WhatsNewRelease release(const char* version, const char* headline, QList<WhatsNewItem> items)
{
    // The braces fill the members in the order they are declared: version, headline, items. The
    // first two are both strings, so changing their order in WhatsNewRelease would still compile
    // and would quietly swap the two texts. The list is moved because the parameter is not needed
    // again.
    return { QString::fromUtf8(version), QString::fromUtf8(headline), std::move(items) };
}

// Texts that several releases carry, each release with its own copy.
const char* const folderTree = "Foldery pod nazwami z systemu, od największego do najmniejszego. "
                               "Widzisz też foldery ukryte i puste.";
// Releases 3.2.5 and 3.2.4 both show this text, so an edit here rewrites the notes of two
// versions. The folder text above works the same way for 3.2.8 and 3.2.5, while 3.2.4 words its
// folder note separately. To change the wording for one release only, give that entry a literal of
// its own instead of editing the shared one.
const char* const wifiDates = "Program czyta daty także na nowszych wersjach systemu. Gdy Mac "
                              "ich nie zapisał, mówimy to wprost.";

// Returns the whole catalogue as one nested expression and is called once, from releases().
// Versions fall from 3.4.9 to 2.1.9 with gaps: 3.3.6 is followed directly by 3.3.4, so a lookup
// for 3.3.5 finds no entry and a caller has to allow for that. Each release has between one and
// five items, and they are stored in the order written here, so put the most important one first.
QList<WhatsNewRelease> build()
{
    // Long texts are split into neighbouring literals, which the compiler joins with nothing in
    // between. Each piece but the last must therefore end in a space: "i nigdy " and "jej" give "i
    // nigdy jej", while without the space the two words would run together with no warning. A
    // comma forgotten between a title and its detail is caught, because the two merge into one
    // argument and item() is then a required argument short. The trailing commas let an item or a
    // release be added or moved without touching its neighbours.
    return {
        release("3.4.9", "Aktualizacja nie zostawia już śmieci",
            {
                item("trash.slash", "Koniec z kopiami w Koszu",
                    "Każda aktualizacja zostawiała w Koszu pełną kopię poprzedniej wersji i nigdy "
                    "jej stamtąd nie sprzątała. Po kilku aktualizacjach system gubił się, która "
                    "kopia jest tą właściwą, i po nadaniu uprawnień program potrafił się nie "
                    "uruchomić. Teraz poprzednia wersja znika, gdy nowa wstanie i się uruchomi."),
                item("wand.and.sparkles", "Sprzątamy też po poprzednich wersjach",
                    "Instalator wypisuje z systemu kopie, które zostały po starszych "
                    "aktualizacjach. Plików w Koszu nie kasujemy - to Twój Kosz i Twoja decyzja."),
                item("magnifyingglass", "„Pokaż w Finderze” widoczne przy folderach",
                    "W „Foldery i rozmiary” lupa pojawia się obok strzałki, a nie zamiast niej. "
                    "Wcześniej najechanie myszą chowało strzałkę i nie było widać, że w folder "
                    "można wejść."),
            }),
        release("3.4.8", "Ochrona: jeden przycisk i pytanie przed każdym usunięciem",
            {
                item("checkmark.shield", "Jeden przycisk sprawdza całego Maca",
                    "Ochrona ma jeden przycisk, który sprawdza wszystko naraz. Nie musisz "
                    "przechodzić po kolei przez zakładki."),
                item("hand.raised.fill", "Nic nie znika bez Twojej zgody",
                    "Przed każdym usunięciem pytamy, co dokładnie ma zniknąć. O każdej pozycji "
                    "decydujesz sam."),
                item("lock.shield.fill", "Części systemu nie ruszamy nigdy",
                    "Elementy, które należą do systemu, zawsze pomijamy. Nawet gdy wyglądają "
                    "podejrzanie, nie usuniesz ich z programu."),
            }),
        release("3.4.7", "Poprawki w Napraw internet",
            {
                item("arrow.clockwise", "Odświeżenie adresów stron nie zgłasza już błędu",
                    "Odświeżanie pamięci adresów stron kończyło się czasem komunikatem o błędzie, "
                    "choć wszystko się udało. Teraz widzisz prawdziwy wynik."),
                item("wifi.exclamationmark", "Koniec z naprawą, która nic nie zmienia",
                    "Nie proponujemy już kroków, które na Twoim Macu niczego by nie poprawiły."),
            }),
        release("3.4.6", "Napraw internet i skan plików w Ochronie",
            {
                item("wifi", "Napraw internet",
                    "Gdy strony się nie otwierają, jeden przycisk sprawdza połączenie i proponuje "
                    "bezpieczne poprawki."),
                item("doc.badge.gearshape.fill", "Ochrona sprawdza pliki regułami Apple",
                    "Pobrane pliki i aplikacje porównujemy z regułami, których używa system. "
                    "Widzisz, co budzi wątpliwości i dlaczego."),
                item("safari", "Kto próbuje Cię śledzić w Safari",
                    "Pokazujemy strony, które zostawiają w Safari najwięcej śladów. Usuniesz je "
                    "jednym kliknięciem."),
                item("puzzlepiece.extension.fill", "Rozszerzenia Safari i ustawienia sieci",
                    "Ochrona pokazuje rozszerzenia Safari i zmienione ustawienia sieci. Od razu "
                    "widzisz, czego nie instalowałeś."),
                item("app.badge.checkmark", "Mniej pytań o dostęp przy usuwaniu aplikacji",
                    "Usuwanie aplikacji rzadziej prosi o dodatkowe uprawnienia. Pytamy tylko "
                    "wtedy, gdy to naprawdę potrzebne."),
            }),
        release("3.4.5", "Bateria przy zegarku i panel nad każdym oknem",
            {
                item("battery.75", "Naładowanie baterii przy zegarku",
                    "Procent naładowania widzisz w pasku menu obok zegara. Nie musisz otwierać "
                    "programu."),
                item("macwindow", "Panel otwiera się nad oknem, w którym pracujesz",
                    "Panel z paska menu pokazuje się nad aktywnym oknem, także na innym biurku."),
                item("globe", "Ochrona sprawdza ustawienia sieci",
                    "Sprawdzamy, czy nikt nie zmienił serwerów nazw ani ustawień proxy bez Twojej "
                    "wiedzy."),
                item("eye", "Jaśniej o tym, co znika przy czyszczeniu śladów",
                    "Przy każdej pozycji piszemy, co dokładnie zniknie. Po czyszczeniu nie "
                    "czekają Cię niespodzianki."),
            }),
        release("3.4.4", "Nowy ekran Ochrona",
            {
                item("shield.fill", "Ochrona: sprawdza, co się dopisało bez pytania",
                    "Nowy ekran pokazuje programy, które same dopisały się do startu systemu albo "
                    "do przeglądarki."),
                item("checkmark.circle", "Lista „znam to, nie pokazuj więcej”",
                    "Pozycję, którą znasz, możesz ukryć. Nie wróci przy kolejnym sprawdzeniu."),
                item("lock.fill", "Mniej uprawnień, więcej bezpieczeństwa",
                    "Prosimy tylko o uprawnienia, których program naprawdę potrzebuje."),
                item("sparkles", "Mniej pytań przy pierwszym uruchomieniu",
                    "Pierwsze uruchomienie jest krótsze. O dostęp pytamy dopiero wtedy, gdy "
                    "jest potrzebny."),
            }),
        release("3.4.3", "Temperatury wróciły do paska menu",
            {
                item("thermometer.medium", "Widać temperatury przy zegarku",
                    "Temperaturę procesora znów widzisz w pasku menu obok zegara."),
                item("arrow.down.circle", "Spokojniejsze aktualizacje",
                    "Okno z nową wersją nie pojawia się już w wersjach roboczych programu."),
            }),
        release("3.4.2", "Panel przy zegarku i porządki jednym kliknięciem",
            {
                item("gauge.medium", "Panel w pasku menu",
                    "Kliknij ikonę przy zegarku, a zobaczysz miejsce na dysku, pamięć i baterię. "
                    "Bez otwierania okna."),
                item("wrench.and.screwdriver", "Konserwacja",
                    "Nowy ekran zbiera proste zabiegi, które utrzymują Maca w formie. Każdy "
                    "opisujemy zwykłymi słowami."),
                item("trash.fill", "Więcej niepotrzebnych plików",
                    "Znajdujemy więcej pamięci podręcznej i starych plików, które możesz "
                    "bezpiecznie usunąć."),
                item("exclamationmark.bubble.fill", "Powiadomienia, gdy coś się dzieje",
                    "Dajemy znać, gdy kończy się miejsce, Kosz zajmuje dużo albo czas na "
                    "sprzątanie."),
            }),
        release("3.4.1", "Program sam mówi o nowej wersji",
            {
                item("arrow.down.circle.fill", "Nowa wersja zgłasza się sama",
                    "Gdy pojawi się nowa wersja, Zorbelin pokaże okno z opisem zmian. Nic nie "
                    "instaluje się bez Twojej zgody."),
                item("ellipsis.message", "Powiadomienie, gdy program jest schowany",
                    "Gdy okno jest zamknięte, o nowej wersji powie Ci powiadomienie w rogu "
                    "ekranu."),
            }),
        release("3.4.0", "Jedna wersja dla każdego Maca",
            {
                item("shippingbox.fill", "Jedna paczka dla wszystkich systemów",
                    "Ten sam plik działa na Macach z procesorem Apple i Intel. Nie musisz "
                    "wybierać wersji."),
                item("house.fill", "Ekran główny bez przewijania",
                    "Wszystko, co najważniejsze, mieści się na jednym ekranie."),
                item("square.and.arrow.down", "Czytelniejszy instalator",
                    "Instalator krok po kroku mówi, co robi. Wiesz, kiedy możesz wrócić do "
                    "pracy."),
            }),
        release("3.3.9", "Program sprawdzony przez Apple",
            {
                item("checkmark.seal.fill", "Koniec z ostrzeżeniem przy instalacji",
                    "Program jest sprawdzony przez Apple, więc system nie ostrzega Cię już przy "
                    "pierwszym otwarciu."),
            }),
        release("3.3.8", "Uporządkowany ekran główny",
            {
                item("square.on.square", "Równa siatka narzędzi",
                    "Narzędzia na ekranie głównym stoją w równych rzędach. Łatwiej znajdziesz "
                    "to, czego szukasz."),
                item("internaldrive", "Stan dysku i baterii osobno",
                    "Dysk i bateria mają własne kafelki, więc od razu widzisz, który wymaga "
                    "uwagi."),
                item("list.bullet.rectangle.portrait", "Pełne listy programów",
                    "Listy programów pokazują wszystkie pozycje, nie tylko kilka pierwszych."),
            }),
        release("3.3.7", "Program sam rozpoznaje śmieci",
            {
                item("trash", "Więcej znalezionych śmieci",
                    "Rozpoznajemy więcej pamięci podręcznej, dzienników i plików tymczasowych."),
                item("doc.on.doc", "Kopie po aktualizacjach programów",
                    "Znajdujemy instalatory i kopie, które zostały po aktualizacjach innych "
                    "programów."),
                item("memorychip", "Zakończ naprawdę zwalnia pamięć",
                    "Przycisk Zakończ zamyka program do końca, więc pamięć rzeczywiście się "
                    "zwalnia."),
                item("info.circle", "Jasny opis pamięci",
                    "Piszemy wprost, ile pamięci jest zajęte, a ile system może jeszcze "
                    "wykorzystać."),
                item("internaldrive.fill", "Miejsce na dysku na bieżąco",
                    "Wolne miejsce odświeża się samo po każdym sprzątaniu."),
            }),
        release("3.3.6",
            "Temperatury w pasku, skan całego dysku, lista przed sprzątaniem i wykres "
            "baterii",
            {
                item("thermometer.medium", "Temperatury zawsze widoczne w pasku",
                    "Temperatura zostaje w pasku menu także wtedy, gdy zamkniesz okno programu."),
                item("folder.fill", "Foldery i rozmiary skanują cały dysk",
                    "Skan obejmuje cały dysk, a nie tylko Twój folder domowy."),
                item("list.bullet.rectangle.portrait.fill", "Sprzątanie najpierw pokazuje listę",
                    "Zanim coś usuniesz, widzisz listę plików. Odznaczysz to, co chcesz "
                    "zostawić."),
                item("waveform.path.ecg", "Wykres pracy na baterii",
                    "Nowy wykres pokazuje, jak szybko bateria rozładowuje się w ciągu dnia."),
            }),
        release("3.3.4", "Wyniki na bieżąco i czytelniejsze ekrany",
            {
                item("magnifyingglass", "Wyniki widać w trakcie szukania",
                    "Znalezione pliki pojawiają się od razu. Nie musisz czekać na koniec skanu."),
                item("sidebar.left", "Przełączanie zakładek nie kasuje wyników",
                    "Możesz zajrzeć na inny ekran i wrócić. Wyniki skanu na Ciebie poczekają."),
                item("tag.fill", "Mniej plakietek, więcej treści",
                    "Usunęliśmy zbędne oznaczenia, żebyś widział to, co ważne."),
                item("fanblades.fill", "Wentylatory w pasku menu",
                    "Prędkość wentylatorów widzisz w pasku menu obok temperatury."),
            }),
        release("3.2.8", "Prostszy język w całym programie",
            {
                item("doc.text", "Koniec ze skrótami i żargonem",
                    "Piszemy zwykłymi słowami, bez skrótów i technicznego żargonu."),
                item("magnifyingglass", "Szukanie pliku lub folderu",
                    "W „Foldery i rozmiary” wpisz nazwę, a zobaczysz, gdzie leży plik lub "
                    "folder."),
                item("folder", "Oryginalna struktura katalogów", folderTree),
            }),
        release("3.2.5", "Szukanie plików i oryginalna struktura katalogów",
            {
                item("magnifyingglass", "Szukaj pliku lub folderu",
                    "Wyszukiwarka przegląda cały skan, także foldery, których nie rozwinąłeś."),
                item("folder", "Oryginalna struktura katalogów", folderTree),
                item("wifi", "Daty zapamiętanych sieci Wi-Fi", wifiDates),
            }),
        release("3.2.4", "Foldery dokładnie tak, jak pokazuje je Mac",
            {
                item("folder", "Oryginalna struktura katalogów",
                    "Foldery i rozmiary pokazują Twoje foldery pod nazwami z systemu, od "
                    "największego do najmniejszego. Nic nie jest podmieniane ani ukrywane."),
                item("wifi", "Daty zapamiętanych sieci Wi-Fi", wifiDates),
            }),
        release("3.2.3", "Historia sprzątania, własny folder i czytelna kondycja",
            {
                item("heart.fill", "Kondycja jako pierścień",
                    "Stan Maca pokazujemy jako pierścień. Im pełniejszy, tym lepiej."),
                item("clock.arrow.circlepath", "Historia sprzątania",
                    "W ustawieniach widzisz ostatnie sprzątania i cofniesz każde, dopóki pliki "
                    "są w Koszu."),
                item("folder.badge.plus", "Największe pliki w wybranym folderze",
                    "Wskaż własny folder, a pokażemy w nim największe pliki."),
                item("xmark.bin", "Usuwanie trwałe bez zawieszania okna",
                    "Trwałe usuwanie dzieje się w tle. Okno cały czas reaguje na Twoje "
                    "kliknięcia."),
                item("checkmark.seal", "Okno „Co nowego” pojawia się raz",
                    "Po zamknięciu nie wraca przy każdym uruchomieniu."),
            }),
        release("3.1.9", "Raport o zajętości dysku i aktualizacja jednym kliknięciem",
            {
                item("chart.bar", "Raport o zajętości dysku",
                    "Jeden raport pokazuje, co zajmuje najwięcej miejsca na Twoim dysku."),
                item("arrow.down.circle", "Aktualizacja jednym kliknięciem",
                    "Nową wersję pobierasz i instalujesz jednym przyciskiem."),
                item("lock.open", "Wyraźna prośba o dostęp do dysku",
                    "Tłumaczymy, po co programowi pełny dostęp do dysku i jak go włączysz."),
                item("cpu", "Zamykanie programów obciążających procesor",
                    "Widzisz, które programy najbardziej obciążają procesor, i możesz je "
                    "zamknąć."),
                item("bubble.left.and.bubble.right", "Prostszy język",
                    "Komunikaty są krótsze i mówią Ci, co się dzieje."),
            }),
        release("3.1.0", "Nowy wygląd, werdykt o stanie Maca i więcej porządków",
            {
                item("laptopcomputer", "Mój Mac mówi wprost",
                    "Ekran Mój Mac jednym zdaniem mówi Ci, czy wszystko jest w porządku."),
                item("thermometer.medium", "Zasoby: temperatury i pamięć",
                    "Nowy ekran pokazuje temperatury i zajętość pamięci."),
                item("wave.3.right", "Bluetooth i Wi-Fi w Wyczyść ślady",
                    "Usuniesz zapamiętane urządzenia Bluetooth i sieci Wi-Fi, których już nie "
                    "używasz."),
                item("arrow.uturn.backward", "Cofnij po sprzątaniu",
                    "Każde sprzątanie cofniesz, dopóki pliki są w Koszu."),
                item("exclamationmark.bubble.fill", "Zgłoś błąd z aplikacji",
                    "Opis problemu wyślesz prosto z programu, razem z dziennikiem."),
            }),
        release("3.0.6-dev", "Czytelniejsze porządki i pomoc pod ręką",
            {
                item("checkmark.square", "Wybór wielu aplikacji",
                    "Przy usuwaniu aplikacji zaznaczysz kilka naraz."),
                item("magnifyingglass", "Zakres skanu bez niedomówień",
                    "Przed skanem widzisz, które miejsca sprawdzimy."),
                item("laptopcomputer", "Ekran główny z MacBookiem",
                    "Na ekranie głównym widzisz swojego Maca i jego najważniejsze dane."),
            }),
        release("2.1.9", "Najpierw podgląd, potem decyzja - i więcej do posprzątania.",
            {
                item("eye.fill", "Najpierw podgląd, potem czyszczenie",
                    "Najpierw widzisz dokładnie, co zniknie - usuwasz dopiero po świadomej "
                    "decyzji.",
                    WhatsNewTint::accent),
                // The note names the button as the junk screen labels it ("Pokaż listę
                // plików"), not by the older label it was written with: the user looks for
                // the button by that name.
                item("list.bullet.rectangle.portrait.fill", "Pełna lista usuwanych plików",
                    "Przycisk „Pokaż listę plików” otwiera całą listę - nawet dziesiątki "
                    "tysięcy pozycji, z wyszukiwarką.",
                    WhatsNewTint::cyan),
                item("scalemass.fill", "Poprawny rozmiar plików",
                    "Liczymy miejsce realnie zajęte na dysku - pliki rzadkie (sparse, np. "
                    "Docker.raw) nie zawyżają już wyników.",
                    WhatsNewTint::success),
                item("trash.fill", "Więcej źródeł śmieci",
                    "Dodaliśmy Xcode DerivedData, opróżnianie Kosza i raporty diagnostyczne - "
                    "dzienniki rozbite na poszczególne aplikacje.",
                    WhatsNewTint::warning),
                item("bolt.fill", "Bezpieczniejszy autostart",
                    "Systemowe wpisy logowania otwierasz teraz w Ustawieniach systemowych - bez "
                    "podejrzanych próśb o hasło.",
                    WhatsNewTint::accent),
            }),
    };
}

} // namespace

namespace WhatsNewContent
{

// The first call pays for building every text in the catalogue; later calls return the same list.
// The result is never empty, and its first element is the newest release. It is const because all
// callers share the one copy, so a screen that wants to filter or reorder the notes has to work on
// a copy of its own.
const QList<WhatsNewRelease>& releases()
{
    // Built once on first use; a function-local static is safe if two threads arrive at once.
    static const QList<WhatsNewRelease> catalogue = build();
    // The reference stays good until static objects are destroyed at exit, so callers may keep it,
    // or a pointer to an entry, while the program runs. Code that runs later in the shutdown must
    // not read it. Taking a copy is cheap as well, since QList shares its data until one side is
    // changed.
    return catalogue;
}

} // namespace WhatsNewContent
