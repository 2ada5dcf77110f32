/*
 * Shows the filtered applications as a scrolling list of painted lines and turns mouse, keyboard
 * and accessibility actions into calls on the screen state. The list holds its own copy of the
 * filtered order, while selection and ticks are read from the state each time a line is built.
 * refresh() brings that copy up to date and must run after the state changes for the list to show
 * it. Painting, hit testing and accessibility share the same conversions between row index, scroll
 * offset and rectangle, so they have to change together. Hover uses two transitions, one for the
 * line entered and one for the line left.
 */
#include "Views3/Screens/Uninstaller/UninstallerAppList.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Graphics/OV3ObjectIconCache.h"
#include "DesignSystem3/Graphics/OV3ObjectIconLoader.h"
#include "DesignSystem3/Painting/OV3ListKeys.h"
#include "DesignSystem3/Painting/OV3PaintedListAccessible.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "Services/FileWalk/RawPath.h"
#include "Views3/Screens/Uninstaller/UninstallerScreenState.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace
{

constexpr qreal kPitch = AppListRow3::height;

// Presents the painted lines to assistive technology as rows with a tick. It keeps no data and
// asks the list each time, so its answers follow the list's present contents and scroll position.
class UninstallerAppListAccessible : public OV3PaintedListAccessible
{
public:
    explicit UninstallerAppListAccessible(UninstallerAppList* list)
        : OV3PaintedListAccessible(list)
    {
    }

    int rowCount() const override { return list()->rowCount(); }
    std::pair<int, int> rowsInSight() const override { return list()->rowsInSight(); }
    QRect rowRect(int row) const override
    {
        // The list works in viewport coordinates and this interface in those of the whole widget,
        // so the viewport's position is added here and taken off again in rowAt().
        return list()->lineRect(row).translated(list()->viewport()->pos()).toAlignedRect();
    }
    int rowAt(const QPoint& point) const override
    {
        return list()->rowAt(QPointF(point - list()->viewport()->pos()));
    }
    QString rowText(int index, QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return list()->row(index).accessibleLabel();
        if (kind == QAccessible::Description)
            return list()->row(index).isChecked ? QStringLiteral("zaznaczona")
                                                : QStringLiteral("niezaznaczona");
        return {};
    }
    bool rowsSelectable() const override { return true; }
    bool isRowSelected(int index) const override { return list()->row(index).isSelected; }
    bool rowsPressable() const override { return true; }
    void pressRow(int index) override { list()->openRow(index); }

    bool rowsTickable() const override { return true; }
    QString tickLabel(int index) const override
    {
        const AppListRow3 row = list()->row(index);
        // row() answers an index out of range with an empty line whose app is null, so the pointer
        // is tested first.
        return row.app ? QStringLiteral("Zaznacz %1").arg(row.app->name) : QString();
    }
    bool isRowTicked(int index) const override { return list()->row(index).isChecked; }
    bool isTickEnabled(int index) const override
    {
        const AppListRow3 row = list()->row(index);
        return row.app && !row.app->isAppleSystem;
    }
    QRect tickRect(int index) const override
    {
        return AppListRow3::tickRect(list()->lineRect(index))
            .translated(list()->viewport()->pos())
            .toAlignedRect();
    }
    // Uses the same path as the mouse and the space key, so an Apple application is refused here
    // too.
    void toggleTick(int index) override { list()->toggleRow(index); }

private:
    // The cast holds because the constructor accepts no other kind of widget.
    UninstallerAppList* list() const { return static_cast<UninstallerAppList*>(widget()); }
};

} // namespace

