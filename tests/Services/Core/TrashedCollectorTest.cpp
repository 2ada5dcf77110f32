/*
 * Lets eight threads add pairs of paths to one collector at once, then checks that none is lost,
 * that both halves stay together, and that each thread's pairs keep the order in which it added
 * them.
 */
#include "Services/Core/TrashedCollector.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(TrashedCollector, KeepsEveryPairOfConcurrentCleanersInTheirOrder)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    TrashedCollector collector;
    std::vector<std::thread> cleaners;
    for (int t = 0; t < kThreads; ++t)
        cleaners.emplace_back([&collector, t] {
            for (int i = 0; i < kEach; ++i)
                collector.add(QStringLiteral("/Users/tester/%1/%2").arg(t).arg(i).toUtf8(),
                    QStringLiteral("/Users/tester/.Trash/%1-%2").arg(t).arg(i).toUtf8());
        });
    for (auto& cleaner : cleaners)
        cleaner.join();

    const auto pairs = collector.pairs();
    ASSERT_EQ(pairs.size(), kThreads * kEach);
    // The number expected next from each thread. Threads may interleave freely, but within one the
    // numbers must run 0, 1, 2 without a gap.
    std::vector<int> next(kThreads, 0);
    for (const auto& pair : pairs) {
        // The leading slash makes the first part empty: "/Users/tester/3/17" splits into "",
        // "Users", "tester", "3", "17", so the thread is part 3.
        const QList<QByteArray> parts = pair.original.split('/');
        const int t = parts[3].toInt();
        const int i = parts[4].toInt();
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(
            pair.trashed, QStringLiteral("/Users/tester/.Trash/%1-%2").arg(t).arg(i).toUtf8());
    }
}
