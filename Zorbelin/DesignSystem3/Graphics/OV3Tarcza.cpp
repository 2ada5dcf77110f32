#include "DesignSystem3/Graphics/OV3Tarcza.h"

#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Motion/OV3Loop.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Arcs.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3ImageEffects.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

const OV3Spring stateSpring { 0.55, 0.72 };

// The shield outline in a box of 0.86 × 1: a gently arched top with rounded shoulders,
// straight sides and a rounded point at the bottom.
QPainterPath shieldShape(const QRectF& box)
{
    auto at = [&](double x, double y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    QPainterPath path(at(0.5, 0));
    path.cubicTo(at(0.68, 0.085), at(0.85, 0.12), at(0.965, 0.14));
    path.quadTo(at(1, 0.148), at(1, 0.2));
    path.lineTo(at(1, 0.47));
    path.cubicTo(at(1, 0.75), at(0.8, 0.9), at(0.53, 0.995));
    path.quadTo(at(0.5, 1.005), at(0.47, 0.995));
    path.cubicTo(at(0.2, 0.9), at(0, 0.75), at(0, 0.47));
    path.lineTo(at(0, 0.2));
    path.quadTo(at(0, 0.148), at(0.035, 0.14));
    path.cubicTo(at(0.15, 0.12), at(0.32, 0.085), at(0.5, 0));
    path.closeSubpath();
    return path;
}

// The glow at its widest; the breath draws it scaled down.
constexpr double widestGlow = 1.06;

QImage renderGlow(const QColor& middle, qreal r, qreal ratio)
{
    const qreal radius = 0.85 * r * widestGlow;
    QImage layer = OV3OffscreenLayer::make(QSizeF(2 * radius, 2 * radius), ratio);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(radius, radius);
    QRadialGradient glow(c, radius);
    glow.setStops({ { 0, OV3::withOpacity(middle, 0.55) }, { 1, OV3::withOpacity(middle, 0) } });
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(c, radius, radius);
    return layer;
}

// How far the shield's group reaches beyond the shield for its shadow.
constexpr qreal groupReach = 40;

QSizeF groupSize(qreal r)
{
    return { 0.86 * r + 2 * groupReach, r + 2 * groupReach };
}

// The glow's radius as it is drawn, in device pixels. Its gradient fades to nothing at the
// edge, so a pixel more or less of radius changes no point of it by much more than one level
// of colour: the breath is drawn in steps of two pixels, which halves its frames at rest
// without a step the eye can tell.
constexpr qreal glowStep = 2;

qreal glowRadiusAsSeen(qreal rozmiar, double glowScale, qreal ratio)
{
    return glowStep * std::round(ratio * 0.85 * rozmiar * glowScale / glowStep);
}

} // namespace

OV3Tarcza::OV3Tarcza(StanTarczy stan, qreal rozmiar, QWidget* parent)
    : QWidget(parent)
    , stan_(stan)
    , previous_(stan)
    , rozmiar_(rozmiar)
    , clock_(OV3Transition::systemClock())
{
    setFixedSize(sizeHint());
    setAccessibleName(OV3TarczaStyle::etykieta(stan_));
    ov3SetAccessibleValue(this, QString());
    frames_ = new OV3FrameTimer(this, [this] { return moves(); });
    frames_->setFrameKey([this] { return asSeen(frame()); });
    frames_->setRunsUnderReducedMotion(true);
}

QSize OV3Tarcza::sizeHint() const
{
    const int side = int(std::ceil(1.7 * rozmiar_));
    return { side, side };
}

void OV3Tarcza::setRozmiar(qreal rozmiar)
{
    if (rozmiar == rozmiar_)
        return;
    rozmiar_ = rozmiar;
    setFixedSize(sizeHint());
    update();
}

void OV3Tarcza::setClock(Clock clock)
{
    clock_ = std::move(clock);
    update();
}

void OV3Tarcza::setStan(StanTarczy stan)
{
    if (stan == stan_)
        return;
    const qint64 now = clock_();
    const bool wasChecking = stan_ == StanTarczy::sprawdzanie;
    const bool checking = stan == StanTarczy::sprawdzanie;
    if (OV3TarczaStyle::jestWynikiem(stan) != OV3TarczaStyle::jestWynikiem(stan_))
        bounceSince_ = now;
    previous_ = stan_;
    stan_ = stan;
    changed_ = now;
    if (checking && !wasChecking)
        scanSince_ = now;
    if (wasChecking && !checking)
        floatSince_ = now;
    setAccessibleName(OV3TarczaStyle::etykieta(stan_));
    update();
    frames_->refresh();
}

bool OV3Tarcza::ruch() const
{
    return !OV3Motion::reduceMotion();
}

double OV3Tarcza::springAt(qint64 since) const
{
    const qint64 elapsed = since;
    if (elapsed >= stateSpring.settlingMs())
        return 1;
    return stateSpring.valueAt(double(elapsed) / 1000.0);
}

