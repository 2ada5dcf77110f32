#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

// The scrolling region of the sidebar's entries. While they do not all fit, its visible part
// ends through the middle of an entry, never in the gap between two: an entry cut by the
// edge is what shows plainly that the list goes on, where a list cut between entries looks
// like its end. What the region has left below that edge stays empty.
class SidebarEntryScroller3 : public QScrollArea
{
public:
    explicit SidebarEntryScroller3(QWidget* parent = nullptr);

    // The entries whose middles the edge may cut, in the content's order.
    void setRows(const QList<QWidget*>& rows);

    // The visible height for a region of `room` points: all of it when the content fits,
    // else the most that ends through an entry's name (45 to 62 % into it, where its name is).
    // `rows` are the entries' top edges and heights in the content.
    static int visibleHeight(int room, int contentHeight, const QList<QPair<int, int>>& rows);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleCut();
    void cut();

    QList<QPointer<QWidget>> rows_;
    bool cutPending_ = false;
};
