#include "Views3/Screens/Space/SpaceSpinner.h"

#include <QPainter>

namespace SpaceSpinner
{

void paint(QPainter& painter, const QRectF& box, const QColor& tint)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = std::max<qreal>(1.5, box.width() / 8);
    const QRectF ring = box.adjusted(line, line, -line, -line);
    QColor track = tint;
    track.setAlphaF(0.25f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, line));
    painter.drawEllipse(ring);
    painter.setPen(QPen(tint, line, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(ring, 90 * 16, -270 * 16);
    painter.restore();
}

} // namespace SpaceSpinner