OV3Tarcza::Frame OV3Tarcza::frame() const
{
    const qint64 now = clock_();
    const double change = changed_ ? springAt(now - *changed_) : 1;
    const bool motion = ruch();
    const bool checking = stan_ == StanTarczy::sprawdzanie;
    const bool wasChecking = previous_ == StanTarczy::sprawdzanie;
    const auto from = OV3TarczaStyle::kolory(previous_);
    const auto to = OV3TarczaStyle::kolory(stan_);

    Frame f;
    for (std::size_t i = 0; i < 3; ++i)
        f.kolory[i] = OV3::mix(from[i], to[i], change);

    const bool looping = started_.has_value();
    if (looping && motion) {
        static const OV3Loop breathing { OV3Animation::easeInOut(2600), true };
        f.glowScale = 0.94 + 0.12 * breathing.progressAt(now - *started_);
    }

    // The float: switched off while checking, back on (with a fresh loop) after it.
    const double floatWeight
        = checking ? (wasChecking ? 0 : 1 - change) : (wasChecking ? change : 1);
    if (looping && motion) {
        static const OV3Loop floating { OV3Animation::easeInOut(2500), true };
        const qint64 since = std::max(*started_, floatSince_);
        f.lift = -6 * floating.progressAt(now - since) * std::clamp(floatWeight, 0.0, 1.0);
    }

    f.scanLayers = std::clamp(
        checking ? (wasChecking ? 1 : change) : (wasChecking ? 1 - change : 0), 0.0, 1.0);
    for (std::size_t i = 0; i < 3; ++i) {
        f.rippleScale[i] = 0.9;
        f.rippleOpacity[i] = 0.8;
        if (looping && motion) {
            const OV3Loop ripple { OV3Animation::easeOut(2400, int(800 * i)), false };
            const double p = ripple.progressAt(now - std::max(*started_, scanSince_));
            f.rippleScale[i] = 0.9 + 0.75 * p;
            f.rippleOpacity[i] = 0.8 * (1 - p);
        }
    }
    if (looping) {
        // The arc keeps turning under Reduce Motion, more slowly.
        const qint64 period = motion ? 1400 : 3200;
        const qint64 elapsed = now - std::max(*started_, scanSince_);
        f.arcTurn = 360.0 * double(elapsed % period) / double(period);
    }

    f.symbol = OV3TarczaStyle::symbol(stan_);
    const bool symbolChanging
        = changed_ && OV3TarczaStyle::symbol(previous_) != f.symbol && change < 1;
    if (symbolChanging) {
        f.symbolScale = 0.4 + 0.6 * change;
        f.symbolOpacity = std::clamp(change, 0.0, 1.0);
        f.leavingSymbol = OV3TarczaStyle::symbol(previous_);
        f.leavingScale = 1 - 0.6 * change;
        f.leavingOpacity = std::clamp(1 - change, 0.0, 1.0);
    }
    if (motion && checking && looping) {
        // The pulse: the symbol dims and brightens once a second while the check runs.
        static const OV3Loop pulse { OV3Animation::easeInOut(500), true };
        f.symbolOpacity *= 1 - 0.5 * pulse.progressAt(now - std::max(*started_, scanSince_));
    }
    if (motion && bounceSince_ && now - *bounceSince_ < 500) {
        const double t = double(now - *bounceSince_) / 500.0;
        f.bounce = 1 + 0.18 * std::sin(t * std::numbers::pi);
    }
    return f;
}

