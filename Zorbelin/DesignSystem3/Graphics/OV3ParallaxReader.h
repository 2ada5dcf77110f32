#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class OV3TiltEffect;

// A container that follows the pointer over its area, hands the content the normalised
// position (−1…1 on each axis, (0, 0) centred) and, with tilt on, turns the content a few
// degrees towards it. Where parallax is not allowed the pointer is ignored entirely.
class OV3ParallaxReader : public QWidget
{
    Q_OBJECT
public:
    // Called with the cursor whenever it moves, so the content can follow it.
    using Content = std::function<void(QPointF cursor)>;

    OV3ParallaxReader(bool tilt, QWidget* content, Content follow = {}, QWidget* parent = nullptr);

    // The cursor as drawn now (it eases towards the pointer).
    QPointF cursor() const;
    // The cursor it is moving to.
    QPointF targetCursor() const { return target_; }
    QWidget* content() const { return content_; }
    // The rotation the content is shown with now.
    QTransform contentTransform() const;

    void setClock(OV3Transition::Clock clock);
    void setParallaxSwitch(std::function<bool()> allowed);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool parallaxOn() const;
    void moveCursor(QPointF cursor, const OV3Animation& animation);
    void cursorChanged();

    bool tilt_;
    QPointer<QWidget> content_;
    Content follow_;
    QPointF target_;
    OV3Transition x_;
    OV3Transition y_;
    std::function<bool()> parallaxSwitch_;
    OV3TiltEffect* effect_ = nullptr;
};
