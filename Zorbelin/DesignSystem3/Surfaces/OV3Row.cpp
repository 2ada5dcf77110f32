/*
 * Lays out one list row, paints its hover fill, divider and focus ring, and turns a press key into
 * an action. The divider takes one extra pixel at the bottom, so the bottom margin, the minimum
 * height and bodyRect() all depend on showsDivider_ and have to change together. Enter and leave
 * events drive hover_, whose changed signal repaints the row at the current progress.
 */
#include "DesignSystem3/Surfaces/OV3Row.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Focus/OV3PressKey.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{
constexpr int kMinBodyHeight = 44;
constexpr int kDivider = 1;
constexpr int kSpacing = 14;
constexpr qreal kFocusRadius = 10;
} // namespace

OV3Row::OV3Row(const QString& title, std::optional<QString> detail, bool showsDivider,
    QWidget* leading, QWidget* end, QWidget* parent)
    : QWidget(parent)
    , showsDivider_(showsDivider)
    , title_(new OV3TextBlock(title, OV3::Font2::rowTitle(), OV3::Palette::ink()))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 13, 18, 13 + (showsDivider ? kDivider : 0));
    row->setSpacing(0);
    // The texts give way in a narrow row; the leading and end views keep their widths.
    for (QWidget* side : { leading, end }) {
        if (side)
            side->setSizePolicy(QSizePolicy::Fixed, side->sizePolicy().verticalPolicy());
    }
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
        row->addSpacing(kSpacing);
    }

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_->setMaxLines(1);
    texts->addWidget(title_);
    if (detail) {
        detail_ = new OV3TextBlock(*detail, OV3::Font2::rowDetail(), OV3::Palette::ink2());
        detail_->setMaxLines(2);
        detail_->setWholeTextTooltip(true);
        texts->addWidget(detail_);
    }
    row->addLayout(texts);
    // The flexible space keeps at least 8 pt, with the row's spacing on either side of it.
    row->addSpacing(kSpacing + 8);
    row->addStretch(1);
    if (end) {
        row->addSpacing(kSpacing);
        row->addWidget(end, 0, Qt::AlignVCenter);
    }
    // 44 for the body alone, 45 with the divider.
    setMinimumHeight(kMinBodyHeight + (showsDivider ? kDivider : 0));
    setAttribute(Qt::WA_Hover);
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void OV3Row::setShowsDivider(bool shows)
{
    if (shows == showsDivider_)
        return;
    showsDivider_ = shows;
    // Margin and minimum height must match what the constructor sets for the same flag.
    layout()->setContentsMargins(18, 13, 18, 13 + (shows ? kDivider : 0));
    setMinimumHeight(kMinBodyHeight + (shows ? kDivider : 0));
    updateGeometry();
    update();
}

QRect OV3Row::bodyRect() const
{
    return rect().adjusted(0, 0, 0, showsDivider_ ? -kDivider : 0);
}

QSize OV3Row::sizeHint() const
{
    // The layout's own hint knows nothing of the widget's minimum height, so it is applied here
    // and in heightForWidth().
    const QSize hint = QWidget::sizeHint();
    return { hint.width(), std::max(hint.height(), minimumHeight()) };
}

int OV3Row::heightForWidth(int width) const
{
    return std::max(QWidget::heightForWidth(width), minimumHeight());
}

QColor OV3Row::hoverFill(qreal progress)
{
    // The last argument runs from 0 at rest to 0.07 at full hover; halfway it is 0.035.
    return OV3::rgb(120, 120, 128, 0.07 * progress);
}

void OV3Row::setOnActivate(std::function<void()> action)
{
    onActivate_ = std::move(action);
    // An empty action takes the row out of the Tab order again.
    setFocusPolicy(onActivate_ ? Qt::TabFocus : Qt::NoFocus);
}

void OV3Row::keyPressEvent(QKeyEvent* event)
{
    if (onActivate_ && OV3::isPressKey(*event)) {
        event->accept();
        // The action may replace this row.
        const auto action = onActivate_;
        // The copy outlives onActivate_ if the row is deleted during the call, so nothing after it
        // may use a member.
        action();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OV3Row::setHovered(bool hovered)
{
    // An unchanged state is dropped so that the transition is not started again.
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    hover_.change(hovered ? 1 : 0, OV3Motion::hover());
}

void OV3Row::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void OV3Row::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void OV3Row::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal progress = hover_.value();
    if (progress > 0)
        painter.fillRect(bodyRect(), hoverFill(progress));
    if (showsDivider_)
        painter.fillRect(
            QRect(0, height() - kDivider, width(), kDivider), OV3::Palette::lineGlass());
    // Painted last, so the ring lies over the hover fill.
    OV3FocusRing::paintInside(painter, *this, bodyRect(), kFocusRadius);
}
