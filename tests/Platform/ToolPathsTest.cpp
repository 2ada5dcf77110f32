/*
 * Checks how Mac tool paths are turned into this system's programs: a path gets an answer only
 * where the Linux program behaves alike, and no value otherwise. The answers are held against a
 * fixed table, and the check for executables is then tried on files with chosen permissions.
 * Installations differ, so a few tools may be missing without failing the test.
 */
#include "Platform/ToolPaths.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ToolPaths, OnlyToolsThatBehaveTheSameAreFound)
{
    Platform::LinuxToolPaths tools;
    const QMap<QString, QString> same {
        { "/bin/sh", "sh" },
        { "/bin/mv", "mv" },
        { "/bin/mkdir", "mkdir" },
        { "/bin/rmdir", "rmdir" },
        { "/usr/sbin/chown", "chown" },
        { "/usr/bin/grep", "grep" },
        { "/usr/bin/curl", "curl" },
        { "/usr/bin/sqlite3", "sqlite3" },
        { "/usr/bin/dig", "dig" },
    };
    for (auto it = same.begin(); it != same.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const auto found = tools.tool(it.key());
        if (!found) {
            // Only tools the set-up may leave out are allowed to be missing here.
            EXPECT_TRUE(it.value() == "curl" || it.value() == "sqlite3" || it.value() == "dig");
            continue;
        }
        // The folder may differ from the Mac's, so only an absolute path with the right file name
        // is asked for.
        EXPECT_TRUE(found->startsWith('/'));
        EXPECT_EQ(QFileInfo(*found).fileName(), it.value());
        EXPECT_TRUE(tools.isExecutable(*found));
    }
    // Present on Linux under these very paths, but as different programs.
    for (const char* mac :
        { "/usr/sbin/arp", "/sbin/route", "/usr/bin/killall", "/usr/sbin/diskutil",
            "/bin/launchctl", "/sbin/ping", "/usr/bin/sntp", "sh", "/usr/bin/sh" }) {
        SCOPED_TRACE(mac);
        // The lookup goes by the whole Mac path: /bin/sh is in the table above, while sh and
        // /usr/bin/sh give nothing.
        EXPECT_EQ(tools.tool(QString::fromLatin1(mac)), std::nullopt);
    }
    // This system's own ping is given only by its own name, to callers that write its
    // options; no other tool is.
    if (const auto ping = tools.ownTool(QStringLiteral("ping"))) {
        EXPECT_EQ(QFileInfo(*ping).fileName(), QStringLiteral("ping"));
        EXPECT_TRUE(tools.isExecutable(*ping));
    }
    for (const char* name : { "launchctl", "sh", "/sbin/ping", "/usr/bin/ping" })
        EXPECT_EQ(tools.ownTool(QString::fromLatin1(name)), std::nullopt) << name;
}

TEST(ToolPaths, ExecutableMeansARegularFileThisProcessMayRun)
{
    QTemporaryDir dir(TestEnvironment::root() + QStringLiteral("/tools-XXXXXX"));
    const QString script = dir.filePath("script");
    const QString plain = dir.filePath("plain");
    // Both files hold the same script, so only the permissions set below can tell them apart.
    for (const QString& path : { script, plain }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner);

    Platform::LinuxToolPaths tools;
    EXPECT_TRUE(tools.isExecutable(script));
    EXPECT_FALSE(tools.isExecutable(plain));
    // A folder carries execute bits too, where they mean leave to search it, so looking at the
    // bits alone would accept it.
    EXPECT_FALSE(tools.isExecutable(dir.path()));
    EXPECT_FALSE(tools.isExecutable(dir.filePath("missing")));
}
