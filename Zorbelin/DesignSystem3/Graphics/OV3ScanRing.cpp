#include "DesignSystem3/Graphics/OV3ScanRing.h"

#include "DesignSystem3/Graphics/OV3RingValues.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Arcs.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace
{

constexpr qreal pillPaddingV = 5;
constexpr qreal pillPaddingH = 14;
constexpr qreal pillShadowRadius = 9;
constexpr qreal pillShadowDrop = 3;
constexpr qint64 jumpPixels = 2;

OV3Font pillFont()
{
    return OV3Fonts::system(14, QFont::ExtraBold, true);
}

} // namespace

OV3ScanRing::OV3ScanRing(double progress, qreal size, qreal lineWidth, QList<QColor> gradientColors,
    bool showsPercentPill, QWidget* center, QWidget* parent)
    : QWidget(parent)
    , progress_(progress)
    , size_(size)
    , lineWidth_(lineWidth)
    , colors_(std::move(gradientColors))
    , showsPill_(showsPercentPill)
    , center_(center)
    , shown_(OV3RingValues::drawn(progress), this)
{
    setFixedSize(sizeHint());
    painted_ = shown_.value();
    if (center_)
        center_->setParent(this);
    ov3SetAccessibleValue(this, OV3RingValues::spokenValue(progress_), true);
    overflow_
        = new OV3Overflow(this, pillOverflow(), [this](QPainter& painter, const QRectF& body) {
              paintRing(painter, body);
              paintPill(painter, body);
          });
    // A step of the motion that moves the arc by less than a pixel is not drawn.
    connect(&shown_, &OV3Transition::changed, this, [this] {
        if (seen(shown_.value()) != seen(painted_))
            overflow_->update(arcChange(painted_, shown_.value()));
    });
}

qint64 OV3ScanRing::seen(double progress) const
{
    const qreal radius = (size_ - lineWidth_) / 2;
    return std::llround(progress * 2 * std::numbers::pi * radius * pixelRatio_);
}

QRect OV3ScanRing::arcChange(double from, double to) const
{
    const QRectF circle = OV3Shapes::insetForStroke(QRectF(rect()), lineWidth_);
    const double low = OV3RingValues::drawn(std::min(from, to));
    const double high = OV3RingValues::drawn(std::max(from, to));
    // The arc between the two ends, as points close enough that the circle bulges less than a
    // tenth of a pixel between them; the round caps and the antialiasing reach beyond it.
    const int steps = std::max(1, int(std::ceil((high - low) * 64)));
    const qreal radius = circle.width() / 2;
    qreal left = circle.right(), right = circle.left(), top = circle.bottom(),
          bottom = circle.top();
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * std::numbers::pi * (low + (high - low) * i / steps);
        const qreal x = circle.center().x() + radius * std::sin(angle);
        const qreal y = circle.center().y() - radius * std::cos(angle);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const qreal reach = lineWidth_ / 2 + 2;
    const QRectF box = QRectF(QPointF(left, top), QPointF(right, bottom));
    return box.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

QColor OV3ScanRing::trackColor()
{
    return OV3::rgb(120, 120, 128, 0.18);
}

void OV3ScanRing::setProgress(double progress)
{
    const bool pillChanged
        = showsPill_ && OV3RingValues::pillText(progress) != OV3RingValues::pillText(progress_);
    progress_ = progress;
    pixelRatio_ = devicePixelRatioF();
    if (pillChanged)
        overflow_->update();
    ov3SetAccessibleValue(this, OV3RingValues::spokenValue(progress_), true);
    const double target = OV3RingValues::drawn(progress);
    if (target == shown_.target())
        return;
    // A live reading moves by less than a pixel most of the time: the ring then stays as
    // drawn, with no motion started for it. A move of a pixel or two is drawn at once: its
    // motion would show no step between, only wake at every frame to find none.
    const qint64 pixels = std::abs(seen(target) - seen(painted_));
    if (!shown_.isRunning() && pixels <= jumpPixels) {
        const QSignalBlocker quiet(shown_);
        shown_.jumpTo(target);
        if (pixels > 0)
            overflow_->update(arcChange(painted_, target));
        return;
    }
    // The arc's end moves a pixel in this much progress: the motion wakes for each pixel
    // rather than at every frame, which on a small ring mostly finds none.
    const qreal perimeter = std::numbers::pi * (size_ - lineWidth_) * pixelRatio_;
    shown_.setStep(perimeter > 1 ? 1 / perimeter : 0);
    shown_.change(target, OV3Motion::ring());
}

double OV3ScanRing::drawnProgress() const
{
    return shown_.value();
}

void OV3ScanRing::setClock(OV3Transition::Clock clock)
{
    shown_.setClock(std::move(clock));
}

QSize OV3ScanRing::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return { side, side };
}

