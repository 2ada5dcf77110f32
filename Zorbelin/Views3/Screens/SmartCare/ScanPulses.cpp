/*
 * Two display widgets that let the mouse through: expanding rings and the byte counter. The rings
 * are computed afresh at each paint from the clock's time, and their frame timer is given the
 * widget's visibility as its condition. The counter keeps only its formatted text, from which both
 * its size hint and its painting follow.
 */
#include "Views3/Screens/SmartCare/ScanPulses.h"

#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Screens/SmartCare/ScanPhases.h"

#include <QDateTime>
#include <QPainter>

#include <cmath>

ScanPulses::ScanPulses(const QColor& color, qreal diameter, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , diameter_(diameter)
    , clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ov3MarkDecorative(this);
    frames_ = new OV3FrameTimer(this, [this] { return isVisible(); });
}

void ScanPulses::setClock(std::function<qint64()> clock)
{
    clock_ = std::move(clock);
    update();
}

bool ScanPulses::isMoving() const
{
    return frames_->isTicking();
}

void ScanPulses::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double seconds = double(clock_()) / 1000.0;
    const QPointF centre = QRectF(rect()).center();
    for (int ring = 0; ring < 3; ++ring) {
        const auto pulse = ScanPhases::pulse(seconds, ring);
        // The pen grows with the ring, so the outer edge lies at half the diameter times the
        // scale: for 150 and the largest scale, 1.55, that is 116.25 from the centre.
        const qreal radius = (diameter_ - 2) / 2 * pulse.scale;
        painter.setOpacity(pulse.opacity);
        painter.setPen(QPen(color_, 2 * pulse.scale));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
    }
}

ScanCounter::ScanCounter(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBytes(0);
}

void ScanCounter::setBytes(double bytes)
{
    const QString text = OV3::Format::fileSize(qint64(bytes));
    // Amounts that format to the same text cause no new layout or repaint.
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

QSize ScanCounter::sizeHint() const
{
    OV3Font font = OV3::Font2::scanCounter();
    // Must match the spacing in paintEvent, or the text would be measured at a width other than
    // the one drawn.
    font.font.setLetterSpacing(QFont::AbsoluteSpacing, -1.96);
    const QSizeF size = OV3Text::size(font, text_);
    return { int(std::ceil(size.width())), int(std::ceil(OV3Text::lineHeight(font))) };
}

void ScanCounter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(OV3::Palette::ink());
    OV3Font font = OV3::Font2::scanCounter();
    font.font.setLetterSpacing(QFont::AbsoluteSpacing, -1.96);
    OV3Text::draw(painter, QRectF(rect()), Qt::AlignCenter, font, text_);
}
