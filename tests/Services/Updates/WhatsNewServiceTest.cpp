#include "Services/Updates/WhatsNewContent.h"

#include "support/ScopedTestSettings.h"

#include <gtest/gtest.h>

namespace
{

const QList<WhatsNewRelease> kReleases {
    { QStringLiteral("2.2"), QStringLiteral("Nowości 2.2"), {} },
    { QStringLiteral("2.1.9"), QStringLiteral("Nowości 2.1.9"), {} },
};

TEST(WhatsNewServiceTest, VersionsCompareByTheirParts)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        { "2.1.10", "2.1.9", 1 },
        { "2.1", "2.1.0", 0 },
        { "2.0.9", "2.1", -1 },
        { "10.0", "9.9.9", 1 },
    };
    for (const Case& c : cases) {
        const int result
            = WhatsNewContent::compareVersions(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
    }
    EXPECT_EQ(WhatsNewContent::release(QStringLiteral("2.2.0"), kReleases)->headline,
        QStringLiteral("Nowości 2.2"));
    EXPECT_FALSE(WhatsNewContent::release(QStringLiteral("2.3"), kReleases));
}

TEST(WhatsNewServiceTest, ShowsNotesOncePerNewerVersion)
{
    struct Case {
        const char* name;
        std::optional<QString> stored;
        QString current;
        std::optional<QString> shown;
        // What the key holds afterwards.
        QString recorded;
    };
    const Case cases[] = {
        { "first run records", std::nullopt, QStringLiteral("2.2"), std::nullopt,
            QStringLiteral("2.2") },
        { "newer with notes", QStringLiteral("2.1.9"), QStringLiteral("2.2"), QStringLiteral("2.2"),
            QStringLiteral("2.1.9") },
        { "newer without notes", QStringLiteral("2.1.9"), QStringLiteral("2.1.10"), std::nullopt,
            QStringLiteral("2.1.10") },
        { "same version", QStringLiteral("2.2"), QStringLiteral("2.2"), std::nullopt,
            QStringLiteral("2.2") },
        { "older version", QStringLiteral("2.2"), QStringLiteral("2.1.9"), std::nullopt,
            QStringLiteral("2.2") },
    };
    for (const Case& c : cases) {
        ScopedTestSettings settings;
        if (c.stored)
            settings->setValue(WhatsNewService::lastSeenKey, *c.stored);
        const auto release = WhatsNewService::releaseToAutoShow(c.current, *settings, kReleases);
        EXPECT_EQ(release ? std::optional<QString>(release->version) : std::nullopt, c.shown)
            << c.name;
        EXPECT_EQ(settings->stringValue(WhatsNewService::lastSeenKey), c.recorded) << c.name;
    }
}

} // namespace
