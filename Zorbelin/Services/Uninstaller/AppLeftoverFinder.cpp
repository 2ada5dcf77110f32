/*
 * Looks in the user's Library folder for what an application may have left behind. It builds
 * candidate paths from the bundle identifier, the application name and a vendor/product pair, then
 * keeps those that exist, are not folders shared by many applications and are not protected by the
 * system's privacy prompts. Each one kept is measured within a time budget and returned with a
 * kind and a risk. Lookups start from one open descriptor of the Library folder, and cancelling
 * returns what was found so far.
 */
#include "Services/Uninstaller/AppLeftoverFinder.h"

#include "Foundation/CancellationToken.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Uninstaller/SpaceOnDisk.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextBoundaryFinder>

#include <fcntl.h>
#include <sys/stat.h>

namespace AppLeftoverFinder
{
namespace
{

// Shortest token that is still specific enough to name a folder of its own.
constexpr int shortestToken = 3;

// Counts what a reader sees as characters, not UTF-16 units: "e" followed by a combining accent is
// one. An empty text gives 0, as there is no further boundary.
int characterCount(const QString& text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (boundaries.toNextBoundary() > 0)
        ++count;
    return count;
}

struct Candidate {
    // Below the Library folder.
    QByteArray relative;
    LeftoverKind kind;
    LeftoverRisk risk;
};

// A candidate equal to one of these is dropped, because it would offer data of other applications
// too. Only the whole path is compared, so entries inside these folders pass.
const QStringList& forbiddenFolders()
{
    static const QStringList folders { QString(), QStringLiteral("Application Support"),
        QStringLiteral("Caches"), QStringLiteral("Preferences"), QStringLiteral("Containers"),
        QStringLiteral("Group Containers"), QStringLiteral("Logs"),
        QStringLiteral("Saved Application State"), QStringLiteral("HTTPStorages"),
        QStringLiteral("LaunchAgents"), QStringLiteral("Cookies"), QStringLiteral("WebKit"),
        QStringLiteral("Application Scripts"), QStringLiteral("Preferences/ByHost") };
    return folders;
}

// Lengths are judged after trimming, so " ab " counts two characters and is refused. With
// `identifier` set, Apple's own prefix is refused as well.
std::optional<QString> token(const std::optional<QString>& text, bool identifier)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (characterCount(trimmed) < shortestToken || !isSafePathComponent(trimmed))
        return std::nullopt;
    if (identifier && trimmed.startsWith(QLatin1String("com.apple.")))
        return std::nullopt;
    return trimmed;
}

// Apart from the ByHost listing, this only composes names; whether they exist is left to
// findLeftovers. The order here is the order of the final list, and for duplicates it decides
// which kind and risk survive.
QList<Candidate> candidates(int library, const std::optional<QString>& identifier,
    const QStringList& tokens, const std::optional<QString>& vendor)
{
    QList<Candidate> made;
    const auto add = [&made](const QString& relative, LeftoverKind kind, LeftoverRisk risk) {
        made.append({ FileWalk::RawPath::fromText(relative), kind, risk });
    };
    // With both tokens present each folder gets two candidates, for instance
    // "Caches/com.example.app" and "Caches/Example".
    const auto forEachToken = [&](const QString& folder, LeftoverKind kind, LeftoverRisk risk) {
        for (const QString& t : tokens)
            add(folder + u'/' + t, kind, risk);
    };
    using enum LeftoverKind;
    using Risk = LeftoverRisk;
    forEachToken(QStringLiteral("Application Support"), applicationSupport, Risk::caution);
    forEachToken(QStringLiteral("Caches"), caches, Risk::safe);
    if (identifier) {
        const QString& b = *identifier;
        add(QStringLiteral("Preferences/") + b + QStringLiteral(".plist"), preferences,
            Risk::caution);
        add(QStringLiteral("Containers/") + b, containers, Risk::caution);
    }
    forEachToken(QStringLiteral("Logs"), logs, Risk::safe);
    if (identifier) {
        const QString& b = *identifier;
        add(QStringLiteral("Saved Application State/") + b + QStringLiteral(".savedState"),
            savedState, Risk::safe);
        add(QStringLiteral("HTTPStorages/") + b, caches, Risk::safe);
        add(QStringLiteral("LaunchAgents/") + b + QStringLiteral(".plist"), launchAgents,
            Risk::caution);
        add(QStringLiteral("Cookies/") + b + QStringLiteral(".binarycookies"), cookies, Risk::safe);
        add(QStringLiteral("WebKit/") + b, webData, Risk::safe);
        add(QStringLiteral("Application Scripts/") + b, appScripts, Risk::caution);
        // Names here carry a further part after the identifier that cannot be worked out, so the
        // folder has to be listed.
        const QByteArray byHost = "Preferences/ByHost";
        const FileWalk::Descriptor folder = Platform::FileSystem::openFolderBelow(library, byHost);
        // The dot keeps "com.example.app" from claiming "com.example.application.x.plist".
        const QByteArray prefix = FileWalk::RawPath::fromText(b + u'.');
        if (folder) {
            for (const QByteArray& name :
                FileWalk::listNames(folder.get(), false).value_or(QList<QByteArray>()))
                if (name.startsWith(prefix))
                    made.append({ byHost + '/' + name, preferences, Risk::caution });
        }
    }
    if (vendor) {
        add(QStringLiteral("Application Support/") + *vendor, applicationSupport, Risk::caution);
        add(QStringLiteral("Caches/") + *vendor, caches, Risk::safe);
        add(QStringLiteral("Logs/") + *vendor, logs, Risk::safe);
    }
    return made;
}

bool cancelled(const Options& options)
{
    return options.token && options.token->isCancelled();
}

// Works from the open parent and a bare name, so the path text is not looked up again here. A
// folder that cannot be opened counts as 0 and still appears in the list.
qint64 measure(int parent, const char* name, const QByteArray& path, const Options& options)
{
    const FileWalk::EntryFacts facts = FileWalk::factsAt(parent, name);
    // A link is measured as itself.
    if (!facts.isDirectory)
        return facts.itemSize();
    // Refused when it was swapped for a link since it was described.
    const FileWalk::Descriptor folder = FileWalk::openChild(parent, name);
    if (!folder)
        return 0;
    // The budget starts afresh for each leftover, so a slow folder does not use up the time of the
    // next.
    const auto deadline = options.clock() + options.measureBudget;
    SpaceOnDisk::Options measuring;
    // `options` is captured by reference, so this callback must not outlive the call.
    measuring.shouldStop
        = [&options, deadline] { return cancelled(options) || options.clock() > deadline; };
    measuring.readFacts = options.readFacts;
    return SpaceOnDisk::below(folder.get(), path, measuring);
}

} // namespace

