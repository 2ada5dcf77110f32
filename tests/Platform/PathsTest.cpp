/*
 * Checks where the program looks for folders on Linux, how paths translate between a system root
 * and their Mac form, and how the settings file keeps its values. The path tests use the test
 * environment's home and root, or a fake with a chosen root and home. The settings tests work in
 * temporary folders and look at the file itself as well as at the store's answers, because writes
 * happen on another thread. The last one puts a FIFO or a link where the store expects its own
 * files.
 */
#include "Platform/Paths.h"
#include "Platform/Settings.h"
#include "support/FakeSystemLog.h"
#include "support/MacHomeBuilder.h"
#include "support/TestEnvironment.h"
#include "support/UnwrittenFifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(Paths, LinuxPathsFollowTheTestEnvironment)
{
    Platform::LinuxPaths paths;
    EXPECT_EQ(paths.home(), TestEnvironment::home());
    EXPECT_EQ(paths.systemRoot(), TestEnvironment::root());
    EXPECT_EQ(paths.system("/Library/Caches"), TestEnvironment::root() + "/Library/Caches");
    EXPECT_EQ(paths.applicationSupport(), TestEnvironment::home() + "/.local/share");
    EXPECT_TRUE(paths.macUserCacheDirectory().isEmpty());
    EXPECT_TRUE(paths.macTemporaryDirectory().startsWith(
        TestEnvironment::root() + "/private/var/folders/"));
}

TEST(Paths, UserFoldersAreTheOnesAPolishDesktopNames)
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
    // The test writes this file and later removes it, so it must not be there beforehand.
    ASSERT_FALSE(QFile::exists(config));
    QFile file(config);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(config).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n"
               "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n"
               "XDG_DOWNLOAD_DIR=\"$HOME/Pobrane\"\n"
               "XDG_PICTURES_DIR=\"$HOME/Obrazy\"\n"
               "XDG_VIDEOS_DIR=\"$HOME/Wideo\"\n"
               "XDG_MUSIC_DIR=\"$HOME/Muzyka\"\n"
               "XDG_PUBLICSHARE_DIR=\"$HOME/Publiczny\"\n");
    file.close();
    // The file is read while it exists and removed before the comparison, so a failed check does
    // not leave it for other tests.
    const std::vector<Platform::UserFolder> folders = Platform::LinuxPaths().userFolders();
    QFile::remove(config);
    const QString home = TestEnvironment::home();
    using Kind = Platform::UserFolderKind;
    // Vectors are compared, so the order counts too, and $HOME must come out as the test
    // environment's home.
    EXPECT_EQ(folders,
        (std::vector<Platform::UserFolder> {
            { Kind::desktop, home + "/Pulpit" },
            { Kind::documents, home + "/Dokumenty" },
            { Kind::download, home + "/Pobrane" },
            { Kind::pictures, home + "/Obrazy" },
            { Kind::videos, home + "/Wideo" },
            { Kind::music, home + "/Muzyka" },
            { Kind::publicShare, home + "/Publiczny" },
        }));
}

TEST(Paths, WithoutSystemRootGivesTheMacForm)
{
    MacHomeBuilder mac;
    const auto& paths = *mac.paths();
    EXPECT_EQ(paths.withoutSystemRoot(mac.system("/Volumes/Data")), "/Volumes/Data");
    // The root itself becomes "/" and not an empty string.
    EXPECT_EQ(paths.withoutSystemRoot(mac.root()), "/");
    // A sibling folder whose name merely begins with the root is not inside it.
    EXPECT_EQ(paths.withoutSystemRoot(mac.root() + "x/Volumes"), mac.root() + "x/Volumes");
    EXPECT_EQ(paths.withoutSystemRoot("/elsewhere"), "/elsewhere");
}

TEST(Paths, MacFormTakesOffTheRootAlsoWhenTheRootIsReachedThroughALink)
{
    MacHomeBuilder mac;
    const QString link = mac.root() + "-link";
    ASSERT_TRUE(QFile::link(mac.root(), link));
    FakePaths throughLink = *mac.paths();
    throughLink.root = link;
    // This path is spelled through the real folder while the root is spelled through the link, so
    // comparing the two texts alone would not find the root in it.
    const QString real = QFileInfo(mac.system("/Library/LaunchDaemons")).absoluteFilePath();

    EXPECT_EQ(throughLink.macForm(real), "/Library/LaunchDaemons");
    EXPECT_EQ(throughLink.macForm(link + "/Library"), "/Library");
    EXPECT_EQ(throughLink.macForm(mac.root()), "/");
    EXPECT_EQ(throughLink.macForm(mac.root() + "x/Library"), mac.root() + "x/Library");
    EXPECT_EQ(mac.paths()->macForm("/elsewhere/Library"), "/elsewhere/Library");
    // The link lies beside the root and not in it, so it is removed by hand.
    QFile::remove(link);
}

