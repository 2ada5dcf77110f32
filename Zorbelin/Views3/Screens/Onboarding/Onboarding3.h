#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class AppState;
class OBLeftColumn;
class OBStepIndicator;
class OV3TextBlock;
class OnboardingState;
class OV3Scheduler;
class OVInstantTooltipBinding;
class OVInstantTooltipHost;
class QAbstractButton;
class QVBoxLayout;

// The first-run flow: one card with the module cloud on the left and five steps on the
// right, the fourth offering Full Disk Access and the last asking for the terms and the
// usage-statistics choice. Finishing needs the terms; it records the run and hands over to
// the main window through `onFinish`.
class Onboarding3 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int cardMaximumWidth = 980;
    static constexpr int cardMaximumHeight = 560;
    static constexpr int cardInset = 48;

    Onboarding3(AppState& app, std::function<void()> onFinish, QWidget* parent = nullptr);
    ~Onboarding3() override;

    int stepIndex() const { return stepIndex_; }
    void setStepIndex(int step);
    // Where the card lies in an area of the given size.
    static QRect cardRect(const QSize& area);

    OnboardingState& consents() const { return *consents_; }
    QWidget* card() const { return card_; }
    OBLeftColumn* leftColumn() const { return left_; }
    OBStepIndicator* indicator() const { return indicator_; }
    OV3TextBlock* title() const { return title_; }
    OV3TextBlock* body() const { return body_; }
    QAbstractButton* forwardButton() const { return forward_; }
    // The blocks of steps 3 and 4; each exists only while its step is shown.
    QWidget* accessBlock() const { return accessBlock_; }
    QWidget* termsBlock() const { return termsBlock_; }
    QWidget* statisticsBlock() const { return statisticsBlock_; }
    // The flow is on screen before the main window exists, so it carries its own tooltip
    // layer; the forward button has a tooltip only while it waits for the terms.
    OVInstantTooltipHost* tooltipHost() const { return tooltips_; }
    OVInstantTooltipBinding* forwardTooltip() const { return forwardTip_; }
    // Where the tooltip's show delay runs; for tests, before the tooltip is needed.
    void setTooltipScheduler(std::shared_ptr<OV3Scheduler> scheduler);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStep();
    void rebuildAccessBlock();
    void updateForward();
    void forward();
    void finish();
    QWidget* buildAccessBlock();
    QWidget* buildTermsBlock();
    QWidget* buildStatisticsBlock();

    AppState& app_;
    std::function<void()> onFinish_;
    std::unique_ptr<OnboardingState> consents_;
    int stepIndex_ = 0;
    QWidget* card_ = nullptr;
    OBLeftColumn* left_ = nullptr;
    OBStepIndicator* indicator_ = nullptr;
    OV3TextBlock* title_ = nullptr;
    OV3TextBlock* body_ = nullptr;
    QVBoxLayout* blocks_ = nullptr;
    QWidget* accessBlock_ = nullptr;
    QWidget* termsBlock_ = nullptr;
    QWidget* statisticsBlock_ = nullptr;
    QAbstractButton* forward_ = nullptr;
    OVInstantTooltipHost* tooltips_ = nullptr;
    OVInstantTooltipBinding* forwardTip_ = nullptr;
    std::shared_ptr<OV3Scheduler> tooltipScheduler_;
};
