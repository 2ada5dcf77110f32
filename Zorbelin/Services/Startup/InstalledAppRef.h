#pragma once

#include <QString>

// One application bundle found in the standard application folders.
struct InstalledAppRef {
    // The scanned folder's path, "/" and the bundle's folder name.
    QString path;
    // CFBundleDisplayName, else CFBundleName, else the folder name without ".app".
    QString name;
    // CFBundleIdentifier in lower case; empty when the bundle has none.
    QString bundleID;

    bool operator==(const InstalledAppRef&) const = default;
};
