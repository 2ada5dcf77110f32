#pragma once

#include "DesignSystem3/Controls/OV3ButtonStyleKind.h"
#include "DesignSystem3/Controls/OV3CtaPressStyle.h"
#include "DesignSystem3/Motion/OV3Transition.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

class OV3Overflow;

// The push button of every screen: a symbol and a title on the kind's fill, with its
// shadow, hover lift and brightening painted beyond the button's own rectangle.
class OV3Button : public QAbstractButton
{
    Q_OBJECT
public:
    OV3Button(const QString& title, std::optional<QString> systemImage, OV3ButtonStyleKind kind,
        bool fullWidth, std::function<void()> action, QWidget* parent = nullptr);

    OV3ButtonStyleKind kind() const { return kind_; }
    // A toggle's symbol follows what it shows.
    void setSystemImage(std::optional<QString> systemImage);
    const std::optional<QString>& systemImage() const { return systemImage_; }
    bool isHovered() const { return hovered_; }
    OV3CtaPressStyle& pressStyle() { return *press_; }
    OV3Transition& hoverTransition() { return hover_; }
    // The clock of every motion of the button.
    void setClock(const OV3Transition::Clock& clock);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHovered(bool hovered);
    void paintButton(QPainter& painter, const QRectF& body);
    void paintBody(QPainter& painter, const OV3ButtonLook& look, const QRectF& body);
    QSizeF labelSize(const OV3ButtonLook& look) const;

    std::optional<QString> systemImage_;
    OV3ButtonStyleKind kind_;
    bool hovered_ = false;
    OV3Transition hover_;
    OV3CtaPressStyle* press_;
    OV3Overflow* overflow_;
};
