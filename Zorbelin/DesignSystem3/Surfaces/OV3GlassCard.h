#pragma once

#include "DesignSystem3/Surfaces/OV3GlassLook.h"

#include <QWidget>

#include <optional>

class OV3Overflow;
class QVBoxLayout;

// A glass card around its content: the content inset by the padding, clipped to the card's
// rounded outline, with the hairline and highlight drawn above it and the shadow beyond the
// card's own rectangle.
class OV3GlassCard : public QWidget
{
    Q_OBJECT
public:
    OV3GlassCard(
        qreal radius, std::optional<qreal> padding = std::nullopt, QWidget* parent = nullptr);

    qreal radius() const { return radius_; }
    void setLook(const OV3GlassLook& look);
    const OV3GlassLook& look() const { return look_; }
    // A colour laid over the fill, under the content (the notice boxes' tone).
    void setTint(const QColor& tint);
    // A 1-pt line stroked inside the edge over the hairline (a card that needs a decision);
    // transparent, the default, draws none.
    void setOutline(const QColor& outline);
    QColor outline() const { return outline_; }
    // The content's layout; its margins are the padding.
    QVBoxLayout* contentLayout() const { return layout_; }
    void setContent(QWidget* content);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Border;

    qreal radius_;
    OV3GlassLook look_ = OV3GlassLook::card();
    QColor tint_ = Qt::transparent;
    QColor outline_ = Qt::transparent;
    QVBoxLayout* layout_;
    OV3Overflow* overflow_ = nullptr;
    Border* border_ = nullptr;
};

// Wraps content in a glass card of the radius and padding.
OV3GlassCard* ov3Glass(QWidget* content, qreal radius, std::optional<qreal> padding = std::nullopt);
