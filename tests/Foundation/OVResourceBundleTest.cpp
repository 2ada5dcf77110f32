/*
 * Checks where resource files are found: first in the main bundle, then in a separate resource
 * bundle, and in which order the brand logo's places are listed. The tests that need an app build
 * a throwaway one on disk with FakeApp, derive a main bundle from it and compare the paths they
 * get back. Two of them hand the lookup an opening function of their own, which shows which
 * candidates are tried or how often. One test instead reads the real files that belong to the
 * built program.
 */
#include "Foundation/OVResourceBundle.h"
#include "Foundation/BrandLogoLocations.h"
#include "support/BuildFolders.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// An application X.app with its program in Contents/MacOS and a resources folder.
struct FakeApp {
    // Members are initialised in the order they are declared, and app is built from dir, then
    // resources from app. Moving dir below them would use it before it exists.
    QTemporaryDir dir;
    QString app = dir.filePath(QStringLiteral("Zorbelin.app"));
    QString resources = app + QStringLiteral("/Contents/Resources");

    FakeApp()
    {
        QDir().mkpath(app + QStringLiteral("/Contents/MacOS"));
        QDir().mkpath(resources);
    }
    // The argument is the folder that holds the program, not the app; the app's path has to be
    // worked out from it.
    Platform::Bundle main() const
    {
        return Platform::mainBundleFor(app + QStringLiteral("/Contents/MacOS"));
    }
    // The default content is for tests that only need the file to exist. The tests also count on
    // missing parent folders being made, as for flat.bundle below.
    void put(const QString& path, const QByteArray& contents = "x")
    {
        TestFiles::write(path, contents);
    }
};

} // namespace

TEST(MainBundle, AProgramInsideAnAppBelongsToTheAppOtherwiseToItsFolder)
{
    FakeApp fake;
    const Platform::Bundle inside = fake.main();
    EXPECT_EQ(inside.bundlePath(), fake.app);
    EXPECT_EQ(inside.resourcePath(), fake.resources);

    const QString bare = fake.dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bare);
    // A folder outside any app is its own bundle, and its resources lie directly in it.
    const Platform::Bundle tool = Platform::mainBundleFor(bare);
    EXPECT_EQ(tool.bundlePath(), bare);
    EXPECT_EQ(tool.resourcePath(), bare);

    // A bundle without Contents keeps its resources at its root; a file is no bundle.
    fake.put(bare + QStringLiteral("/flat.bundle/help.html"));
    const auto flat = Platform::Bundle::open(bare + QStringLiteral("/flat.bundle"));
    // Stops the test here on failure, since the next lines dereference the result.
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->url(QStringLiteral("help"), QStringLiteral("html")),
        bare + QStringLiteral("/flat.bundle/help.html"));
    EXPECT_FALSE(Platform::Bundle::open(bare + QStringLiteral("/flat.bundle/help.html")));
    EXPECT_FALSE(flat->url(QStringLiteral("help"), QStringLiteral("png")));
}

TEST(ResourceLookup, TheMainBundleWinsThenTheResourceBundle)
{
    FakeApp fake;
    const QString nested = fake.resources + QStringLiteral("/Orvelune_Orvelune.bundle");
    fake.put(fake.resources + QStringLiteral("/logo.png"), "main");
    fake.put(nested + QStringLiteral("/logo.png"), "nested");
    fake.put(nested + QStringLiteral("/help.html"), "help");
    const OVResourceLookup lookup(fake.main());
    // logo.png lies in both bundles, so this answer shows which one wins. help.html lies only in
    // the nested bundle and icon.png in neither, which covers the fallback and the miss.
    EXPECT_EQ(lookup.url(QStringLiteral("logo"), QStringLiteral("png")),
        fake.resources + QStringLiteral("/logo.png"));
    EXPECT_EQ(lookup.url(QStringLiteral("help"), QStringLiteral("html")),
        nested + QStringLiteral("/help.html"));
    EXPECT_FALSE(lookup.url(QStringLiteral("icon"), QStringLiteral("png")));
}

