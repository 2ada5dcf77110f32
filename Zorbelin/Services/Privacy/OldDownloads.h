#pragma once

#include "Models/PrivacyItem.h"

#include <QByteArray>
#include <QDateTime>

// The files at the top of the Downloads folder last changed before a cut-off: `days` days
// before `now`. Null when there is no such folder, it cannot be listed, or the old files
// hold no byte.
namespace OldDownloads
{

inline constexpr int ageLimitDays = 30;
inline constexpr int maxDetails = 50;

PrivacyItemPtr item(const QByteArray& home, int days, const QDateTime& now);

} // namespace OldDownloads
