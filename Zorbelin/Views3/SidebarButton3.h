#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Models/OV3SidebarItem.h"

#include <QPointer>
#include <QWidget>

class AppLogger;
class OVInstantTooltipBinding;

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
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

private:
    OV3SidebarItem item_;
    AppLogger& logger_;
    bool active_ = false;
    bool hovering_ = false;
    bool collapsed_ = false;
    // The window the pointer's leaving is watched on.
    QPointer<QWidget> watchedWindow_;
    OV3Transition hover_;
    OVInstantTooltipBinding* tooltip_ = nullptr;
};
