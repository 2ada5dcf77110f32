#pragma once

#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class AppLogger;
class AppState;
class OV3Button;
class OV3ScanRing;
class ScanCounter;
class ScanPhaseRow;
class ScanPulses;
class OV3TextBlock;
class QVBoxLayout;
class SmartCareOrchestrator;
struct ScreenContext;

namespace Platform
{
class Accessibility;
}

// The screen of a running check: the progress ring with pulses, the bytes found so far
// counting up, what is being examined, one row per tile and the stop button. A run that
// ends by itself leads to the results 0.9 s later, if this screen is still current then.
class ScanScreen3 : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds resultsDelay { 900 };

    struct Environment {
        AppState& app;
        SmartCareOrchestrator& orchestrator;
        AppLogger& logger;
        Platform::Accessibility& accessibility;
    };

    explicit ScanScreen3(Environment environment, QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    OV3Button* stopButton() const { return stop_; }
    OV3ScanRing* ring() const { return ring_; }
    QList<ScanPhaseRow*> rows() const { return rows_; }
    QString subtitle() const;
    double shownBytes() const { return shownBytes_; }
    bool pulsesShown() const;
    const std::optional<QString>& announcedPhase() const { return announcedPhase_; }
    bool isCounting() const { return counting_.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeLeft();
    void arrive();
    void onResult();
    void refresh();
    void refreshRows();
    void startCounting();
    void countStep();
    void stopRun();

    Environment env_;
    OV3ScanRing* ring_ = nullptr;
    ScanPulses* pulses_ = nullptr;
    ScanCounter* counter_ = nullptr;
    OV3TextBlock* subtitle_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QList<ScanPhaseRow*> rows_;
    OV3Button* stop_ = nullptr;
    bool wasScanning_ = false;
    std::optional<QString> activeCategory_;
    std::optional<QString> announcedPhase_;
    double shownBytes_ = 0;
    double target_ = 0;
    double countStart_ = 0;
    double countTarget_ = 0;
    int countStep_ = 0;
    int countSteps_ = 0;
    QTimer counting_;
    bool arrived_ = false;
};
