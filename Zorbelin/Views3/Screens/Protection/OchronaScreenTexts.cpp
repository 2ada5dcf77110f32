/*
 * Turns the state of the protection screen into Polish wording, symbols and colours, keeping
 * nothing between calls. The phase decides first: before and during the check the hero texts are
 * fixed, and only in the result phase do the findings and the completeness of the check choose the
 * sentence. The subtitle ends with the file summary, and a waiting tile borrows its text from the
 * tile's own description.
 */
#include "Views3/Screens/Protection/OchronaScreenTexts.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Foundation/OV3PluralForm.h"

namespace OchronaScreenTexts
{

using Etap = OchronaScreenState::Etap;
using Faza = OchronaScreenState::Faza;
using Rodzaj = OchronaScreenState::StanEtapu::Rodzaj;

// In the result phase an interruption outranks the count, so an interrupted check that already
// found something still reads as interrupted.
QString tytul(const OchronaScreenState& state)
{
    switch (state.faza()) {
    case Faza::start:
        return QStringLiteral("Sprawdź, czy Twój Mac jest bezpieczny");
    case Faza::sprawdzanie:
        return QStringLiteral("Sprawdzam Twojego Maca…");
    case Faza::wynik:
        break;
    }
    if (state.przerwano())
        return QStringLiteral("Sprawdzanie przerwane");
    const qint64 n = state.znaleziska();
    // Must come before the plain zero below: the Mac is called safe only when nothing was found
    // and everything was checked.
    if (n == 0 && !state.wszystkoSprawdzone())
        return QStringLiteral("Nic nie znalazłem w tym, co udało się sprawdzić");
    if (n == 0)
        return QStringLiteral("Twój Mac jest bezpieczny");
    // Plain digits: the title is short and never grouped.
    return QStringLiteral("Znalazłem %1 %2 do przejrzenia")
        .arg(n)
        .arg(ov3PluralForm(
            n, QStringLiteral("rzecz"), QStringLiteral("rzeczy"), QStringLiteral("rzeczy")));
}

// Each opening sentence of the result phase ends in a space, because the file summary is appended
// to it directly.
QString podtytul(const OchronaScreenState& state)
{
    switch (state.faza()) {
    case Faza::start:
        return QStringLiteral("Zajrzę tam, gdzie chowają się programy reklamowe i szkodliwe "
                              "pliki. Nic nie usunę bez Twojej zgody.");
    case Faza::sprawdzanie:
        return QStringLiteral(
            "To potrwa mniej więcej minutę. Możesz w tym czasie normalnie pracować.");
    case Faza::wynik:
        break;
    }
    QString pierwsze;
    if (state.znaleziska() > 0)
        pierwsze = QStringLiteral("Przy każdej pozycji jest przycisk z tym, co warto zrobić. ");
    else if (!state.wszystkoSprawdzone())
        pierwsze = QStringLiteral("Części nie udało się sprawdzić - powód jest na kafelku. ");
    else
        pierwsze = QStringLiteral("Nie ma tu nic, czym trzeba się martwić. ");
    return pierwsze + podsumowanieLiczb(state.wynikPlikow());
}

// The total adds the skipped files to the checked ones: 40 checked and 960 skipped read as 1000
// files looked through, 40 of them programs and installers.
QString podsumowanieLiczb(const std::optional<WynikSkanuRegul>& wynik)
{
    if (!wynik || !wynik->dostepny)
        return {};
    const qint64 s = wynik->plikowSprawdzonych;
    const qint64 a = s + wynik->plikowPominietych;
    QString tekst = QStringLiteral("Przejrzałem ") + ov3Plural(a, OV3Nouns::files);
    // Zero checked files get a sentence of their own, so the text never speaks of 0 programs
    // checked thoroughly.
    if (s <= 0)
        return tekst + QStringLiteral(" i żaden nie był programem.");
    return tekst + QStringLiteral(", z tego ") + OV3::Format::count(s)
        + QStringLiteral(" to programy i instalatory - te sprawdziłem dokładnie.");
}

// The switch has no default, so a compiler that warns about unhandled enumerators points at a
// stage added without a tile. The files stage leaves by the break to give the function a return on
// every path.
Kafel kafel(Etap etap)
{
    switch (etap) {
    case Etap::autostart:
        return { QStringLiteral("Programy startowe"), QStringLiteral("power"), OV3::IconStyle::blue,
            QStringLiteral("Co włącza się razem z Makiem") };
    case Etap::przegladarki:
        return { QStringLiteral("Przeglądarki"), QStringLiteral("safari"), OV3::IconStyle::cyan,
            QStringLiteral("Dodatki w Safari i Chrome") };
    case Etap::siec:
        return { QStringLiteral("Internet"), QStringLiteral("wifi"), OV3::IconStyle::teal,
            QStringLiteral("Czy nikt nie przestawił internetu") };
    case Etap::pliki:
        break;
    }
    return { QStringLiteral("Pliki na dysku"), QStringLiteral("doc.viewfinder"),
        OV3::IconStyle::violet, QStringLiteral("Programy i instalatory") };
}

// The stage's own state picks the branch; the phase matters only to a waiting tile, and the file
// progress only to the files stage while it runs.
Status statusKafla(
    Etap etap, const OchronaScreenState::StanEtapu& stan, Faza faza, qint64 postepPlikow)
{
    switch (stan.rodzaj) {
    case Rodzaj::gotowe:
        // Nothing found in part of a stage is not the whole stage being in order.
        if (stan.liczba == 0 && !stan.niesprawdzone.isEmpty())
            return { stan.niesprawdzone, std::nullopt, false, OV3::Palette::ink3() };
        if (stan.liczba == 0)
            return { QStringLiteral("W porządku"), QStringLiteral("checkmark.circle.fill"), true,
                OV3::Palette::vOK() };
        // Findings take the main text and the unchecked part moves to the note below, so a partial
        // check hides neither of them.
        return { QStringLiteral("%1 do przejrzenia").arg(stan.liczba),
            QStringLiteral("exclamationmark.circle.fill"), true, OV3::Palette::vWarn(), false,
            stan.niesprawdzone };
    case Rodzaj::pominiety:
        return { stan.powod, std::nullopt, false, OV3::Palette::ink3() };
    case Rodzaj::trwa: {
        // Until the first file is counted, the files tile shows the same general text as the other
        // stages instead of a zero.
        const QString tekst = etap == Etap::pliki && postepPlikow > 0
            ? ov3Plural(postepPlikow, OV3Nouns::files)
            : QStringLiteral("Sprawdzam…");
        return { tekst, std::nullopt, false, OV3::Palette::ink2(), true };
    }
    case Rodzaj::czeka:
        break;
    }
    // Before the first check a waiting tile explains what the stage looks at; in any other phase
    // it only says that its turn is coming.
    return { faza == Faza::start ? kafel(etap).czekaStart : QStringLiteral("Za chwilę"),
        std::nullopt, false, OV3::Palette::ink2() };
}

QString stopka(qint64 pominietych)
{
    // One item is "swoją" and "jej": "1 pozycję oznaczyłeś jako swoje i ich nie pokazuję" is
    // not Polish. Every other count reads as written.
    if (pominietych == 1)
        return QStringLiteral("1 pozycję oznaczyłeś jako swoją i jej nie pokazuję.");
    // With one handled above, the choice left is between the other two forms, as in "2 pozycje"
    // and "5 pozycji".
    return QStringLiteral("%1 %2 oznaczyłeś jako swoje i ich nie pokazuję.")
        .arg(pominietych)
        .arg(ov3PluralForm(pominietych, QStringLiteral("pozycję"), QStringLiteral("pozycje"),
            QStringLiteral("pozycji")));
}

} // namespace OchronaScreenTexts
