/*
 * Builds a small bundle for each case, opens it through the Linux workspace and compares the
 * returned errno, where an empty result means the program started. A started program proves itself
 * by writing a marker file, which the test waits for because the launch is detached.
 */
#include "Platform/PropertyList.h"
#include "Platform/Workspace.h"
#include "support/MacHomeBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

#include <gtest/gtest.h>

namespace
{

// An empty argument leaves the executable key out entirely, which is how the "no program named"
// case arises.
Platform::PlistValue launchInfo(const std::optional<QString>& executable)
{
    Platform::PlistValue::Dictionary entries { { QStringLiteral("CFBundleIdentifier"),
        Platform::PlistValue::string("com.example.l") } };
    if (executable)
        entries.emplace_back(
            QStringLiteral("CFBundleExecutable"), Platform::PlistValue::string(*executable));
    return Platform::PlistValue::dictionary(entries);
}

TEST(WorkspaceLaunchTest, StartsTheBundlesProgramDetachedOrTellsWhyItCouldNot)
{
    struct Case {
        const char* name;
        std::optional<QString> executable;
        // Empty means no program file is written at all, which has to end in ENOENT.
        std::optional<QFile::Permissions> program;
        std::optional<int> error;
    };
    const QFile::Permissions runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // From Contents/MacOS, "../../../Tool" would lead to Applications/Tool, which does not exist.
    // Expecting ENOEXEC rather than ENOENT shows the name itself was refused.
    const Case cases[] = {
        { "runs", QStringLiteral("Tool"), runnable, std::nullopt },
        { "program missing", QStringLiteral("Tool"), std::nullopt, ENOENT },
        { "program not executable", QStringLiteral("Tool"), QFile::ReadOwner, EACCES },
        { "no program named", std::nullopt, runnable, ENOEXEC },
        { "a name leading out of the bundle", QStringLiteral("../../../Tool"), runnable, ENOEXEC },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MacHomeBuilder mac;
        const QString bundle
            = mac.appBundle(QStringLiteral("Applications/Launch.app"), launchInfo(c.executable));
        const QString marker = mac.inHome(QStringLiteral("started"));
        if (c.program) {
            const QString program
                = mac.file(QStringLiteral("Applications/Launch.app/Contents/MacOS/Tool"),
                    "#!/bin/sh\necho $$ > '" + QFile::encodeName(marker) + "'\n");
            QFile::setPermissions(program, *c.program);
        }
        EXPECT_EQ(Platform::LinuxWorkspace().openApplication(bundle), c.error);
        // The shell creates the marker before echo writes to it, so the wait is for content, not
        // mere existence.
        if (!c.error) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
        }
    }
}

} // namespace
