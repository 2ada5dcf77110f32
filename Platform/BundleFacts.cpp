#include "Platform/BundleFacts.h"

#include "Platform/PropertyList.h"

namespace Platform
{

namespace
{

std::optional<QString> infoValue(const QString& bundlePath, const QString& key)
{
    const auto info = PropertyList::readFile(bundlePath + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return std::nullopt;
    return (*info)[key].toString();
}

} // namespace

std::optional<QString> bundleIdentifier(const QString& bundlePath)
{
    return infoValue(bundlePath, QStringLiteral("CFBundleIdentifier"));
}

std::optional<QString> bundleExecutable(const QString& bundlePath)
{
    return infoValue(bundlePath, QStringLiteral("CFBundleExecutable"));
}

} // namespace Platform
