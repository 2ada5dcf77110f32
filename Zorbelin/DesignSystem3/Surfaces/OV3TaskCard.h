#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Surfaces/OV3GlassLook.h"

#include <QAbstractButton>
#include <QPointer>

#include <functional>

class OV3CtaPressStyle;
class OV3Overflow;

// A whole card that is one button: the content on glass, lifted 3 pt with a deeper shadow
// while hovered and shrunk a little while pressed. The card draws its content itself, so
// the lift and the press move everything together; the content takes no pointer input.
class OV3TaskCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qreal kLift = 3;

    OV3TaskCard(std::function<void()> action, QWidget* content, qreal minHeight, qreal padding,
        qreal radius, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    // How far the card is raised now, in points.
    qreal lift() const;
    OV3GlassLook look() const { return OV3GlassLook::taskCard(hovered_); }
    OV3CtaPressStyle& pressStyle() { return *press_; }
    OV3Transition& hoverTransition() { return hover_; }
    void setClock(const OV3Transition::Clock& clock);
    QWidget* content() const { return content_; }
    // Draws the content again after it changed.
    void refresh();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void setHovered(bool hovered);
    void paintCard(QPainter& painter, const QRectF& body);
    QRect contentRect(const QRect& body) const;

    std::function<void()> action_;
    QPointer<QWidget> content_;
    qreal minHeight_;
    qreal padding_;
    qreal radius_;
    bool hovered_ = false;
    OV3Transition hover_;
    OV3CtaPressStyle* press_;
    OV3Overflow* overflow_ = nullptr;
};
