/*
 * Paints the model's rows in one tall widget and turns mouse, keyboard, tooltip and context menu
 * events into row indexes. No row has a widget of its own: rowRect and rowAt convert between index
 * and position through kPitch, and row() gathers a row's data from the model at the moment it is
 * needed. refresh() has to follow a change of the model's rows, since rowCount_, on which the
 * size, the hit test and the painting rely, is a copy taken there. A left click, Return and Space
 * lead to openRow, while the hovered row and the keyboard's row are tracked apart.
 */
#include "Views3/Screens/Space/SpaceFolderList.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Painting/OV3PaintedListAccessible.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Surfaces/OV3GlassLook.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/FileNode.h"
#include "Models/ScanState.h"
#include "Platform/Symbols.h"
#include "Views3/Screens/Space/SpaceFolderListAccessible.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"
#include "Views3/Screens/Space/SpaceSpinner.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace
{

// The distance from the top of one row to the top of the next: the row and the separator strip
// under it.
constexpr qreal kPitch = SpaceFolderRow::height + SpaceFolderRow::separator;
// A widget cannot be taller than this; beyond it the last rows are not reachable.
constexpr qreal kMaxHeight = QWIDGETSIZE_MAX - 1;

} // namespace

SpaceFolderList::SpaceFolderList(SpaceScreenModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    setObjectName(QStringLiteral("space-folder-list"));
    // Without tracking, move events arrive only while a button is held, and hovering would not be
    // noticed.
    setMouseTracking(true);
    // Tab brings the focus here but a click does not, so clicking a row leaves the keyboard where
    // it was.
    setFocusPolicy(Qt::TabFocus);
    SpaceFolderListAccessible::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    clock_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    // Only the placeholder's spinner moves, and only while a scan or a search has nothing to
    // list yet.
    frames_ = new OV3FrameTimer(this, [this] { return rowCount_ == 0 && waiting(); });
    // Comes last because refresh() uses frames_.
    refresh();
}

qreal SpaceFolderList::spinnerAngle() const
{
    return SpaceSpinner::angleAt(clock_());
}

// An unchanged count keeps the hovered and the current row, even if other items now stand there;
// the repaint at the end still shows the new items.
void SpaceFolderList::refresh()
{
    const int count = int(model_.rows().size());
    if (count != rowCount_) {
        rowCount_ = count;
        hovered_ = -1;
        // With the keyboard on row 7 and 3 rows left, it moves to row 2; an empty list gives 0,
        // not -1.
        current_ = std::clamp(current_, 0, std::max(0, count - 1));
        updateGeometry();
        OV3PaintedListAccessible::notify(this, QAccessible::ObjectReorder);
    }
    // The timer's condition reads rowCount_, so it is asked again only after the count is up to
    // date.
    frames_->refresh();
    update();
}

QSize SpaceFolderList::sizeHint() const
{
    // The last row has no separator below it, hence one separator less than rowCount_ pitches.
    const qreal height
        = rowCount_ > 0 ? rowCount_ * kPitch - SpaceFolderRow::separator : placeholderHeight;
    return { 600, int(std::ceil(std::min(height, kMaxHeight))) };
}

QRectF SpaceFolderList::rowRect(int index) const
{
    return { 0, index * kPitch, qreal(width()), SpaceFolderRow::height };
}

int SpaceFolderList::rowAt(const QPointF& point) const
{
    // QRectF::contains accepts points on the edge, so a point at x == width() has to be turned
    // away here.
    if (point.y() < 0 || point.x() < 0 || point.x() >= width())
        return -1;
    const int index = int(point.y() / kPitch);
    // A point in the separator strip divides to the row above it, but rowRect leaves the strip
    // out, so the strip belongs to no row.
    return index < rowCount_ && rowRect(index).contains(point) ? index : -1;
}

SpaceFolderRow SpaceFolderList::row(int index) const
{
    const auto& rows = model_.rows();
    // Checked against the model's own rows, which may have become fewer since the last refresh();
    // such an index yields an empty row.
    if (index < 0 || index >= int(rows.size()))
        return {};
    const FileNode* node = rows[index];
    return { node, model_.friendlyName(node), model_.rowSubtitle(*node),
        double(node->sizeBytes()) / double(model_.denominator()) };
}

