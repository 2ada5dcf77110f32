/*
 * Pins down which names of temporary items match a junk pattern, from what age, and under which
 * display name. A table of names and ages is run through TempJunkPatternDB::matches, which gives a
 * pattern or null, and two more tests look at the blacklist alone and at the risk and order of the
 * rules. A null has several possible causes: a blacklisted name, no fitting pattern, or an item
 * too young for the candidate that decides.
 */
#include "Services/Junk/TempJunkPattern.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace
{

struct Case {
    const char* name;
    // Limits are inclusive: in the table 59 gives nothing where 60 matches, and 1439 nothing where
    // 1440, one day, matches.
    qint64 ageMinutes;
    const char* expected; // display name, or nullptr for no match
};

// Rows in pairs one minute apart fix a limit from both sides. Rows with an age of 100000 and no
// match use an age far above the limits seen here, so the name alone must be the cause.
const Case cases[] = {
    // The first accepting candidate decides alone, even when a later one would accept.
    { "com.google.Chrome.code_sign_clone.abc", 30, nullptr },
    { "com.google.Chrome.code_sign_clone.abc", 61, "Tymczasowa kopia Chrome" },
    { "com.microsoft.edgemac.code_sign_clone", 60, "Tymczasowa kopia Edge" },
    { "com.brave.Browser.code_sign_clone.x1", 59, nullptr },
    { "com.brave.Browser.code_sign_clone.x1", 60, "Tymczasowa kopia Brave" },
    { "org.mozilla.code_sign_clone", 60, "Kopia programu po aktualizacji" },
    { "node-compile-cache", 60, "Pliki robocze Node.js" },
    { "Node-compile-cache", 100000, nullptr },
    { "playwright_chromiumdev_profile-a1b2c3", 1439, nullptr },
    { "playwright_chromiumdev_profile-a1b2c3", 1440, "Tymczasowe dane z testów przeglądarki" },
    { "TemporaryItems", 1440, "Folder elementów tymczasowych" },
    { "temporaryitems", 100000, nullptr },
    // Work folders: a twelve-character name ending in six letters and digits.
    { "abcde-a1b2c3", 4320, "Katalog roboczy programu" },
    { "abcde-a1b2c3", 4319, nullptr },
    { "abcde-abcdef", 100000, nullptr },
    { "abcde-123456", 100000, nullptr },
    { "ab-a1b2c3", 100000, nullptr },
    { "żółwie_x9y8z7", 4320, "Katalog roboczy programu" },
    { "abcde-a1b2c3!", 100000, nullptr },
    // Hand-over files named after an identifier.
    { "6F9619FF-8B86-D011-B42D-00C04FC964FF_reply", 1440, "Plik przejściowy" },
    { "6F9619FF-8B86-D011-B42D-00C04FC964FF_reply", 1439, nullptr },
    // A bare identifier ends in a long letters-and-digits piece, so the work-folder rule
    // accepts it first and its longer minimum holds.
    { "6f9619ff-8b86-d011-b42d-00c04fc964ff", 1440, nullptr },
    { "6f9619ff-8b86-d011-b42d-00c04fc964ff", 4320, "Katalog roboczy programu" },
    { "6F9619FF-8B86-D011-B42D-00C04FC964FFX_a", 100000, nullptr },
    { "zzzzzzzz-zzzz-zzzz-zzzz-zzzzzzzzzzzz", 100000, nullptr },
    // Half-written files; the extension test ignores letter case.
    { "raport.TMP", 2880, "Niedokończony plik" },
    { "film.mp4.crdownload", 1440, "Niedokończony plik" },
    { "raport.tmpx", 100000, nullptr },
    // The blacklist wins over every pattern and is case-sensitive.
    { "cache.sqlite-wal", 100000, nullptr },
    { "cache.SQLITE-WAL", 100000, nullptr },
    { "com.google.Chrome.code_sign_clone.db", 100000, nullptr },
    { "com.apple.tccd", 100000, nullptr },
    { "com.apple.tccd.code_sign_clone", 100000, nullptr },
    { "Diagnostics", 100000, nullptr },
};

} // namespace

TEST(TempJunkPatternDB, DecidesByTheFirstAcceptingCandidate)
{
    for (const Case& c : cases) {
        const TempJunkPattern* pattern
            = TempJunkPatternDB::matches(QString::fromUtf8(c.name), c.ageMinutes);
        // Both sides fall back to the same text, so a missing match compares like any other and
        // prints readably on failure.
        const QString found = pattern ? pattern->displayName : QStringLiteral("(none)");
        const QString expected
            = c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("(none)");
        EXPECT_EQ(found, expected) << c.name << " at " << c.ageMinutes;
    }
}

TEST(TempJunkPatternDB, BlacklistTestsSuffixesNamesAndThePrefixExactly)
{
    EXPECT_TRUE(TempJunkPatternDB::isBlacklisted("index.db-shm"));
    EXPECT_TRUE(TempJunkPatternDB::isBlacklisted("PKInstallSandboxManager-shared-tmp"));
    EXPECT_TRUE(TempJunkPatternDB::isBlacklisted("com.apple.tccd.helper"));
    // Letter case counts here, unlike in the test for half-written files, where raport.TMP
    // matches.
    EXPECT_FALSE(TempJunkPatternDB::isBlacklisted("index.DB"));
    EXPECT_FALSE(TempJunkPatternDB::isBlacklisted("cache.SQLITE-WAL"));
    EXPECT_FALSE(TempJunkPatternDB::isBlacklisted("powerlog.old"));
    // The prefix has to open the name; finding it further in is not enough.
    EXPECT_FALSE(TempJunkPatternDB::isBlacklisted("x.com.apple.tccd"));
}

TEST(TempJunkPatternDB, OnlyTemporaryItemsIsAWarningAndRulesCarryTheirNames)
{
    int warnings = 0;
    for (const TempJunkPattern& pattern : TempJunkPatternDB::patterns())
        warnings += pattern.risk == OVRiskLevel::warning ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    const TempJunkPattern* temporaryItems = TempJunkPatternDB::matches("TemporaryItems", 1440);
    // Stops the test here on null, since the next line reads through the pointer.
    ASSERT_NE(temporaryItems, nullptr);
    EXPECT_EQ(temporaryItems->risk, OVRiskLevel::warning);

    QStringList names;
    for (const TempJunkPattern& rule : TempJunkPatternDB::regulyOgolne()) {
        EXPECT_EQ(rule.match.kind, TempJunkPattern::MatchKind::Kind::regula);
        names << rule.match.text;
    }
    // The order matters because the first accepting rule decides. katalog-roboczy stands before
    // identyfikator, which is why a bare identifier of 1440 minutes gets no match and has to reach
    // 4320.
    EXPECT_EQ(names,
        QStringList({ "kopia-aktualizacji", "katalog-roboczy", "identyfikator",
            "rozszerzenie-tymczasowe" }));
}
