#pragma once

#include <QWidget>

class QScrollBar;

// An arrow over a fade at one end of the scrolling entries, shown while entries lie beyond
// that end; a click scrolls a page towards them. Expanded, the fade runs into the panel's
// colour, so the entry cut by the edge reads as going on below it; collapsed there is no
// panel to fade into and the arrow sits on a small glass capsule.
class SidebarScrollHint3 : public QWidget
{
public:
    static constexpr int height = 26;

    SidebarScrollHint3(bool below, QScrollBar* bar, QWidget* parent);

    void setCollapsed(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool below_;
    bool collapsed_ = false;
    QScrollBar* bar_;
};