TEST(ResourceLookup, CandidatesInOrderAndTheFirstThatOpensIsKept)
{
    FakeApp fake;
    const QStringList candidates = OVResourceLookup::candidates(fake.main());
    // The second and third paths come out as the same string for this app, and the list keeps the
    // repeat.
    EXPECT_EQ(candidates,
        (QStringList { fake.app + QStringLiteral("/Orvelune_Orvelune.bundle"),
            fake.app + QStringLiteral("/Contents/Resources/Orvelune_Orvelune.bundle"),
            fake.resources + QStringLiteral("/Orvelune_Orvelune.bundle") }));
    // Without a resources folder there is no third candidate.
    EXPECT_EQ(OVResourceLookup::candidates(Platform::Bundle(fake.app, std::nullopt)).size(), 2);

    // In Contents/Resources, candidates 2 and 3 are one folder; it is found at the second.
    fake.put(candidates[1] + QStringLiteral("/icon.png"));
    QStringList tried;
    // Notes each path and then really opens it, so the list shows where the search stopped.
    const OVResourceLookup lookup(fake.main(), [&](const QString& path) {
        tried << path;
        return Platform::Bundle::open(path);
    });
    ASSERT_TRUE(lookup.resources());
    EXPECT_EQ(lookup.resources()->bundlePath(), candidates[1]);
    // Nothing exists at the first path, so it is tried and fails; the second opens, and the third
    // is never asked for.
    EXPECT_EQ(tried, candidates.mid(0, 2));
}

TEST(ResourceLookup, AnAbsentBundleIsRememberedAndNotSearchedAgain)
{
    FakeApp fake;
    int opens = 0;
    const OVResourceLookup lookup(fake.main(), [&](const QString& path) {
        ++opens;
        return Platform::Bundle::open(path);
    });
    // A miss in the main bundle sends the lookup through the whole candidate list, the repeated
    // path included, which makes three opens.
    EXPECT_FALSE(lookup.url(QStringLiteral("nothing"), QStringLiteral("png")));
    EXPECT_EQ(opens, 3);
    // A bundle made after the first lookup is not noticed.
    fake.put(fake.app + QStringLiteral("/Orvelune_Orvelune.bundle/late.png"));
    EXPECT_FALSE(lookup.url(QStringLiteral("late"), QStringLiteral("png")));
    // Asking for the bundle directly uses the same remembered answer, so the count stays at three.
    EXPECT_FALSE(lookup.resources());
    EXPECT_EQ(opens, 3);
    // The main bundle is still asked every time.
    fake.put(fake.resources + QStringLiteral("/late.png"));
    EXPECT_TRUE(lookup.url(QStringLiteral("late"), QStringLiteral("png")));
}

TEST(ResourceLookup, TheProgramsOwnResourcesAreFoundBesideIt)
{
    ASSERT_FALSE(BuildFolders::build().isEmpty());
    const OVResourceLookup lookup(Platform::mainBundleFor(BuildFolders::program()));
    const auto logo = lookup.url(QStringLiteral("logo"), QStringLiteral("png"));
    const auto icon = lookup.url(QStringLiteral("icon"), QStringLiteral("png"));
    const auto help = lookup.url(QStringLiteral("help"), QStringLiteral("html"));
    ASSERT_TRUE(logo && icon && help);
    // QImage is null when a file cannot be decoded, so the checks below tell a readable picture
    // from a file that merely exists.
    const QImage logoImage(*logo);
    const QImage iconImage(*icon);
    EXPECT_FALSE(logoImage.isNull());
    EXPECT_EQ(logoImage.width(), logoImage.height());
    EXPECT_FALSE(iconImage.isNull());
    EXPECT_EQ(iconImage.width(), iconImage.height());
    // The Dock icon keeps a transparent margin round its tile; the logo fills its square.
    EXPECT_EQ(qAlpha(iconImage.pixel(4, 4)), 0);
    EXPECT_EQ(qAlpha(logoImage.pixel(4, 4)), 255);
    const QString page = QString::fromUtf8(TestFiles::read(*help));
    EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"pl\">")));
    EXPECT_TRUE(page.contains(QStringLiteral("charset=\"utf-8\"")));
}

TEST(BrandLogoLocations, MainBundleCandidatesComeBeforeThePackagedResourceBundle)
{
    FakeApp fake;
    const QString packaged = fake.resources + QStringLiteral("/") + OVResourceBundle::bundleName;
    fake.put(packaged + QStringLiteral("/logo.png"));
    const Platform::Bundle main = fake.main();
    const OVResourceLookup lookup(main);

    // Nothing in the main bundle: its folder's two names, then the packaged logo.
    EXPECT_EQ(brandLogoLocations(main, lookup),
        QStringList({ fake.resources + "/logo.png", fake.resources + "/icon.png",
            packaged + "/logo.png" }));

    // An icon in the main bundle is tried before the packaged logo.
    fake.put(fake.resources + QStringLiteral("/icon.png"));
    // Duplicates are kept: icon.png is listed as the file found in the main bundle, as one of the
    // folder's two names, and last as the lookup's own answer for the icon, which the main bundle
    // now supplies.
    EXPECT_EQ(brandLogoLocations(main, lookup),
        QStringList({ fake.resources + "/icon.png", fake.resources + "/logo.png",
            fake.resources + "/icon.png", packaged + "/logo.png", fake.resources + "/icon.png" }));
}
