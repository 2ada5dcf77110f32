#pragma once

#include <QString>

#include <optional>

// The installer's texts that depend on where it runs from and what it replaces.
namespace InstallerTexts
{

// The question before the running application is closed: a copy of the same version is
// installed again, not updated.
struct QuitQuestion {
    QString message;
    QString informative;
};
QuitQuestion quitQuestion(bool sameVersion);

// The explanation once the application runs: the disk image is named only where the
// installer was opened from one.
QString startedExplanation(bool fromDiskImage);

// Whether the installer's resources lie on a mounted volume, where a disk image is
// attached; `volumes` is the system's volumes folder.
bool fromDiskImage(const std::optional<QString>& resources, const QString& volumes);

// Whether two application bundles carry the same version (short version and build alike);
// false when either cannot be read.
bool sameVersion(const QString& bundle, const QString& other);

} // namespace InstallerTexts