void SpaceFolderList::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(event->rect());
    // The card's fill and hairline without its drop shadow: a shadow image as tall as a list of
    // a hundred thousand rows cannot be made.
    const OV3GlassLook look = OV3GlassLook::card();
    painter.fillPath(OV3Shapes::continuousRect(QRectF(rect()), radius), look.fill);
    look.paintBorder(painter, QRectF(rect()), radius);
    // The model is asked too, as its rows may be gone before refresh() has reset rowCount_.
    if (rowCount_ == 0 || model_.rows().empty()) {
        paintPlaceholder(painter);
        // With no row to ring, the list itself shows where Tab has brought the keyboard.
        OV3FocusRing::paintInside(painter, *this, QRectF(rect()), radius);
        return;
    }
    // The rows of the exposed band only.
    const int first = std::max(0, int(event->rect().top() / kPitch));
    // Division cuts off the fraction: a band from the middle of row 3 to the middle of row 8
    // paints rows 3 to 8, the partly exposed ones included. A band reaching below the rows stops
    // at the last one.
    const int last = std::min(rowCount_ - 1, int(event->rect().bottom() / kPitch));
    for (int index = first; index <= last; ++index) {
        const QRectF box = rowRect(index);
        // Each separator is painted with the row below it, in the gap above that row, so the first
        // row has none.
        if (index > 0)
            painter.fillRect(
                QRectF(SpaceFolderRow::separatorInset, box.top() - SpaceFolderRow::separator,
                    width() - SpaceFolderRow::separatorInset, SpaceFolderRow::separator),
                OV3::Palette::lineGlass());
        row(index).paint(painter, box, index == hovered_);
    }
    // Drawn after the rows so that none of them covers the ring, and skipped when the current row
    // is outside the painted band.
    if (hasFocus() && current_ >= first && current_ <= last) {
        const QRectF box = rowRect(current_).adjusted(6, 4, -6, -4);
        OV3FocusRing::paint(painter, *this, OV3Shapes::continuousRect(box, 12));
    }
}

// Centres the symbol, a gap of 12 and the text as one group: a symbol 16 wide and a text 200 wide
// make 228, which in a list 600 wide starts at 186.
void SpaceFolderList::paintPlaceholder(QPainter& painter)
{
    const QString text = model_.placeholderText();
    const OV3Font font = OV3Fonts::system(14);
    const QSizeF textSize = OV3Text::size(font, text);
    const qreal symbol = Platform::Symbols::size(14).width();
    const qreal total = symbol + 12 + textSize.width();
    const qreal left = (width() - total) / 2;
    const qreal mid = height() / 2.0;
    const QRectF symbolBox(left, mid - symbol / 2, symbol, symbol);
    if (waiting())
        SpaceSpinner::paint(painter, symbolBox, OV3::Palette::cyan(), spinnerAngle());
    else
        Platform::Symbols::draw(painter,
            model_.searchActive() ? QStringLiteral("magnifyingglass") : QStringLiteral("folder"),
            symbolBox, 14, QFont::Normal, OV3::Palette::ink2());
    painter.setPen(OV3::Palette::ink2());
    OV3Text::draw(painter,
        QRectF(symbolBox.right() + 12, mid - textSize.height() / 2, textSize.width() + 1,
            textSize.height()),
        Qt::AlignLeft | Qt::AlignVCenter, font, text);
}

bool SpaceFolderList::waiting() const
{
    return model_.scanState().isScanning() || (model_.searchActive() && model_.searching());
}

// Repaints just the row that lost the hover and the one that gained it; -1 stands for no row.
void SpaceFolderList::setHovered(int index)
{
    if (index == hovered_)
        return;
    const int previous = hovered_;
    hovered_ = index;
    if (previous >= 0)
        update(rowRect(previous).toAlignedRect());
    if (index >= 0)
        update(rowRect(index).toAlignedRect());
}

void SpaceFolderList::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(rowAt(event->position()));
}

void SpaceFolderList::leaveEvent(QEvent*)
{
    setHovered(-1);
}

