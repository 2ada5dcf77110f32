#pragma once

#include <QtGlobal>

#include <optional>

// What the home screen's verdict is judged from: the last check's tiles, the Full Disk
// Access flag and the system volume's free space.
struct VerdictInput {
    bool fullDiskAccess = false;
    // The disk-health tile's judgement: true when healthy; absent without one.
    std::optional<bool> diskHealthy;
    // The battery's health read after the last check; absent without a readable battery.
    std::optional<int> batteryPercent;
    // Free space in per cent of the system volume, rounded.
    int freePercent = 100;
    // Enabled user launch agents not marked dangerous.
    int userAgentCount = 0;
    // Readable privacy traces.
    int privacyTraceCount = 0;

    bool operator==(const VerdictInput&) const = default;
};

enum class Verdict {
    // Full Disk Access is missing; nothing else is judged.
    needsAccess,
    allGood,
    // Something worth reviewing: space getting low, a worn battery, user agents at login,
    // many privacy traces.
    attention,
    // The disk reports a problem, or free space is nearly exhausted.
    critical,
};

namespace VerdictRule
{

// The first matching line of a fixed rule decides.
Verdict evaluate(const VerdictInput& input);

// What the home screen shows: the access request first; nothing before a finished check or
// while one runs (checked is false); else the rule.
std::optional<Verdict> homeVerdict(bool fullDiskAccess, bool checked, const VerdictInput& input);

// Free bytes in per cent of the total, halves away from zero; 100 without a total.
int freePercent(qint64 diskFree, qint64 diskTotal);

} // namespace VerdictRule
