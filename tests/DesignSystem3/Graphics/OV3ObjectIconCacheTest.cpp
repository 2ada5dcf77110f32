/*
 * Checks the two things an object's icon can fall back on or reuse: initials made from its name,
 * and a cache of pictures keyed by path. The cache tests store pictures of one flat colour, so a
 * single pixel tells which one came back. Lookups are part of the behaviour under test, since they
 * change which entry is evicted next.
 */
#include "DesignSystem3/Graphics/OV3ObjectIconCache.h"
#include "DesignSystem3/Graphics/OV3Initials.h"

#include <gtest/gtest.h>

namespace
{

QImage imageOfColour(QRgb rgb)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(rgb);
    return image;
}

} // namespace

TEST(OV3InitialsTest, FirstCharacterThenFirstLaterLetter)
{
    // The first character that is not white space is kept, whatever it is, and upper-cased if it
    // is a letter. The next letter after it follows in lower case, with digits and punctuation
    // skipped: "1Password 7" gives "1p", "-_. Élan" gives "-é", and "42" gives just "4". A name
    // with nothing but white space gives "?".
    const struct {
        QString name;
        QString initials;
    } cases[] = {
        { "Safari", "Sa" },
        { "  zoom.us", "Zo" },
        { "1Password 7", "1p" },
        { "App Store", "Ap" },
        { "X", "X" },
        { "42", "4" },
        { "", "?" },
        { " \n\t ", "?" },
        { "ąCZ", "Ąc" },
        { "-_. Élan", "-é" },
        // A decomposed é is one character: its combining mark never stands on its own.
        { QString::fromUtf8("e\xCC\x81tui"), QString::fromUtf8("E\xCC\x81t") },
        // Characters beyond the basic plane stay whole.
        { QString::fromUtf8("\xF0\x9F\x93\x81 Projekty"), QString::fromUtf8("\xF0\x9F\x93\x81p") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ov3Initials(c.name), c.initials) << c.name.toStdString();
}

TEST(OV3ObjectIconCacheTest, StoresByExactPathAndMissesAnythingElse)
{
    OV3ObjectIconCache cache;
    cache.setObject(imageOfColour(0xff102030), "/Applications/Safari.app");

    ASSERT_TRUE(cache.object("/Applications/Safari.app"));
    EXPECT_EQ(cache.object("/Applications/Safari.app")->pixel(0, 0), 0xff102030u);
    // Keys are compared as plain strings, so a trailing slash or another case misses even where a
    // file system would find the same item.
    EXPECT_FALSE(cache.object("/Applications/Safari.app/"));
    EXPECT_FALSE(cache.object("/applications/safari.app"));

    cache.setObject(imageOfColour(0xff405060), "/Applications/Safari.app/");
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.object("/Applications/Safari.app")->pixel(0, 0), 0xff102030u);

    // Storing under a key already in use replaces its picture and leaves the count at 2.
    cache.setObject(imageOfColour(0xff708090), "/Applications/Safari.app");
    EXPECT_EQ(cache.object("/Applications/Safari.app")->pixel(0, 0), 0xff708090u);
    EXPECT_EQ(cache.count(), 2);
}

TEST(OV3ObjectIconCacheTest, KeepsAtMost512AndDropsTheLeastRecentlyUsed)
{
    OV3ObjectIconCache cache;
    const QImage image = imageOfColour(0xffffffff);
    for (int i = 0; i < 512; ++i)
        cache.setObject(image, QStringLiteral("/p/%1").arg(i));
    EXPECT_EQ(cache.count(), 512);

    // Looking an icon up keeps it: the one evicted next is the oldest untouched.
    ASSERT_TRUE(cache.object("/p/0"));
    // Key number 513 forces one entry out. The lookup just above made /p/0 the most recent, so
    // /p/1 is now the oldest.
    cache.setObject(image, "/p/512");
    EXPECT_EQ(cache.count(), 512);
    EXPECT_TRUE(cache.object("/p/0"));
    EXPECT_FALSE(cache.object("/p/1"));
    EXPECT_TRUE(cache.object("/p/512"));
}

TEST(OV3ObjectIconCacheTest, SharedInstanceIsOneForTheProcess)
{
    // This entry stays in the process-wide cache after the test, so a test using the shared
    // instance cannot count on finding it empty.
    OV3ObjectIconCache::shared().setObject(imageOfColour(0xff000000), "/tmp/shared-key");
    EXPECT_EQ(&OV3ObjectIconCache::shared(), &OV3ObjectIconCache::shared());
    EXPECT_TRUE(OV3ObjectIconCache::shared().object("/tmp/shared-key"));
}
