/*
 * Reads the version and the channel from the bundle's information, falling back to a fixed version
 * and an empty channel.
 */
#include "Models/AppVersion.h"

#include "Platform/BundleInfo.h"

namespace AppVersion
{

QString shortVersion()
{
    return Platform::bundleInfo()
        .string(QStringLiteral("CFBundleShortVersionString"))
        .value_or(QStringLiteral("2.1.9"));
}

QString kanal()
{
    return Platform::bundleInfo()
        .string(QStringLiteral("OrveluneDistributionChannel"))
        .value_or(QString());
}

} // namespace AppVersion
