#pragma once

#include "Models/BatteryHealthInfo.h"
#include "Views3/Screens/SmartCare/WelcomeFacts.h"
#include "Views3/Screens/SmartCare/WelcomeHero.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppState;
class CleanupJournal;
class OV3Button;
class OV3GlassCard;
class OV3StatTile;
class OV3StyledText;
class OV3TextBlock;
class ScaledContent;
class ScanState;
class SmartCareOrchestrator;
class TemperatureMonitor;
class WelcomeGrid;
struct ScreenContext;

// The home screen: the hero with the verdict on the Mac and its actions, the grid of tiles
// that open every module, and the line of what cleanups have reclaimed. It starts the check
// by itself while there are no results and none runs, and stays in front meanwhile. The
// whole content is shrunk to fit the window's height, never below 0.62.
class WelcomeScreen3 : public QWidget
{
    Q_OBJECT
public:
    struct Environment {
        AppState& app;
        SmartCareOrchestrator& orchestrator;
        ScanState& volume;
        CleanupJournal& journal;
        TemperatureMonitor& monitor;
        std::function<bool()> sandboxed;
        std::function<bool()> hasBattery;
        std::function<BatteryReadResult()> readBattery;
        std::function<QDateTime()> now;
    };

    explicit WelcomeScreen3(Environment environment, QWidget* parent = nullptr);

    static QWidget* make(const ScreenContext& context, QWidget* parent);

    WelcomeFacts facts() const;
    QString eyebrow() const;
    QString title() const;
    QString lead() const;
    QString footnote() const;
    QList<OV3Button*> heroButtons() const;
    QList<OV3StatTile*> tiles() const;
    int columns() const;
    // The history line's text; empty when it is not shown.
    QString historyLine() const;
    qreal contentScale() const;
    ScaledContent* scaledContent() const { return scaled_; }
    qreal heroHeight() const { return heroHeight_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeHero();
    void refresh();
    void rebuildButtons(const WelcomeFacts& facts);
    void fit();

    Environment env_;
    ScaledContent* scaled_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* heroRow_ = nullptr;
    OV3GlassCard* hero_ = nullptr;
    OV3TextBlock* eyebrow_ = nullptr;
    OV3TextBlock* title_ = nullptr;
    OV3StyledText* lead_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QList<OV3Button*> buttons_;
    // The set of buttons shown; kept while it stays the same, so the focus stays on them.
    std::optional<WelcomeHero::Buttons> buttonsShown_;
    OV3TextBlock* footnote_ = nullptr;
    WelcomeGrid* grid_ = nullptr;
    OV3StyledText* history_ = nullptr;
    qreal heroHeight_ = 340;
    bool started_ = false;
};
