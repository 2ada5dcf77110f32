#pragma once

#include "Services/SmartCare/SmartCareEngines.h"

#include <QMap>

#include <condition_variable>
#include <memory>
#include <mutex>

// Tile scans that answer only when the test says so. The n-th scan of a category, counted
// across runs in the order the scans start, waits for the n-th answer given for it (so a
// test lets one run's scans start, calls(), before it starts the next run); going away answers
// every scan still waiting with its cancelled tile and waits for the check's pool, so no scan
// outlives the test's files.
class HeldSmartCareScans
{
public:
    HeldSmartCareScans();
    ~HeldSmartCareScans();
    HeldSmartCareScans(const HeldSmartCareScans&) = delete;
    HeldSmartCareScans& operator=(const HeldSmartCareScans&) = delete;

    SmartCareSetup::ScanOverride scanOverride() const;

    // The next answer of the tile's category.
    void answer(const SmartCareTile& tile);
    // Answers every scan, waiting or still to come, with its cancelled tile.
    void releaseAll();

    // Scans started so far, of one category or of all.
    int calls(SmartCareCategory category) const;
    int calls() const;
    // The token each scan was given, in the order the scans started.
    std::vector<std::shared_ptr<CancellationToken>> tokens() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        QMap<SmartCareCategory, int> calls;
        QMap<SmartCareCategory, QList<SmartCareTile>> answers;
        std::vector<std::shared_ptr<CancellationToken>> tokens;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// A ready tile of the category that tells itself apart by its summary.
SmartCareTile readyTile(SmartCareCategory category, const QString& summary,
    std::optional<qint64> sizeBytes = std::nullopt);
