/*
 * Paints the model's paths as rows of one height and handles scrolling, selection, keys and
 * copying itself. Row positions come from the row height and the scroll bar's value, so whatever
 * changes the height, the row count or the viewport has to update the scroll range. The selection
 * is a sorted list of row ranges that do not touch, which lookups rely on. Mouse and keys share
 * three pieces of state: anchor_ is the fixed end of a range, current_ the moving end, and base_
 * the ranges kept beside it.
 */
#include "Views3/Screens/Junk/FullFileListView.h"

#include "Views3/Screens/Junk/FullFileListAccessible.h"
#include "Views3/Screens/Junk/FullFileListModel.h"

#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Painting/OV3ListKeys.h"
#include "DesignSystem3/Painting/OV3PaintedListAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

FullFileListView::FullFileListView(FullFileListModel& model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , model_(model)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Paths too long for the width are shortened by displayedText(), so there is nothing to scroll
    // to sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    FullFileListAccessible::install();
    connect(&model_, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(&model_, &QAbstractItemModel::modelReset, this, &FullFileListView::onReset);
    // Scrolling changes which rows are in sight, and those are the children assistive technology
    // knows.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { OV3PaintedListAccessible::notify(this, QAccessible::ObjectReorder); });
    // The model may hold rows already, for which no signal will come.
    updateScrollRange();
}

namespace
{

// How far the font's glyphs really reach above and below the baseline. Some faces draw the
// underscore or an accent past the descent or ascent they declare, and a row cut at those
// would hide "_" in "Cache_Data".
struct InkLine {
    // From the top of the line to the baseline, which is where paintEvent() places the text.
    int ascent;
    int height;
};

InkLine measureInk(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("_|ÅŚÇgjpqy()[]{}"));
    // The ink box is measured from the baseline, with its top negative. A declared ascent of 10.2
    // and a top of -11.4 give 11.4, rounded up to 12, and 13 with the extra pixel.
    const qreal ascent = std::max(metrics.ascent(), -ink.top());
    const qreal descent = std::max(metrics.descent(), ink.bottom());
    // A pixel more on either side for antialiasing.
    const int up = int(std::ceil(ascent)) + 1;
    return { up, up + int(std::ceil(descent)) + 1 };
}

// Rows ask for their height at every scroll and click; a font is measured once.
InkLine inkLine(const QFont& font)
{
    // Shared by all views without a lock, so it is for the GUI thread only.
    static QHash<QString, InkLine> measured;
    const QString key = font.key();
    auto found = measured.constFind(key);
    if (found == measured.cend())
        found = measured.insert(key, measureInk(font));
    return *found;
}

} // namespace

// Other methods divide by this, so it must stay above zero.
int FullFileListView::rowHeight() const
{
    return inkLine(font()).height + 2 * rowInsetY;
}

int FullFileListView::rowCount() const
{
    return model_.rowCount();
}

int FullFileListView::rowAt(int y) const
{
    // With rows 20 high and the bar at 50, y = 15 gives 65 / 20 = row 3. A negative y is turned
    // down separately, because division rounds towards zero and could name a real row.
    const int row = (y + verticalScrollBar()->value()) / rowHeight();
    return y < 0 || row >= rowCount() ? -1 : row;
}

int FullFileListView::firstVisibleRow() const
{
    return verticalScrollBar()->value() / rowHeight();
}

int FullFileListView::lastVisibleRow() const
{
    // The last pixel in sight, hence the -1: at value 40 and height 100, 139 / 20 is row 6, while
    // 140 / 20 would name row 7, which starts just below the edge.
    const int bottom = verticalScrollBar()->value() + viewport()->height() - 1;
    if (viewport()->height() <= 0 || rowCount() == 0)
        return -1;
    return std::min(rowCount() - 1, bottom / rowHeight());
}

QRect FullFileListView::rowRect(int row) const
{
    return { 0, row * rowHeight() - verticalScrollBar()->value(), viewport()->width(),
        rowHeight() };
}

const QString& FullFileListView::pathAt(int row) const
{
    return model_.pathAt(row);
}

