#pragma once

#include "DesignSystem3/Graphics/OV3AmbientColors.h"
#include "DesignSystem3/Motion/OV3Transition.h"

#include <QImage>
#include <QWidget>

// The window's softly lit background: a base colour with three large glows tinted by the
// screen's theme. A change of theme cross-fades the colours (at once under Reduce Motion).
// It takes no clicks: they reach the views above it.
class OV3Ambient : public QWidget
{
    Q_OBJECT
public:
    explicit OV3Ambient(OV3::Theme theme, QWidget* parent = nullptr);

    void setTheme(OV3::Theme theme);
    OV3::Theme theme() const { return theme_; }
    // The colours drawn now (on their way to the theme's during a cross-fade).
    OV3AmbientColors colors() const;
    bool isFading() const { return fade_.isRunning(); }
    void setClock(OV3Transition::Clock clock);

    // Paints the base and the glows of colors into an area of the given size.
    static void paintLayer(QPainter& painter, QSizeF size, const OV3AmbientColors& colors);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OV3::Theme theme_;
    OV3AmbientColors from_;
    OV3AmbientColors to_;
    OV3Transition fade_;
    // The flattened layer of the last frame; painted again while nothing changes.
    QImage cached_;
    OV3AmbientColors cachedColors_;
};
