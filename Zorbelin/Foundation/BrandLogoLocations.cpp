/*
 * Collects candidate paths for the logo from three sources in order of preference. The source
 * outranks the name: an icon from the main bundle comes before a logo from the resource lookup.
 */
#include "Foundation/BrandLogoLocations.h"

#include "Foundation/OVResourceBundle.h"
#include "Platform/MainBundle.h"

#include <QDir>

QStringList brandLogoLocations(const Platform::Bundle& main, const OVResourceLookup& resources)
{
    const QString png = QStringLiteral("png");
    const QString logo = QStringLiteral("logo");
    const QString icon = QStringLiteral("icon");
    QStringList result;
    for (const QString& name : { logo, icon }) {
        if (auto own = main.url(name, png))
            result << *own;
    }
    if (const auto& folder = main.resourcePath()) {
        // These paths are composed without looking at the disk, so a caller has to try each one.
        for (const QString& name : { logo, icon })
            result << QDir(*folder).filePath(name + QStringLiteral(".png"));
    }
    for (const QString& name : { logo, icon }) {
        if (auto found = resources.url(name, png))
            result << *found;
    }
    return result;
}

QStringList brandLogoLocations()
{
    return brandLogoLocations(Platform::mainBundle(), OVResourceBundle::shared());
}
