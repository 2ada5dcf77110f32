#pragma once

#include "InstallEngine.h"

#include <QString>

#include <optional>

// Whether a bundle may be installed as the application with this identifier: it carries
// that identifier, names an executable that this process may execute, has no link that leads
// out of it, and its seal holds.
// Any miss is `invalidPayload`. Safe on any thread.
std::optional<InstallEngine::Error> validatePayload(
    const QString& bundle, const QString& identifier);
