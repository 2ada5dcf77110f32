/*
 * Judges a folder by its name alone, matching the extension in any letter case against a fixed
 * list, so "Notes.APP" counts as a package.
 */
#include "Services/FileWalk/PackageRule.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace FileWalk
{

bool isPackageName(QByteArrayView name)
{
    static constexpr std::array<std::string_view, 16> extensions = { "app", "bundle", "framework",
        "plugin", "kext", "photoslibrary", "musiclibrary", "tvlibrary", "xcodeproj", "xcworkspace",
        "playground", "appex", "xpc", "pkg", "mpkg", "rtfd" };
    const QByteArrayView extension = pathExtension(name);
    if (extension.isEmpty())
        return false;
    return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view known) {
        return extension.compare(
                   QByteArrayView(known.data(), qsizetype(known.size())), Qt::CaseInsensitive)
            == 0;
    });
}

QByteArrayView pathExtension(QByteArrayView name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // -1 is no dot and 0 a leading one, so ".app" has no extension; "a.b.app" gives "app", and
    // "name." an empty view.
    if (dot <= 0)
        return {};
    return name.sliced(dot + 1);
}

} // namespace FileWalk
