/*
 * Checks a results store whose halves each pair a list with a scanned flag and announce changes
 * through a signal of their own. The tests fill one half at a time and watch both signals, so a
 * setter that touched the wrong half would show.
 */
#include "App/WynikiSkanow.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{

// Both files have 2 << 20 = 2,097,152 bytes and fixed paths; only the hash tells two groups apart.
DuplicateGroupPtr group(const QString& hash)
{
    return std::make_shared<DuplicateGroup>(hash,
        QList<DuplicateFilePtr> {
            std::make_shared<DuplicateFile>(QStringLiteral("/a"), 2 << 20, std::nullopt),
            std::make_shared<DuplicateFile>(QStringLiteral("/b"), 2 << 20, std::nullopt) });
}

} // namespace

TEST(WynikiSkanow, StartsEmptyWithNoScanBehindEitherHalf)
{
    const WynikiSkanow store;
    EXPECT_TRUE(store.duplikaty().isEmpty());
    EXPECT_FALSE(store.duplikatySkanowane());
    EXPECT_TRUE(store.duzePliki().isEmpty());
    EXPECT_FALSE(store.duzePlikiSkanowane());
}

TEST(WynikiSkanow, KeepsTheVeryGroupObjectsItIsGivenAndAnnouncesEachAssignment)
{
    WynikiSkanow store;
    QSignalSpy duplicates(&store, &WynikiSkanow::duplikatyChanged);
    QSignalSpy large(&store, &WynikiSkanow::duzePlikiChanged);
    const QList<DuplicateGroupPtr> groups { group(QStringLiteral("aa")),
        group(QStringLiteral("bb")) };

    store.setDuplikaty(groups);
    ASSERT_EQ(store.duplikaty().size(), 2);
    // Compared by address: a copy with equal contents would be a different object and fail here.
    EXPECT_EQ(store.duplikaty()[0].get(), groups[0].get());
    EXPECT_EQ(store.duplikaty()[1].get(), groups[1].get());
    // The same list again is still an assignment the views hear of.
    store.setDuplikaty(groups);
    store.setDuplikatySkanowane(true);
    // Two list assignments and one flag make 3.
    EXPECT_EQ(duplicates.count(), 3);
    EXPECT_TRUE(store.duplikatySkanowane());

    // The halves are independent.
    EXPECT_EQ(large.count(), 0);
    EXPECT_TRUE(store.duzePliki().isEmpty());
    EXPECT_FALSE(store.duzePlikiSkanowane());

    store.setDuzePlikiSkanowane(true);
    store.setDuzePliki({});
    // The empty list counts although the list was empty already.
    EXPECT_EQ(large.count(), 2);
    EXPECT_TRUE(store.duzePlikiSkanowane());
    EXPECT_EQ(duplicates.count(), 3);
    EXPECT_EQ(store.duplikaty().size(), 2);
    EXPECT_TRUE(store.duplikatySkanowane());
}
