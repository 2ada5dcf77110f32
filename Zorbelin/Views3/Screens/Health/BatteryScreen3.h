#pragma once

#include "Views3/Screens/Health/BatteryScreenState.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

class BatteryChart;
class BatteryHistory;
class OV3Button;
class OV3TextBlock;
class QVBoxLayout;
class ScreenPage;
struct ScreenContext;

// The battery screen: the head with its refresh button, then the reading (ring and
// parameters), the waiting placeholders, the no-battery card or the notice of a battery that
// cannot be measured; the seven-day chart when the history holds samples; and what is
// measured. Everything shown comes from its BatteryScreenState and the shared history.
class BatteryScreen3 : public QWidget
{
    Q_OBJECT
public:
    BatteryScreen3(
        BatteryScreenState::Services services, BatteryHistory& history, QWidget* parent = nullptr);
    ~BatteryScreen3() override;

    // The screen as the catalogue makes it: the machine's battery, the shared history, the
    // context's log and the system clock.
    static QWidget* make(const ScreenContext& context, QWidget* parent);

    BatteryScreenState& state() const { return *state_; }
    OV3Button* refreshButton() const { return refreshButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* makeHead();
    QWidget* makeMain();
    QWidget* loadingCard();
    QWidget* noBatteryCard();
    QWidget* readingRow(const BatteryHealthInfo& info);
    QWidget* ringCard(const BatteryHealthInfo& info);
    QWidget* paramsCard(const BatteryHealthInfo& info);
    QWidget* makeChartCard();
    void refresh();
    void refreshChart();

    BatteryScreenState* state_;
    QPointer<BatteryHistory> history_;
    ScreenPage* page_ = nullptr;
    OV3Button* refreshButton_ = nullptr;
    QVBoxLayout* mainSlot_ = nullptr;
    QWidget* main_ = nullptr;
    // What the main area was last built for; it is built anew only when these change.
    std::optional<BatteryTexts::Phase> shownPhase_;
    QUuid shownReading_;
    QWidget* chartCard_ = nullptr;
    BatteryChart* chart_ = nullptr;
    OV3TextBlock* chartTime_ = nullptr;
};
