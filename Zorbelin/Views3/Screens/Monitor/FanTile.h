#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "Models/FanReading.h"

#include <QList>

class MonitorBar;
class OV3TextBlock;
class OVInstantTooltipBinding;
class QGraphicsOpacityEffect;
class QVBoxLayout;

// The fans of the resources screen: the fastest speed, one bar per fan against its maximum
// and a word on how loud they are, or the sentence of a Mac without fans. A change of the
// fans moves over 0.6 s: a fan's bar slides to its new share, a fan coming or going fades
// and opens or folds its row; at once under Reduce Motion.
class QBoxLayout;

class FanTile : public OV3GlassCard
{
    Q_OBJECT
public:
    static constexpr qreal kBarHeight = 8;
    static const OV3Animation& motion();

    explicit FanTile(QWidget* parent = nullptr);

    // The filled part of a fan's bar: never narrower than the bar is high, so a slowly
    // turning fan still shows, and never beyond its track.
    static qreal barWidth(qreal trackWidth, double ratio);

    void setFans(const QList<FanReading>& fans);
    // For tests: the fans' motion measured on another clock.
    void setMotionClock(OV3Transition::Clock clock);

    QString titleText() const;
    QString valueText() const;
    // Each fan's row as drawn now: its number (empty for a single fan), its bar's filled
    // share of the track, its speed, and how far it is shown (below 1 while it comes or goes).
    struct Row {
        QString number;
        double ratio = 0;
        QString speed;
        double shown = 1;
    };
    QList<Row> rows() const;
    QString summaryText() const;
    // The sentence shown without fans; empty while fans are shown.
    QString fanlessText() const;
    OVInstantTooltipBinding* tooltip() const { return tooltip_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeHead();
    // One fan's row, which stays while it fades out after its fan has gone.
    struct Line {
        int index = 0;
        QWidget* widget = nullptr;
        OV3TextBlock* number = nullptr;
        MonitorBar* bar = nullptr;
        OV3TextBlock* speed = nullptr;
        QGraphicsOpacityEffect* fade = nullptr;
        double fromRatio = 0;
        double toRatio = 0;
        double fromShown = 0;
        double toShown = 0;
    };
    Line makeLine(const FanReading& fan);
    void showMotion();

    QList<FanReading> fans_;
    QList<Line> lines_;
    OV3Transition progress_ { 1 };
    bool shown_ = false;
    OV3TextBlock* title_;
    // The title and the fastest speed: side by side, or one above the other in a narrow tile.
    QBoxLayout* head_ = nullptr;
    OV3TextBlock* value_;
    QVBoxLayout* rows_;
    OV3TextBlock* summary_;
    OV3TextBlock* fanless_;
    OVInstantTooltipBinding* tooltip_;
};
