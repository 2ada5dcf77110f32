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

} // namespace Platform
