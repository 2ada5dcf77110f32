/*
 * Lists the registered Safari extensions by running pluginkit, and rates each against the
 * identifiers and publishers on the XProtect block list. znajdz() ties the steps together: it
 * passes the tool's text to sparsuj(), reads the block list, and for each record takes the signing
 * team of the containing program, which ocen() compares with the blocked publishers. sparsuj() and
 * ocen() work on their arguments alone and run no tool.
 */
#include "Services/Protection/RozszerzeniaSafari.h"

#include "Foundation/TextLines.h"
#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"
#include "Services/Core/CodeSignatureInspector.h"

#include <algorithm>

namespace RozszerzeniaSafari
{

namespace
{

// Tells a field line from a header. The spaces matter: a trimmed header such as "=  com.a.b(1.0)"
// starts with its mark, so it holds no " = " and is not taken for a field.
const QString separator = QStringLiteral(" = ");

// A tool that is not found, does not start or prints undecodable text gives an empty text. The
// exit code is not consulted.
QString uruchom(const QString& narzedzie, const QStringList& argumenty)
{
    const std::optional<QString> tool = Platform::toolPaths().tool(narzedzie);
    if (!tool)
        return {};
    const Platform::ProcessResult result = Platform::processRunner().run(*tool, argumenty);
    if (!result.started)
        return {};
    return Platform::decodeOutput(result.standardOutput, Platform::OutputDecoding::EmptyOnInvalid)
        .value_or(QString());
}

// A header names its extension by the last word before the last "(": the registry puts
// its election mark ("+", "-", "!", "=", "?") in front of the identifier, and the mark is
// no part of it.
std::optional<QString> identyfikatorNaglowka(const QString& naglowek)
{
    const qsizetype nawias = naglowek.lastIndexOf(u'(');
    if (nawias >= 0 && naglowek.endsWith(u')')) {
        const QString przed = naglowek.first(nawias).trimmed();
        // For "+    com.a.b(1.2)" the text before the bracket is "+    com.a.b", and the part
        // after its last space is "com.a.b". With no space or tab the index is -1 and the whole
        // text is kept.
        const qsizetype odstep = std::max(przed.lastIndexOf(u' '), przed.lastIndexOf(u'\t'));
        return przed.mid(odstep + 1);
    }
    // A line without a closing bracket is a header only when it is a single word; a sentence gives
    // no identifier.
    if (naglowek.contains(u' '))
        return std::nullopt;
    return naglowek;
}

// The name of the containing program for the advice: its folder's name without ".app".
QString nazwaProgramu(QString sciezka)
{
    // "/Applications/Foo.app/" gives "Foo"; the size test leaves a lone "/" as it is.
    while (sciezka.size() > 1 && sciezka.endsWith(u'/'))
        sciezka.chop(1);
    QString nazwa = sciezka.mid(sciezka.lastIndexOf(u'/') + 1);
    if (nazwa.endsWith(QLatin1String(".app")))
        nazwa.chop(4);
    return nazwa;
}

} // namespace

bool listaDostepna()
{
    return Platform::toolPaths().tool(QStringLiteral("/usr/bin/pluginkit")).has_value();
}

Znalezione znajdz()
{
    const QString wyjscie = uruchom(QStringLiteral("/usr/bin/pluginkit"),
        { QStringLiteral("-mAvvv"), QStringLiteral("-p"),
            QStringLiteral("com.apple.Safari.extension") });
    // Read once, before the loop, so all extensions of a run are judged against the same list.
    const QList<RegulyXProtect::ZablokowaneRozszerzenie> zablokowane
        = RegulyXProtect::zablokowaneRozszerzenia();
    Znalezione found;
    for (const RozszerzenieSafari& rozszerzenie : sparsuj(wyjscie)) {
        const std::optional<QString> wydawca
            = CodeSignatureInspector::sprawdz(rozszerzenie.programNadrzedny).zespol;
        found.append({ rozszerzenie, ocen(rozszerzenie, zablokowane, wydawca) });
    }
    return found;
}

QList<RozszerzenieSafari> sparsuj(const QString& wyjscie)
{
    struct Rekord {
        std::optional<QString> identyfikator;
        QString sciezka;
        QString rodzic;
        QString nazwa;
    };
    QList<RozszerzenieSafari> wynik;
    Rekord biezacy;
    // Stores the record collected so far. It runs at each header, before the reset, and once after
    // the loop, as no header follows the last record. Without an identifier nothing is stored,
    // which covers the first call and a line such as "(2 plug-ins)".
    const auto zamknij = [&] {
        if (!biezacy.identyfikator || biezacy.identyfikator->isEmpty())
            return;
        const QString& id = *biezacy.identyfikator;
        wynik.append({ id, biezacy.nazwa.isEmpty() ? id : biezacy.nazwa, biezacy.sciezka,
            biezacy.rodzic.isEmpty() ? biezacy.sciezka : biezacy.rodzic });
    };
    for (const QString& surowa : splitAtNewlines(wyjscie, Qt::SkipEmptyParts)) {
        const QString linia = surowa.trimmed();
        if (linia.isEmpty())
            continue;
        // The first separator splits the line, so a value may contain another: "Display Name = A =
        // B" gives "A = B".
        const qsizetype rownasie = linia.indexOf(separator);
        if (rownasie < 0) {
            zamknij();
            // Replaces the whole record, so no path or name carries over from the previous
            // extension.
            biezacy = { identyfikatorNaglowka(linia), {}, {}, {} };
            continue;
        }
        const QString klucz = linia.first(rownasie).trimmed();
        const QString wartosc = linia.mid(rownasie + separator.size()).trimmed();
        if (klucz == QLatin1String("Path"))
            biezacy.sciezka = wartosc;
        else if (klucz == QLatin1String("Parent Bundle"))
            biezacy.rodzic = wartosc;
        else if ((klucz == QLatin1String("Display Name") || klucz == QLatin1String("Short Name"))
            && biezacy.nazwa.isEmpty())
            biezacy.nazwa = wartosc;
    }
    zamknij();
    // A single word passes as a header above; without a dot it is no bundle identifier and is
    // dropped here.
    wynik.removeIf([](const RozszerzenieSafari& r) { return !r.identyfikator.contains(u'.'); });
    return wynik;
}

OcenaRozszerzenia ocen(const RozszerzenieSafari& rozszerzenie,
    const QList<RegulyXProtect::ZablokowaneRozszerzenie>& zablokowane,
    const std::optional<QString>& wydawcaProgramu)
{
    const QString program = nazwaProgramu(rozszerzenie.programNadrzedny);
    const bool naLiscie = std::any_of(zablokowane.begin(), zablokowane.end(),
        [&](const auto& z) { return z.identyfikator == rozszerzenie.identyfikator; });
    // Checked first and returned alone: a listed identifier outranks a listed publisher, and the
    // two findings are never combined.
    if (naLiscie)
        return ocenaZUstalen(
            { { QStringLiteral("apple-zablokowala"), QStringLiteral("Apple je zablokowała"),
                QStringLiteral("Apple umieściła to rozszerzenie na swojej liście szkodliwych."),
                QStringLiteral("Usuń program ") + program
                    + QStringLiteral(". Rozszerzenie zniknie razem z nim, bo jest jego częścią."),
                8 } });
    // Without a signing team there is nothing to compare, and the rule does not apply.
    const bool wydawcaZablokowany = wydawcaProgramu
        && std::any_of(zablokowane.begin(), zablokowane.end(),
            [&](const auto& z) { return z.wydawca == *wydawcaProgramu; });
    if (wydawcaZablokowany)
        return ocenaZUstalen({ { QStringLiteral("wydawca-zablokowany"),
            QStringLiteral("Wydawca zablokowany"),
            QStringLiteral("Inne rozszerzenie tego samego wydawcy Apple uznała za szkodliwe."),
            QStringLiteral("Sprawdź, czy program ") + program
                + QStringLiteral(" jest Ci potrzebny. Jeśli nie wiesz, skąd się wziął, usuń go."),
            4 } });
    return ocenaZUstalen({});
}

} // namespace RozszerzeniaSafari
