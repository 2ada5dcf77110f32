/*
 * Stands in for a scroll area's own vertical bar, which is switched off but still holds the range
 * and position. Value changes pass both ways between the two bars, while place() copies the range
 * and steps and lays this bar over the area. It runs at construction, when the range changes and
 * when the event filter sees the area resize, move, show or hide.
 */
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QAbstractScrollArea>
#include <QEvent>

OV3ScrollIndicator::OV3ScrollIndicator(
    QAbstractScrollArea* area, int fromRightEdge, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
    , area_(area)
    , fromRightEdge_(fromRightEdge)
{
    Q_ASSERT(parent && parent->isAncestorOf(area));
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: %2px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                      .arg(OV3::Palette::lineGlass().name(QColor::HexArgb))
                      .arg(width));
    // The area's own bar keeps the range and the position, hidden: the wheel and the keys
    // still scroll through it.
    QScrollBar* inner = area->verticalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, &OV3ScrollIndicator::place);
    // These two connections do not loop, because setValue emits valueChanged only when the value
    // really changes.
    connect(inner, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
    connect(this, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    area->installEventFilter(this);
    place();
}

bool OV3ScrollIndicator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::Show || event->type() == QEvent::Hide))
        place();
    return QScrollBar::eventFilter(watched, event);
}

void OV3ScrollIndicator::place()
{
    const QScrollBar* inner = area_->verticalScrollBar();
    // The range goes first, since setValue clamps to the range in force.
    setRange(inner->minimum(), inner->maximum());
    setPageStep(inner->pageStep());
    setSingleStep(inner->singleStep());
    setValue(inner->value());
    const QRect area(area_->mapTo(parentWidget(), QPoint()), area_->size());
    // QRect::right() is the last column inside, hence the 1: an area at x 10, 100 wide, with an
    // offset of -6 puts the bar at 104.
    setGeometry(area.right() + 1 + fromRightEdge_, area.top(), width, area.height());
    setVisible(area_->isVisible() && inner->maximum() > inner->minimum());
    raise();
}
