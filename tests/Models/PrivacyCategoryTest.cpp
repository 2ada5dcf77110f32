/*
 * Checks the names and icons of the privacy categories. The raw string is a category's identity:
 * it is read back into the category and also determines its hash, whereas an icon may be shared by
 * several categories.
 */
#include "Models/PrivacyCategory.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(PrivacyCategoryTest, RawValuesAreTheCaseNamesExactly)
{
    // The order counts as well as the spelling, because each entry is compared with the one at the
    // same index in allCases. A new category belongs in the same place in both lists.
    const char* const expected[] = { "safari", "chrome", "firefox", "brave", "edge", "arc", "opera",
        "vivaldi", "messages", "slack", "discord", "whatsapp", "signal", "telegram", "zoom",
        "teams", "downloads", "crashReports", "diagnosticLogs", "quicklook", "recentDocs",
        "spotlight", "clipboard", "downloadHistory" };
    // Stops the test when the lengths differ, since the loop indexes both lists by the size of
    // this one.
    ASSERT_EQ(PrivacyCategories::allCases.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const PrivacyCategory category = PrivacyCategories::allCases[i];
        EXPECT_EQ(PrivacyCategories::rawValue(category), QLatin1String(expected[i]));
        EXPECT_EQ(PrivacyCategories::fromRawValue(QString::fromLatin1(expected[i])), category);
        // With the same seed, a category must hash like its raw string, so the hash does not hang
        // on the enumerator's number.
        EXPECT_EQ(qHash(category, 7), qHash(QString::fromLatin1(expected[i]), 7));
    }
    // Case, a trailing space, the empty string and an unknown word are each refused.
    for (const char* word : { "RecentDocs", "recentdocs", "recentDocs ", "", "browser" })
        EXPECT_EQ(PrivacyCategories::fromRawValue(QString::fromLatin1(word)), std::nullopt) << word;
}

TEST(PrivacyCategoryTest, IconsFollowTheKindOfSource)
{
    // Groups are sampled by two members where they share an icon: chrome and vivaldi have the
    // globe, slack and teams the message symbol.
    struct Case {
        PrivacyCategory category;
        const char* icon;
    };
    const Case cases[] = {
        { PrivacyCategory::safari, "safari" },
        { PrivacyCategory::chrome, "globe" },
        { PrivacyCategory::vivaldi, "globe" },
        { PrivacyCategory::messages, "bubble.left.and.bubble.right" },
        { PrivacyCategory::slack, "ellipsis.message" },
        { PrivacyCategory::teams, "ellipsis.message" },
        { PrivacyCategory::downloads, "arrow.down.circle" },
        { PrivacyCategory::crashReports, "exclamationmark.triangle" },
        { PrivacyCategory::diagnosticLogs, "doc.text" },
        { PrivacyCategory::quicklook, "eye" },
        { PrivacyCategory::recentDocs, "clock.arrow.circlepath" },
        { PrivacyCategory::spotlight, "magnifyingglass" },
        { PrivacyCategory::clipboard, "doc.on.clipboard" },
        { PrivacyCategory::downloadHistory, "arrow.down.doc" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrivacyCategories::icon(c.category), QLatin1String(c.icon))
            << PrivacyCategories::rawValue(c.category).toStdString();
}
