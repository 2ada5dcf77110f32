#pragma once

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

class LargeFile;

// The chips of the large-files list, in the order they are shown.
enum class LargeFileFilter { all, over1GB, over500MB, video, archives, diskImage, stale };

inline constexpr std::array<LargeFileFilter, 7> allLargeFileFilters = { LargeFileFilter::all,
    LargeFileFilter::over1GB, LargeFileFilter::over500MB, LargeFileFilter::video,
    LargeFileFilter::archives, LargeFileFilter::diskImage, LargeFileFilter::stale };

namespace LargeFileFilters
{

// The chip's title, also the filter's identity.
QString rawValue(LargeFileFilter filter);
// The sizes are binary multiples although the titles say GB and MB; the kinds go by the last
// extension, lower-cased; "stale" is a date strictly before sixMonthsBefore(now).
bool matches(LargeFileFilter filter, const LargeFile& file, const QDateTime& now);
// Six calendar months back in local time, the day clamped to the shorter month (31 August
// gives the last day of February); none when the calendar cannot say.
std::optional<QDateTime> sixMonthsBefore(const QDateTime& now);
// The text after the last dot of the last path component; none for a name that only starts
// with a dot.
QString extension(const QString& path);

} // namespace LargeFileFilters
