/*
 * Checks how the version and the distribution channel are read from the bundle's values: text
 * passes unchanged, while an absent or non-text value gives "2.1.9" for the version and empty text
 * for the channel. Each row fills a fake bundle and puts it in place for one pass of the loop.
 */
#include "Models/AppVersion.h"
#include "support/FakeBundleInfo.h"

#include <gtest/gtest.h>

namespace
{

// An empty optional leaves the key out of the bundle altogether, which is a different case from a
// key whose value is not text.
struct VersionCase {
    const char* name;
    std::optional<QVariant> shortVersion;
    std::optional<QVariant> channel;
    QString expectedShort;
    QString expectedKanal;
};

} // namespace

TEST(AppVersion, TakesTextValuesAsTheyStandAndFallsBackOtherwise)
{
    const VersionCase cases[] = {
        { "text values", QVariant(QStringLiteral("3.4.1")), QVariant(QStringLiteral("direct")),
            "3.4.1", "direct" },
        // The channel is compared with "direct" later, so it must not be tidied here.
        { "channel untrimmed", QVariant(QStringLiteral("3.4.1")),
            QVariant(QStringLiteral(" Direct ")), "3.4.1", " Direct " },
        { "absent keys", std::nullopt, std::nullopt, "2.1.9", "" },
        { "values that are not text", QVariant(341), QVariant(true), "2.1.9", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bundle = std::make_shared<FakeBundleInfo>();
        if (c.shortVersion)
            bundle->values.insert(QStringLiteral("CFBundleShortVersionString"), *c.shortVersion);
        if (c.channel)
            bundle->values.insert(QStringLiteral("OrveluneDistributionChannel"), *c.channel);
        // Must stay alive until both values are read; being local to the loop, it ends before the
        // next row installs its own.
        Platform::ScopedSeam<Platform::BundleInfo> seam(bundle);
        EXPECT_EQ(AppVersion::shortVersion(), c.expectedShort);
        EXPECT_EQ(AppVersion::kanal(), c.expectedKanal);
    }
}