UninstallerAppList::UninstallerAppList(UninstallerScreenState& state, QWidget* parent)
    : QAbstractScrollArea(parent)
    , state_(state)
{
    // Before anything else: a change to the list may already be told to assistive technology,
    // which then asks for the list's element and keeps the one it gets.
    OV3PaintedListAccessible::install<UninstallerAppList, UninstallerAppListAccessible>();
    setObjectName(QStringLiteral("uninstaller-app-list"));
    setAccessibleName(QStringLiteral("Aplikacje"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's indicator stands in for the area's own bar.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // Without tracking, Qt sends move events only while a button is held, and hover would not
    // work.
    viewport()->setMouseTracking(true);
    // Scrolling changes which rows are in sight and where they lie, so assistive technology is
    // told to read them again.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { OV3PaintedListAccessible::notify(this, QAccessible::ObjectReorder); });
    // A step of either transition repaints just the line it tints.
    connect(&hoverIn_, &OV3Transition::changed, this, [this] { updateLine(hovered_); });
    connect(&hoverOut_, &OV3Transition::changed, this, [this] { updateLine(fading_); });
    refresh();
}

void UninstallerAppList::setClock(const OV3Transition::Clock& clock)
{
    hoverIn_.setClock(clock);
    hoverOut_.setClock(clock);
}

void UninstallerAppList::loadIcon(const QString& path)
{
    // paintEvent() asks again on each repaint; remembering the path keeps it from starting a
    // second loader while the first is still at work.
    if (iconsAsked_.contains(path) || OV3ObjectIconCache::shared().object(path))
        return;
    iconsAsked_.insert(path);
    // The loader tests and makes the icon away from the painting and puts it in the shared
    // cache, where the line's next paint finds it.
    auto* loader = new OV3ObjectIconLoader(this);
    connect(loader, &OV3ObjectIconLoader::imageChanged, this, [this, loader] {
        // Deletion is put off because the loader is still sending this signal. The whole viewport
        // is repainted, since the application may have moved to another row meanwhile.
        loader->deleteLater();
        viewport()->update();
    });
    loader->load(path);
}

void UninstallerAppList::updateLine(int index)
{
    if (index >= 0)
        viewport()->update(lineRect(index).toAlignedRect());
}

void UninstallerAppList::refresh()
{
    QList<InstalledAppPtr> apps = state_.filteredApps();
    if (apps != apps_) {
        // The current row is remembered as an application, not as an index. If it stood at 3 and
        // filtering moves it to 1, current_ becomes 1; if it was filtered out, current_ becomes
        // -1.
        const InstalledAppPtr current
            = current_ >= 0 && current_ < apps_.size() ? apps_[current_] : nullptr;
        apps_ = std::move(apps);
        // These indices belong to the old order and could tint an unrelated line, so hover starts
        // afresh and returns with the next mouse move.
        hovered_ = -1;
        fading_ = -1;
        hoverIn_.jumpTo(0);
        hoverOut_.jumpTo(0);
        current_ = current ? int(apps_.indexOf(current)) : -1;
        updateScrollRange();
        OV3PaintedListAccessible::notify(this, QAccessible::ObjectReorder);
    }
    // Repainted even when the list is the same, because the selection or the ticks may have
    // changed.
    viewport()->update();
}

AppListRow3 UninstallerAppList::row(int index) const
{
    if (index < 0 || index >= apps_.size())
        return {};
    const InstalledAppPtr& app = apps_[index];
    const InstalledAppPtr& selected = state_.selectedApp();
    // Only the line entered and the line last left can carry a tint. The hovered line is tested
    // first, so it takes the incoming value.
    const qreal hover
        = index == hovered_ ? hoverIn_.value() : (index == fading_ ? hoverOut_.value() : 0);
    return { app, selected && selected->id == app->id, state_.checkedApps().contains(app->id),
        index == hovered_, hover };
}

QRectF UninstallerAppList::lineRect(int index) const
{
    // With the bar at 100, row 2 begins at 2 * 66 - 100 = 32. Rows above the viewport get a
    // negative top.
    return { 0, index * kPitch - verticalScrollBar()->value(), qreal(viewport()->width()), kPitch };
}

int UninstallerAppList::rowAt(const QPointF& point) const
{
    if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0)
        return -1;
    // The reverse of lineRect(): with the bar at 100, y = 40 gives 140 / 66, cut down to row 2.
    // Space below the last row gives -1.
    const int index = int((point.y() + verticalScrollBar()->value()) / kPitch);
    return index < rowCount() ? index : -1;
}

std::pair<int, int> UninstallerAppList::rowsInSight() const
{
    // An end before the start marks an empty range.
    if (rowCount() == 0 || viewport()->height() <= 0)
        return { 0, -1 };
    const int top = verticalScrollBar()->value();
    // The last visible pixel is at height - 1. With the bar at 0 and a height of 132 that gives
    // row 1; without the subtraction row 2 would count as visible.
    const int last = std::min(rowCount() - 1, int((top + viewport()->height() - 1) / kPitch));
    return { int(top / kPitch), last };
}

void UninstallerAppList::openRow(int index)
{
    if (index >= 0 && index < rowCount())
        state_.selectApp(apps_[index]);
}

void UninstallerAppList::toggleRow(int index)
{
    // Mouse, keyboard and accessibility all toggle through here, so this one test keeps Apple
    // applications out of the batch. It also covers a current_ of -1.
    if (index < 0 || index >= rowCount() || apps_[index]->isAppleSystem)
        return;
    // Holding its own pointer keeps the application at hand even if the change leads to apps_
    // being replaced.
    const InstalledAppPtr app = apps_[index];
    state_.setChecked(app, !state_.checkedApps().contains(app->id));
}

void UninstallerAppList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    const int offset = verticalScrollBar()->value();
    // Only lines touching the area to repaint are drawn, so the cost does not grow with the length
    // of the list.
    const int first = std::max(0, int((event->rect().top() + offset) / kPitch));
    const int last = std::min(rowCount() - 1, int((event->rect().bottom() + offset) / kPitch));
    for (int index = first; index <= last; ++index) {
        row(index).paint(painter, lineRect(index));
        // Icons are asked for as lines are painted, so an application never scrolled into view
        // starts no loader.
        loadIcon(FileWalk::RawPath::display(apps_[index]->path));
    }
    if (keyboardFocus_ && hasFocus() && current_ >= first && current_ <= last) {
        // The ring is drawn around its path, so half its width plus one point keeps it inside the
        // line. The bottom also clears the divider.
        const qreal inset = OV3FocusRing::kWidth / 2 + 1;
        const QRectF line
            = lineRect(current_).adjusted(inset, inset, -inset, -inset - AppListRow3::divider);
        OV3FocusRing::paint(painter, *this, OV3Shapes::continuousRect(line, 8));
    }
}

