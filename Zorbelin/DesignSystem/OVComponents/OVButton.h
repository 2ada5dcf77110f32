#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

enum class OVButtonStyle { primary, secondary, destructive, soft, glass, glassProminent };
enum class OVButtonSize { small, regular, large };

// The label of an older button: an optional leading symbol and a text, both in the style's
// foreground colour.
struct OVButtonLabel {
    std::optional<QString> systemImage;
    QString text;
};

// The push button of the older generation: six styles in three sizes, dimming and shrinking
// a little while pressed and fading when disabled; no hover state.
class OVButton : public QAbstractButton
{
    Q_OBJECT
public:
    OVButton(OVButtonStyle style, OVButtonSize size, std::function<void()> action,
        OVButtonLabel label, QWidget* parent = nullptr);
    OVButton(const QString& text, OVButtonStyle style, OVButtonSize size,
        std::function<void()> action, QWidget* parent = nullptr);

    OVButtonStyle style() const { return style_; }
    OVButtonSize size() const { return size_; }
    // 0 at rest, 1 fully pressed.
    OV3Transition& pressTransition() { return pressed_; }
    // The opacity and scale of the whole button now.
    qreal currentOpacity() const;
    qreal currentScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pressChanged(bool down);
    void paintBackground(QPainter& painter, const QRectF& body, const QPainterPath& shape);
    QSizeF labelSize() const;

    OVButtonStyle style_;
    OVButtonSize size_;
    std::optional<QString> systemImage_;
    OV3Transition pressed_;
};
