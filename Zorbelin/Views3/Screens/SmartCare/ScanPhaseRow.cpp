/*
 * Draws one row of the scan list from a stored tile: the state mark on the left, the value on the
 * right and the title in the space between them. The setter stores a new state, updates the
 * spinner and the texts for assistive technology, and asks for a repaint, which then works from
 * the stored state. The turning mark is a child widget while the others are painted, and one
 * shared rectangle puts them all in the same place.
 */
#include "Views3/Screens/SmartCare/ScanPhaseRow.h"

#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/SmartCare/ScanPhases.h"

#include <QFontMetricsF>
#include <QPainter>

namespace
{

constexpr qreal kInset = 18;
constexpr qreal kMark = 22;
constexpr qreal kSpacing = 12;

// At the row height of 44 the top is (44 - 22) / 2 = 11, so the mark covers x 18 to 40 and y 11 to
// 33.
QRectF markRect(const QRect& rect)
{
    return { kInset, (rect.height() - kMark) / 2, kMark, kMark };
}

// A filled circle with a white symbol on it.
void drawFilledMark(
    QPainter& painter, const QRectF& mark, const QColor& fill, const QString& symbol, qreal size)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(mark);
    QRectF box(QPointF(0, 0), Platform::Symbols::size(size));
    box.moveCenter(mark.center());
    Platform::Symbols::draw(painter, symbol, box, size, QFont::ExtraBold, Qt::white);
}

} // namespace

ScanPhaseRow::ScanPhaseRow(
    const SmartCareTile& tile, bool isActive, bool showsDivider, QWidget* parent)
    : QWidget(parent)
    , spinner_(new OV3Spinner(OV3::Palette::blue(), 2, this))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    set(tile, isActive, showsDivider);
}

// The constructor calls this too, so the spinner must exist before it. The spinner shows for the
// active mark alone; in the other three states a painted mark takes its place.
void ScanPhaseRow::set(const SmartCareTile& tile, bool isActive, bool showsDivider)
{
    tile_ = tile;
    isActive_ = isActive;
    showsDivider_ = showsDivider;
    spinner_->setVisible(ScanPhases::mark(tile_, isActive_) == ScanPhases::Mark::active);
    setAccessibleName(ScanPhases::title(tile_.category));
    ov3SetAccessibleValue(this, ScanPhases::accessibleValue(tile_, isActive_));
    update();
}

void ScanPhaseRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    spinner_->setGeometry(markRect(rect()).toRect());
}

void ScanPhaseRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF mark = markRect(rect());
    switch (ScanPhases::mark(tile_, isActive_)) {
    case ScanPhases::Mark::finished:
        drawFilledMark(painter, mark, OV3::Palette::toggleOn(), QStringLiteral("checkmark"), 10);
        break;
    case ScanPhases::Mark::unknown:
        // Neutral: no check mark for what could not be read.
        drawFilledMark(painter, mark, OV3::Palette::ink3(), QStringLiteral("questionmark"), 11);
        break;
    case ScanPhases::Mark::active:
        // The spinner child turns there.
        break;
    case ScanPhases::Mark::waiting: {
        QPen pen(OV3::Palette::ink3(), 2, Qt::CustomDashLine, Qt::FlatCap);
        // Dash lengths are counted in line widths.
        pen.setDashPattern({ 3.5 / 2, 3.0 / 2 });
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The line, 2 wide, is centred on the ellipse, so drawing it 1 further in keeps its outer
        // edge on the mark's border.
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
        break;
    }
    }
    const OV3Font titleFont = OV3Fonts::system(14, QFont::Bold);
    const OV3Font valueFont = OV3Fonts::system(13, QFont::Normal, true);
    const QString value = tile_.phaseValue3();
    // The value is measured first and keeps its full width; the title gets the rest and is elided
    // to fit. In a row 380 wide with a value 60 wide, the value runs from 302 to 362 and the title
    // from 52 to 290. A very wide value leaves the title a width of 0, never a negative one.
    const qreal valueWidth = OV3Text::size(valueFont, value).width();
    const qreal right = width() - kInset;
    const qreal titleLeft = mark.right() + kSpacing;
    const QRectF valueRect(right - valueWidth, 0, valueWidth, height());
    const QRectF titleRect(
        titleLeft, 0, std::max<qreal>(0, valueRect.left() - 12 - titleLeft), height());
    painter.setPen(OV3::Palette::ink());
    OV3Text::draw(painter, titleRect, Qt::AlignLeft | Qt::AlignVCenter, titleFont,
        QFontMetricsF(titleFont.font)
            .elidedText(ScanPhases::title(tile_.category), Qt::ElideRight, titleRect.width()));
    painter.setPen(OV3::Palette::ink2());
    OV3Text::draw(painter, valueRect, Qt::AlignRight | Qt::AlignVCenter, valueFont, value);
    if (showsDivider_) {
        painter.fillRect(
            QRectF(kInset, height() - 1, width() - 2 * kInset, 1), OV3::Palette::lineGlass());
    }
}
