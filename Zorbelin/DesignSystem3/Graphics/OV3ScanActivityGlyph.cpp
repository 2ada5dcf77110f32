#include "DesignSystem3/Graphics/OV3ScanActivityGlyph.h"

#include "DesignSystem3/Graphics/OV3ScanValues.h"
#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace
{

// How far each arc lies inside the glyph's square; the outer one by half its stroke, so it is
// not cut by the square.
constexpr qreal kOuterInset = 1.2;
constexpr qreal kInnerInset = 4;

// The part of the circle from one fraction to another (clockwise from three o'clock),
// turned clockwise by degrees.
QPainterPath trimmed(const QRectF& circle, double from, double to, double degrees)
{
    QPainterPath path;
    const double start = -(from * 360 + degrees);
    path.arcMoveTo(circle, start);
    path.arcTo(circle, start, -(to - from) * 360);
    return path;
}

} // namespace

OV3ScanActivityGlyph::OV3ScanActivityGlyph(
    const QColor& accent, const QString& symbol, qreal size, QWidget* parent)
    : QWidget(parent)
    , accent_(accent)
    , symbol_(symbol)
    , size_(size)
    , clock_(OV3Transition::systemClock())
{
    setFixedSize(sizeHint());
    ov3MarkDecorative(this);
    frames_ = new OV3FrameTimer(this, [] { return true; });
    // The arcs turn slower than the clock ticks: each is drawn again once it has moved by a
    // pixel at its own radius.
    frames_->setFrameKey([this] {
        const auto angles = OV3ScanValues::glyphAngles(seconds(), OV3Motion::reduceMotion());
        const qreal ratio = devicePixelRatioF();
        return std::pair(OV3FrameTimer::turnStep(angles.outer, size_ / 2 - kOuterInset, ratio),
            OV3FrameTimer::turnStep(angles.inner, size_ / 2 - kInnerInset, ratio));
    });
}

void OV3ScanActivityGlyph::setClock(OV3Transition::Clock clock)
{
    clock_ = std::move(clock);
    update();
}

bool OV3ScanActivityGlyph::isTicking() const
{
    return frames_->isTicking();
}

double OV3ScanActivityGlyph::seconds() const
{
    return double(clock_()) / 1000.0;
}

QSize OV3ScanActivityGlyph::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return { side, side };
}

void OV3ScanActivityGlyph::paint(QPainter& painter, const QRectF& rect, const QColor& accent,
    const QString& symbol, double seconds, bool reduceMotion)
{
    const OV3ScanValues::GlyphAngles angles = OV3ScanValues::glyphAngles(seconds, reduceMotion);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OV3::withOpacity(accent, 0.1));
    painter.drawEllipse(rect);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(accent, 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(trimmed(rect.adjusted(kOuterInset, kOuterInset, -kOuterInset, -kOuterInset),
        0.08, 0.69, angles.outer));
    painter.setPen(QPen(OV3::withOpacity(accent, 0.42), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(trimmed(rect.adjusted(kInnerInset, kInnerInset, -kInnerInset, -kInnerInset),
        0.12, 0.34, angles.inner));
    const QSizeF box = Platform::Symbols::size(10.5);
    Platform::Symbols::draw(painter, symbol,
        QRectF(rect.center() - QPointF(box.width() / 2, box.height() / 2), box), 10.5, QFont::Bold,
        accent);
    painter.restore();
}

void OV3ScanActivityGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), accent_, symbol_, seconds(), OV3Motion::reduceMotion());
}
