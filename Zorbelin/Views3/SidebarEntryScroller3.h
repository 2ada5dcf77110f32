#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>

// The scrolling region of the sidebar's entries. While they do not all fit, its visible part
// ends through the middle of an entry, never in the gap between two: an entry cut by the
// edge is what shows plainly that the list goes on, where a list cut between entries looks
// like its end. What the region leaves below that edge is handed to its owner, which keeps
// it empty below the arrow that follows the region, so the arrow stays right at the cut.
class SidebarEntryScroller3 : public QScrollArea
{
public:
    explicit SidebarEntryScroller3(QWidget* parent = nullptr);

    // Told the height the region leaves over each time it changes; the owner's layout takes
    // it from the region, whose room is its height and that slack together.
    std::function<void(int slack)> onSlackChanged;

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
    int slack_ = 0;
};
