/*
 * Pins down which release notes are chosen after an update. Versions are compared in two ways:
 * isNewer fills missing parts with zeros and decides whether there is anything to show, while the
 * catalogue lookup compares the parts as they stand and picks the entry. releaseToAutoShow joins
 * the two, setting the running version against the one stored under lastSeenKey and returning what
 * the lookup finds. It writes the key on a first run, or when a newer version has no notes to
 * show, and otherwise leaves it alone.
 */
#include "Services/Updates/WhatsNewContent.h"

#include "support/ScopedTestSettings.h"

#include <QSet>

#include <gtest/gtest.h>

namespace
{

// A small catalogue, newest first like the real one, for tests that must not depend on the shipped
// entries.
const QList<WhatsNewRelease> kReleases {
    { QStringLiteral("2.2"), QStringLiteral("Nowości 2.2"), {} },
    { QStringLiteral("2.1.9"), QStringLiteral("Nowości 2.1.9"), {} },
};

TEST(WhatsNewServiceTest, IsNewerFillsMissingPartsAndReadsSuffixedPartsAsZero)
{
    // Parts compare as numbers, so 3.4.10 beats 3.4.9. A part that is not a whole number counts as
    // zero: 3.4.9-beta reads as 3.4.0 and is not newer than 3.4.8. The same goes for a number too
    // large to hold, so the row of nines is not newer than 1. An empty part is dropped, not
    // zeroed: 3..4 reads as 3.4 and beats 3.3.9.
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } cases[] = {
        { "3.4.10", "3.4.9", true },
        { "3.4.9", "3.4.10", false },
        { "3.4", "3.4.0", false },
        { "3.4.0", "3.4", false },
        { "3.4.9", "3.4.9", false },
        { "3.4.9-beta", "3.4.8", false },
        { "3.4.9-dev", "3.4.8", false },
        { "3.0.6-dev", "3.0.5", false },
        { "3.0.6", "3.0.6-dev", true },
        { "10.0", "9.9.9", true },
        { "2.0.5", "2.0", true },
        { "0.1", "abc", true },
        { "abc", "0", false },
        { "3..4", "3.3.9", true },
        { "+3.1", "3.0", true },
        { "-1", "0", false },
        { "99999999999999999999", "1", false },
        { "3.4b", "2.9", true },
        { "3.4b", "3.0", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhatsNewService::isNewer(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.newer)
            << c.a << " vs " << c.b;
}

TEST(WhatsNewServiceTest, LookupFallsBackToTheNearestOlderEntryOfTheCatalogue)
{
    const struct {
        const char* requested;
        const char* found;
    } cases[] = {
        { "3.4.9", "3.4.9" },
        { "3.5.0", "3.4.9" },
        { "3.4.10", "3.4.9" },
        { "3.4.9-beta", "3.4.9" },
        { "3.4.9-dev", "3.4.9" },
        { "3.3.5", "3.3.4" },
        // 3, 4 lies below 3, 4, 0: missing parts are not filled here.
        { "3.4", "3.3.9" },
        { "3.4.0", "3.4.0" },
        { "3.0.6", "3.0.6-dev" },
        { "3.0.6-dev", "3.0.6-dev" },
        { "3..4", "3.3.9" },
        { "3.2.3.1", "3.2.3" },
        { "2.1.9", "2.1.9" },
        { "2.1.8", nullptr },
        { "2.0", nullptr },
        { "1.0", nullptr },
        { "", nullptr },
        { ".", nullptr },
        { "-dev", nullptr },
    };
    for (const auto& c : cases) {
        const auto found = WhatsNewContent::release(QString::fromUtf8(c.requested));
        if (!c.found) {
            // The message is built only when the check fails, so an empty result is not
            // dereferenced here.
            EXPECT_FALSE(found) << c.requested << " gave " << found->version.toStdString();
            continue;
        }
        ASSERT_TRUE(found) << c.requested;
        EXPECT_EQ(found->version, QString::fromUtf8(c.found)) << c.requested;
    }
    EXPECT_EQ(
        WhatsNewContent::release(QStringLiteral("2.3"), kReleases)->version, QStringLiteral("2.2"));
}

TEST(WhatsNewServiceTest, AmongEqualLookupPartsTheEarlierEntryWins)
{
    const QList<WhatsNewRelease> twins {
        { QStringLiteral("3.1-rc"), QStringLiteral("pierwsza"), {} },
        { QStringLiteral("3.1-beta"), QStringLiteral("druga"), {} },
    };
    // With their suffixes set aside both entries stand at 3.1, below 3.2, so their order in the
    // list decides.
    EXPECT_EQ(WhatsNewContent::release(QStringLiteral("3.2"), twins)->headline,
        QStringLiteral("pierwsza"));
    // An entry with exactly the requested text comes before the comparison by parts; otherwise the
    // first twin would win here too.
    EXPECT_EQ(WhatsNewContent::release(QStringLiteral("3.1-beta"), twins)->headline,
        QStringLiteral("druga"));
}

TEST(WhatsNewServiceTest, CatalogueHoldsItsReleasesNewestFirst)
{
    const auto& releases = WhatsNewContent::releases();
    // The counts, 23 releases here and 80 items below, and the newest version are fixed numbers,
    // so a new catalogue entry has to update them together.
    ASSERT_EQ(releases.size(), 23);
    qsizetype items = 0;
    QSet<QUuid> ids;
    for (qsizetype i = 0; i < releases.size(); ++i) {
        EXPECT_FALSE(releases[i].headline.isEmpty()) << releases[i].version.toStdString();
        for (const WhatsNewItem& item : releases[i].items) {
            ++items;
            ids.insert(item.id);
            EXPECT_FALSE(item.detail.isEmpty()) << item.title.toStdString();
            // Only the oldest release keeps the older palette.
            if (i + 1 < releases.size()) {
                EXPECT_EQ(item.tint, WhatsNewTint::blue) << item.title.toStdString();
            }
        }
        if (i > 0) {
            // The order is the one isNewer sees, and it must fall strictly. An entry such as
            // 3.0.6-dev counts as 3.0.0, so the entry after it has to lie below 3.0.0.
            EXPECT_TRUE(WhatsNewService::isNewer(releases[i - 1].version, releases[i].version))
                << releases[i].version.toStdString();
        }
    }
    EXPECT_EQ(items, 80);
    // Copies of one item in several releases are rows of their own.
    EXPECT_EQ(ids.size(), 80);
    EXPECT_EQ(releases.first().version, QStringLiteral("3.4.9"));
    EXPECT_EQ(releases.last().items[3].tint, WhatsNewTint::warning);
}

TEST(WhatsNewServiceTest, ShowsNotesOncePerNewerVersion)
{
    struct Case {
        const char* name;
        // Empty means that the key was never written, which marks a first run.
        std::optional<QString> stored;
        QString current;
        // The version of the notes returned, which can be older than the current one; empty when
        // nothing is to be shown.
        std::optional<QString> shown;
        // What the key holds afterwards.
        QString recorded;
    };
    // When notes are returned the key keeps its old value, so the check alone does not mark them
    // as seen. The stored text abc reads as zero, which makes 3.1.0 newer.
    const Case cases[] = {
        { "first run records", std::nullopt, QStringLiteral("3.4.9"), std::nullopt,
            QStringLiteral("3.4.9") },
        { "newer with notes", QStringLiteral("3.4.8"), QStringLiteral("3.4.9"),
            QStringLiteral("3.4.9"), QStringLiteral("3.4.8") },
        { "newer without its own notes", QStringLiteral("3.4.9"), QStringLiteral("3.5.0"),
            QStringLiteral("3.4.9"), QStringLiteral("3.4.9") },
        { "same version", QStringLiteral("3.4.9"), QStringLiteral("3.4.9"), std::nullopt,
            QStringLiteral("3.4.9") },
        { "equal by its parts", QStringLiteral("3.4.9"), QStringLiteral("3.4.9.0"), std::nullopt,
            QStringLiteral("3.4.9") },
        { "downgrade", QStringLiteral("3.4.9"), QStringLiteral("3.4.8"), std::nullopt,
            QStringLiteral("3.4.9") },
        { "development build is no newer", QStringLiteral("3.4.8"), QStringLiteral("3.4.9-dev"),
            std::nullopt, QStringLiteral("3.4.8") },
        { "newer but below every entry", QStringLiteral("2.0"), QStringLiteral("2.0.5"),
            std::nullopt, QStringLiteral("2.0.5") },
        { "stored text is no version", QStringLiteral("abc"), QStringLiteral("3.1.0"),
            QStringLiteral("3.1.0"), QStringLiteral("abc") },
    };
    for (const Case& c : cases) {
        // Fresh settings for each row, so that a version recorded by one is not the stored version
        // of the next.
        ScopedTestSettings settings;
        if (c.stored)
            settings->setValue(WhatsNewService::lastSeenKey, *c.stored);
        const auto release = WhatsNewService::releaseToAutoShow(c.current, *settings);
        EXPECT_EQ(release ? std::optional<QString>(release->version) : std::nullopt, c.shown)
            << c.name;
        EXPECT_EQ(settings->stringValue(WhatsNewService::lastSeenKey), c.recorded) << c.name;
    }
}

TEST(WhatsNewServiceTest, ASecondFirstRunCheckShowsNothingEither)
{
    ScopedTestSettings settings;
    EXPECT_FALSE(WhatsNewService::releaseToAutoShow(QStringLiteral("3.4.9"), *settings));
    // The first call has recorded 3.4.9, so this one finds equal versions and no longer counts as
    // a first run.
    EXPECT_FALSE(WhatsNewService::releaseToAutoShow(QStringLiteral("3.4.9"), *settings));
    EXPECT_EQ(settings->stringValue(WhatsNewService::lastSeenKey), QStringLiteral("3.4.9"));
}

TEST(WhatsNewServiceTest, AnUpdateToAVersionWithoutNotesShowsTheNearestOlderNotes)
{
    ScopedTestSettings settings;
    // 2.1.10 is newer than 2.1.9 by number, though not by text. The lookup passes over 2.2, which
    // is higher, and lands on 2.1.9, even though that is the version already stored.
    settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
    const auto release
        = WhatsNewService::releaseToAutoShow(QStringLiteral("2.1.10"), *settings, kReleases);
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version, QStringLiteral("2.1.9"));
    EXPECT_EQ(settings->stringValue(WhatsNewService::lastSeenKey), QStringLiteral("2.1.9"));
}

} // namespace
