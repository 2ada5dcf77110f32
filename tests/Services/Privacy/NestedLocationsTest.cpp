/*
 * Checks which paths are moved when locations to clean lie inside one another. pathsToMove takes
 * the chosen locations and a table of known ones; a chosen folder goes whole unless it holds a
 * table location that was left out, in which case its other entries go instead. The fixture builds
 * a real folder tree, since the answer depends on what the disk holds.
 */
#include "Services/Privacy/NestedLocations.h"

#include "PrivacyFixture.h"

#include <algorithm>

namespace
{

class NestedLocationsTest : public PrivacyFixture
{
protected:
    QByteArray logs = raw(mac.inHome(QStringLiteral("Library/Logs")));
    QByteArray reports = logs + "/DiagnosticReports";
    QByteArray reporter = raw(mac.inHome(QStringLiteral("Library/Caches/CrashReporter")));

    void SetUp() override
    {
        mac.crashReport(QStringLiteral("Finder-2024-01-01.ips"), false, 3000);
        // This file also gives DiagnosticReports a nested Retired folder, needed for the case
        // three levels deep.
        mac.fileOfSize(QStringLiteral("Library/Logs/DiagnosticReports/Retired/old.ips"), 100);
        mac.fileOfSize(QStringLiteral("Library/Logs/Mail/imap.log"), 2000);
        mac.fileOfSize(QStringLiteral("Library/Logs/install.log"), 1000);
        mac.fileOfSize(QStringLiteral("Library/Caches/CrashReporter/a.plist"), 10);
    }

    // The order of the paths is not what these tests pin, so both sides are sorted before
    // comparing.
    static QList<QByteArray> sorted(QList<QByteArray> paths)
    {
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

} // namespace

TEST_F(NestedLocationsTest, AChosenFolderGoesAroundTheLocationsLeftOut)
{
    const QList<QByteArray> table { reports, logs, reporter };
    struct Case {
        const char* what;
        QList<QByteArray> chosen;
        QList<QByteArray> moved;
    };
    const QList<Case> cases {
        { "both: the outer folder goes whole, the inner with it", { reports, logs, reporter },
            { logs, reporter } },
        { "the outer alone: its other entries, the inner stays", { logs },
            { logs + "/Mail", logs + "/install.log" } },
        { "the inner alone", { reports }, { reports } },
        { "an unrelated location as itself", { reporter }, { reporter } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted(NestedLocations::pathsToMove(c.chosen, table)), sorted(c.moved));
    }
}

TEST_F(NestedLocationsTest, AChosenLocationInsideOneLeftOutStillMoves)
{
    const QByteArray retired = reports + "/Retired";
    const QList<QByteArray> table { logs, reports, retired };
    // reports is left out, so logs is split around it, yet retired, chosen inside reports, still
    // moves by itself.
    EXPECT_EQ(sorted(NestedLocations::pathsToMove({ logs, retired }, table)),
        sorted({ logs + "/Mail", logs + "/install.log", retired }));
    // A location the disk does not hold spares nothing: the folder goes whole.
    EXPECT_EQ(NestedLocations::pathsToMove({ logs }, { logs, logs + "/Missing" }),
        QList<QByteArray> { logs });
    // The folder asked about is not in its own answer, and locations count at any depth below it.
    EXPECT_EQ(NestedLocations::inside(logs, table), (QSet<QByteArray> { reports, retired }));
}