bool isSafePathComponent(const QString& text)
{
    if (text.isEmpty() || text == u'.' || text == QLatin1String(".."))
        return false;
    // A slash would reach into another folder, and a null character would cut the name short once
    // it is passed to the system as a C string.
    if (text.contains(u'/') || text.contains(QChar(0)))
        return false;
    const QString joined = QStringLiteral("/x/") + text;
    return joined.mid(joined.lastIndexOf(u'/') + 1) == text;
}

// "com.example.photo.editor" becomes "Example/photo editor": the first piece is dropped, the
// second is the vendor, and the rest are joined with spaces. Fewer than three pieces leave no
// product, so there is no path.
std::optional<QString> vendorProductPath(const std::optional<QString>& identifier)
{
    if (!identifier)
        return std::nullopt;
    const QStringList parts = identifier->split(u'.', Qt::SkipEmptyParts);
    if (parts.size() < 3)
        return std::nullopt;
    const QString& vendor = parts[1];
    const QStringList product = parts.mid(2);
    if (!isSafePathComponent(vendor))
        return std::nullopt;
    for (const QString& part : product)
        if (!isSafePathComponent(part))
            return std::nullopt;
    const QString joined = product.join(u' ');
    // Both halves need at least two characters, as a single letter says too little about whose
    // folder it is.
    if (characterCount(vendor) < 2 || characterCount(joined) < 2)
        return std::nullopt;
    // The first character as a capital, by the full mapping ("ß" becomes "SS").
    const qsizetype first = vendor.at(0).isHighSurrogate() && vendor.size() > 1 ? 2 : 1;
    // A leading surrogate pair is taken as two units, because half of one cannot be capitalised.
    return vendor.left(first).toUpper() + vendor.mid(first) + u'/' + joined;
}