bool FullFileListView::isSelected(int row) const
{
    // The last range starting at or before `row` is the only one that can hold it.
    const auto after = std::upper_bound(selected_.begin(), selected_.end(), row,
        [](int value, const std::pair<int, int>& range) { return value < range.first; });
    // With ranges 2-4 and 8-9, row 5 finds 8-9 as the next one; the range before it ends at 4, so
    // the row is not chosen.
    return after != selected_.begin() && std::prev(after)->second >= row;
}

QStringList FullFileListView::selectedPaths() const
{
    QStringList paths;
    for (const auto& [first, last] : selected_)
        for (int row = first; row <= last && row < rowCount(); ++row)
            paths << model_.pathAt(row);
    return paths;
}

void FullFileListView::selectAll()
{
    selected_.clear();
    // Ends at the rows there are now; batches that arrive later are not chosen.
    if (rowCount() > 0)
        selected_.push_back({ 0, rowCount() - 1 });
    selectionChanged();
}

void FullFileListView::clearSelection()
{
    selected_.clear();
    // Otherwise the next range that keeps others would bring the old rows back.
    base_.clear();
    selectionChanged();
}

QString FullFileListView::displayedText(int row) const
{
    return OV3DisplayName::fittedPath(
        model_.pathAt(row), QFontMetricsF(font()), viewport()->width() - 2 * rowInsetX);
}

void FullFileListView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int height = rowHeight();
    const int offset = verticalScrollBar()->value();
    const int first = std::max(0, (event->rect().top() + offset) / height);
    // The end is exclusive. Rows of 20, an offset of 50 and an area from 0 to 99 give first 2 and
    // end 149 / 20 + 1 = 8, so rows 2 to 7 are drawn.
    const int end = std::min(rowCount(), (event->rect().bottom() + offset) / height + 1);
    const QPalette& colors = palette();
    const InkLine ink = inkLine(font());
    painter.setFont(font());
    for (int row = first; row < end; ++row) {
        const QRect line = rowRect(row);
        const bool chosen = isSelected(row);
        if (chosen)
            painter.fillRect(line, colors.color(QPalette::Highlight));
        painter.setPen(colors.color(chosen ? QPalette::HighlightedText : QPalette::Text));
        // Drawn from its baseline, the text is not clipped to a box of the font's declared
        // height; the row is tall enough for all its ink.
        painter.drawText(QPointF(line.left() + rowInsetX, line.top() + rowInsetY + ink.ascent),
            displayedText(row));
    }
}

void FullFileListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void FullFileListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const int row = rowAt(event->position().toPoint().y());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (row < 0) {
        // A click below the last row drops the selection, unless a modifier shows that the user is
        // still building it.
        if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier)))
            clearSelection();
        return;
    }
    if (modifiers & Qt::ShiftModifier && anchor_ >= 0) {
        current_ = row;
        chooseRange(anchor_, row, modifiers & Qt::ControlModifier);
    } else if (modifiers & Qt::ControlModifier) {
        toggle(row);
        anchor_ = current_ = row;
        // Taken after the toggle: a drag that follows adds its range to this state.
        base_ = selected_;
    } else {
        base_.clear();
        anchor_ = current_ = row;
        chooseRange(row, row, false);
    }
}

void FullFileListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || anchor_ < 0)
        return QAbstractScrollArea::mouseMoveEvent(event);
    const int y = std::clamp(event->position().toPoint().y(), 0, viewport()->height() - 1);
    // Below the last row counts as the last row; in an empty list this gives -1 and the move is
    // ignored.
    const int row = rowAt(y) < 0 ? rowCount() - 1 : rowAt(y);
    if (row < 0 || row == current_)
        return;
    current_ = row;
    ensureVisible(row);
    chooseRange(anchor_, row, !base_.empty());
}

void FullFileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // One row less than fits, so a row stays in sight as context: 400 / 20 - 1 = 19.
    const int page = std::max(1, viewport()->height() / rowHeight() - 1);
    const std::optional<int> to = OV3ListKeys::target(event->key(), current_, rowCount() - 1, page);
    if (!to)
        return QAbstractScrollArea::keyPressEvent(event);
    // Without rows the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (rowCount() > 0)
        moveCurrent(std::clamp(*to, 0, rowCount() - 1), event->modifiers());
}

void FullFileListView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Another font means another row height, and with it another total height.
    if (event->type() == QEvent::FontChange)
        updateScrollRange();
}

