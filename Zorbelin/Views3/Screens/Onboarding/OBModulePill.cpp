/*
 * Shows an icon and a label on a capsule whose shadow reaches past the widget's own rectangle. The
 * layout places the two children, while paintCapsule draws shadow, glass and border. It is handed
 * to OV3Overflow as a callback together with the margins the shadow needs, and paintEvent goes
 * through that object instead of painting directly.
 */
#include "Views3/Screens/Onboarding/OBModulePill.h"

#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace
{

constexpr double shadowRadius = 15;
constexpr double shadowDrop = 12;

QMargins shadowMargins()
{
    const int reach = int(std::ceil(OV3Blur::shadowReach(shadowRadius)));
    // The shadow is shifted down by 12, so only the bottom margin grows: a reach of 30 gives 30,
    // 30, 30 and 42.
    return { reach, reach, reach, reach + int(shadowDrop) };
}

} // namespace

OBModulePill::OBModulePill(
    OV3::IconStyle style, const QString& systemImage, const QString& label, QWidget* parent)
    : QWidget(parent)
    , label_(label)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 10, 20, 10);
    row->setSpacing(11);
    row->addWidget(new OV3Icon3D(style, 34, systemImage, this), 0, Qt::AlignVCenter);
    // A one-line label keeps its whole-pixel width, so the pills flow as the card was drawn.
    auto* text = new QLabel(label, this);
    // Plain text keeps QLabel from reading markup in a label.
    text->setTextFormat(Qt::PlainText);
    text->setFont(OV3Fonts::system(15, QFont::Bold).font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, OV3::Palette::ink());
    text->setPalette(palette);
    row->addWidget(text, 0, Qt::AlignVCenter);
    // The callback captures this, so it must not be called once the pill is gone.
    overflow_ = new OV3Overflow(this, shadowMargins(),
        [this](QPainter& painter, const QRectF& body) { paintCapsule(painter, body); });
}

void OBModulePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}

void OBModulePill::paintCapsule(QPainter& painter, const QRectF& body) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath capsule = OV3Shapes::capsule(body);
    // The shadow goes first so that the glass and the border lie over it.
    OV3Blur::drawShadow(
        painter, capsule, OV3::rgb(170, 60, 120, 0.18), shadowRadius, QPointF(0, shadowDrop));
    painter.fillPath(capsule, OV3::Palette::glassSoft());
    // The border runs from 0.18 alpha at the top to 0.04 at the bottom, as if lit from above.
    QLinearGradient border(body.topLeft(), body.bottomLeft());
    border.setColorAt(0, OV3::rgb(255, 255, 255, 0.18));
    border.setColorAt(1, OV3::rgb(255, 255, 255, 0.04));
    painter.setPen(QPen(QBrush(border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(OV3Shapes::capsule(OV3Shapes::insetForStroke(body, 1)));
}
