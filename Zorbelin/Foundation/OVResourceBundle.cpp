/*
 * Looks a resource up in the main bundle and, only on a miss, in a separate bundle opened from the
 * first candidate path that works. That search runs once and its outcome, found or not, stays in
 * resources_. The free functions share one lookup built on the application's main bundle.
 */
#include "Foundation/OVResourceBundle.h"

#include <QDir>

OVResourceLookup::OVResourceLookup(Platform::Bundle main, Opener open)
    : main_(std::move(main))
    , open_(std::move(open))
{
}

QStringList OVResourceLookup::candidates(const Platform::Bundle& main)
{
    const QDir bundle(main.bundlePath());
    QStringList result { bundle.filePath(OVResourceBundle::bundleName),
        bundle.filePath(QStringLiteral("Contents/Resources/") + OVResourceBundle::bundleName) };
    // This may name the same place as the Contents/Resources entry; the repeat is reached only
    // after the earlier one failed to open.
    if (main.resourcePath())
        result << QDir(*main.resourcePath()).filePath(OVResourceBundle::bundleName);
    return result;
}

const std::optional<Platform::Bundle>& OVResourceLookup::resources() const
{
    // Concurrent first callers wait here until resources_ is settled, so reading it afterwards
    // needs no lock.
    std::call_once(searched_, [this] {
        for (const QString& candidate : candidates(main_)) {
            if ((resources_ = open_(candidate)))
                return;
        }
    });
    return resources_;
}

std::optional<QString> OVResourceLookup::url(const QString& name, const QString& extension) const
{
    if (auto own = main_.url(name, extension))
        return own;
    if (const auto& bundle = resources())
        return bundle->url(name, extension);
    return std::nullopt;
}

namespace OVResourceBundle
{

const OVResourceLookup& shared()
{
    static const OVResourceLookup lookup(Platform::mainBundle());
    return lookup;
}

std::optional<QString> url(const QString& name, const QString& extension)
{
    return shared().url(name, extension);
}

const std::optional<Platform::Bundle>& resources()
{
    return shared().resources();
}

} // namespace OVResourceBundle
