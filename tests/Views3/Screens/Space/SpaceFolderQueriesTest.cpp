/*
 * Checks how a folder's contents are listed, searched, located and described, and how a long path
 * is shortened for the breadcrumb. Each test builds a small tree with SpaceTestTree, calls one
 * function of SpaceFolderQueries or SpaceBreadcrumb on its nodes and compares names or texts.
 * Order matters in the listing and search results, because ties in size are settled by name in a
 * listing but by the order of the walk in a search. Several expectations therefore depend on the
 * order in which the nodes were added.
 */
#include "Views3/Screens/Space/SpaceFolderQueries.h"
#include "Views3/Screens/Space/SpaceBreadcrumb.h"

#include "SpaceTestTree.h"

#include <gtest/gtest.h>

namespace
{

// Keeps the order of the nodes, so comparing the lists checks the sorting as well as the content.
QStringList names(const std::vector<FileNode*>& nodes)
{
    QStringList list;
    for (const FileNode* node : nodes)
        list << node->name();
    return list;
}

QStringList names(const SpaceFolderQueries::Found& found)
{
    return names(found.nodes);
}

} // namespace

TEST(SpaceFolderQueriesTest, ListsLargestFirstAndEqualSizesInFileManagerOrder)
{
    // A null parent means the root. The folder big is the third child added, hence children()[2],
    // and it ranks first only because the 4096 bytes of its file count towards it.
    SpaceTestTree t;
    t.file(nullptr, "zero.txt", 0);
    t.file(nullptr, "Zdjęcie 10.jpg", 512);
    t.folder(nullptr, "big");
    t.file(t.root->children()[2], "inside.bin", 4096);
    t.file(nullptr, "zdjęcie 2.jpg", 512);
    t.file(nullptr, "Album.jpg", 512);

    // Three files tie at 512 bytes. Case is ignored and numbers are compared by value, which puts
    // 2 before 10.
    EXPECT_EQ(names(SpaceFolderQueries::listedChildren(t.root.get())),
        QStringList({ "big", "Album.jpg", "zdjęcie 2.jpg", "Zdjęcie 10.jpg", "zero.txt" }));
    EXPECT_TRUE(SpaceFolderQueries::listedChildren(nullptr).empty());
    EXPECT_TRUE(SpaceFolderQueries::listedChildren(t.root->children()[0]).empty());
}

TEST(SpaceFolderQueriesTest, SearchMatchesBelowTheFolderOnlyFromTwoTrimmedCharacters)
{
    SpaceTestTree t;
    FileNode* photos = t.folder(nullptr, "Photos");
    t.file(photos, "holiday.JPG", 300);
    FileNode* deep = t.folder(photos, "Old photos");
    t.file(deep, "photo-1.jpg", 100);
    t.file(deep, "photo-2.jpg", 100);
    t.file(nullptr, "notes.txt", 50);

    // Folder sizes take part in the order: Photos holds 500 bytes and Old photos 200, so both come
    // before the two files of 100. A padded "p" is a single character after trimming and finds
    // nothing.
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        { "", {} },
        { "p", {} },
        { "  p \n", {} },
        { "ph", { "Photos", "Old photos", "photo-2.jpg", "photo-1.jpg" } },
        { "  PHOTO ", { "Photos", "Old photos", "photo-2.jpg", "photo-1.jpg" } },
        { "jpg", { "holiday.JPG", "photo-2.jpg", "photo-1.jpg" } },
        { "xyz", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            names(SpaceFolderQueries::search(t.root.get(), QString::fromUtf8(c.typed))), c.found)
            << c.typed;
    // The folder searched in is not a result of its own search.
    EXPECT_EQ(names(SpaceFolderQueries::search(photos, QStringLiteral("photos"))),
        QStringList({ "Old photos" }));
    EXPECT_TRUE(SpaceFolderQueries::search(nullptr, QStringLiteral("photo")).nodes.empty());
}

TEST(SpaceFolderQueriesTest, EqualSizedResultsKeepTheOrderTheWalkMetThem)
{
    // The walk takes the last child first and goes deep before it goes on.
    SpaceTestTree t;
    FileNode* a = t.folder(nullptr, "a");
    t.file(a, "match-a1", 10);
    t.file(a, "match-a2", 10);
    t.file(nullptr, "match-top", 10);
    t.file(nullptr, "match-big", 90);

    // The walk meets match-big, match-top, then the folder a with match-a2 and match-a1. Sorting
    // by size must be stable, or the three files of 10 bytes could change places.
    EXPECT_EQ(names(SpaceFolderQueries::search(t.root.get(), QStringLiteral("match"))),
        QStringList({ "match-big", "match-top", "match-a2", "match-a1" }));
}

