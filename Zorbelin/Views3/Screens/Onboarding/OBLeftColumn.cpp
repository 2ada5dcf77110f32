/*
 * Paints the onboarding card's decorative side and lays the module pills over it. The pills are
 * child widgets in a flow layout, so they draw themselves after paintEvent has finished. That
 * method works from back to front under one clip: base gradient, two glows, then the orb, whose
 * place comes from orbCentre().
 */
#include "Views3/Screens/Onboarding/OBLeftColumn.h"

#include "DesignSystem3/Graphics/OV3Orb.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3FlowLayout.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Onboarding/OBModulePill.h"

#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

namespace
{

// How far the orb sinks below the bottom edge. In a column 600 high its centre is at 600 - 120 +
// 40 = 520, so its square spans 400 to 640 before tilting and the last 40 are cut off.
constexpr double orbDrop = 40;

// Turns fractions of the rectangle into a point, so gradients keep their place at any size.
QPointF unitPoint(const QRectF& rect, double x, double y)
{
    return { rect.left() + rect.width() * x, rect.top() + rect.height() * y };
}

// Fades the colour to zero alpha at fadeAt, a fraction of the radius, and keeps it clear from
// there on. A radius of 560 with 0.7 ends the glow 392 from its centre.
void paintGlow(QPainter& painter, const QRectF& area, QPointF centre, double radius,
    const QColor& colour, double fadeAt)
{
    QRadialGradient glow(centre, radius);
    glow.setColorAt(0, colour);
    QColor clear = colour;
    clear.setAlphaF(0);
    glow.setColorAt(fadeAt, clear);
    glow.setColorAt(1, clear);
    painter.fillRect(area, glow);
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<OBLeftColumn::OBPill>& OBLeftColumn::pills()
{
    static const QList<OBPill> list {
        { OV3::IconStyle::green, QStringLiteral("trash"), QStringLiteral("Niepotrzebne pliki") },
        { OV3::IconStyle::teal, QStringLiteral("square.on.square"),
            QStringLiteral("Duplikaty plików") },
        { OV3::IconStyle::amber, QStringLiteral("archivebox"), QStringLiteral("Największe pliki") },
        { OV3::IconStyle::pink, QStringLiteral("shield"), QStringLiteral("Wyczyść ślady") },
        { OV3::IconStyle::blue, QStringLiteral("bolt"), QStringLiteral("Aplikacje przy starcie") },
        { OV3::IconStyle::indigo, QStringLiteral("waveform.path.ecg"),
            QStringLiteral("Stan dysku") },
    };
    return list;
}

OBLeftColumn::OBLeftColumn(double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , cornerRadius_(cornerRadius)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(34, 34, 34, 34);
    column->setSpacing(0);
    cloud_ = new QWidget(this);
    // The cap limits how many pills share a line, even when the column is wider.
    cloud_->setMaximumWidth(430);
    auto* flow = new OV3FlowLayout(14, cloud_);
    for (const OBPill& pill : pills())
        flow->addWidget(new OBModulePill(pill.style, pill.symbol, pill.label, cloud_));
    column->addWidget(cloud_, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
}

QPointF OBLeftColumn::orbCentre() const
{
    return { width() / 2.0, height() - orbSize / 2 + orbDrop };
}

void OBLeftColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip shape is made two radii wider than the column to push its right-hand corners out of
    // view. At width 400 and radius 20 it ends at 440, so only the left corners are cut.
    const QRectF area(rect());
    // Rounded where the column meets the card's outer edge, square where the halves meet.
    painter.setClipPath(OV3Shapes::continuousRect(
        QRectF(0, 0, area.width() + 2 * cornerRadius_, area.height()), cornerRadius_));

    QLinearGradient base(unitPoint(area, 0.37, 0), unitPoint(area, 0.63, 1));
    base.setColorAt(0, OV3::rgb(28, 34, 49));
    base.setColorAt(0.6, OV3::rgb(26, 32, 48));
    base.setColorAt(1, OV3::rgb(24, 37, 40));
    painter.fillRect(area, base);
    paintGlow(painter, area, unitPoint(area, 0.08, 0), 560, OV3::rgb(67, 91, 250, 0.34), 0.7);
    paintGlow(painter, area, unitPoint(area, 0.9, 0.3), 630, OV3::rgb(76, 201, 240, 0.28), 0.72);

    // Painted straight onto the gradient, tilted: a widget's grab would carry its square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin first makes the tilt turn the orb about its own centre, which is why its
    // rectangle is centred on zero. The transform is not restored, so anything painted later would
    // be moved and tilted too.
    painter.translate(orbCentre());
    painter.rotate(orbTilt);
    OV3Orb::paint(painter, QRectF(-orbSize / 2, -orbSize / 2, orbSize, orbSize),
        OV3::OrbStyle::brand, QStringLiteral("magnifyingglass"), 0.44);
}
