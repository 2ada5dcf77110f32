/*
 * Writes the texts of one group row from the group's files, its size and the two summaries passed
 * in. The first file speaks for the whole group: its name gives the title and the check's label,
 * its extension the icon's label.
 */
#include "Views3/Screens/Duplicates/DupRowTexts.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3PluralForm.h"
#include "Views3/Screens/Duplicates/DupFilter.h"

namespace DupRowTexts
{

namespace
{

// Plain digits, as the row writes them.
QString copies(qint64 n)
{
    return OV3::Format::count(n) + u' '
        + ov3PluralForm(
            n, QStringLiteral("kopia"), QStringLiteral("kopie"), QStringLiteral("kopii"));
}

} // namespace

Row of(const DuplicateGroup& group, const QString& locations, const QString& otherNames)
{
    const auto files = group.files();
    const qint64 n = files.size();
    const QString name = files.isEmpty() ? QString() : files.first()->url().section(u'/', -1);
    Row row;
    row.title = files.isEmpty() ? QStringLiteral("Plik") : name;
    row.detail = copies(n) + QStringLiteral(" · ") + locations;
    if (!otherNames.isEmpty())
        row.detail += QStringLiteral(" · ") + otherNames;
    row.checkLabel
        = QStringLiteral("Zaznacz kopie: ") + (files.isEmpty() ? QStringLiteral("grupa") : name);
    // Kept in the case of the file's name; only the icon's label is raised.
    row.extension = files.isEmpty() ? QString() : DupFilters::extension(files.first()->url());
    // At most four letters fit the icon: "jpeg" becomes "JPEG", "numbers" becomes "NUMB".
    row.iconLabel
        = row.extension.isEmpty() ? QStringLiteral("PLIK") : row.extension.left(4).toUpper();
    row.badge = QStringLiteral("×") + OV3::Format::count(n);
    // One file is left out of the count, so a group of three reads "2 ×" before the size.
    row.size
        = OV3::Format::count(n - 1) + QStringLiteral(" × ") + OV3::Format::fileSize(group.size());
    return row;
}

} // namespace DupRowTexts