TEST(SpaceFolderQueriesTest, SearchStopsAtItsResultLimitAndVisitBudget)
{
    SpaceTestTree many;
    // File i is i bytes large, so the 500 largest of the 600 run from hit-599 down to hit-100, the
    // two ends checked below.
    for (int i = 0; i < 600; ++i)
        many.file(nullptr, QByteArray("hit-") + QByteArray::number(i), i);
    const auto found = SpaceFolderQueries::search(many.root.get(), QStringLiteral("hit"));
    ASSERT_EQ(found.nodes.size(), std::size_t(SpaceFolderQueries::searchResultLimit));
    // Every match is counted and the largest are kept, wherever the walk met them.
    EXPECT_EQ(found.matches, 600);
    EXPECT_TRUE(found.wholeTree);
    EXPECT_EQ(found.nodes.front()->name(), QStringLiteral("hit-599"));
    EXPECT_EQ(found.nodes.back()->name(), QStringLiteral("hit-100"));

    // Three matches are the first children, so the walk reaches them last: inside the
    // budget when the other children leave room for them, not when they use it up.
    for (const int others :
        { SpaceFolderQueries::searchVisitBudget - 3, SpaceFolderQueries::searchVisitBudget - 2 }) {
        SpaceTestTree wide;
        for (const char* name : { "needle-1", "needle-2", "needle-3" })
            wide.file(nullptr, name, 1);
        // The root itself is not charged to the budget. With budget - 3 others, the three needles
        // use up exactly what is left; one more hay file leaves needle-1, the first child and so
        // the last in line, unvisited.
        for (int i = 0; i < others; ++i)
            wide.file(nullptr, "hay", 1);
        const bool fits = others == SpaceFolderQueries::searchVisitBudget - 3;
        const auto hits = SpaceFolderQueries::search(wide.root.get(), QStringLiteral("needle"));
        EXPECT_EQ(hits.nodes.size(), fits ? 3u : 2u) << others;
        EXPECT_EQ(hits.matches, fits ? 3 : 2) << others;
        // A search cut short by its budget says so.
        EXPECT_EQ(hits.wholeTree, fits) << others;
        // Without a budget the whole tree is searched.
        const auto whole = SpaceFolderQueries::search(wide.root.get(), QStringLiteral("needle"), 0);
        EXPECT_EQ(whole.nodes.size(), 3u) << others;
        EXPECT_TRUE(whole.wholeTree) << others;
    }
}

TEST(SpaceFolderQueriesTest, AStoppedSearchEndsEarlyAsOneThatDidNotSeeTheWholeTree)
{
    SpaceTestTree t;
    for (int i = 0; i < 10000; ++i)
        t.file(nullptr, "match", 1);
    const std::atomic<bool> stopped { true };
    // The budget is switched off, so the flag alone can end this search. Fewer than all matches
    // are required, not zero, which leaves open how often the walk looks at the flag.
    const auto found
        = SpaceFolderQueries::search(t.root.get(), QStringLiteral("match"), 0, &stopped);
    EXPECT_FALSE(found.wholeTree);
    EXPECT_LT(found.matches, 10000);
    const std::atomic<bool> running { false };
    const auto all = SpaceFolderQueries::search(t.root.get(), QStringLiteral("match"), 0, &running);
    EXPECT_TRUE(all.wholeTree);
    EXPECT_EQ(all.matches, 10000);
}

