/*
 * Inspects the bundles that the build has really produced, so it needs a finished build on disk.
 * It reads the identifiers of the application, the installer and the payload inside the installer,
 * then checks the program and icon of each. Finally it runs the installer's own validation on the
 * payload, which must pass, and on the outer application, which must not.
 */
#include "PayloadValidation.h"

#include "Platform/BundleFacts.h"
#include "Platform/BundleInfo.h"
#include "Platform/PropertyList.h"
#include "support/BuildFolders.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{

// Both checks are needed: access() with X_OK also succeeds for a folder that may be searched.
bool executable(const QByteArray& path)
{
    return ::access(path.constData(), X_OK) == 0 && QFileInfo(QFile::decodeName(path)).isFile();
}

// What the build lays out: the application and the installer with its sealed payload.
TEST(AppBundlesTest, TheBuildsBundlesCarryTheirIdentifiersProgramsAndAPayloadThatValidates)
{
    const QString build = BuildFolders::build();
    // With an empty build folder the paths below would start at the root of the file system, so
    // the test stops here.
    ASSERT_FALSE(build.isEmpty());
    const QString applicationIdentifier = Platform::BuildBundleInfo().bundleIdentifier();
    const QByteArray app = QFile::encodeName(build + QStringLiteral("/Zorbelin.app"));
    const QByteArray installer
        = QFile::encodeName(build + QStringLiteral("/OrveluneInstaller.app"));
    const QByteArray payload = installer + "/Contents/Resources/Payload/Zorbelin.app";

    EXPECT_EQ(Platform::bundleIdentifier(app), applicationIdentifier);
    EXPECT_EQ(Platform::bundleIdentifier(payload), applicationIdentifier);
    const auto installerIdentifier = Platform::bundleIdentifier(installer);
    ASSERT_TRUE(installerIdentifier);
    EXPECT_FALSE(installerIdentifier->isEmpty());
    // The installer must not share the application's identifier, or the two could not be told
    // apart by it.
    EXPECT_NE(*installerIdentifier, applicationIdentifier);

    for (const QByteArray& bundle : { app, installer, payload }) {
        SCOPED_TRACE(bundle.toStdString());
        const auto program = Platform::bundleExecutable(bundle);
        ASSERT_TRUE(program);
        EXPECT_TRUE(executable(*program));
        const auto info = Platform::PropertyList::readFile(bundle + "/Contents/Info.plist");
        ASSERT_TRUE(info);
        const auto icon = (*info)[QStringLiteral("CFBundleIconFile")].toString();
        ASSERT_TRUE(icon);
        // The icon's name is used exactly as the property list gives it, with no extension added.
        EXPECT_TRUE(QFileInfo::exists(
            QFile::decodeName(bundle) + QStringLiteral("/Contents/Resources/") + *icon));
    }
    EXPECT_TRUE(QFileInfo(QFile::decodeName(app)
        + QStringLiteral("/Contents/Resources/Orvelune_Orvelune.bundle/icon.png"))
                    .isFile());
    EXPECT_EQ(validatePayload(QFile::decodeName(payload), applicationIdentifier), std::nullopt);
    // The validation is the installer's own: the application outside it carries no seal.
    EXPECT_NE(validatePayload(QFile::decodeName(app), applicationIdentifier), std::nullopt);
}

} // namespace
