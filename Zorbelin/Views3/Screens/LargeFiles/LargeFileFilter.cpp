/*
 * Decides whether a file passes a chosen filter and gives each filter its title. matches() either
 * compares the size, looks the lower-cased extension up in a fixed set, or compares the
 * modification date with sixMonthsBefore(). Nothing is remembered between calls, and the current
 * time is passed in by the caller.
 */
#include "Views3/Screens/LargeFiles/LargeFileFilter.h"

#include "Models/LargeFile.h"

#include <QSet>

namespace LargeFileFilters
{

namespace
{

constexpr qint64 kGiB = 1'073'741'824;
constexpr qint64 k500MiB = 524'288'000;

// Entries in these sets must be lower-case and without the dot, since matches() looks them up in
// that form.
const QSet<QString> kVideo = { QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("mkv"),
    QStringLiteral("avi"), QStringLiteral("m4v"), QStringLiteral("webm") };
const QSet<QString> kArchives
    = { QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("7z"), QStringLiteral("tar"),
          QStringLiteral("gz"), QStringLiteral("bz2"), QStringLiteral("xz") };
const QSet<QString> kDiskImages
    = { QStringLiteral("dmg"), QStringLiteral("iso"), QStringLiteral("img"), QStringLiteral("pkg"),
          QStringLiteral("pvm"), QStringLiteral("sparseimage"), QStringLiteral("sparsebundle") };

} // namespace

QString rawValue(LargeFileFilter filter)
{
    switch (filter) {
    case LargeFileFilter::all:
        return QStringLiteral("Wszystkie");
    case LargeFileFilter::over1GB:
        return QStringLiteral("> 1 GB");
    case LargeFileFilter::over500MB:
        return QStringLiteral("Ponad 500 MB");
    case LargeFileFilter::video:
        return QStringLiteral("Wideo");
    case LargeFileFilter::archives:
        return QStringLiteral("Archiwa");
    case LargeFileFilter::diskImage:
        return QStringLiteral("Pliki instalacyjne");
    case LargeFileFilter::stale:
        return QStringLiteral("Nieruszane od pół roku");
    }
    // Reached only by a value outside the enumeration; without a default branch, compilers can
    // warn when a new filter has no title.
    return {};
}

QString extension(const QString& path)
{
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.tar.gz" gives "gz"; ".profile" has its dot at 0 and a name without a dot gives -1, so
    // both yield nothing.
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

std::optional<QDateTime> sixMonthsBefore(const QDateTime& now)
{
    const QDateTime cutoff = now.toLocalTime().addMonths(-6);
    if (!cutoff.isValid())
        return std::nullopt;
    return cutoff;
}

bool matches(LargeFileFilter filter, const LargeFile& file, const QDateTime& now)
{
    switch (filter) {
    case LargeFileFilter::all:
        return true;
    case LargeFileFilter::over1GB:
        // The limit itself passes. A file of 1,000,000,000 bytes fails here but passes over500MB.
        return file.size() >= kGiB;
    case LargeFileFilter::over500MB:
        return file.size() >= k500MiB;
    case LargeFileFilter::video:
        return kVideo.contains(extension(file.url()).toLower());
    case LargeFileFilter::archives:
        return kArchives.contains(extension(file.url()).toLower());
    case LargeFileFilter::diskImage:
        return kDiskImages.contains(extension(file.url()).toLower());
    case LargeFileFilter::stale: {
        const auto cutoff = sixMonthsBefore(now);
        const auto modified = file.modificationDate();
        // A file without a modification date does not count as stale.
        return cutoff && modified && *modified < *cutoff;
    }
    }
    return false;
}

} // namespace LargeFileFilters
