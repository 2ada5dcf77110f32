/*
 * Holds tile scans on their own threads until a test answers or releases them. Each scan takes a
 * ticket within its category, stores its token and waits on the shared state; answer() and
 * releaseAll() change that state under the same mutex and wake the waiters.
 */
#include "support/HeldSmartCareScans.h"

#include "Services/SmartCare/SmartCareOrchestrator.h"

#include <QThreadPool>

HeldSmartCareScans::HeldSmartCareScans() = default;

HeldSmartCareScans::~HeldSmartCareScans()
{
    // Release comes first: waitForDone() would never return while a scan in the pool still waited
    // for an answer.
    releaseAll();
    SmartCareOrchestrator::tilePool().waitForDone();
}

SmartCareSetup::ScanOverride HeldSmartCareScans::scanOverride() const
{
    return [state = state_](SmartCareCategory category, std::shared_ptr<CancellationToken> token) {
        std::unique_lock lock(state->mutex);
        const int ticket = state->calls[category]++;
        state->tokens.push_back(std::move(token));
        state->changed.notify_all();
        // Tickets start at 0, so a category's second scan has ticket 1 and needs two answers. An
        // answer queued before its scan starts is taken without waiting.
        state->changed.wait(lock,
            [&] { return state->released || state->answers.value(category).size() > ticket; });
        // Checked before the release, so a scan that has its answer returns it even after
        // releaseAll().
        if (state->answers.value(category).size() > ticket)
            return state->answers[category][ticket];
        return SmartCareTile::cancelled(category);
    };
}

void HeldSmartCareScans::answer(const SmartCareTile& tile)
{
    const std::lock_guard lock(state_->mutex);
    state_->answers[tile.category].append(tile);
    state_->changed.notify_all();
}

void HeldSmartCareScans::releaseAll()
{
    const std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
}

int HeldSmartCareScans::calls(SmartCareCategory category) const
{
    const std::lock_guard lock(state_->mutex);
    return state_->calls.value(category);
}

int HeldSmartCareScans::calls() const
{
    const std::lock_guard lock(state_->mutex);
    int total = 0;
    for (const int n : state_->calls)
        total += n;
    return total;
}

std::vector<std::shared_ptr<CancellationToken>> HeldSmartCareScans::tokens() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->tokens;
}

SmartCareTile readyTile(
    SmartCareCategory category, const QString& summary, std::optional<qint64> sizeBytes)
{
    SmartCareTile tile = SmartCareTile::initial(category);
    tile.status = TileStatus::ready;
    tile.summary = summary;
    tile.sizeBytes = sizeBytes;
    return tile;
}