TEST(SpaceFolderQueriesTest, RelativeLocationNamesTheFoldersBetween)
{
    SpaceTestTree t(QStringLiteral("/Users/tester"));
    FileNode* docs = t.folder(nullptr, "Documents");
    FileNode* taxes = t.folder(docs, "Taxes");
    FileNode* pdf = t.file(taxes, "2024.pdf", 10);
    FileNode* top = t.file(nullptr, "top.txt", 1);

    // A root of "/" already ends in the separator that other bases lack, so cutting off the base
    // must not cost usr its first letter.
    SpaceTestTree disk(QStringLiteral("/"));
    FileNode* usr = disk.folder(nullptr, "usr");
    FileNode* bin = disk.file(usr, "bin", 1);

    // Neither the base nor the node is named, only the folders between them; with none between,
    // the answer is tutaj. A base that is not above the node, such as /elsewhere, gives the full
    // path of the node's folder.
    const struct {
        QString base;
        const FileNode* node;
        QString expected;
    } cases[] = {
        { "/Users/tester", pdf, "Documents/Taxes" },
        { "/Users/tester", top, "tutaj" },
        { "/Users/tester/Documents", pdf, "Taxes" },
        { "/Users/tester/Documents/Taxes", pdf, "tutaj" },
        { "/", bin, "usr" },
        { "/", usr, "tutaj" },
        { "/elsewhere", pdf, "/Users/tester/Documents/Taxes" },
        { "", pdf, "/Users/tester/Documents/Taxes" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpaceFolderQueries::relativeLocation(c.base, *c.node), c.expected)
            << c.base.toStdString();
}

TEST(SpaceFolderQueriesTest, SubtitleWarnsAboutSystemFoldersAndNamesFileKinds)
{
    SpaceTestTree t;
    // Runs inside the table below and adds each folder to the same tree. The table holds raw
    // pointers, so t has to outlive the loop over it.
    auto withChildren = [&](const char* name, int count) {
        FileNode* folder = t.folder(nullptr, name);
        for (int i = 0; i < count; ++i)
            t.file(folder, "f", 1);
        return folder;
    };
    // Precedence shows in the rows: system names win over the leading dot and over the count, and
    // the dot wins over the count. Library must have its capital letter and be a folder. 12 takes
    // elementów like 5, although Polish numbers ending in 2 mostly take elementy.
    const struct {
        FileNode* node;
        QString expected;
    } cases[] = {
        { withChildren("Library", 3), "ukryty · dane i ustawienia programów" },
        { withChildren("library", 3), "3 elementy" },
        { withChildren("System", 1), "folder systemowy · zostaw w spokoju" },
        { withChildren(".PreviousSystemInformation", 0), "folder systemowy · zostaw w spokoju" },
        { withChildren("Volumes", 0), "folder systemowy · zostaw w spokoju" },
        { withChildren(".cache", 2), "ukryty folder" },
        { withChildren("one", 1), "1 element" },
        { withChildren("five", 5), "5 elementów" },
        { withChildren("twelve", 12), "12 elementów" },
        { withChildren("empty", 0), "pusty folder" },
        { t.file(nullptr, "Library", 1), "Plik" },
        { t.file(nullptr, "a.heic", 1), "Obraz" },
        { t.file(nullptr, "a.mov", 1), "Wideo" },
        { t.file(nullptr, "a.pdf", 1), "PDF" },
        { t.file(nullptr, "a.docx", 1), "Dokument" },
        { t.file(nullptr, "a.xlsx", 1), "Arkusz" },
        { t.file(nullptr, "a.key", 1), "Prezentacja" },
        { t.file(nullptr, "a.zip", 1), "Archiwum" },
        { t.file(nullptr, "a.mp3", 1), "Audio" },
        { t.file(nullptr, "a.unknownext", 1), "Plik" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpaceFolderQueries::subtitle(*c.node), c.expected)
            << c.node->name().toStdString();
}

TEST(SpaceBreadcrumbTest, LongPathsFoldIntoTheFirstTheEllipsisAndTheLastTwo)
{
    SpaceTestTree t;
    // Grows to seven folders, data and then a to f, each inside the one before. It holds shared
    // pointers, so holder() is asked for the owner of each raw pointer.
    std::vector<std::shared_ptr<FileNode>> path { t.root };
    FileNode* parent = t.root.get();
    for (const char* name : { "a", "b", "c", "d", "e", "f" }) {
        parent = t.folder(parent, name);
        path.push_back(t.tree().holder(parent));
    }
    using Kind = SpaceBreadcrumb::Entry::Kind;
    // Shortens the first length folders of the path. An ellipsis is written as … plus the name of
    // its folder, so the lists also check where it leads.
    auto shown = [&](std::size_t length) {
        QStringList list;
        for (const auto& entry :
            SpaceBreadcrumb::displayed({ path.begin(), path.begin() + length }))
            list << (entry.kind == Kind::ellipsis ? "…" + entry.node->name() : entry.node->name());
        return list;
    };
    EXPECT_EQ(shown(0), QStringList());
    EXPECT_EQ(shown(1), QStringList({ "data" }));
    // Four folders still fit whole. Five hide a and b behind the ellipsis, and seven hide a to d.
    EXPECT_EQ(shown(4), QStringList({ "data", "a", "b", "c" }));
    // The ellipsis opens the last folder it hides.
    EXPECT_EQ(shown(5), QStringList({ "data", "…b", "c", "d" }));
    EXPECT_EQ(shown(7), QStringList({ "data", "…d", "e", "f" }));
}
