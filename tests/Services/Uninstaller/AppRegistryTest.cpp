/*
 * Runs the scan for installed applications over bundles made in a fake root and home, and checks
 * what it reports. The first test covers the content of single bundles: where the property list is
 * read from, what counts towards the size, and what remains when no list can be read. The others
 * cover the walk: which names are taken as bundles and how deep, which paths count as Apple's, and
 * how ties are ordered. Because the scan sorts by size, tests look entries up by path or name, or
 * sort them, unless the order itself is being tested.
 */
#include "Services/Uninstaller/AppRegistry.h"

#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include "Platform/PropertyList.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{

using Platform::PlistValue;

using TestFiles::occupied;

// An empty name is still written, as a key with an empty string, which differs from a missing key;
// the Rooted.app case depends on that.
PlistValue info(const QString& identifier, const QString& name, const QString& version)
{
    return PlistValue::dictionary({
        { QStringLiteral("CFBundleIdentifier"), PlistValue::string(identifier) },
        { QStringLiteral("CFBundleName"), PlistValue::string(name) },
        { QStringLiteral("CFBundleShortVersionString"), PlistValue::string(version) },
    });
}

class AppRegistryTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };

    // Compares raw path bytes, so it also finds a bundle whose name is not valid text. Returns
    // null when nothing matches; callers check that before they read a field.
    InstalledAppPtr find(const QList<InstalledAppPtr>& apps, const QByteArray& path)
    {
        for (const InstalledAppPtr& app : apps)
            if (app->path == path)
                return app;
        return nullptr;
    }
    // Turns a Mac path into the bytes of its place in the fake root, the form that both the system
    // calls and the app's path use.
    QByteArray at(const QString& macPath) { return QFile::encodeName(mac.system(macPath)); }
};

} // namespace

