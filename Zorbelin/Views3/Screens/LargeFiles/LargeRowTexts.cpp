/*
 * Turns a LargeFile into the strings and the badge that one row shows. The functions keep no
 * state: the home folder and the current moment come in as arguments, so the same input gives the
 * same text. File paths are split at their slashes here, while dates and sizes are worded by
 * OV3::Format.
 */
#include "Views3/Screens/LargeFiles/LargeRowTexts.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/HomeTilde.h"
#include "Foundation/OV3Format.h"
#include "Models/LargeFile.h"
#include "Views3/Screens/LargeFiles/LargeFileFilter.h"

#include <cstdlib>

namespace LargeRowTexts
{

QString name(const LargeFile& file)
{
    return file.url().section(u'/', -1);
}

QString extensionLabel(const LargeFile& file)
{
    const QString extension = LargeFileFilters::extension(file.url());
    return extension.isEmpty() ? QStringLiteral("PLIK") : extension.left(4).toUpper();
}

QString detailText(const LargeFile& file, const QString& home, const QDateTime& now)
{
    const QString path = file.url();
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b.mov" gives "/a". A file directly under the root needs its own case, as left(0) would
    // give an empty string instead of "/", and a path without a slash has no folder.
    const QString folder = slash < 0 ? QString()
        : slash == 0                 ? QStringLiteral("/")
                                     : path.left(slash);
    QString detail = withHomeAsTilde(folder, home);
    if (const auto modified = file.modificationDate()) {
        detail.append(QStringLiteral(" · modyfikowany "));
        // Under a second either way the relative phrase reads "0 sekund temu" or "za 0
        // sekund"; a file being written now was changed a moment ago.
        if (std::abs(modified->msecsTo(now)) < 1000)
            detail.append(QStringLiteral("przed chwilą"));
        else
            detail.append(OV3::Format::relativeDate(*modified, now));
    } else {
        detail.append(QStringLiteral(" · data modyfikacji nieznana"));
    }
    return detail;
}

Badge ageBadge(const LargeFile& file, const QDateTime& now)
{
    const auto modified = file.modificationDate();
    if (!modified)
        return { QStringLiteral("do decyzji"), OV3BadgeKind::impactMedium };
    const auto cutoff = LargeFileFilters::sixMonthsBefore(now);
    if (cutoff && *modified < *cutoff)
        return { QStringLiteral("stary"), OV3BadgeKind::impactHigh };
    // 604'800'000 ms is 7 × 86'400'000. A date ahead of now gives a negative difference and passes
    // too; exactly seven days does not.
    if (modified->msecsTo(now) < 604'800'000)
        return { QStringLiteral("świeży"), OV3BadgeKind::impactLow };
    return { QStringLiteral("do decyzji"), OV3BadgeKind::impactMedium };
}

QString size(const LargeFile& file)
{
    return OV3::Format::fileSize(file.size());
}

} // namespace LargeRowTexts
