#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QColor>
#include <QWidget>

#include <optional>

class OV3FrameTimer;

// The scan's progress bar, 8 points high and as wide as offered: a filled capsule when the
// progress is known (easing to each new value), a highlight sweeping across when it is not,
// or, under Reduce Motion, a still segment. Spoken as one element, "Postęp skanowania".
class OV3AnimatedScanBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 8;

    OV3AnimatedScanBar(
        std::optional<double> fraction, const QColor& accent, QWidget* parent = nullptr);

    void setFraction(std::optional<double> fraction);
    std::optional<double> fraction() const { return fraction_; }
    void setClock(OV3Transition::Clock clock);
    // The fill's share of the bar now, on its way to the fraction's.
    double shownShare() const { return share_.value(); }
    // Whether the sweep redraws with the clock now.
    bool isSweeping() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Paints a bar into rect: determinate with share, or the sweep at seconds.
    static void paint(QPainter& painter, const QRectF& rect, const QColor& accent,
        std::optional<double> share, double seconds, bool reduceMotion);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> fraction_;
    QColor accent_;
    OV3Transition share_;
    OV3Transition::Clock clock_;
    OV3FrameTimer* frames_;
};