TEST_F(AppRegistryTest, ReadsRealisticBundlesWithTheirSizesOnDisk)
{
    // A binary property list, as shipped applications have.
    const QString notes = mac.appBundle(QStringLiteral("/Applications/Notes Pro.app"), {});
    Platform::PropertyList::writeFile(notes + "/Contents/Info.plist",
        info("com.example.notes", "Notatki", "4.2"), Platform::PropertyList::Format::binary);
    const QString program = mac.fileOfSize(
        QStringLiteral("/Applications/Notes Pro.app/Contents/MacOS/Notes"), 200'000);
    const QString resource = mac.fileOfSize(
        QStringLiteral("/Applications/Notes Pro.app/Contents/Resources/a.nib"), 9000);
    // A hard link counts at each of its names.
    ASSERT_EQ(::link(QFile::encodeName(resource).constData(),
                  QFile::encodeName(notes + "/Contents/Resources/b.nib").constData()),
        0);
    // A link to a large file outside adds nothing.
    const QString large = mac.fileOfSize(QStringLiteral("Downloads/huge.bin"), 3'000'000);
    mac.symlink(QStringLiteral("/Applications/Notes Pro.app/Contents/Resources/huge"), large);
    // A helper application inside is part of the bundle, never listed of its own.
    const QString helper = mac.fileOfSize(
        QStringLiteral("/Applications/Notes Pro.app/Contents/Helpers/Sync.app/Contents/MacOS/Sync"),
        5000);

    // No Contents/Info.plist: the bundle's root one; a wrapped application inside; a
    // wrapped link that leads outside is not followed.
    const QString rooted = mac.folder(QStringLiteral("/Applications/Rooted.app"));
    mac.file(QStringLiteral("/Applications/Rooted.app/Info.plist"),
        Platform::PropertyList::toBytes(
            info("pl.rooted", "", "1.0"), Platform::PropertyList::Format::xml));
    mac.appBundle(QStringLiteral("/Applications/Game.app/Wrapper/Real.app"), {});
    mac.file(QStringLiteral("/Applications/Game.app/Wrapper/Real.app/Info.plist"),
        Platform::PropertyList::toBytes(
            info("pl.game", "Gra", "2"), Platform::PropertyList::Format::xml));
    // The target is relative to Game.app, so it resolves to Wrapper/Real.app within the same
    // bundle and is accepted.
    mac.symlink(
        QStringLiteral("/Applications/Game.app/WrappedBundle"), QStringLiteral("Wrapper/Real.app"));
    mac.appBundle(QStringLiteral("/Applications/Elsewhere/Real.app"), {});
    // A complete, readable property list: if the escaping link were followed, pl.stolen would turn
    // up as the identifier of Escape.app.
    mac.file(QStringLiteral("/Applications/Elsewhere/Real.app/Info.plist"),
        Platform::PropertyList::toBytes(
            info("pl.stolen", "Obcy", "9"), Platform::PropertyList::Format::xml));
    mac.folder(QStringLiteral("/Applications/Escape.app"));
    // From Escape.app this resolves to /Applications/Elsewhere/Real.app, outside the bundle though
    // still inside /Applications.
    mac.symlink(QStringLiteral("/Applications/Escape.app/WrappedBundle"),
        QStringLiteral("../Elsewhere/Real.app"));

    // A FIFO where the property list should be: read without waiting, so no information.
    mac.folder(QStringLiteral("/Applications/Stuck.app/Contents"));
    // A blocking open of a FIFO for reading waits until a writer comes, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(at("/Applications/Stuck.app/Contents/Info.plist").constData(), 0600), 0);

    // A name that is not UTF-8, kept by its bytes.
    const QByteArray odd = at("/Applications") + "/Caf\xe9.app";
    // The byte E9 followed by a dot is not UTF-8, and a QString could not be counted on to carry
    // it to disk unchanged. The system calls take the raw bytes as they are.
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((odd + "/Contents").constData(), 0755), 0);
    const int fd = ::open((odd + "/Contents/data").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, QByteArray(7000, 'x').constData(), 7000), 7000);
    ::close(fd);

    // A link into the system's own applications is Apple's, and is measured as the link.
    mac.appBundle(
        QStringLiteral("/System/Applications/Maps.app"), info("com.apple.Maps", "Mapy", "3"));
    // Large enough to tell the measure of the target from the measure of the link.
    mac.fileOfSize(QStringLiteral("/System/Applications/Maps.app/Contents/MacOS/Maps"), 400'000);
    const QString maps = mac.symlink(
        QStringLiteral("/Applications/Maps.app"), mac.system("/System/Applications/Maps.app"));

    const QList<InstalledAppPtr> apps = AppRegistry::scanInstalledApps();

    const InstalledAppPtr notesApp = find(apps, QFile::encodeName(notes));
    ASSERT_NE(notesApp, nullptr);
    EXPECT_EQ(notesApp->name, QStringLiteral("Notatki"));
    EXPECT_EQ(notesApp->bundleID, QStringLiteral("com.example.notes"));
    EXPECT_EQ(notesApp->version, QStringLiteral("4.2"));
    // The resource counts twice for its two names, a.nib and b.nib, and the helper's program
    // counts although Sync.app gets no entry.
    EXPECT_EQ(notesApp->size,
        occupied(notes + "/Contents/Info.plist") + occupied(program) + 2 * occupied(resource)
            + occupied(helper));
    EXPECT_FALSE(notesApp->isAppleSystem);
    EXPECT_TRUE(notesApp->modificationDate.has_value());
    EXPECT_EQ(find(apps, QFile::encodeName(notes + "/Contents/Helpers/Sync.app")), nullptr);

    const InstalledAppPtr rootedApp = find(apps, QFile::encodeName(rooted));
    ASSERT_NE(rootedApp, nullptr);
    EXPECT_EQ(rootedApp->bundleID, QStringLiteral("pl.rooted"));
    // An empty CFBundleName falls back to the file name.
    EXPECT_EQ(rootedApp->name, QStringLiteral("Rooted"));

    const InstalledAppPtr game = find(apps, at("/Applications/Game.app"));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->bundleID, QStringLiteral("pl.game"));
    const InstalledAppPtr escape = find(apps, at("/Applications/Escape.app"));
    ASSERT_NE(escape, nullptr);
    // With no property list of its own and the link refused, the identifier stays unset and the
    // name comes from the folder, without .app.
    EXPECT_EQ(escape->bundleID, std::nullopt);
    EXPECT_EQ(escape->name, QStringLiteral("Escape"));

    const InstalledAppPtr stuck = find(apps, at("/Applications/Stuck.app"));
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->bundleID, std::nullopt);
    EXPECT_EQ(stuck->name, QStringLiteral("Stuck"));

    const InstalledAppPtr cafe = find(apps, odd);
    ASSERT_NE(cafe, nullptr);
    // In the name the bad byte becomes the replacement character, while the path keeps the byte,
    // which is why the lookup by odd succeeds.
    EXPECT_EQ(cafe->name, QStringLiteral("Caf\uFFFD"));
    EXPECT_EQ(cafe->size, occupied(odd + "/Contents/data"));

    const InstalledAppPtr mapsApp = find(apps, QFile::encodeName(maps));
    ASSERT_NE(mapsApp, nullptr);
    EXPECT_TRUE(mapsApp->isAppleSystem);
    // The name comes through the link, from the property list of the target, while path and size
    // are those of the link.
    EXPECT_EQ(mapsApp->name, QStringLiteral("Mapy"));
    EXPECT_EQ(mapsApp->size, occupied(maps));

    // Largest first.
    for (qsizetype i = 1; i < apps.size(); ++i)
        EXPECT_GE(apps[i - 1]->size, apps[i]->size);
}

