/*
 * Compares count texts from several screens with literal strings in one table. No screen is built:
 * the helpers are called without an object and turn plain numbers into text, and the two report
 * rows read the subtitle of content derived from an export phase. A helper that stops grouping its
 * numbers fails under the name of its row.
 */
#include "Models/TreeMapExportState.h"
#include "Views3/Components/TreeMapExportHUD.h"
#include "Views3/Screens/Junk/FullFileListSheet.h"
#include "Views3/Screens/LargeFiles/LargeScreenState.h"
#include "Views3/Screens/Privacy/PrivacyCardTexts.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"
#include "Views3/Screens/Shredder/ShredTexts.h"

#include <gtest/gtest.h>

namespace
{

using Phase = TreeMapExportState::Phase;

// Counts read one way wherever they are shown: thousands apart by a no-break space, as the
// settings write them, four-digit counts included.
TEST(CountTextsTest, EveryScreenGroupsTheThousandsOfItsCounts)
{
    const QString path = QStringLiteral("/Users/jan/Library");
    const struct {
        const char* where;
        QString text;
        const char* expected;
    } cases[] = {
        { "junk file list", FullFileListSheet::loadingText(1287, 60040, true),
            "Wczytano 1\u00A0287 z ~60\u00A0040" },
        { "large files", LargeScreenState::foundText(12000), "12\u00A0000 znalezionych" },
        { "privacy row", PrivacyRow3::locationCount(1234), "1\u00A0234 lokalizacje" },
        { "privacy card", PrivacyCardTexts::expandTitle(false, 1500), "Pokaż (1\u00A0500)" },
        { "report scan", TreeMapExportHUDContent::of(Phase::scanning(path, 60040)).subtitle,
            "60\u00A0040 plików - /Users/jan/Library" },
        { "report thumbnails", TreeMapExportHUDContent::of(Phase::thumbnails(1287, 60040)).subtitle,
            "Miniatury: 1\u00A0287 / 60\u00A0040" },
        { "shredder", ShredTexts::fileCount(60040), "60\u00A0040 plików" },
    };
    // fromUtf8 turns the escape in the literals into the real no-break space, so a result with an
    // ordinary space fails even though both look alike when printed.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected)) << c.where;
}

} // namespace
