/*
 * Decides by name and age whether an entry in a temporary folder counts as junk, and which
 * description and risk go with it. matches() is the way in: it turns down blacklisted names, then
 * tries the table of known names and after it the table of general rules. The first pattern that
 * accepts the name settles the answer, so the order of rows and tables matters. Both tables are
 * built once, on first use, and never change afterwards.
 */
#include "Services/Junk/TempJunkPattern.h"

#include "Foundation/PerceivedLength.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>

// Comparisons are case-sensitive. A rule without a function accepts nothing.
bool TempJunkPattern::MatchKind::accepts(const QString& name) const
{
    switch (kind) {
    case Kind::prefix:
        return name.startsWith(text);
    case Kind::suffix:
        return name.endsWith(text);
    case Kind::exact:
        return name == text;
    case Kind::regula:
        return sprawdz && sprawdz(name);
    }
    return false;
}

namespace TempJunkPatternDB
{

namespace
{

// Counts letters, combining marks and numbers of any script, not just ASCII.
bool isAlphanumericScalar(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool hasTemporaryExtension(const QString& name)
{
    static const std::array<QString, 6> endings
        = { QStringLiteral(".tmp"), QStringLiteral(".temp"), QStringLiteral(".partial"),
              QStringLiteral(".download"), QStringLiteral(".crdownload"), QStringLiteral(".part") };
    // Lowered first, so "Film.CRDOWNLOAD" is accepted too.
    const QString lower = name.toLower();
    return std::any_of(endings.begin(), endings.end(),
        [&](const QString& ending) { return lower.endsWith(ending); });
}

} // namespace

// Looks for a name ending in a generated-looking part. "myapp-a1b2c3" passes: 12 characters, two
// pieces, and a last piece of 6 with both digits and letters. "project-abcdef" fails for want of a
// digit, and "tool_12ab34" because it has only 11 characters.
bool looksLikeWorkFolder(const QString& name)
{
    if (perceivedLength(name) < 12)
        return false;
    static const QRegularExpression separators(QStringLiteral("[._-]"));
    // Empty pieces are skipped, so a trailing separator does not hide the last real piece.
    const QStringList pieces = name.split(separators, Qt::SkipEmptyParts);
    if (pieces.size() < 2 || perceivedLength(pieces.last()) < 6)
        return false;
    bool hasNumber = false;
    bool hasLetter = false;
    // Whole code points, because a character outside the basic plane would otherwise arrive as two
    // surrogates and be rejected.
    for (const char32_t c : pieces.last().toUcs4()) {
        if (!isAlphanumericScalar(c))
            return false;
        hasNumber = hasNumber || QChar::isNumber(c);
        hasLetter = hasLetter || QChar::isLetter(c);
    }
    return hasNumber && hasLetter;
}

// Accepts a UUID alone or followed by an underscore and more text. A UUID with ".tmp" attached
// fails here, since its first piece is then 40 characters long, and is left to the extension rule.
bool startsWithIdentifier(const QString& name)
{
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    const QStringList pieces = name.split(u'_', Qt::SkipEmptyParts);
    // An empty name, or one of underscores only, has no pieces; the name itself then fails the
    // length test.
    const QString first = pieces.isEmpty() ? name : pieces.first();
    // The length test also keeps out a trailing line break, which "$" in the expression would let
    // through.
    return first.size() == 36 && uuid.match(first).hasMatch();
}

const std::vector<TempJunkPattern>& patterns()
{
    using M = TempJunkPattern::MatchKind;
    // The last value of each row is the minimum age in minutes: 60 is an hour, 1440 a day.
    static const std::vector<TempJunkPattern> table = {
        { M::prefix(QStringLiteral("com.google.Chrome.code_sign_clone")),
            QStringLiteral("Tymczasowa kopia Chrome"),
            QStringLiteral("Kopia Chrome tworzona przy aktualizacji - bezpieczna, Chrome odtworzy "
                           "ją gdy będzie potrzebna."),
            OVRiskLevel::safe, 60 },
        { M::prefix(QStringLiteral("com.microsoft.edgemac.code_sign_clone")),
            QStringLiteral("Tymczasowa kopia Edge"),
            QStringLiteral("Kopia Edge tworzona przy aktualizacji - bezpieczna, Edge odtworzy ją "
                           "gdy będzie potrzebna."),
            OVRiskLevel::safe, 60 },
        { M::prefix(QStringLiteral("com.brave.Browser.code_sign_clone")),
            QStringLiteral("Tymczasowa kopia Brave"),
            QStringLiteral("Kopia Brave tworzona przy aktualizacji - bezpieczna, Brave odtworzy "
                           "ją gdy będzie potrzebna."),
            OVRiskLevel::safe, 60 },
        { M::exact(QStringLiteral("node-compile-cache")), QStringLiteral("Pliki robocze Node.js"),
            QStringLiteral("Zostają po uruchamianiu narzędzi Node.js. Program utworzy je od nowa."),
            OVRiskLevel::safe, 60 },
        { M::prefix(QStringLiteral("playwright_")),
            QStringLiteral("Tymczasowe dane z testów przeglądarki"),
            QStringLiteral("Tymczasowy profil przeglądarki z testów Playwright."),
            OVRiskLevel::safe, 1440 },
        { M::exact(QStringLiteral("TemporaryItems")),
            QStringLiteral("Folder elementów tymczasowych"),
            QStringLiteral("Tworzony przez starsze aplikacje - zwykle pusty."),
            OVRiskLevel::warning, 1440 },
    };
    return table;
}

const std::vector<TempJunkPattern>& regulyOgolne()
{
    using M = TempJunkPattern::MatchKind;
    // Order matters where rules overlap. A bare UUID whose last group mixes digits and letters is
    // taken by the work-folder rule and needs 4320 minutes, three days. If that group has digits
    // only, the name falls to the identifier rule and needs 1440.
    static const std::vector<TempJunkPattern> table = {
        { M::regula(QStringLiteral("kopia-aktualizacji"),
              [](const QString& name) { return name.contains(QStringLiteral("code_sign_clone")); }),
            QStringLiteral("Kopia programu po aktualizacji"),
            QStringLiteral("Program skopiował sam siebie przy aktualizacji i nie posprzątał. Nie "
                           "jest już potrzebna."),
            OVRiskLevel::safe, 60 },
        { M::regula(QStringLiteral("katalog-roboczy"), looksLikeWorkFolder),
            QStringLiteral("Katalog roboczy programu"),
            QStringLiteral("Katalog tymczasowy zostawiony przez program, który już nie działa."),
            OVRiskLevel::safe, 4320 },
        { M::regula(QStringLiteral("identyfikator"), startsWithIdentifier),
            QStringLiteral("Plik przejściowy"),
            QStringLiteral("Plik wymiany między programami. Program, który go utworzył, już nie "
                           "działa."),
            OVRiskLevel::safe, 1440 },
        { M::regula(QStringLiteral("rozszerzenie-tymczasowe"), hasTemporaryExtension),
            QStringLiteral("Niedokończony plik"),
            QStringLiteral("Plik, którego zapis albo pobieranie zostało przerwane. Nie da się go "
                           "otworzyć."),
            OVRiskLevel::safe, 1440 },
    };
    return table;
}

// Names that are never junk, whatever the tables say. Case counts here, unlike in the extension
// rule.
bool isBlacklisted(const QString& name)
{
    static const std::array<QString, 6> suffixes = { QStringLiteral(".db"),
        QStringLiteral(".db-wal"), QStringLiteral(".db-shm"), QStringLiteral(".sqlite"),
        QStringLiteral(".sqlite-wal"), QStringLiteral(".sqlite-shm") };
    static const std::array<QString, 16> exactNames
        = { QStringLiteral("com.apple.tccd"), QStringLiteral("powerlog"),
              QStringLiteral("com.apple.dock.saved"), QStringLiteral("Diagnostics"),
              QStringLiteral("AudioComponentRegistrar"), QStringLiteral("AudioConverterService"),
              QStringLiteral("CSExattrCryptoService"), QStringLiteral("CrashHandlerService"),
              QStringLiteral("LiveTranscriptionAgent"), QStringLiteral("PKInstallSandboxManager"),
              QStringLiteral("PKInstallSandboxManager-shared-tmp"), QStringLiteral("SandboxHelper"),
              QStringLiteral("StatusKitAgent"), QStringLiteral("assessmentagent"),
              QStringLiteral("betaenrollmentagent"), QStringLiteral("betaenrollmentd") };
    const auto endsWith = [&](const QString& s) { return name.endsWith(s); };
    return std::any_of(suffixes.begin(), suffixes.end(), endsWith)
        || std::find(exactNames.begin(), exactNames.end(), name) != exactNames.end()
        || name.startsWith(QStringLiteral("com.apple.tccd"));
}

// Returns a pointer into one of the static tables, which the caller must not free, or null when
// the entry is not to be offered.
const TempJunkPattern* matches(const QString& name, qint64 ageMinutes)
{
    // Comes first because the general rules are broad: a UUID followed by "_x.db" would pass the
    // identifier rule.
    if (isBlacklisted(name))
        return nullptr;
    for (const auto* table : { &patterns(), &regulyOgolne() }) {
        for (const TempJunkPattern& pattern : *table) {
            // An entry that is too young ends the search instead of trying later rules. A bare
            // UUID taken by the work-folder rule at 2000 minutes gives null, although the
            // identifier rule asks for only 1440. An age equal to the minimum is enough.
            if (pattern.match.accepts(name))
                return ageMinutes >= pattern.minAgeMinutes ? &pattern : nullptr;
        }
    }
    return nullptr;
}

} // namespace TempJunkPatternDB
