#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform
{

// The identifier a bundle's Contents/Info.plist gives it, the bundle named by its path's
// bytes. Nothing where the folder holds no readable property list (it is then no bundle)
// or the list names no identifier.
std::optional<QString> bundleIdentifier(const QByteArray& bundlePath);

// The program the bundle names (CFBundleExecutable), as Contents/MacOS/<name> under the
// bundle path. Nothing where it names none, or a name that would lead out of that folder.
std::optional<QByteArray> bundleExecutable(const QByteArray& bundlePath);

} // namespace Platform
