#pragma once

#include "Platform/BundleSeal.h"
#include "Platform/PropertyList.h"
#include "support/MacHomeBuilder.h"

#include <QFile>

#include <gtest/gtest.h>

// Application bundles as the installer meets them: an Info.plist with the identifier, a
// program that is a shell script, and the seal the build writes.
inline Platform::PlistValue installerBundleInfo(const QString& identifier)
{
    return Platform::PlistValue::dictionary(
        { { "CFBundleIdentifier", Platform::PlistValue::string(identifier) },
            { "CFBundleExecutable", Platform::PlistValue::string(QStringLiteral("Zorbelin")) } });
}

// A sealed bundle at `where` (a path in the fake Mac, as MacHomeBuilder takes it) whose program
// runs `script`.
inline QString sealedInstallerBundle(MacHomeBuilder& mac, const QString& where,
    const QString& identifier, const QByteArray& script = "exit 0\n")
{
    const QString bundle = mac.appBundle(where, installerBundleInfo(identifier));
    const QString program
        = mac.file(where + QStringLiteral("/Contents/MacOS/Zorbelin"), "#!/bin/sh\n" + script);
    QFile::setPermissions(program,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup);
    mac.file(where + QStringLiteral("/Contents/Resources/notes.txt"), "notes");
    mac.symlink(where + QStringLiteral("/Contents/Resources/current"), QStringLiteral("notes.txt"));
    EXPECT_TRUE(Platform::writeBundleSeal(QFile::encodeName(bundle)));
    return bundle;
}
