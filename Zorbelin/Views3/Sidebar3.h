#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Models/OV3SidebarItem.h"
#include "Views3/SidebarButton3.h"
#include "Views3/SidebarDiskWidget3.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppState;
class AppLogger;
class OV3Overflow;
class OVInstantTooltipBinding;
class QPainter;
class QScrollArea;
class QScrollBar;
class SmartCareOrchestrator;
class SidebarButton3;
class SidebarDiskWidget3;
class SidebarScrollHint3;
class SidebarSeparator3;

// The navigation column: home, the nine tools, the analysis section and settings, with the
// disk widget at the bottom. Expanded 250 points wide, collapsed 64. The column needs about
// 790 points for every entry at its full size, more than a window of the minimum height (or
// of 850) gives it; then the entries above the disk widget scroll in a region of their own
// that ends above it, through the middle of an entry, and an arrow below the region's cut
// edge says that more entries lie beyond it and scrolls to them.
class Sidebar3 : public QWidget
{
    Q_OBJECT
public:
    Sidebar3(AppState& app, SmartCareOrchestrator& orchestrator, AppLogger& logger,
        QWidget* parent = nullptr);

    // Moves to the mode along the sidebar motion, or at once with Reduce Motion on.
    void setCollapsed(bool collapsed);
    bool collapsed() const { return collapsed_; }
    // The width the column has at this moment of its motion.
    int currentWidth() const;
    // The clock of every motion in the column; tests move it by hand.
    void setMotionClock(const OV3Transition::Clock& clock);

    // The entries in the order shown, section by section.
    static QList<OV3SidebarItem> homeEntry();
    static QList<OV3SidebarItem> toolEntries();
    static OV3SidebarItem settingsEntry();

    SidebarButton3* button(OV3Screen screen) const;
    SidebarDiskWidget3* diskWidget() const { return disk_; }
    QScrollArea* entryScroller() const { return scroller_; }
    // The thin bar over the column's margin; shown only while the entries do not fit.
    QScrollBar* scrollIndicator() const { return scrollIndicator_; }
    // The arrows at the region's ends, shown while entries lie beyond that end.
    QWidget* moreAboveHint() const;
    QWidget* moreBelowHint() const;
    // What a press of an entry does after its own log line.
    void navigate(OV3Screen requested);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshHighlight();
    void refreshScrollHints();
    void paintPanel(QPainter& painter, const QRectF& body) const;

    AppState& app_;
    SmartCareOrchestrator& orchestrator_;
    AppLogger& logger_;
    bool collapsed_ = false;
    OV3Transition width_;
    OV3Overflow* overflow_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QScrollBar* scrollIndicator_ = nullptr;
    SidebarScrollHint3* moreAbove_ = nullptr;
    SidebarScrollHint3* moreBelow_ = nullptr;
    QList<SidebarButton3*> buttons_;
    QList<SidebarSeparator3*> separators_;
    SidebarDiskWidget3* disk_ = nullptr;
};
