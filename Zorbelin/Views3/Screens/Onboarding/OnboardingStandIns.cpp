/*
 * Paints two square widgets of fixed size, a round ball and a rounded tile, each filled with a
 * gradient and carrying a white symbol in the middle. The widget's side is the size rounded to
 * whole pixels, while the painting scales everything from the exact size, so the proportions hold
 * at any size.
 */
#include "Views3/Screens/Onboarding/OnboardingStandIns.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QRadialGradient>

ObOrb::ObOrb(
    OV3::OrbStyle style, double size, const QString& symbol, double iconScale, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , size_(size)
    , symbol_(symbol)
    , iconScale_(iconScale)
{
    setFixedSize(sizeHint());
}

QSize ObOrb::sizeHint() const
{
    const int side = int(std::lround(size_));
    return { side, side };
}

void ObOrb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ball(0, 0, size_, size_);
    // The centre lies up and to the left, like light from there: a size of 100 puts it at (35, 30)
    // with a radius of 75. Beyond that the last colour goes on.
    QRadialGradient fill(QPointF(size_ * 0.35, size_ * 0.3), size_ * 0.75);
    fill.setStops(OV3::stops(style_));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(ball);
    const double points = size_ * iconScale_;
    const QSizeF box = Platform::Symbols::size(points);
    Platform::Symbols::draw(painter, symbol_,
        QRectF(ball.center() - QPointF(box.width() / 2, box.height() / 2), box), points,
        QFont::DemiBold, Qt::white);
}

ObIconTile::ObIconTile(OV3::IconStyle style, double size, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , size_(size)
    , symbol_(symbol)
{
    setFixedSize(sizeHint());
}

QSize ObIconTile::sizeHint() const
{
    const int side = int(std::lround(size_));
    return { side, side };
}

void ObIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const OV3::IconColors colours = OV3::colors(style_);
    const QRectF tile(0, 0, size_, size_);
    // Runs across the diagonal, light at the top left and dark at the bottom right.
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, colours.light);
    fill.setColorAt(1, colours.dark);
    painter.fillPath(OV3Shapes::continuousRect(tile, size_ * 0.28), fill);
    // At a size of 40 the symbol gets 18 points.
    const double points = size_ * 0.45;
    const QSizeF box = Platform::Symbols::size(points);
    Platform::Symbols::draw(painter, symbol_,
        QRectF(tile.center() - QPointF(box.width() / 2, box.height() / 2), box), points,
        QFont::DemiBold, Qt::white);
}
