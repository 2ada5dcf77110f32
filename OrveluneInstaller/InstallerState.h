#pragma once

#include <QString>

#include <optional>

// What the installer window shows, written only by the installation flow.
struct InstallerState {
    // A run is under way.
    bool busy = false;
    // The installed application has been started.
    bool installed = false;
    // The text of the last failure; empty when there is none.
    QString message;
    // The installed bundle, once the engine returned it; never cleared.
    std::optional<QString> installedURL;

    bool operator==(const InstallerState&) const = default;
};
