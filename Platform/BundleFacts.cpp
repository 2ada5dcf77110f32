#include "Platform/BundleFacts.h"

#include "Platform/PropertyList.h"

namespace Platform
{

std::optional<QString> bundleIdentifier(const QByteArray& bundlePath)
{
    const auto info = PropertyList::readFile(bundlePath + "/Contents/Info.plist");
    if (!info)
        return std::nullopt;
    return (*info)[QStringLiteral("CFBundleIdentifier")].toString();
}

} // namespace Platform
