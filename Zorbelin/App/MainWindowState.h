#pragma once

#include "Services/SmartCare/SmartCareOrchestrator.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Foundation/Clock.h"

class AppState;

// A toast the main window asks its toast centre to show.
struct ToastRequest {
    QString title;
    QString message;
    std::optional<QString> actionTitle;
    std::function<void()> action;
    // Tells of something that went wrong, not of something done.
    bool failure = false;
};

// The main window's reactions, apart from its widgets: the Full Disk Access demand 3 s
// after the content is shown and again on activation (at most every 180 s), the 2 s re-probe
// while access is missing, the disk figures every 3 s, the release notes once per version,
// the toasts after access is granted and after a logged error, the postponed update sheet,
// the sidebar flag and the title bar's rescan. One per window content. Main thread only.
class MainWindowState : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds demandDelay { 3 };
    static constexpr std::chrono::seconds reprobeInterval { 2 };
    static constexpr std::chrono::seconds diskInterval { 3 };
    static constexpr std::chrono::seconds demandRepeatAfter { 180 };
    static constexpr std::chrono::milliseconds postponedCheckDelay { 400 };

    explicit MainWindowState(AppState& app, QObject* parent = nullptr);
    ~MainWindowState() override;

    AppState& app() const { return app_; }
    SmartCareOrchestrator& orchestrator() const { return *orchestrator_; }

    // The window content came on screen: the start-up task, the two keyed tasks and the
    // disk-figure loop start.
    void contentShown();
    // The content went away: the four tasks stop; work bound to the state runs on.
    void contentRemoved();
    // The application became active.
    void applicationActivated();
    // The cleanup journal's number of entries changed.
    void journalCountChanged();
    // A cleanup was recorded or undone: the check's junk figure is read again.
    void journalChanged();
    // The error-report centre's hint changed; `openReport` moves it into a pending report.
    void runtimeHintChanged(bool present, std::function<void()> openReport);

    bool sidebarCollapsed() const { return sidebarCollapsed_; }
    void setSidebarCollapsed(bool collapsed);
    // Stops a running check, starts a new one and shows the scan screen.
    void rescan();

    const std::optional<QDateTime>& ostatniePytanieFDA() const { return ostatniePytanieFDA_; }

Q_SIGNALS:
    void toastRequested(const ToastRequest& toast);
    void sidebarCollapsedChanged(bool collapsed);

private:
    void updateDiskInfo();
    void refreshDiskInfoLater();
    void maybeShowWhatsNew();
    void restartKeyedTasks();
    void startDemandTask();
    void startReprobeTask();
    void demand();
    void onActiveSheetChanged();
    void onFullDiskAccessChanged();

    AppState& app_;
    std::unique_ptr<SmartCareOrchestrator> orchestrator_;
    std::optional<QDateTime> ostatniePytanieFDA_;
    bool sidebarCollapsed_ = false;
    bool shown_ = false;
    bool sheetWasNone_ = true;
    std::unique_ptr<Clock::Timer> demandTask_;
    std::unique_ptr<Clock::Timer> reprobeTask_;
    std::unique_ptr<Clock::Timer> diskTask_;
    // A keyed task restarts from inside its own tick when the probe finds access; the old
    // timer is disarmed by the generation and destroyed once its tick has returned.
    int keyGeneration_ = 0;
    std::vector<std::unique_ptr<Clock::Timer>> retired_;
};
