#pragma once

#include <QByteArray>

#include <optional>

namespace Platform
{

// A bundle's seal: one line for each entry below the bundle folder, in byte order of the
// relative paths, the seal file itself left out. A line holds the percent-encoded relative
// path, the type ("d", "f" or "l"), the permission bits in octal and, for a file, the
// SHA-256 of its bytes, for a link its target (percent-encoded). Nothing below the folder is
// followed through a link. The build writes it; the installer compares it with what is on
// disk before it copies or swaps anything in.
inline constexpr char kBundleSealPath[] = "Contents/_CodeSignature/seal";

// The seal of the tree as it is now; none when some entry cannot be read, or is of a kind
// a bundle does not hold (a device, a pipe, a socket).
std::optional<QByteArray> currentBundleSeal(const QByteArray& bundlePath);

// Writes the seal of the tree as it is now into the bundle; false with errno set when it
// could not.
bool writeBundleSeal(const QByteArray& bundlePath);

// Whether the seal the bundle carries names exactly what is there: a missing seal, or an
// entry changed, missing or extra, fails.
bool bundleSealHolds(const QByteArray& bundlePath);

} // namespace Platform