void UninstallerAppList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void UninstallerAppList::updateScrollRange()
{
    const int visible = viewport()->height();
    const qint64 total = qint64(std::ceil(rowCount() * kPitch));
    QScrollBar* bar = verticalScrollBar();
    // Twenty rows make 1320 points, so a viewport of 500 scrolls from 0 to 820. A list shorter
    // than the viewport gets the range 0 to 0.
    bar->setRange(0, int(std::max<qint64>(0, total - visible)));
    bar->setPageStep(visible);
    bar->setSingleStep(int(kPitch));
}

void UninstallerAppList::setHovered(int index)
{
    if (index == hovered_)
        return;
    // The line left eases out from where its tint stood; the line entered eases in, from
    // where it stood if it was still fading.
    const qreal left = hoverIn_.value();
    // Both values must be read before the jumps below overwrite them. Going back to a line that
    // has faded to 0.4 starts it again at 0.4, without a blink.
    const qreal entered = index == fading_ ? hoverOut_.value() : 0;
    // The line that was fading until now loses its tint at once when fading_ changes, so it needs
    // this last repaint.
    updateLine(fading_);
    fading_ = hovered_;
    hoverOut_.jumpTo(left);
    hoverOut_.change(0, AppListRow3::hoverMotion());
    hovered_ = index;
    hoverIn_.jumpTo(entered);
    // With no line under the pointer the incoming value runs back to zero.
    hoverIn_.change(index >= 0 ? 1 : 0, AppListRow3::hoverMotion());
}

void UninstallerAppList::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(rowAt(event->position()));
}

void UninstallerAppList::leaveEvent(QEvent* event)
{
    setHovered(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void UninstallerAppList::mouseReleaseEvent(QMouseEvent* event)
{
    // Lines react to the release of the left button; other buttons go to the base class.
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    const int index = rowAt(event->position());
    if (index < 0)
        return;
    // The clicked line becomes the starting point for the arrow keys, while the focus ring stays
    // hidden until a key is pressed.
    current_ = index;
    keyboardFocus_ = false;
    if (AppListRow3::tickRect(lineRect(index)).contains(event->position()))
        toggleRow(index);
    else if (AppListRow3::rowRect(lineRect(index)).contains(event->position()))
        openRow(index);
    viewport()->update();
}

void UninstallerAppList::keyPressEvent(QKeyEvent* event)
{
    keyboardFocus_ = true;
    switch (event->key()) {
    case Qt::Key_Space:
        toggleRow(current_);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openRow(current_);
        return;
    default:
        break;
    }
    // A page is one row less than fits, so a line stays in sight as a landmark: 500 / 66 gives 7,
    // less one is 6. A very low viewport still moves by one row.
    const int page = std::max(1, int(viewport()->height() / kPitch) - 1);
    const std::optional<int> to = OV3ListKeys::target(event->key(), current_, rowCount() - 1, page);
    // Keys that do not move through the list go on to the base class.
    if (!to)
        return QAbstractScrollArea::keyPressEvent(event);
    // This must come before the clamp, whose upper bound would be -1 for an empty list, below its
    // lower bound.
    if (rowCount() == 0)
        return;
    current_ = std::clamp(*to, 0, rowCount() - 1);
    ensureVisible(current_);
    viewport()->update();
    OV3PaintedListAccessible::notify(this, QAccessible::Focus);
}

void UninstallerAppList::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus that arrives other than by mouse, such as with Tab, shows the ring.
    keyboardFocus_ = event->reason() != Qt::MouseFocusReason;
    // The first focus picks the top row in sight, so the list does not jump away from where it was
    // scrolled.
    if (current_ < 0 && rowCount() > 0)
        current_ = std::max(0, rowsInSight().first);
    viewport()->update();
}

void UninstallerAppList::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The ring is painted only with focus, so it has to be cleared now.
    viewport()->update();
}

void UninstallerAppList::ensureVisible(int index)
{
    QScrollBar* bar = verticalScrollBar();
    const int top = int(index * kPitch);
    // Scrolls no further than needed: a row above lands at the top edge, one below at the bottom
    // edge, and one fully in sight moves nothing. Row 9 ends at 660, so a viewport of 500 at
    // offset 0 moves to 160.
    if (top < bar->value())
        bar->setValue(top);
    else if (top + kPitch > bar->value() + viewport()->height())
        bar->setValue(int(std::ceil(top + kPitch - viewport()->height())));
}
