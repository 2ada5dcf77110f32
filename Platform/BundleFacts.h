#pragma once

#include <QString>

#include <optional>

namespace Platform
{

// What a bundle's Contents/Info.plist says of it. Nothing where the folder holds no
// readable property list (it is then no bundle) or the list names no such value.
std::optional<QString> bundleIdentifier(const QString& bundlePath);
std::optional<QString> bundleExecutable(const QString& bundlePath);

} // namespace Platform
