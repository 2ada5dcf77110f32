#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Models/OV3SidebarItem.h"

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
// that ends above it, and an arrow over a fade at the region's cut edge says that more
// entries lie beyond it and scrolls to them.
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

// One entry of the sidebar.
class SidebarButton3 : public QWidget
{
    Q_OBJECT
public:
    SidebarButton3(const OV3SidebarItem& item, AppLogger& logger, QWidget* parent = nullptr);

    const OV3SidebarItem& item() const { return item_; }
    bool isActive() const { return active_; }
    bool isHovering() const { return hovering_; }
    // How far the hover look has come, 0 (none) to 1 (full).
    qreal hoverProgress() const { return hover_.value(); }
    void setActive(bool active);
    void setCollapsed(bool collapsed);
    void setMotionClock(const OV3Transition::Clock& clock) { hover_.setClock(clock); }
    QString tooltipText() const { return item_.help(); }
    OVInstantTooltipBinding* tooltip() const { return tooltip_; }
    // A press as the pointer makes it: the log line, then the action.
    void press();
    void setHovering(bool hovering);

Q_SIGNALS:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QSize sizeHint() const override;

private:
    OV3SidebarItem item_;
    AppLogger& logger_;
    bool active_ = false;
    bool hovering_ = false;
    bool collapsed_ = false;
    OV3Transition hover_;
    OVInstantTooltipBinding* tooltip_ = nullptr;
};

// The disk figures as a bar; a click opens the space map.
class SidebarDiskWidget3 : public QWidget
{
    Q_OBJECT
public:
    SidebarDiskWidget3(AppState& app, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);
    QString figuresText() const;
    QColor gradientStart() const;
    OVInstantTooltipBinding* tooltip() const { return tooltip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    int boxHeight() const;

    AppState& app_;
    bool collapsed_ = false;
    OVInstantTooltipBinding* tooltip_ = nullptr;
};
