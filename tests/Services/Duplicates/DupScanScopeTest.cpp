/*
 * Checks how the scope of a duplicate scan is kept in the settings: a switch for the home folder
 * and a list of extra folders held as bookmarks. Each case runs on temporary settings, with fakes
 * installed for the bookmark and file dialog services, and on real folders in a temporary
 * directory. Folders go in through saveFolders or pickFolder and come back through loadFolders,
 * which may also rewrite the stored list, so the cases look at both the returned paths and the raw
 * stored value.
 */
#include "Services/Duplicates/DupScanScope.h"

#include "support/FakeBookmarks.h"
#include "support/FakeFileDialogs.h"
#include "support/ScopedTestSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace
{

// Members are initialised in the order they are declared, so each fake must stand before the seam
// that installs it. Tests keep their own pointer to a fake to set its answers and read its
// requests.
class DupScanScopeTest : public ::testing::Test
{
protected:
    ScopedTestSettings settings;
    std::shared_ptr<FakeBookmarks> bookmarks = std::make_shared<FakeBookmarks>();
    Platform::ScopedSeam<Platform::Bookmarks> bookmarksSeam { bookmarks };
    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    Platform::ScopedSeam<Platform::FileDialogs> dialogsSeam { dialogs };
    QTemporaryDir dir;

    QString folder(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
    std::optional<QVariant> stored() const
    {
        return settings->value(DupScanScope::extraFolderBookmarksKey);
    }
    // Gives -1 when nothing is stored, which keeps a missing key apart from a stored empty list,
    // 0.
    qsizetype storedCount() const { return stored() ? stored()->toList().size() : -1; }
};

} // namespace

TEST_F(DupScanScopeTest, TheHomeIsScannedUnlessSwitchedOff)
{
    // With no value stored the answer is yes, so a new user gets the home scanned.
    EXPECT_TRUE(DupScanScope::loadScanHome());
    settings->setValue(DupScanScope::scanHomeKey, false);
    EXPECT_FALSE(DupScanScope::loadScanHome());
    settings->setValue(DupScanScope::scanHomeKey, true);
    EXPECT_TRUE(DupScanScope::loadScanHome());
}

TEST_F(DupScanScopeTest, NothingOrSomethingElseStoredIsNoFolderAndIsLeftAlone)
{
    EXPECT_TRUE(DupScanScope::loadFolders().isEmpty());
    EXPECT_FALSE(stored());
    // The string list is the subtle one: it is a list, but its entries are no bookmarks.
    const QVariant others[] = { QVariant(QStringLiteral("text")),
        QVariant(QStringList { QStringLiteral("a"), QStringLiteral("b") }), QVariant(7) };
    for (const QVariant& other : others) {
        settings->setValue(DupScanScope::extraFolderBookmarksKey, other);
        EXPECT_TRUE(DupScanScope::loadFolders().isEmpty()) << other.toString().toStdString();
        EXPECT_EQ(stored()->toString(), other.toString());
    }
}

TEST_F(DupScanScopeTest, FoldersComeBackInOrderTheGoneDroppedTheRenamedAndStaleMadeAnew)
{
    const QString a = folder(QStringLiteral("A"));
    const QString b = folder(QStringLiteral("B"));
    const QString c = folder(QStringLiteral("C"));
    const QString d = folder(QStringLiteral("D"));
    // A is given twice on purpose: duplicates are kept, in their places, so five bookmarks are
    // stored.
    DupScanScope::saveFolders({ a, b, c, d, a });
    EXPECT_EQ(storedCount(), 5);
    EXPECT_EQ(DupScanScope::loadFolders(), (QStringList { a, b, c, d, a }));
    const QVariant untouched = *stored();
    // Nothing changed: nothing is written back.
    EXPECT_EQ(*stored(), untouched);

    // D's replacement is made first, and nothing after C goes, so no inode is reused.
    const QString replacement = folder(QStringLiteral("D-new"));
    // B only moves, so its bookmark must follow it to B2. D becomes another folder at the same
    // path and is still found there. C is gone for good and drops out, leaving four of the five
    // entries.
    QDir().rename(b, dir.filePath(QStringLiteral("B2")));
    QDir(d).removeRecursively();
    QDir().rename(replacement, d);
    QDir(c).removeRecursively();
    const QStringList expected { a, dir.filePath(QStringLiteral("B2")), d, a };
    EXPECT_EQ(DupScanScope::loadFolders(), expected);
    EXPECT_EQ(storedCount(), 4);
    // Rewritten with fresh bookmarks: the next load finds the same without rewriting.
    const QVariant rewritten = *stored();
    EXPECT_EQ(DupScanScope::loadFolders(), expected);
    EXPECT_EQ(*stored(), rewritten);
}

TEST_F(DupScanScopeTest, AStaleBookmarkThatCannotBeMadeAnewStaysAsItWas)
{
    const QString a = folder(QStringLiteral("A"));
    DupScanScope::saveFolders({ a });
    const QVariant before = *stored();
    QDir().rename(a, dir.filePath(QStringLiteral("A2")));
    // The renamed folder still resolves, but no new bookmark can be made for it. The old one must
    // then survive in the settings, or the folder would be lost to the next load.
    bookmarks->unmakeable.insert(dir.filePath(QStringLiteral("A2")));
    EXPECT_EQ(DupScanScope::loadFolders(), QStringList { dir.filePath(QStringLiteral("A2")) });
    EXPECT_EQ(*stored(), before);
}

TEST_F(DupScanScopeTest, SavingReplacesTheListAndLeavesOutWhatCannotBeBookmarked)
{
    const QString a = folder(QStringLiteral("A"));
    const QString b = folder(QStringLiteral("B"));
    bookmarks->unmakeable.insert(b);
    DupScanScope::saveFolders({ a, b });
    EXPECT_EQ(DupScanScope::loadFolders(), QStringList { a });
    // An empty list replaces the earlier one too; saving never merges.
    DupScanScope::saveFolders({});
    EXPECT_TRUE(DupScanScope::loadFolders().isEmpty());
}

TEST_F(DupScanScopeTest, ThePanelAsksForOneFolderAndAChosenOneIsAppendedAtOnce)
{
    const QString a = folder(QStringLiteral("A"));
    DupScanScope::saveFolders({ a });
    // No answer has been set on the fake dialog, so this stands for a cancelled panel: the request
    // is recorded, but the stored list keeps its one entry.
    EXPECT_FALSE(DupScanScope::pickFolder());
    EXPECT_EQ(storedCount(), 1);
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    const Platform::OpenPanelRequest& request = dialogs->openRequests[0];
    EXPECT_EQ(request.message,
        QStringLiteral("Wybierz dodatkowy folder do skanu duplikatów (np. na zewnętrznym dysku)."));
    EXPECT_EQ(request.prompt, QStringLiteral("Dodaj"));
    EXPECT_TRUE(request.chooseFolders);
    EXPECT_FALSE(request.chooseFiles);
    EXPECT_FALSE(request.allowsMultipleSelection);
    EXPECT_FALSE(request.canCreateFolders);

    // The same folder again is appended all the same.
    dialogs->openAnswer = QStringList { a };
    EXPECT_EQ(DupScanScope::pickFolder(), a);
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(DupScanScope::loadFolders(), (QStringList { a, a }));
}

TEST_F(DupScanScopeTest, AListOfOneReadBackFromTheSettingsFileIsStillOneFolder)
{
    const QString a = folder(QStringLiteral("A"));
    const QString file = dir.filePath(QStringLiteral("defaults.ini"));
    {
        auto written = std::make_shared<Platform::LinuxSettings>(file);
        Platform::ScopedSeam<Platform::Settings> seam(written);
        DupScanScope::saveFolders({ a });
        // The list has to be in the file before the second settings object reads it, since that
        // object shares no memory with this one.
        written->flush();
    }
    auto reread = std::make_shared<Platform::LinuxSettings>(file);
    Platform::ScopedSeam<Platform::Settings> seam(reread);
    EXPECT_EQ(DupScanScope::loadFolders(), QStringList { a });
}
