#pragma once

#include "Models/InstalledApp.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

// The applications installed for the user: the bundles of the system's Applications folder
// (its Utilities too) and of the user's own, with their sizes on disk. Reads only; nothing
// is kept between scans.
namespace AppRegistry
{

// Apple's own bundles that lie outside /System/, by their standardised path on the Mac.
const QSet<QString>& knownSystemAppPaths();

// Every bundle found, largest first, bundles of equal size in the order they were found.
// Runs on the calling thread, one bundle after another; never fails (what cannot be read
// adds nothing).
QList<InstalledAppPtr> scanInstalledApps();

} // namespace AppRegistry
