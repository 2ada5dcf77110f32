/*
 * Checks the rule that turns a set of readings about the machine into one verdict, and the
 * rounding of the free-space percentage that feeds it. Each case takes the calm input, changes one
 * or more fields and evaluates it. Several problems at once show the order of precedence: missing
 * access first, then critical states, then those that need attention.
 */
#include "Models/MacVerdict.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Nothing calls for attention; each case changes what it names.
VerdictInput calm()
{
    // The agent and trace counts keep their defaults, which must count as nothing to report for
    // the calm case to come out as allGood.
    VerdictInput input;
    input.fullDiskAccess = true;
    input.diskHealthy = true;
    input.batteryPercent = 95;
    input.freePercent = 40;
    return input;
}

TEST(MacVerdictTest, TheFirstMatchingLineDecides)
{
    using Change = std::function<void(VerdictInput&)>;
    // Values on both sides of each limit fix where it lies: free space is critical up to 4 % and
    // asks for attention from 5 to 9 %, a battery does so below 80, and traces do so above 1000.
    // An absent battery or disk reading raises no complaint.
    const struct {
        const char* name;
        Change change;
        Verdict verdict;
    } cases[] = {
        { "calm", [](VerdictInput&) {}, Verdict::allGood },
        { "no access over a failing, full disk",
            [](VerdictInput& i) {
                // Without access the other readings do not matter, even when two of them would be
                // critical.
                i.fullDiskAccess = false;
                i.diskHealthy = false;
                i.freePercent = 0;
            },
            Verdict::needsAccess },
        { "failing disk", [](VerdictInput& i) { i.diskHealthy = false; }, Verdict::critical },
        { "disk not judged", [](VerdictInput& i) { i.diskHealthy.reset(); }, Verdict::allGood },
        { "4 % free", [](VerdictInput& i) { i.freePercent = 4; }, Verdict::critical },
        { "5 % free", [](VerdictInput& i) { i.freePercent = 5; }, Verdict::attention },
        { "9 % free", [](VerdictInput& i) { i.freePercent = 9; }, Verdict::attention },
        { "10 % free", [](VerdictInput& i) { i.freePercent = 10; }, Verdict::allGood },
        { "battery 79", [](VerdictInput& i) { i.batteryPercent = 79; }, Verdict::attention },
        { "battery 80", [](VerdictInput& i) { i.batteryPercent = 80; }, Verdict::allGood },
        { "no battery", [](VerdictInput& i) { i.batteryPercent.reset(); }, Verdict::allGood },
        { "one user agent", [](VerdictInput& i) { i.userAgentCount = 1; }, Verdict::attention },
        { "1000 traces", [](VerdictInput& i) { i.privacyTraceCount = 1000; }, Verdict::allGood },
        { "1001 traces", [](VerdictInput& i) { i.privacyTraceCount = 1001; }, Verdict::attention },
        { "failing disk over worn battery",
            [](VerdictInput& i) {
                i.diskHealthy = false;
                i.batteryPercent = 50;
            },
            Verdict::critical },
        { "10 % free with a worn battery",
            [](VerdictInput& i) {
                // Ten percent free is fine by itself, so the battery alone decides here. A passed
                // disk check must not end the evaluation early.
                i.freePercent = 10;
                i.batteryPercent = 60;
            },
            Verdict::attention },
    };
    for (const auto& c : cases) {
        // Each case gets a fresh input, so a change cannot leak into the next one.
        VerdictInput input = calm();
        c.change(input);
        EXPECT_EQ(VerdictRule::evaluate(input), c.verdict) << c.name;
    }
}

TEST(MacVerdictTest, FreePercentRoundsHalvesAwayAndIsFullWithoutATotal)
{
    // 45 of 1000 is 4.5 %, which rounds to 5, and 44 of 1000 rounds down to 4; for the verdict
    // that is the step from attention to critical. A total of zero or less gives 100, so a disk of
    // unknown size is not reported as full and nothing is divided by zero.
    const struct {
        qint64 free;
        qint64 total;
        int percent;
    } cases[] = {
        { 45, 1000, 5 },
        { 44, 1000, 4 },
        { 95, 1000, 10 },
        { 0, 500, 0 },
        { 500, 500, 100 },
        { 10, 0, 100 },
        { 10, -5, 100 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerdictRule::freePercent(c.free, c.total), c.percent) << c.free << "/" << c.total;
}

} // namespace
