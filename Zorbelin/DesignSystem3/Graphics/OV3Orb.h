#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Theme/OV3Styles.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class OV3FrameTimer;
class OV3Overflow;

// The glossy sphere with a white symbol, a coloured glow under it, an optional slow float
// and a light that follows the pointer where parallax is allowed. Glow and float reach
// beyond the sphere's square, which stays the widget's size.
class OV3Orb : public QWidget
{
    Q_OBJECT
public:
    using Clock = OV3Transition::Clock;

    OV3Orb(OV3::OrbStyle style, qreal size, const QString& systemImage, qreal iconScale = 0.44,
        bool floating = false, QPointF parallax = {}, QWidget* parent = nullptr);

    void setParallax(QPointF parallax);
    void setFloating(bool floating) { floating_ = floating; }
    void setClock(Clock clock);
    // Whether pointer parallax may run, asked at every drawing; the motion settings by default.
    void setParallaxSwitch(std::function<bool()> allowed);

    QPointF parallax() const { return parallax_; }
    // The offset drawn now, on its way to parallax().
    QPointF shownParallax() const { return { parallaxX_.value(), parallaxY_.value() }; }
    // The float's current lift in points (0 at rest, −9 at the top).
    qreal floatOffset() const;
    bool isFloating() const { return floatUp_ && animating(); }

    QSize sizeHint() const override;
    // Paints the orb with its sphere's square at rect, for views that draw one in place.
    static void paint(QPainter& painter, const QRectF& rect, OV3::OrbStyle style,
        const QString& systemImage, qreal iconScale, QPointF parallax = {},
        bool parallaxOn = false);
    static QMargins overflow(qreal size);
    // How far a floating orb rises above its body at the top of its float.
    static constexpr qreal kFloatLift = 9;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Paints the widget's orb, from one cached picture while it only floats.
    void paintWidget(QPainter& painter, const QRectF& body);
    bool animating() const;
    bool parallaxOn() const;

    OV3::OrbStyle style_;
    qreal size_;
    QString systemImage_;
    qreal iconScale_;
    bool floating_;
    QPointF parallax_;
    OV3Transition parallaxX_;
    OV3Transition parallaxY_;
    std::function<bool()> parallaxSwitch_;
    Clock clock_;
    bool floatUp_ = false;
    qint64 floatStart_ = 0;
    // Device pixels per point where the orb was last drawn.
    qreal drawnScale_ = 1;
    OV3FrameTimer* frames_;
    OV3Overflow* overflow_;
};
