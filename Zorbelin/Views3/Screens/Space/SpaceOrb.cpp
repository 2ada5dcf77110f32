/*
 * Makes a fixed-size widget that paints a gradient circle with a white symbol over it; callers get
 * it as a plain QWidget, owned by the parent when there is one.
 */
#include "Views3/Screens/Space/SpaceOrb.h"

#include "Platform/Symbols.h"

#include <QPainter>
#include <QRadialGradient>
#include <QWidget>

namespace SpaceOrb
{
namespace
{

class Orb : public QWidget
{
public:
    Orb(OV3::OrbStyle style, qreal size, const QString& symbol, QWidget* parent)
        : QWidget(parent)
        , style_(style)
        , size_(size)
        , symbol_(symbol)
    {
        setFixedSize(int(size), int(size));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(0, 0, size_, size_);
        // The gradient starts up and left of the middle: at size 64 its centre is (22.4, 19.2) and
        // its radius 48. The symbol below comes to about 22.5 points.
        QRadialGradient fill(box.width() * 0.35, box.height() * 0.3, size_ * 0.75);
        fill.setStops(OV3::stops(style_));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(box);
        Platform::Symbols::draw(
            painter, symbol_, box, size_ * 0.44 / 1.25, QFont::DemiBold, QColor(255, 255, 255));
    }

private:
    OV3::OrbStyle style_;
    qreal size_;
    QString symbol_;
};

} // namespace

QWidget* make(OV3::OrbStyle style, qreal size, const QString& symbol, QWidget* parent)
{
    return new Orb(style, size, symbol, parent);
}

} // namespace SpaceOrb
