#pragma once

#include <QString>

#include <optional>

// What attaching a downloaded update image found: the installer and the volume it lies on,
// or the Polish text of why there is none.
struct ZnalezionyInstalator {
    std::optional<QString> instalator;
    std::optional<QString> wolumin;
    std::optional<QString> blad;
    bool operator==(const ZnalezionyInstalator&) const = default;
};

// The steps between a downloaded image and the installer on it. Each blocks (it runs the
// attach tool), so they run off the main thread.
namespace UpdateImage
{

// Attaches the image without showing the volume and finds the first application directly
// on its first mounted volume. The volume stays attached, whatever the outcome.
ZnalezionyInstalator podlaczIZnajdzInstalator(const QString& image);

// What an installer's signature must satisfy before it may run: its own bundle identifier
// and the maker's team, both values of the build.
QString installerRequirement();

// podlaczIZnajdzInstalator, then the installer's signature: downloaded code runs only when
// it is the maker's installer, so an installer whose signature does not satisfy the
// requirement, or cannot be checked at all, is not given.
ZnalezionyInstalator przygotujInstalator(const QString& image);

} // namespace UpdateImage
