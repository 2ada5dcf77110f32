/*
 * Answers what a launchd job is from its label alone. The literal rows are converted once into two
 * tables, one of labels and one of vendors, each held both as ordered rows and as a hash.
 * explain() asks lookup(), which tries the exact label, then prefixes in row order, then the
 * vendor. If the answer brings no display name, humanReadableName() makes one from the brand list
 * or from the label's pieces, which splitCamelCase() breaks into words.
 */
#include "Services/Startup/StartupCatalog.h"

#include "Services/Startup/StartupCatalogTables.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace StartupCatalog
{

namespace
{

// The rows keep the written order that the prefix search in lookup() depends on; the hash serves
// exact matches.
struct Table {
    std::vector<Row> rows;
    QHash<QString, StartupItemInfo> byKey;
};

Table makeTable(std::span<const StartupCatalogTables::Literal> literals)
{
    Table table;
    table.rows.reserve(literals.size());
    for (const StartupCatalogTables::Literal& literal : literals) {
        StartupItemInfo info { QString::fromUtf8(literal.description), literal.safety,
            QString::fromUtf8(literal.category), std::nullopt };
        if (literal.displayName)
            info.displayName = QString::fromUtf8(literal.displayName);
        table.rows.emplace_back(QString::fromUtf8(literal.key), info);
        // For a repeated key the hash keeps the last row, while the rows keep them all.
        table.byKey.insert(table.rows.back().first, info);
    }
    return table;
}

const Table& labelTable()
{
    // Built on the first call, under the language's guarantee that only one thread initialises a
    // local static. It lives until the program ends, so the spans and references handed out stay
    // valid.
    static const Table table = makeTable(StartupCatalogTables::knownItems());
    return table;
}

const Table& vendorTable()
{
    static const Table table = makeTable(StartupCatalogTables::domainHints());
    return table;
}

struct Brand {
    const char* prefix;
    const char* name;
};

// Searched in this order; the first prefix that begins the label names it.
constexpr std::array<Brand, 16> brands { {
    { "com.adobe.ARMDC.Communicator", "Adobe Acrobat Reader Communicator" },
    { "com.adobe.ARMDC.SMJobBlessHelper", "Adobe Acrobat Reader Installer Helper" },
    { "com.adobe.ARMDCCHelper", "Adobe Acrobat Reader Updater" },
    { "com.adobe.ARMDCHelper", "Adobe Acrobat Reader Updater" },
    { "com.adobe.AdobeCreativeCloud", "Adobe Creative Cloud" },
    { "com.adobe.AdobeDesktopService", "Adobe Creative Cloud Desktop Service" },
    { "com.adobe.acc.installer", "Adobe Creative Cloud Installer" },
    { "com.adobe.ccxprocess", "Adobe Creative Cloud Extensions" },
    { "com.google.keystone", "Google Software Update" },
    { "com.google.GoogleUpdater", "Google Updater" },
    { "com.microsoft.update", "Microsoft AutoUpdate" },
    { "com.microsoft.autoupdate", "Microsoft AutoUpdate" },
    { "com.microsoft.OneDrive", "OneDrive Updater" },
    { "com.apple.Safari.SafeBrowsing", "Safari Safe Browsing" },
    { "com.spotify.client.startuphelper", "Spotify Startup Helper" },
    { "us.zoom.ZoomDaemon", "Zoom Meetings Helper" },
} };

bool isDomainWord(const QString& piece)
{
    static const QStringList words { "com", "org", "net", "io", "us" };
    return words.contains(piece.toLower());
}

bool isRoleWord(const QString& piece)
{
    static const QStringList words { "helper", "daemon", "agent", "service", "updater", "update" };
    return words.contains(piece.toLower());
}

// Besides ASCII, the fullwidth forms of the same digits and letters count.
bool isHexDigit(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F')
        || (c >= U'\uFF10' && c <= U'\uFF19') || (c >= U'\uFF21' && c <= U'\uFF26')
        || (c >= U'\uFF41' && c <= U'\uFF46');
}

// Version numbers, hashes and build stamps say nothing about what a job is.
bool isNoise(const QString& piece)
{
    if (piece.isEmpty() || piece.toLower().startsWith(QStringLiteral("cc24")))
        return true;
    const QList<uint> codePoints = piece.toUcs4();
    // The whole piece must be hexadecimal: "2024" and "deadbeef" are noise, "v2" is not. A short
    // word spelled only with a to f, such as "cafe", is dropped as well.
    return std::all_of(
        codePoints.cbegin(), codePoints.cend(), [](uint c) { return isHexDigit(char32_t(c)); });
}

} // namespace

std::span<const Row> knownItemRows()
{
    return labelTable().rows;
}

const QHash<QString, StartupItemInfo>& knownItems()
{
    return labelTable().byKey;
}

std::span<const Row> domainHintRows()
{
    return vendorTable().rows;
}

const QHash<QString, StartupItemInfo>& domainHints()
{
    return vendorTable().byKey;
}

std::optional<StartupItemInfo> lookup(const QString& label)
{
    const Table& labels = labelTable();
    if (const auto exact = labels.byKey.constFind(label); exact != labels.byKey.cend())
        return *exact;
    // The first matching row wins, not the longest match, so reordering the rows can change the
    // answer. The comparison is by plain text and does not stop at dots.
    for (const auto& [entryLabel, info] : labels.rows) {
        if (label.startsWith(entryLabel) || entryLabel.startsWith(label))
            return info;
    }
    const QStringList pieces = label.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    const Table& vendors = vendorTable();
    // "com.apple.foo.bar" is looked up as "com.apple".
    if (const auto vendor = vendors.byKey.constFind(pieces[0] + u'.' + pieces[1]);
        vendor != vendors.byKey.cend())
        return *vendor;
    return std::nullopt;
}

QString humanReadableName(const QString& label)
{
    for (const Brand& brand : brands) {
        if (label.startsWith(QLatin1String(brand.prefix)))
            return QString::fromUtf8(brand.name);
    }

    QString rest = label;
    rest.remove(QStringLiteral(".plist"));
    QStringList pieces = rest.split(u'.', Qt::SkipEmptyParts);
    // With only two pieces the domain word stays for now; the next step may still remove it, so
    // "com.foo" ends as "foo".
    if (pieces.size() >= 3 && isDomainWord(pieces.first()))
        pieces.removeFirst();
    // A closing role word says little alone, so the vendor stays in front of it. Otherwise the
    // vendor goes: "com.example.SuperTool" gives "Super Tool".
    if (pieces.size() >= 2 && !isRoleWord(pieces.last()))
        pieces.removeFirst();
    // Noise goes last because the step above looks at the original last piece:
    // "com.example.Tool.helper.1234" ends in "1234", loses "example" and gives "Tool helper".
    pieces.removeIf(isNoise);

    QStringList words;
    for (const QString& piece : pieces)
        words << splitCamelCase(piece);
    QString name = words.join(u' ');
    name.replace(QStringLiteral("  "), QStringLiteral(" "));
    name = name.trimmed();
    // When every piece was noise the label itself is returned.
    return name.isEmpty() ? label : name;
}

QString splitCamelCase(const QString& piece)
{
    QString result;
    result.reserve(piece.size() + piece.size() / 2);
    std::optional<char32_t> before;
    // Walking code points keeps characters outside the basic plane whole, which UTF-16 units would
    // split in two.
    for (const uint code : piece.toUcs4()) {
        const auto c = char32_t(code);
        // A space goes in only where a capital follows a lower-case letter or a number, so
        // "HTTPServer" stays in one piece.
        if (before && QChar::isUpper(c) && (QChar::isLower(*before) || QChar::isNumber(*before)))
            result += u' ';
        if (c == U'_' || c == U'-')
            result += u' ';
        else
            result += QString::fromUcs4(&c, 1);
        before = c;
    }
    // Runs of capitals leave the loop unbroken, which is why these abbreviations can still be
    // found here.
    result.replace(QStringLiteral("ARMDC"), QStringLiteral("Acrobat Reader"));
    result.replace(QStringLiteral("CCX"), QStringLiteral("Creative Cloud Extensions"));
    return result;
}

QString unknownDescription()
{
    return QStringLiteral("Usługa niezidentyfikowana - sprawdź nazwę przed wyłączeniem.");
}

StartupItemInfo explain(const QString& label)
{
    StartupItemInfo info = lookup(label).value_or(
        StartupItemInfo { unknownDescription(), StartupSafety::unknown, QString(), std::nullopt });
    // The name is made from the label asked about, not from the key of the row that matched, so
    // jobs sharing a vendor entry still get their own names.
    if (!info.displayName)
        info.displayName = humanReadableName(label);
    return info;
}

} // namespace StartupCatalog