void SpaceFolderList::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons are left alone here; the context menu has its own event.
    if (event->button() != Qt::LeftButton)
        return;
    const int index = rowAt(event->position());
    const auto& rows = model_.rows();
    if (index < 0 || index >= int(rows.size()))
        return;
    // The reveal button takes clicks only while its row is hovered, as it is only seen then.
    if (index == hovered_ && SpaceFolderRow::revealRect(rowRect(index)).contains(event->position()))
        model_.reveal(*rows[index]);
    else
        openRow(index);
}

// The common end of a click, a key press and a press from assistive technology. An index without a
// row is ignored, so Return on an empty list does nothing.
void SpaceFolderList::openRow(int index)
{
    const auto& rows = model_.rows();
    if (index < 0 || index >= int(rows.size()))
        return;
    // The folder opened lists other rows: the keyboard starts again at the first.
    current_ = 0;
    model_.navigate(rows[index]);
}

// Takes any index and clamps it, so callers need not check the ends: Page Up from row 2 with a
// page of 10 asks for -8 and lands on 0, and End on an empty list asks for -1 and stays at 0.
void SpaceFolderList::setCurrent(int index)
{
    index = std::clamp(index, 0, std::max(0, rowCount_ - 1));
    if (index == current_)
        return;
    // Two repaints move the ring: the old row loses it, the new row gets it.
    update(rowRect(current_).toAlignedRect());
    current_ = index;
    update(rowRect(current_).toAlignedRect());
    showCurrent();
}

// Scrolls the nearest enclosing scroll area whose content holds this list; without one it does
// nothing.
void SpaceFolderList::showCurrent()
{
    // The list is far taller than the screen: what has to be seen is the row, not the list.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        // mapTo below needs an ancestor of the list as its target, which this check ensures.
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QRectF box = rowRect(current_);
        const QPoint centre = mapTo(area->widget(), box.center().toPoint());
        // The vertical margin is counted from the row's centre: half the row plus 12 brings the
        // whole row into view with a little room around it.
        area->ensureVisible(centre.x(), centre.y(), 0, int(box.height() / 2) + 12);
        return;
    }
}

void SpaceFolderList::keyPressEvent(QKeyEvent* event)
{
    // A page is the number of whole rows that fit in the visible part: 9.6 rows give 9. At least
    // 1, so that the page keys still move when less than a row is visible.
    const int page = std::max(1, int(visibleRegion().boundingRect().height() / kPitch));
    switch (event->key()) {
    case Qt::Key_Down:
        setCurrent(current_ + 1);
        break;
    case Qt::Key_Up:
        setCurrent(current_ - 1);
        break;
    case Qt::Key_PageDown:
        setCurrent(current_ + page);
        break;
    case Qt::Key_PageUp:
        setCurrent(current_ - page);
        break;
    case Qt::Key_Home:
        setCurrent(0);
        break;
    case Qt::Key_End:
        setCurrent(rowCount_ - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        openRow(current_);
        break;
    default:
        // The base class ignores the event, which lets a key not used here travel on to the parent
        // widget.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SpaceFolderList::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Without rows the ring runs round the whole list, so all of it needs repainting.
    update(rowCount_ == 0 ? rect() : rowRect(current_).toAlignedRect());
    // After the window has brought the whole list into view, which would show its middle.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the timer fires. Bound to this, the timer does not
        // call back once the list is destroyed.
        if (hasFocus())
            showCurrent();
    });
}

void SpaceFolderList::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(rowCount_ == 0 ? rect() : rowRect(current_).toAlignedRect());
}

void SpaceFolderList::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = rowAt(event->pos());
    if (index < 0)
        return;
    FileNode* node = model_.rows()[index];
    QMenu menu(this);
    menu.addAction(
        QStringLiteral("Pokaż w Finderze"), this, [this, node] { model_.reveal(*node); });
    // exec returns once the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

bool SpaceFolderList::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = rowAt(help->pos());
        // The same test as for a click: the tip appears just where a click would reveal the item.
        if (index >= 0 && index == hovered_
            && SpaceFolderRow::revealRect(rowRect(index)).contains(help->pos()))
            QToolTip::showText(help->globalPos(), QStringLiteral("Pokaż w Finderze"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
