#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "Models/FanReading.h"

#include <QList>

class OV3TextBlock;
class OVInstantTooltipBinding;
class QVBoxLayout;

// The fans of the resources screen: the fastest speed, one bar per fan against its maximum
// and a word on how loud they are, or the sentence of a Mac without fans.
class FanTile : public OV3GlassCard
{
    Q_OBJECT
public:
    static constexpr qreal kBarHeight = 8;

    explicit FanTile(QWidget* parent = nullptr);

    // The filled part of a fan's bar: never narrower than the bar is high, so a slowly
    // turning fan still shows, and never beyond its track.
    static qreal barWidth(qreal trackWidth, double ratio);

    void setFans(const QList<FanReading>& fans);

    QString titleText() const;
    QString valueText() const;
    // Each fan's row: its number (empty for a single fan), its bar's filled width over the
    // track and its speed.
    struct Row {
        QString number;
        double ratio = 0;
        QString speed;
    };
    QList<Row> rows() const;
    QString summaryText() const;
    // The sentence shown without fans; empty while fans are shown.
    QString fanlessText() const;
    OVInstantTooltipBinding* tooltip() const { return tooltip_; }

private:
    QList<FanReading> fans_;
    bool shown_ = false;
    OV3TextBlock* title_;
    OV3TextBlock* value_;
    QVBoxLayout* rows_;
    OV3TextBlock* summary_;
    OV3TextBlock* fanless_;
    OVInstantTooltipBinding* tooltip_;
};
