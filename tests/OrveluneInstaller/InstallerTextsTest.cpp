/*
 * Checks the decisions behind the installer's wording: whether two bundles carry the same version,
 * which question is asked before quitting, and whether the closing text mentions the disk image.
 * The version test reads bundles built in a temporary home folder, while the others work on plain
 * values and compare the Polish texts, so a change of wording has to be made here too.
 */
#include "InstallerTexts.h"

#include "Platform/PropertyList.h"
#include "support/MacHomeBuilder.h"

#include <gtest/gtest.h>

namespace
{

using Platform::PlistValue;

// A null argument leaves its key out of the list altogether, which is not the same as an empty
// version.
PlistValue versioned(const char* shortVersion, const char* build)
{
    PlistValue::Dictionary info { { "CFBundleIdentifier", PlistValue::string("pl.test.app") } };
    if (shortVersion)
        info.emplace_back("CFBundleShortVersionString", PlistValue::string(shortVersion));
    if (build)
        info.emplace_back("CFBundleVersion", PlistValue::string(build));
    return PlistValue::dictionary(info);
}

TEST(InstallerTextsTest, TheSameVersionIsToldOnlyWhereBothCopiesSayIt)
{
    MacHomeBuilder mac;
    const QString payload = mac.appBundle(
        QStringLiteral("/Volumes/Zorbelin/Payload/Zorbelin.app"), versioned("3.0.1", "301"));
    // Both values have to match the payload's 3.0.1 and 301: build 302 under the same short
    // version is a different version, and a matching build alone is not enough.
    const struct {
        const char* what;
        const char* shortVersion;
        const char* build;
        bool same;
    } cases[] = {
        { "same", "3.0.1", "301", true },
        { "older", "3.0.0", "300", false },
        { "same short version, another build", "3.0.1", "302", false },
        { "no version", nullptr, "301", false },
    };
    for (const auto& c : cases) {
        const QString installed = mac.appBundle(
            QStringLiteral("/Applications/") + QLatin1String(c.what) + QStringLiteral(".app"),
            versioned(c.shortVersion, c.build));
        EXPECT_EQ(InstallerTexts::sameVersion(installed, payload), c.same) << c.what;
    }
    // A bundle that does not exist has no version to compare, so it counts as different.
    EXPECT_FALSE(InstallerTexts::sameVersion(mac.root() + QStringLiteral("/none.app"), payload));
}

TEST(InstallerTextsTest, AReinstallIsNotCalledANewVersion)
{
    const auto again = InstallerTexts::quitQuestion(true);
    EXPECT_EQ(again.message, QStringLiteral("Zamknąć Zorbelin, żeby zainstalować go ponownie?"));
    // Only the stem is searched for, so that each Polish case ending of the word is caught.
    EXPECT_FALSE(again.informative.contains(u"aktualizacj"));
    EXPECT_FALSE(again.message.contains(u"nową wersję"));
    const auto update = InstallerTexts::quitQuestion(false);
    EXPECT_EQ(update.message, QStringLiteral("Zamknąć Zorbelin, żeby zainstalować nową wersję?"));
    EXPECT_EQ(update.informative,
        QStringLiteral("Program jest teraz uruchomiony. Zamkniemy go, zainstalujemy aktualizację "
                       "i otworzymy ponownie. Twoje ustawienia zostaną zachowane."));
}

TEST(InstallerTextsTest, TheDiskImageIsNamedOnlyWhereTheInstallerRunsFromAVolume)
{
    // The path must lie below this folder once it is resolved. "/root/Volumes/../Users/a" comes to
    // "/root/Users/a", and "/root/VolumesX" merely begins with the same letters, so both are
    // refused.
    const QString volumes = QStringLiteral("/root/Volumes");
    const struct {
        std::optional<QString> resources;
        bool fromImage;
    } cases[] = {
        { QStringLiteral("/root/Volumes/Zorbelin/Installer.app/Contents/Resources"), true },
        { QStringLiteral("/root/Volumes/../Users/a/Installer.app/Contents/Resources"), false },
        { QStringLiteral("/root/VolumesX/Installer.app/Contents/Resources"), false },
        { QStringLiteral("/home/a/build/OrveluneInstaller.app/Contents/Resources"), false },
        { std::nullopt, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstallerTexts::fromDiskImage(c.resources, volumes), c.fromImage)
            << c.resources.value_or(QStringLiteral("none")).toStdString();
    EXPECT_EQ(InstallerTexts::startedExplanation(false),
        QStringLiteral("Aplikacja została uruchomiona. Możesz zamknąć instalator."));
    EXPECT_TRUE(InstallerTexts::startedExplanation(true).endsWith(u"wysunąć obraz dysku."));
}

} // namespace