void OV3ScanRing::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCenter();
}

bool OV3ScanRing::event(QEvent* event)
{
    // What the centre shows changed its size ("9 %" became "21 %"): placed anew, or its
    // text wraps within the old width and loses its last line.
    if (event->type() == QEvent::LayoutRequest)
        placeCenter();
    return QWidget::event(event);
}

void OV3ScanRing::placeCenter()
{
    if (!center_)
        return;
    const QSize hint = center_->sizeHint().boundedTo(size());
    center_->setGeometry(
        QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
}

QSizeF OV3ScanRing::pillSize() const
{
    const QSizeF text = OV3Text::size(pillFont(), OV3RingValues::pillText(1));
    return { text.width() + 2 * pillPaddingH, text.height() + 2 * pillPaddingV };
}

QMargins OV3ScanRing::pillOverflow() const
{
    if (!showsPill_)
        return {};
    const QSizeF pill = pillSize();
    const int reach = int(std::ceil(OV3Blur::shadowReach(pillShadowRadius)));
    const int sideways = std::max(0, int(std::ceil(pill.width() / 2 - size_ / 2)) + reach);
    return { sideways, 0, sideways,
        int(std::ceil(pill.height() / 2)) + reach + int(pillShadowDrop) };
}

void OV3ScanRing::paintRing(QPainter& painter, const QRectF& body) const
{
    const QRectF circle = OV3Shapes::insetForStroke(body, lineWidth_);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(trackColor(), lineWidth_));
    painter.drawEllipse(circle);

    painted_ = shown_.value();
    const QPainterPath arc = OV3Arcs::clockwiseFromTwelve(circle, painted_);
    if (!arc.isEmpty() && !colors_.isEmpty()) {
        // The colour sequence runs once round from nine o'clock, so the arc starts a quarter
        // of the way in.
        QGradientStops stops;
        for (qsizetype i = 0; i < colors_.size(); ++i)
            stops.append({ colors_.size() == 1 ? 0.0 : double(i) / double(colors_.size() - 1),
                colors_.at(i) });
        if (colors_.size() == 1)
            stops.append({ 1.0, colors_.first() });
        const QConicalGradient gradient = OV3Arcs::clockwiseConic(circle.center(), 180, stops);
        painter.setPen(QPen(QBrush(gradient), lineWidth_, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
    }
    painter.restore();
}

void OV3ScanRing::paintPill(QPainter& painter, const QRectF& body) const
{
    if (!showsPill_)
        return;
    const QString text = OV3RingValues::pillText(progress_);
    const QSizeF textSize = OV3Text::size(pillFont(), text);
    const QSizeF pill(textSize.width() + 2 * pillPaddingH, textSize.height() + 2 * pillPaddingV);
    const QRectF rect(
        QPointF(body.center().x() - pill.width() / 2, body.bottom() - pill.height() / 2), pill);
    const QPainterPath capsule = OV3Shapes::capsule(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    OV3Blur::drawShadow(
        painter, capsule, QColor(0, 0, 0, 89), pillShadowRadius, QPointF(0, pillShadowDrop));
    painter.fillPath(capsule, OV3::Palette::glassStrong());
    painter.strokePath(capsule, QPen(OV3::Palette::lineGlass(), 1));
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, rect, Qt::AlignCenter, pillFont(), text);
    painter.restore();
}

void OV3ScanRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}
