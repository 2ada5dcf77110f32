/*
 * Checks two path rules with tables of literal cases: whether a path may be removed, and which
 * bundle around a path is the one to remove. The second rule has a form for bytes and a form for
 * QString, and expectTargets puts each row through both, so that the two cannot drift apart. No
 * case creates a file; the paths are plain text.
 */
#include "Services/Protection/RegulyOchrony.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <utility>

namespace
{

// The target of each path, by its bytes and by its text alike.
void expectTargets(const QList<std::pair<QByteArray, QByteArray>>& cases)
{
    for (const auto& [path, target] : cases) {
        // The path goes with a failure, as the loop would not tell which row broke.
        EXPECT_EQ(RegulyOchrony::sciezkaWlascicielaBajty(path), target) << path.toStdString();
        // fromUtf8 turns the byte 0xff into a replacement character in path and target alike, so
        // the text forms still agree though the byte itself is lost.
        EXPECT_EQ(
            RegulyOchrony::sciezkaWlasciciela(QString::fromUtf8(path)), QString::fromUtf8(target))
            << path.toStdString();
    }
}

TEST(OchronaSafeToRemove, KeepsSystemPlacesOutOfReach)
{
    // Being in /Applications does not decide it: Safari.app and its contents stay, X.app beside it
    // may go. The root and the empty path are refused as well.
    const QList<std::pair<const char*, bool>> cases { { "/System/Library/x", false },
        { "/usr/local/bin/x", false }, { "/bin/sh", false }, { "/sbin/x", false },
        { "/Library/Apple/x", false }, { "/private/var/db/x", false },
        { "/Applications/Safari.app", false }, { "/Applications/Safari.app/Contents", false },
        { "/", false }, { "", false }, { "/Applications/X.app", true },
        { "/Library/LaunchAgents/x.plist", true }, { "/Users/tester/a.dmg", true } };
    for (const auto& [path, safe] : cases)
        EXPECT_EQ(RegulyOchrony::bezpiecznyDoUsuniecia(QString::fromUtf8(path)), safe) << path;
}

TEST(OchronaRemovalTarget, IsTheOutermostBundleAroundAPathElseThePath)
{
    // Of the two applications around b, A.app and B.app, the outer one is the target.
    const QList<std::pair<QByteArray, QByteArray>> cases {
        { "/Applications/X.app/Contents/MacOS/x", "/Applications/X.app" },
        { "/Applications/A.app/Contents/B.app/Contents/b", "/Applications/A.app" },
        { "/Users/tester/Downloads/x.dmg", "/Users/tester/Downloads/x.dmg" },
        // Only a whole ".app" component ends a bundle.
        { "/Users/tester/x.application/y", "/Users/tester/x.application/y" },
        { "/Applications/X.app", "/Applications/X.app" },
        { "/Applications/Z\xff.app/Contents/z", "/Applications/Z\xff.app" },
    };
    expectTargets(cases);
}

TEST(OchronaRemovalTarget, OutsideAnApplicationIsTheInnermostOtherBundle)
{
    // For other bundles the choice turns round: of A.bundle and B.plugin the inner B.plugin is the
    // target. An application around them still comes first, so P.plugin inside X.app gives X.app.
    const QList<std::pair<QByteArray, QByteArray>> cases {
        { "/Library/Internet Plug-Ins/Flash Player.plugin/Contents/Info.plist",
            "/Library/Internet Plug-Ins/Flash Player.plugin" },
        { "/Library/Audio/Plug-Ins/Components/X.component/Contents/MacOS/X",
            "/Library/Audio/Plug-Ins/Components/X.component" },
        { "/Users/tester/Library/Application Support/A.bundle/Contents/PlugIns/B.plugin/"
          "Contents/MacOS/b",
            "/Users/tester/Library/Application Support/A.bundle/Contents/PlugIns/B.plugin" },
        { "/Library/Extensions/Y\xff.kext/Contents/Info.plist", "/Library/Extensions/Y\xff.kext" },
        // An application around a plug-in goes whole, as any hit inside it does.
        { "/Applications/X.app/Contents/PlugIns/P.plugin/Contents/Info.plist",
            "/Applications/X.app" },
        // The bundle itself, a hidden ".plugin" file and a name that only begins so are none.
        { "/Library/Internet Plug-Ins/F.plugin", "/Library/Internet Plug-Ins/F.plugin" },
        { "/Users/tester/.plugin/x", "/Users/tester/.plugin/x" },
        { "/Users/tester/a.plugins/x", "/Users/tester/a.plugins/x" },
    };
    expectTargets(cases);
}

} // namespace
