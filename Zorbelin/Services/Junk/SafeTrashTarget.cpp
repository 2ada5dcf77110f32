/*
 * Makes the clean modes and gives each kind its text name. Every factory starts from of() and sets
 * only the fields its kind needs, so the rest keep their defaults: an age of 0 days and empty
 * lists.
 */
#include "Services/Junk/SafeTrashTarget.h"

CleanMode CleanMode::staleCopiesLevelTwo(int minAgeDays)
{
    CleanMode mode = of(Kind::staleCopiesLevelTwo);
    mode.minAgeDays = minAgeDays;
    return mode;
}

CleanMode CleanMode::extensionFiltered(QSet<QString> extensions, QSet<QString> skipFolders)
{
    CleanMode mode = of(Kind::extensionFiltered);
    mode.extensions = std::move(extensions);
    mode.skipFolders = std::move(skipFolders);
    return mode;
}

CleanMode CleanMode::looseFilesByExtension(QSet<QString> extensions)
{
    CleanMode mode = of(Kind::looseFilesByExtension);
    mode.extensions = std::move(extensions);
    return mode;
}

CleanMode CleanMode::agedLevelOne(int minAgeDays, QStringList excludePrefixes)
{
    CleanMode mode = of(Kind::agedLevelOne);
    mode.minAgeDays = minAgeDays;
    mode.excludePrefixes = std::move(excludePrefixes);
    return mode;
}

CleanMode CleanMode::agedFilesByExtension(QSet<QString> extensions, int minAgeDays)
{
    CleanMode mode = of(Kind::agedFilesByExtension);
    mode.extensions = std::move(extensions);
    mode.minAgeDays = minAgeDays;
    return mode;
}

CleanMode CleanMode::of(Kind kind)
{
    CleanMode mode;
    mode.kind = kind;
    return mode;
}

// Becomes the second half of a target's id, as in "/private/tmp|patternFiltered". Callers choose
// targets by id, so changing a spelling here changes which ids match. Ages and extensions are not
// part of it.
QString CleanMode::name() const
{
    // With no default case, a compiler can warn when a new kind is left out.
    switch (kind) {
    case Kind::staleCopiesLevelTwo:
        return QStringLiteral("staleCopiesLevelTwo");
    case Kind::extensionFiltered:
        return QStringLiteral("extensionFiltered");
    case Kind::looseFilesByExtension:
        return QStringLiteral("looseFilesByExtension");
    case Kind::agedLevelOne:
        return QStringLiteral("agedLevelOne");
    case Kind::agedFilesByExtension:
        return QStringLiteral("agedFilesByExtension");
    case Kind::entireContents:
        return QStringLiteral("entireContents");
    case Kind::cachesInsideContainers:
        return QStringLiteral("cachesInsideContainers");
    case Kind::patternFiltered:
        return QStringLiteral("patternFiltered");
    case Kind::wholeDirectory:
        return QStringLiteral("wholeDirectory");
    }
    // Reached only by a value that is none of the listed kinds.
    return {};
}
