#pragma once

#include "Platform/Seam.h"

#include <optional>

namespace Platform
{

// The system's gate in front of protected user data (mail, messages, browser history),
// which only Full Disk Access opens.
class PrivacyGate
{
public:
    virtual ~PrivacyGate() = default;

    // The gate's own answer on Full Disk Access; none when the system gives no direct
    // answer and the file probe must decide.
    virtual std::optional<bool> fullDiskAccess() const = 0;
};

// Linux has no such gate: access reads as granted and the probe is not consulted.
class LinuxPrivacyGate : public PrivacyGate
{
public:
    std::optional<bool> fullDiskAccess() const override { return true; }
};

inline PrivacyGate& privacyGate()
{
    return Seam<PrivacyGate>::get();
}

} // namespace Platform