void FullFileListView::onRowsInserted(int first, int)
{
    // Rows are added at the end, so the chosen row numbers still mean the same paths and the
    // selection stays.
    updateScrollRange();
    // Rows arrive at the end: most batches land below what is in sight.
    if (first * rowHeight() < verticalScrollBar()->value() + viewport()->height()) {
        viewport()->update();
        OV3PaintedListAccessible::notify(this, QAccessible::ObjectReorder);
    }
}

void FullFileListView::onReset()
{
    // After a reset a row number may stand for another path, so no selection, anchor or current
    // row can be carried over.
    selected_.clear();
    base_.clear();
    anchor_ = current_ = -1;
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    // Sent even if the bar was at 0 already, when setting its value signals nothing.
    OV3PaintedListAccessible::notify(this, QAccessible::ObjectReorder);
}

void FullFileListView::updateScrollRange()
{
    const int visible = viewport()->height();
    // Multiplied in 64 bits, as many rows could overflow an int. A list shorter than the viewport
    // gives a range of 0.
    const qint64 total = qint64(rowCount()) * rowHeight();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, int(std::max<qint64>(0, total - visible)));
    bar->setPageStep(visible);
    bar->setSingleStep(rowHeight());
}

void FullFileListView::moveCurrent(int row, Qt::KeyboardModifiers modifiers)
{
    current_ = row;
    // Shift without an anchor, as after a reset, starts a new selection at the row.
    if (modifiers & Qt::ShiftModifier && anchor_ >= 0) {
        chooseRange(anchor_, row, !base_.empty());
    } else {
        anchor_ = row;
        base_.clear();
        chooseRange(row, row, false);
    }
    ensureVisible(row);
}

void FullFileListView::chooseRange(int from, int to, bool keepOthers)
{
    // Built from base_, not from the current selection, so a range can shrink again: from anchor 5
    // to row 9 and back to 7 leaves 5-7.
    Ranges ranges = keepOthers ? base_ : Ranges {};
    ranges.push_back({ std::min(from, to), std::max(from, to) });
    selected_ = merged(std::move(ranges));
    selectionChanged();
}

void FullFileListView::toggle(int row)
{
    if (!isSelected(row)) {
        selected_.push_back({ row, row });
        selected_ = merged(std::move(selected_));
    } else {
        // Taking row 4 out of 2-6 leaves 2-3 and 5-6; a range of just that row disappears. The
        // order is kept, so no merging is needed.
        Ranges split;
        for (const auto& [first, last] : selected_) {
            if (row < first || row > last) {
                split.push_back({ first, last });
                continue;
            }
            if (first < row)
                split.push_back({ first, row - 1 });
            if (row < last)
                split.push_back({ row + 1, last });
        }
        selected_ = std::move(split);
    }
    selectionChanged();
}

void FullFileListView::selectionChanged()
{
    viewport()->update();
    OV3PaintedListAccessible::notify(this, QAccessible::SelectionWithin);
}

void FullFileListView::ensureVisible(int row)
{
    QScrollBar* bar = verticalScrollBar();
    const int top = row * rowHeight();
    // Scrolls only as far as needed: a row above comes to the top edge, one below to the bottom
    // edge, and one in full view moves nothing.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + rowHeight() > bar->value() + viewport()->height())
        bar->setValue(top + rowHeight() - viewport()->height());
}

void FullFileListView::copySelection() const
{
    // Whole paths are copied, even where a row shows a shortened one; with nothing chosen the
    // clipboard keeps its content.
    const QStringList paths = selectedPaths();
    if (!paths.isEmpty())
        QApplication::clipboard()->setText(paths.join(u'\n'));
}

FullFileListView::Ranges FullFileListView::merged(Ranges ranges)
{
    std::sort(ranges.begin(), ranges.end());
    Ranges out;
    for (const auto& range : ranges) {
        // The + 1 also joins neighbours: 1-3 and 4-6 become 1-6, while 1-3 and 5-6 stay apart. The
        // larger end is kept because a range may lie inside the one before, as 2-4 in 1-9.
        if (!out.empty() && range.first <= out.back().second + 1)
            out.back().second = std::max(out.back().second, range.second);
        else
            out.push_back(range);
    }
    return out;
}