TEST(Paths, MacHomeIsTheHomeOnlyWhereTheHomeIsAMacOne)
{
    struct Case {
        QString root;
        QString home;
        QString macHome;
    };
    // The first two homes already lie in Users under their root and stay as they are. For the
    // others the last component moves to /Users: "/home/alice" gives "/Users/alice", and the slash
    // at the end of "/root/" must not produce an empty name.
    const Case cases[] = {
        { "/tmp/mac", "/tmp/mac/Users/tester", "/tmp/mac/Users/tester" },
        { "", "/Users/tester", "/Users/tester" },
        { "", "/home/alice", "/Users/alice" },
        { "", "/root/", "/Users/root" },
    };
    for (const Case& c : cases) {
        FakePaths paths;
        paths.root = c.root;
        paths.homeFolder = c.home;
        EXPECT_EQ(paths.macHome(), c.macHome) << c.home.toStdString();
    }
    EXPECT_EQ(Platform::LinuxPaths().macHome(), TestEnvironment::home());
}

// Writing the file waits for the disk; the store writes on its own thread, so a change is
// read back at once, reaches the file without anyone asking, and a flush writes it now.
TEST(Settings, ChangesReachTheFileOnTheirOwnAndAtAFlush)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    // Opens the file anew at each call, so it sees what is on the disk and not what the store
    // remembers. A file not yet written counts as not having the text.
    auto fileHas = [&](const QByteArray& text) {
        QFile ini(file);
        return ini.open(QIODevice::ReadOnly) && ini.readAll().contains(text);
    };
    Platform::LinuxSettings settings(file);
    settings.setValue("orvelune.lastScanPath", "/Users/tester/Music");
    EXPECT_EQ(settings.stringValue("orvelune.lastScanPath"), "/Users/tester/Music");
    // No flush has been asked for, so the text can get there only by the store's own writing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileHas("/Users/tester/Music"); }, 60000));

    settings.setValue("orvelune.lastScanPath", "/Users/tester/Movies");
    // Removing a key that was never set must not disturb the change still waiting to be written.
    settings.remove("orvelune.flag");
    settings.flush();
    // Checked without waiting: the write must be complete when flush() returns.
    EXPECT_TRUE(fileHas("/Users/tester/Movies"));
    EXPECT_EQ(
        Platform::LinuxSettings(file).stringValue("orvelune.lastScanPath"), "/Users/tester/Movies");
}

TEST(Settings, TellsAbsentFromFalseAndSurvivesReopening)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    {
        // The block destroys the first store before the file is reopened, and no flush is called,
        // so the values must have been written by then.
        Platform::LinuxSettings settings(file);
        EXPECT_FALSE(settings.contains("orvelune.flag"));
        EXPECT_TRUE(settings.boolValue("orvelune.flag", true));
        settings.setValue("orvelune.flag", false);
        settings.setValue("orvelune.lastScanPath", "/Users/tester/Documents");
    }
    Platform::LinuxSettings reopened(file);
    ASSERT_TRUE(reopened.contains("orvelune.flag"));
    // The default is true, so false can only come from the stored value.
    EXPECT_FALSE(reopened.boolValue("orvelune.flag", true));
    EXPECT_EQ(reopened.stringValue("orvelune.lastScanPath"), "/Users/tester/Documents");
    reopened.remove("orvelune.flag");
    EXPECT_FALSE(reopened.contains("orvelune.flag"));
}

// Anyone who can write the settings' folder can place a FIFO at the file's name or its
// lock's, which held the start for ever, or a link that leads the writes elsewhere. Such a
// name is passed over: the settings still answer, in memory, and nothing outside is written.
TEST(Settings, AFifoOrALinkAtTheFileOrItsLockIsPassedOver)
{
    const char* const places[] = { "settings.ini", "settings.ini.lock" };
    for (const char* place : places) {
        SCOPED_TRACE(place);
        auto log = std::make_shared<FakeSystemLog>();
        // In place before the store is made, so that a message logged while it opens its files is
        // caught.
        const Platform::ScopedSeam<Platform::SystemLog> logSeam(log);
        QTemporaryDir dir;
        UnwrittenFifo fifo(dir.filePath(QString::fromLatin1(place)));
        ASSERT_TRUE(fifo.made());
        {
            // The store is destroyed at the end of this block, so the FIFO check that follows
            // covers opening, writing and closing.
            Platform::LinuxSettings settings(dir.filePath("settings.ini"));
            settings.setValue("orvelune.flag", true);
            settings.flush();
            EXPECT_TRUE(settings.boolValue("orvelune.flag", false));
        }
        EXPECT_FALSE(fifo.wasWaitedOn());
        const auto entries = log->entries();
        // One passed-over name gives one log line, however many operations follow, and the line
        // ends with that name's full path.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].line.endsWith(dir.filePath(QString::fromLatin1(place))))
            << entries[0].line.toStdString();
    }
    QTemporaryDir dir;
    const QString important = dir.filePath("important.txt");
    {
        QFile file(important);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nkept=1\n");
    }
    ASSERT_TRUE(QFile::link(important, dir.filePath("settings.ini")));
    {
        Platform::LinuxSettings settings(dir.filePath("settings.ini"));
        settings.setValue("orvelune.flag", true);
        settings.flush();
        // Keys under [General] are read without a group prefix, so "kept" would show up here if
        // the link had been followed for reading.
        EXPECT_FALSE(settings.contains("kept"));
    }
    QFile file(important);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole content is compared, so anything written through the link would show.
    EXPECT_EQ(file.readAll(), QByteArray("[General]\nkept=1\n"));
}
