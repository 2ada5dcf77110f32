#pragma once

#include <QByteArrayView>

// A browser's installed extensions are the browser's own files, copied alike into every
// profile that installs them (filter lists, scripts): the same list in two profiles is no
// copy the user made, and moving either breaks that profile's extension. The duplicates walk
// leaves them out as it leaves out packages: a Chromium-family profile's "Extensions"
// (beside its "Preferences") and a Firefox profile's "extensions" (beside its "prefs.js").
namespace InstalledExtensions
{

// Whether the entry `name` of the open folder `folder`, a folder, holds a browser profile's
// installed extensions.
bool holdsInstalledExtensions(int folder, QByteArrayView name);

} // namespace InstalledExtensions