QList<AppLeftoverPtr> findLeftovers(const InstalledApp& app, const Options& options)
{
    QList<AppLeftoverPtr> found;
    if (app.isAppleSystem
        || (app.bundleID && app.bundleID->startsWith(QLatin1String("com.apple."))))
        return found;
    const std::optional<QString> identifier = token(app.bundleID, true);
    const std::optional<QString> name = token(app.name, false);
    // One of the two is enough. With a name alone, only Application Support, Caches and Logs are
    // searched, since the other locations are keyed by identifier.
    if (!identifier && !name)
        return found;
    QStringList tokens;
    if (identifier)
        tokens << *identifier;
    if (name)
        tokens << *name;

    const QString libraryText
        = QDir::cleanPath(Platform::paths().inHome(QStringLiteral("Library")));
    const QByteArray libraryPath = QFile::encodeName(libraryText);
    // A Library folder that is itself a link is refused, and the search then finds nothing.
    const FileWalk::Descriptor library
        = FileWalk::openFolder(libraryPath, FileWalk::RootLink::refuse);
    if (!library)
        return found;
    QSet<QByteArray> forbidden;
    for (const QString& folder : forbiddenFolders())
        forbidden.insert(FileWalk::RawPath::fromText(folder));

    QSet<QByteArray> seen;
    for (const Candidate& candidate :
        candidates(library.get(), identifier, tokens, vendorProductPath(identifier))) {
        // Cleaned first, so the forbidden and seen sets compare a single spelling of each path.
        const QByteArray relative
            = FileWalk::RawPath::fromText(QDir::cleanPath(QFile::decodeName(candidate.relative)));
        // The last two tests drop anything that would climb out of the Library folder.
        if (forbidden.contains(relative) || relative.startsWith("../") || relative == "..")
            continue;
        const QByteArray parentPath = FileWalk::RawPath::parentOf(relative);
        const QByteArray name = FileWalk::RawPath::lastComponent(relative);
        const FileWalk::Descriptor parent = Platform::FileSystem::openFolderBelow(
            library.get(), relative.contains('/') ? parentPath : QByteArray());
        if (!parent)
            continue;
        // Exists as the file manager tells it: a link whose target is missing does not.
        struct stat target {
        };
        if (::fstatat(parent.get(), name.constData(), &target, 0) != 0)
            continue;
        // Duplicates arise when, for example, the application's name equals its identifier; the
        // first candidate stands.
        if (seen.contains(relative))
            continue;
        seen.insert(relative);
        // Checked just before the costly part. A cancel during measuring stops that measurement,
        // but its entry is still added.
        if (cancelled(options))
            break;
        const QByteArray path = libraryPath + '/' + relative;
        // Skipped before measuring, because reading inside such a folder can make macOS ask the
        // user for access.
        if (TCCPromptGuard::isProtected(QFile::decodeName(path)))
            continue;
        found.append(std::make_shared<AppLeftover>(path, candidate.kind,
            measure(parent.get(), name.constData(), path, options), candidate.risk));
    }
    return found;
}

} // namespace AppLeftoverFinder
