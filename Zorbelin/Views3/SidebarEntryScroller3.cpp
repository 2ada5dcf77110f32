#include "Views3/SidebarEntryScroller3.h"

#include <QEvent>
#include <QMetaObject>

#include <algorithm>

SidebarEntryScroller3::SidebarEntryScroller3(QWidget* parent)
    : QScrollArea(parent)
{
}

void SidebarEntryScroller3::setRows(const QList<QWidget*>& rows)
{
    rows_.clear();
    for (QWidget* row : rows)
        rows_.append(row);
    if (widget())
        widget()->installEventFilter(this);
    scheduleCut();
}

int SidebarEntryScroller3::visibleHeight(
    int room, int contentHeight, const QList<QPair<int, int>>& rows)
{
    if (contentHeight <= room)
        return room;
    int best = 0;
    for (const auto& [top, height] : rows) {
        // Through the entry's name: with three quarters in view the whole name shows and
        // the entry reads as complete.
        const int least = top + height * 45 / 100;
        const int most = top + height * 62 / 100;
        if (least <= room)
            best = std::max(best, std::min(room, most));
    }
    // A region too low for a quarter of the first entry shows what it can.
    return best > 0 ? best : room;
}

void SidebarEntryScroller3::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    scheduleCut();
}

bool SidebarEntryScroller3::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        scheduleCut();
    return QScrollArea::eventFilter(watched, event);
}

void SidebarEntryScroller3::scheduleCut()
{
    // After the content's own layout has placed the entries.
    if (cutPending_)
        return;
    cutPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { cut(); }, Qt::QueuedConnection);
}

void SidebarEntryScroller3::cut()
{
    cutPending_ = false;
    QWidget* content = widget();
    if (!content)
        return;
    QList<QPair<int, int>> rows;
    for (const QPointer<QWidget>& row : std::as_const(rows_)) {
        if (row)
            rows.append({ row->mapTo(content, QPoint()).y(), row->height() });
    }
    const int room = height() - frameWidth() * 2 + slack_;
    const int slack = room - visibleHeight(room, content->sizeHint().height(), rows);
    if (slack == slack_)
        return;
    slack_ = slack;
    if (onSlackChanged)
        onSlackChanged(slack_);
}
