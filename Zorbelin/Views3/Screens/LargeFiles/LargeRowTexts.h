#pragma once

#include "DesignSystem3/Controls/OV3Badge.h"

#include <QDateTime>
#include <QString>

class LargeFile;

// What one row of the large-files list writes, from the file and the moment it is drawn.
namespace LargeRowTexts
{

struct Badge {
    QString text;
    OV3BadgeKind kind = OV3BadgeKind::impactMedium;
    bool operator==(const Badge&) const = default;
};

// The file name's last path component.
QString name(const LargeFile& file);
// The extension's first four characters in capitals, "PLIK" without one.
QString extensionLabel(const LargeFile& file);
// The folder, the home folder as "~", then how long ago the file was changed.
QString detailText(const LargeFile& file, const QString& home, const QDateTime& now);
// "stary" before the six-month cut-off, "świeży" within seven days (a date ahead included),
// "do decyzji" between them and for a file of unknown date.
Badge ageBadge(const LargeFile& file, const QDateTime& now);
// The size as the byte-count formatter writes it.
QString size(const LargeFile& file);

} // namespace LargeRowTexts
