#pragma once

#include <QString>

// What the system's application registry knows of copies the installation left behind.
namespace SystemRegistration
{

inline constexpr char kLsregister[] = "/System/Library/Frameworks/CoreServices.framework/"
                                      "Frameworks/LaunchServices.framework/Support/lsregister";

// Removes the bundle from the registry; nothing when this system has no registry tool.
// Waits for the tool; its outcome is not read.
void wyrejestrujZSystemu(const QString& bundle);

// Unregisters, and leaves where they are, the application's copies that earlier updates
// left in the user's Trash (`trashFolder`): ".Zorbelin-previous-*.app", "Zorbelin.app" and
// "Orvelune*.app" folders that carry the identifier. A Trash that is missing or cannot be
// read is skipped, as is any item that is a link, no folder or another bundle.
void naprawKopiePoStarychAktualizacjach(const QString& trashFolder, const QString& identifier);

} // namespace SystemRegistration
