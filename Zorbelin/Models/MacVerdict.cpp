/*
 * Judges the Mac's state by ordered checks in which the first match returns, so graver findings
 * must stay above milder ones.
 */
#include "Models/MacVerdict.h"

#include <cmath>

Verdict VerdictRule::evaluate(const VerdictInput& input)
{
    if (!input.fullDiskAccess)
        return Verdict::needsAccess;
    // A missing judgement counts as no problem.
    if (input.diskHealthy && !*input.diskHealthy)
        return Verdict::critical;
    if (input.freePercent < 5)
        return Verdict::critical;
    if (input.freePercent < 10)
        return Verdict::attention;
    if (input.batteryPercent && *input.batteryPercent < 80)
        return Verdict::attention;
    if (input.userAgentCount > 0)
        return Verdict::attention;
    if (input.privacyTraceCount > 1000)
        return Verdict::attention;
    return Verdict::allGood;
}

int VerdictRule::freePercent(qint64 diskFree, qint64 diskTotal)
{
    if (diskTotal <= 0)
        return 100;
    // Rounding comes before the thresholds: 46 free of 1000 is 4.6, becomes 5 and so gives
    // attention, not critical.
    return int(std::round(double(diskFree) / double(diskTotal) * 100.0));
}

std::optional<Verdict> VerdictRule::homeVerdict(
    bool fullDiskAccess, bool checked, const VerdictInput& input)
{
    if (!fullDiskAccess)
        return Verdict::needsAccess;
    if (!checked)
        return std::nullopt;
    return evaluate(input);
}
