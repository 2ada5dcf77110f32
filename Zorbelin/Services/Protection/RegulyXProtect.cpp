/*
 * Turns the XProtect bundle's YARA rule text and metadata property list into a rule count, a
 * version and a list of blocked extensions. znajdz() goes through the candidate bundles and stops
 * at the first whose main rule file reads as text. The argument-free zablokowaneRozszerzenia()
 * goes through the same candidates by itself and stops at the first with a non-empty list, so the
 * two may settle on different bundles. A file that is absent or malformed becomes an empty value,
 * and the search or the count goes on without it.
 */
#include "Services/Protection/RegulyXProtect.h"

#include "Platform/Paths.h"
#include "Platform/ProcessRunner.h"
#include "Platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace RegulyXProtect
{

namespace
{

const QString zasoby = QStringLiteral("/Contents/Resources");

// Far beyond any rule file the system ships; a larger one is not read whole into memory.
constexpr qint64 najwiekszyPlikRegul = 64LL << 20;

// The metadata list as a dictionary; an empty one when it cannot be read or is none.
Platform::PlistValue listaMetadanych(const QString& pakiet)
{
    const auto lista = Platform::PropertyList::readFile(
        pakiet + zasoby + QStringLiteral("/XProtect.meta.plist"));
    // A list whose root is an array or a text is treated like an unreadable one, so callers can
    // look keys up without checking the root first.
    if (!lista || lista->type() != Platform::PlistValue::Type::dictionary)
        return Platform::PlistValue::dictionary({});
    return *lista;
}

bool jestTekstem(const Platform::PlistValue& wartosc)
{
    return wartosc.type() == Platform::PlistValue::Type::string;
}

} // namespace

QStringList mozliweSciezkiPakietu()
{
    const Platform::Paths& paths = Platform::paths();
    return { paths.system(QStringLiteral("/var/protected/xprotect/XProtect.bundle")),
        paths.system(QStringLiteral("/Library/Apple/System/Library/CoreServices/XProtect.bundle")),
        paths.system(QStringLiteral("/System/Library/CoreServices/XProtect.bundle")) };
}

std::optional<Zrodlo> znajdz()
{
    for (const QString& pakiet : mozliweSciezkiPakietu()) {
        const QString reguly = pakiet + zasoby + QStringLiteral("/XProtect.yara");
        const auto tekst = tekstReguly(reguly);
        // Without its main rule file a bundle is skipped whole, its script rules and metadata
        // included.
        if (!tekst)
            continue;
        Zrodlo zrodlo;
        zrodlo.sciezkaPakietu = pakiet;
        zrodlo.sciezkaRegul = reguly;
        zrodlo.regul = policzReguly(*tekst);
        const QString skrypty = pakiet + zasoby + QStringLiteral("/XPScripts.yr");
        // The script rules are optional: when they cannot be read, the path stays unset and the
        // count covers the main file alone. With 300 rules there and 20 here, regul is 320.
        if (const auto tekstSkryptow = tekstReguly(skrypty)) {
            zrodlo.sciezkaRegulSkryptow = skrypty;
            zrodlo.regul += policzReguly(*tekstSkryptow);
        }
        // An unreadable metadata list does not disqualify the bundle: its rules are still
        // reported, with 0 blocked extensions.
        const Platform::PlistValue lista = listaMetadanych(pakiet);
        zrodlo.wersja = wersja(lista);
        zrodlo.zablokowanychRozszerzen = zablokowaneRozszerzenia(lista).size();
        return zrodlo;
    }
    return std::nullopt;
}

std::optional<QString> tekstReguly(const QString& sciezka)
{
    const std::optional<QByteArray> bajty
        = Platform::FileSystem::readRegularFile(sciezka, najwiekszyPlikRegul);
    if (!bajty)
        return std::nullopt;
    return Platform::decodeOutput(*bajty, Platform::OutputDecoding::Reject);
}

qint64 policzReguly(const QString& tekst)
{
    // A CRLF line end splits twice, once at each character; the empty piece in between is dropped
    // by SkipEmptyParts. Being static, the pattern is built once.
    static const QRegularExpression nowaLinia(QStringLiteral("[\n\v\f\r\u0085\u2028\u2029]"));
    qint64 reguly = 0;
    // The views point into the list split() returns, which lives until the loop ends. Trimming
    // moves only a view's edges and copies no text.
    for (QStringView linia : tekst.split(nowaLinia, Qt::SkipEmptyParts)) {
        while (!linia.isEmpty() && (linia.front() == u' ' || linia.front() == u'\t'))
            linia = linia.sliced(1);
        while (!linia.isEmpty() && (linia.back() == u' ' || linia.back() == u'\t'))
            linia.chop(1);
        if (linia.startsWith(u"//") || linia.startsWith(u"/*") || linia.startsWith(u"*"))
            continue;
        // The space after the keyword is part of the test: "rule Abc" counts, "rules" or "rule_x"
        // does not.
        if (linia.startsWith(u"rule ") || linia.startsWith(u"private rule ")
            || linia.startsWith(u"global rule "))
            ++reguly;
    }
    return reguly;
}

std::optional<QString> wersja(const Platform::PlistValue& zListy)
{
    const Platform::PlistValue& wartosc = zListy[QStringLiteral("Version")];
    if (wartosc.isLargeUnsigned())
        return QString::number(*wartosc.toUInt64());
    if (const auto liczba = wartosc.toInt64())
        return QString::number(*liczba);
    // A number may also be stored as a real (<real>2158</real>): a whole one reads as the
    // integer it is, any other in its shortest decimal form; one that is no number at all
    // (infinite, not a number) gives no version.
    if (wartosc.type() == Platform::PlistValue::Type::real) {
        const double liczba = *wartosc.toDouble();
        if (!std::isfinite(liczba))
            return std::nullopt;
        // The bound lies just below 2^53, up to which a double holds every whole number exactly,
        // so the cast to qint64 neither rounds nor overflows. 2158.0 gives "2158"; 2158.5 goes on
        // to the shortest form.
        if (liczba == std::trunc(liczba) && std::fabs(liczba) < 9.0e15)
            return QString::number(qint64(liczba));
        return QString::number(liczba, 'g', QLocale::FloatingPointShortest);
    }
    return wartosc.toString();
}

QList<ZablokowaneRozszerzenie> zablokowaneRozszerzenia(const Platform::PlistValue& zListy)
{
    const Platform::PlistValue& lista = zListy[QStringLiteral("ExtensionBlacklist")];
    if (lista.type() != Platform::PlistValue::Type::dictionary)
        return {};
    const Platform::PlistValue& wpisy = lista[QStringLiteral("Extensions")];
    if (wpisy.type() != Platform::PlistValue::Type::array)
        return {};
    // The whole array must hold dictionaries, or it is not the list.
    for (const Platform::PlistValue& wpis : wpisy.items()) {
        if (wpis.type() != Platform::PlistValue::Type::dictionary)
            return {};
    }
    QList<ZablokowaneRozszerzenie> rozszerzenia;
    for (const Platform::PlistValue& wpis : wpisy.items()) {
        const Platform::PlistValue& identyfikator = wpis[QStringLiteral("CFBundleIdentifier")];
        const Platform::PlistValue& wydawca = wpis[QStringLiteral("Developer Identifier")];
        // The type test comes before the texts are dereferenced. An entry failing it is skipped
        // alone, whereas one that is no dictionary has already emptied the whole result above.
        if (!jestTekstem(identyfikator) || !jestTekstem(wydawca))
            continue;
        ZablokowaneRozszerzenie rozszerzenie { *identyfikator.toString(), *wydawca.toString() };
        if (!rozszerzenie.identyfikator.isEmpty() && !rozszerzenie.wydawca.isEmpty())
            rozszerzenia.append(std::move(rozszerzenie));
    }
    return rozszerzenia;
}

QList<ZablokowaneRozszerzenie> zablokowaneRozszerzenia()
{
    for (const QString& pakiet : mozliweSciezkiPakietu()) {
        const QString sciezka = pakiet + zasoby + QStringLiteral("/XProtect.meta.plist");
        if (!QFileInfo(sciezka).isFile())
            continue;
        const QList<ZablokowaneRozszerzenie> rozszerzenia
            = zablokowaneRozszerzenia(listaMetadanych(pakiet));
        // An empty result does not tell a malformed list from one without entries, so in both
        // cases the next bundle is tried.
        if (!rozszerzenia.isEmpty())
            return rozszerzenia;
    }
    return {};
}

} // namespace RegulyXProtect