void OV3Tarcza::paintEvent(QPaintEvent*)
{
    const Frame f = frame();
    const qreal r = rozmiar_;
    const QPointF c(width() / 2.0, height() / 2.0);
    const QColor middle = f.kolory[1];
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The glow, breathing: drawn once per colour and size, then only scaled.
    const qreal ratio = OV3OffscreenLayer::pixelRatio(painter);
    const GlowLook glowLook { middle, r, ratio };
    if (glowLook_ != glowLook) {
        glow_ = renderGlow(middle, r, ratio);
        glowLook_ = glowLook;
    }
    {
        painter.save();
        // A soft gradient scaled by a few per cent looks the same sampled as filtered, which
        // costs several times as much on every frame of the breath.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.translate(c);
        const qreal scale
            = glowRadiusAsSeen(r, f.glowScale, ratio) / (ratio * 0.85 * r * widestGlow);
        painter.scale(scale, scale);
        const QSizeF glowSize = glow_.deviceIndependentSize();
        painter.drawImage(QPointF(-glowSize.width() / 2, -glowSize.height() / 2), glow_);
        painter.restore();
    }

    if (f.scanLayers > 0) {
        painter.save();
        painter.setOpacity(f.scanLayers);
        painter.setBrush(Qt::NoBrush);
        for (std::size_t i = 0; i < 3; ++i) {
            const qreal radius = r / 2 * f.rippleScale[i];
            painter.setPen(QPen(OV3::withOpacity(middle, 0.5 * f.rippleOpacity[i]), 1.5));
            painter.drawEllipse(c, radius, radius);
        }
        // The scanner arc: a comet with a clear tail and a bright cyan head.
        const qreal side = 1.32 * r;
        const QRectF ring(c.x() - side / 2, c.y() - side / 2, side, side);
        painter.translate(c);
        painter.rotate(f.arcTurn);
        painter.translate(-c);
        QPainterPath arc;
        arc.arcMoveTo(ring, 0);
        arc.arcTo(ring, 0, -0.28 * 360);
        const QConicalGradient comet = OV3Arcs::clockwiseConic(c, 0,
            { { 0, OV3::withOpacity(middle, 0) }, { 100.0 / 360, OV3::rgb(76, 201, 240) },
                { 1, OV3::rgb(76, 201, 240) } });
        painter.setPen(QPen(QBrush(comet), 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
        painter.restore();
    }

    // The shield, drawn again only when its look changes; the float only moves it.
    const Look look { f.kolory, f.symbol, f.symbolScale * f.bounce, f.symbolOpacity,
        f.leavingSymbol, f.leavingScale, f.leavingOpacity, r, ratio };
    if (groupLook_ != look) {
        group_ = renderGroup(look);
        groupLook_ = look;
    }
    const QSizeF size = groupSize(r);
    // Moved by whole device pixels, as its frames are keyed.
    const qreal lift = std::round(ratio * f.lift) / ratio;
    painter.drawImage(QPointF(c.x() - size.width() / 2, c.y() - size.height() / 2 + lift), group_);
}

QImage OV3Tarcza::renderGroup(const Look& look)
{
    const qreal r = look.rozmiar;
    const QColor middle = look.kolory[1];
    // The shield, composited as one group so its gloss blends only with itself.
    const QSizeF box(0.86 * r, r);
    const qreal reach = groupReach;
    const QSizeF size = groupSize(r);
    QImage group = OV3OffscreenLayer::make(size, look.pixelRatio);
    {
        QPainter p(&group);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF at(QPointF(reach, reach), box);
        const QPainterPath shape = shieldShape(at);

        QImage shadow = OV3OffscreenLayer::make(size, group.devicePixelRatio());
        {
            QPainter s(&shadow);
            s.setRenderHint(QPainter::Antialiasing);
            s.fillPath(shape.translated(0, 12), OV3::withOpacity(middle, 0.55));
        }
        QPointF shift;
        p.drawImage(shift, OV3OffscreenLayer::blurred(shadow, 16, &shift));

        QLinearGradient body(at.topLeft(), at.bottomRight());
        body.setStops({ { 0, look.kolory[0] }, { 0.5, look.kolory[1] }, { 1, look.kolory[2] } });
        p.fillPath(shape, body);

        QImage gloss = OV3OffscreenLayer::make(size, group.devicePixelRatio());
        {
            QPainter g(&gloss);
            g.setRenderHint(QPainter::Antialiasing);
            QLinearGradient shine(at.topLeft(), at.bottomLeft());
            shine.setStops({ { 0, QColor(255, 255, 255, 140) }, { 0.45, QColor(255, 255, 255, 20) },
                { 0.46, QColor(255, 255, 255, 0) } });
            g.fillPath(shape, shine);
        }
        p.end();
        OV3ImageEffects::softLight(group, gloss);
        QPainter symbols(&group);
        symbols.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = at.center() - QPointF(0, 0.03 * r);
        auto drawSymbol = [&](const QString& name, double scale, double opacity) {
            if (opacity <= 0)
                return;
            symbols.save();
            symbols.setOpacity(opacity);
            symbols.translate(centre);
            symbols.scale(scale, scale);
            OV3OffscreenLayer::drawSymbolWithShadow(symbols, name, QPointF(), 0.36 * r, QFont::Bold,
                Qt::white, QColor(0, 0, 0, 77), 3, QPointF(0, 2));
            symbols.restore();
        };
        if (look.leavingSymbol)
            drawSymbol(*look.leavingSymbol, look.leavingScale, look.leavingOpacity);
        drawSymbol(look.symbol, look.symbolScale, look.symbolOpacity);
    }
    return group;
}

void OV3Tarcza::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_) {
        // The flags are set on a later turn of the event loop, never inside the showing.
        QTimer::singleShot(0, this, [this] {
            started_ = clock_();
            frames_->refresh();
        });
    }
}

// Under Reduce Motion the breath and the float rest; only the arc, while the check runs, and
// the state change's spring still move.
bool OV3Tarcza::moves() const
{
    if (!started_)
        return false;
    if (ruch())
        return true;
    const bool springing = changed_ && clock_() - *changed_ < stateSpring.settlingMs();
    return springing || stan_ == StanTarczy::sprawdzanie;
}

// A frame to the precision it is seen at. At rest only the glow's breath and the float move,
// by a fraction of a pixel per tick, so a tick draws only when the shield has moved by a
// whole pixel of the screen it is shown on, or the glow's edge by a step of its own; what is
// painted is the frame at this precision, so a frame between two keys would look the same.
OV3Tarcza::Frame OV3Tarcza::asSeen(Frame frame) const
{
    const qreal ratio = devicePixelRatioF();
    frame.lift = std::round(ratio * frame.lift);
    frame.glowScale = glowRadiusAsSeen(rozmiar_, frame.glowScale, ratio);
    if (frame.scanLayers <= 0) {
        frame.arcTurn = 0;
        frame.rippleScale = {};
        frame.rippleOpacity = {};
    }
    return frame;
}
