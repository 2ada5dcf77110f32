#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>

namespace Platform
{

// A folder laid out as the Mac lays out bundles: its resources in Contents/Resources when
// it has that folder, else in the folder itself.
class Bundle
{
public:
    Bundle(QString bundlePath, std::optional<QString> resourcePath);

    // A bundle at path; none when path is not a folder.
    static std::optional<Bundle> open(const QString& path);

    // The bundle's own folder.
    const QString& bundlePath() const { return bundlePath_; }
    // Its resources folder, when it has one.
    const std::optional<QString>& resourcePath() const { return resourcePath_; }
    // The file name.extension among its resources, when there is one.
    std::optional<QString> url(const QString& name, const QString& extension) const;

private:
    QString bundlePath_;
    std::optional<QString> resourcePath_;
};

// The application's main bundle. A program inside X.app/Contents/MacOS belongs to X.app;
// a program outside any bundle is its own bundle, as a bare tool is on the Mac: its folder,
// with that same folder for resources.
Bundle mainBundleFor(const QString& programFolder);

inline const Bundle& mainBundle()
{
    return Seam<Bundle>::get();
}

} // namespace Platform
