#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QTimer>
#include <QWidget>

// Placeholders with a faint light band sweeping across them, left to right every 1.6 s, for
// as long as they are shown; with Reduce Motion the band rests out of sight. The band never
// takes the pointer.
class OV3ShimmerSkeleton : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kStartPhase = -1;
    static constexpr qreal kEndPhase = 1.2;
    static constexpr int kSweepMs = 1600;

    explicit OV3ShimmerSkeleton(QWidget* content, QWidget* parent = nullptr);

    void setClock(OV3Transition::Clock clock);
    // The band's left edge in multiples of the width.
    qreal phase() const;
    bool isSweeping() const { return started_.has_value(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Band;
    void start();

    OV3Transition::Clock clock_ = OV3Transition::systemClock();
    std::optional<qint64> started_;
    bool shownOnce_ = false;
    QTimer frames_;
    Band* band_ = nullptr;
};
