/*
 * Checks how the Linux accessibility settings are read from files in a temporary folder, with the
 * portal switched off. One object is kept while the files change beneath it, so each question must
 * be answered from what is on disk at that moment. Missing, unreadable or blocking settings have
 * to count as no wish to reduce motion. The last test covers the announcement that is kept when
 * there is nowhere to post it.
 */
#include "Platform/Accessibility.h"

#include "support/UnwrittenFifo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The file is closed when the helper returns, so its contents are on disk before the next question
// is asked. A failed ASSERT leaves only this helper, not the test that called it.
void writeSettingsFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// The desktop's settings and the platform profile inside `dir`, without the portal.
Platform::LinuxAccessibility::Sources sourcesIn(const QTemporaryDir& dir)
{
    Platform::LinuxAccessibility::Sources sources;
    // With the portal on, the answers could come from the desktop of the machine that runs the
    // tests.
    sources.usePortal = false;
    sources.configHome = dir.filePath("config");
    sources.platformProfile = dir.filePath("platform_profile");
    return sources;
}

} // namespace

TEST(Accessibility, ReadsGtkAnimationsAndThePlatformProfileAfreshEachTime)
{
    QTemporaryDir dir;
    const Platform::LinuxAccessibility::Sources sources = sourcesIn(dir);
    const Platform::LinuxAccessibility accessibility(sources);

    // Nothing to read: motion and power as usual.
    EXPECT_FALSE(accessibility.reduceMotion());
    EXPECT_FALSE(accessibility.lowPowerMode());

    const QString settings = dir.filePath("config/gtk-3.0/settings.ini");
    // Spaces around the equals sign and another key before it must not hide the value; the next
    // write has the same key with no spaces and with 1 for true.
    writeSettingsFile(
        settings, "[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations = false\n");
    writeSettingsFile(sources.platformProfile, "low-power\n");
    EXPECT_TRUE(accessibility.reduceMotion());
    EXPECT_TRUE(accessibility.lowPowerMode());

    writeSettingsFile(settings, "[Settings]\ngtk-enable-animations=1\n");
    writeSettingsFile(sources.platformProfile, "balanced\n");
    EXPECT_FALSE(accessibility.reduceMotion());
    EXPECT_FALSE(accessibility.lowPowerMode());

    // A value it cannot read is no wish to reduce motion.
    writeSettingsFile(settings, "[Settings]\ngtk-enable-animations=perhaps\n");
    EXPECT_FALSE(accessibility.reduceMotion());
}

// A FIFO in place of the desktop's settings: opened as a file it held every question of
// motion for ever.
TEST(Accessibility, AFifoInPlaceOfTheDesktopSettingsIsNoWishAndIsNotWaitedFor)
{
    QTemporaryDir dir;
    const Platform::LinuxAccessibility::Sources sources = sourcesIn(dir);
    const Platform::LinuxAccessibility accessibility(sources);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("config/gtk-3.0")));
    // Opening a FIFO for reading normally blocks until a writer opens it, and here none does.
    UnwrittenFifo fifo(dir.filePath("config/gtk-3.0/settings.ini"));
    ASSERT_TRUE(fifo.made());
    EXPECT_FALSE(accessibility.reduceMotion());
    EXPECT_FALSE(fifo.wasWaitedOn());
}

TEST(Accessibility, AnAnnouncementIsKeptWithNothingToPostItTo)
{
    Platform::LinuxAccessibility::Sources sources;
    sources.usePortal = false;
    Platform::LinuxAccessibility accessibility(sources);
    EXPECT_EQ(accessibility.lastAnnouncement(), QString());
    accessibility.announce(QStringLiteral("Skanowanie zakończone"));
    // The second announcement replaces the first, as there is one kept text and no queue.
    accessibility.announce(QStringLiteral("Skanowanie przerwane"));
    EXPECT_EQ(accessibility.lastAnnouncement(), QStringLiteral("Skanowanie przerwane"));
}