TEST_F(AppRegistryTest, FindsBundlesByNameDownToThreeFoldersOnceEach)
{
    mac.appBundle(QStringLiteral("/Applications/Utilities/Console.app"), {});
    // Three folders, a, b and c, lie between /Applications and this bundle, the deepest level that
    // is searched; the next bundle has four above it and is left out.
    mac.appBundle(QStringLiteral("/Applications/a/b/c/Deep.app"), {});
    mac.appBundle(QStringLiteral("/Applications/a/b/c/d/TooDeep.app"), {});
    // The ending .app is matched with its case. Tools.APP and Suite.App are therefore plain
    // folders: they are walked but not listed, and Suite.App uses up one of the three levels,
    // leaving a and b for Bottom.app.
    mac.appBundle(QStringLiteral("/Applications/Tools.APP/Inner.app"), {});
    mac.appBundle(QStringLiteral("/Applications/Suite.App/a/b/Bottom.app"), {});
    // Absent from the expected list: a name that starts with a dot is skipped even with the right
    // ending.
    mac.appBundle(QStringLiteral("/Applications/.Hidden.app"), {});
    // Listed all the same: the name decides, not whether it is a folder.
    mac.file(QStringLiteral("/Applications/Note.app"), "not a folder");
    // A folder reached through a link is not walked.
    mac.appBundle(QStringLiteral("/Elsewhere/Linked.app"), {});
    mac.symlink(QStringLiteral("/Applications/Shortcut"), mac.system("/Elsewhere"));
    // Without a leading slash the path lies in the home folder, whose own Applications folder is
    // searched too.
    mac.appBundle(QStringLiteral("Applications/Mine.app"), {});

    QStringList found;
    for (const InstalledAppPtr& app : AppRegistry::scanInstalledApps())
        found << QFile::decodeName(app->path);
    // Sorting both sides sets the scan's order by size aside, and comparing lists rather than sets
    // makes a bundle found twice fail the test.
    found.sort();
    QStringList expected { mac.system("/Applications/Note.app"),
        mac.system("/Applications/Suite.App/a/b/Bottom.app"),
        mac.system("/Applications/Tools.APP/Inner.app"),
        mac.system("/Applications/Utilities/Console.app"),
        mac.system("/Applications/a/b/c/Deep.app"), mac.inHome("Applications/Mine.app") };
    expected.sort();
    EXPECT_EQ(found, expected);
}

TEST_F(AppRegistryTest, AppleOwnApplicationsMatchTheKnownPathsExactly)
{
    // Each of Apple's applications is paired with one whose name begins the same: matching by
    // prefix would mark Safari Technology Preview and Terminal Pro as Apple's too.
    mac.appBundle(QStringLiteral("/Applications/Safari.app"), {});
    mac.appBundle(QStringLiteral("/Applications/Safari Technology Preview.app"), {});
    mac.appBundle(QStringLiteral("/Applications/Utilities/Terminal.app"), {});
    mac.appBundle(QStringLiteral("/Applications/Utilities/Terminal Pro.app"), {});
    // Keyed by name, which works since the four names differ; an unexpected extra name would add a
    // key and fail the comparison.
    QMap<QString, bool> apple;
    for (const InstalledAppPtr& app : AppRegistry::scanInstalledApps())
        apple[app->name] = app->isAppleSystem;
    const QMap<QString, bool> expected { { "Safari", true }, { "Safari Technology Preview", false },
        { "Terminal", true }, { "Terminal Pro", false } };
    EXPECT_EQ(apple, expected);
}

TEST_F(AppRegistryTest, EqualSizesKeepTheOrderOfDiscovery)
{
    // Empty bundles occupy nothing: every one ties, so the order is the walk's.
    for (const char* name : { "Zeta.app", "Alpha.app", "Mid.app" })
        mac.folder(QStringLiteral("/Applications/") + name);
    mac.folder(QStringLiteral("Applications/Beta.app"));
    // The order in which a file system hands out names is not fixed, so the expected order is read
    // from the folder itself instead of being written down.
    QList<QByteArray> listed;
    const QByteArray apps = at("/Applications");
    DIR* folder = ::opendir(apps.constData());
    ASSERT_NE(folder, nullptr);
    // The test for the ending also filters out the entries "." and "..".
    while (const dirent* entry = ::readdir(folder))
        if (QByteArray(entry->d_name).endsWith(".app"))
            listed << apps + '/' + entry->d_name;
    ::closedir(folder);
    // The home's Applications folder is walked after the system's, so Beta.app comes last.
    listed << QFile::encodeName(mac.inHome("Applications/Beta.app"));

    QList<QByteArray> found;
    for (const InstalledAppPtr& app : AppRegistry::scanInstalledApps())
        found << app->path;
    // Compared unsorted: a sort by size that does not keep ties in place could fail here.
    EXPECT_EQ(found, listed);
}
