/*
 * Reads single text values out of a bundle's Contents/Info.plist, parsing the list afresh on every
 * call and keeping nothing in between.
 */
#include "Platform/BundleFacts.h"

#include "Platform/PropertyList.h"

#include <QFile>

namespace Platform
{

std::optional<QString> bundleIdentifier(const QByteArray& bundlePath)
{
    const auto info = PropertyList::readFile(bundlePath + "/Contents/Info.plist");
    if (!info)
        return std::nullopt;
    return (*info)[QStringLiteral("CFBundleIdentifier")].toString();
}

std::optional<QByteArray> bundleExecutable(const QByteArray& bundlePath)
{
    const auto info = PropertyList::readFile(bundlePath + "/Contents/Info.plist");
    if (!info)
        return std::nullopt;
    const auto name = (*info)[QStringLiteral("CFBundleExecutable")].toString();
    // The name must be one plain path component: "Tool" gives Contents/MacOS/Tool, while "../Tool"
    // and ".." give none.
    if (!name || name->isEmpty() || name->contains(u'/') || *name == u"." || *name == u"..")
        return std::nullopt;
    return bundlePath + "/Contents/MacOS/" + QFile::encodeName(*name);
}

} // namespace Platform
