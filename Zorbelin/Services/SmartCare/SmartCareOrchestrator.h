#pragma once

#include "Foundation/CancellationToken.h"
#include "Models/MacVerdict.h"
#include "Models/SmartCareResult.h"
#include "Services/SmartCare/SmartCareEngines.h"

#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class QThreadPool;

// The one-click check across junk, privacy traces, startup items, disk health and free
// space. One run scans its tiles side by side on a pool of the check's own and shows each
// tile as it arrives; when all have returned it stamps the time and reads the battery once.
// The main window owns one per window content. Main thread only.
class SmartCareOrchestrator : public QObject
{
    Q_OBJECT
public:
    using Setup = SmartCareSetup;
    using ScanOverride = SmartCareSetup::ScanOverride;

    // The number of walks of many folders (junk, privacy) one run lets work at once.
    static constexpr int heavyConcurrency = 2;

    explicit SmartCareOrchestrator(QObject* parent = nullptr);
    SmartCareOrchestrator(Setup setup, Clock& clock, QObject* parent = nullptr);
    ~SmartCareOrchestrator() override;

    const SmartCareResult& result() const { return result_; }
    // When the last run finished.
    const std::optional<QDateTime>& lastScanDate() const { return lastScanDate_; }
    // The battery's health read when the last run finished; none without a readable one.
    std::optional<int> batteryPercent() const { return batteryPercent_; }

    // Starts a run unless one is active, and returns at once.
    void scanAll();
    // Stops the current run: nothing it still returns is shown. Finished tiles stay.
    void cancel();
    // Something outside the check changed what one source holds (a clean, a removal, an
    // undo): that source's tile is read again and replaces the one shown, so the home and
    // the results never keep a figure the source's screen no longer shows. Nothing before a
    // check has made the tile; during a run, the tile is read again once the run has ended.
    void refresh(SmartCareCategory category);

    bool isScanning() const { return result_.isScanning; }
    bool hasResults() const { return result_.hasResults(); }
    std::optional<SmartCareTile> tile(SmartCareCategory category) const
    {
        return result_.tile(category);
    }

    // The home screen's verdict input from the current tiles and battery.
    VerdictInput verdictInput(bool fda, qint64 diskFree, qint64 diskTotal) const;
    // The home screen's verdict: access first; none before a finished check or while one
    // runs; else the rule over verdictInput().
    std::optional<Verdict> verdict(bool fda, qint64 diskFree, qint64 diskTotal) const;

    // Where every tile scan runs: a process-wide pool of its own, so short tiles never wait
    // behind walks, a cancelled run's walks included. Tests wait for it before their files go.
    static QThreadPool& tilePool();

Q_SIGNALS:
    // Any change of result(), lastScanDate() or batteryPercent().
    void resultChanged();
    // A run began; it ended by itself; it was stopped.
    void scanStarted();
    void scanFinished();
    void cancelled();

private:
    struct Run;

    void startTile(const std::shared_ptr<Run>& run, SmartCareCategory category);
    void tileReturned(const std::shared_ptr<Run>& run, const SmartCareTile& tile);
    bool isCurrent(const Run& run) const;
    void apply(const SmartCareTile& tile);
    void finish();
    void recomputeTotal();
    void refreshNow(SmartCareCategory category);

    Setup setup_;
    Clock& clock_;
    SmartCareResult result_ = SmartCareResult::initial();
    std::optional<QDateTime> lastScanDate_;
    std::optional<int> batteryPercent_;
    std::shared_ptr<CancellationToken> token_ = std::make_shared<CancellationToken>();
    QUuid generation_ = QUuid::createUuid();
    // Set while a run is active.
    std::shared_ptr<Run> run_;
    // Sources changed during a run, read again at its end.
    QList<SmartCareCategory> staleDuringRun_;
};
