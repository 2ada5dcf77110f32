#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Views3/Screens/Uninstaller/AppListRow3.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QSet>

class UninstallerScreenState;

// The uninstaller's list of applications: one painted line per application the state shows,
// in the state's order. Only the lines in sight are painted, ticks included. A click on the
// tick box ticks, a click on the row shows the application; from the keyboard the arrows
// move the current line, Space ticks it and Return shows it. Screen readers are told of the
// lines in sight.
class UninstallerAppList : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit UninstallerAppList(UninstallerScreenState& state, QWidget* parent = nullptr);

    // Re-reads the lines after the state changed.
    void refresh();
    int rowCount() const { return int(apps_.size()); }
    const QList<InstalledAppPtr>& apps() const { return apps_; }
    AppListRow3 row(int index) const;
    // A line in viewport coordinates.
    QRectF lineRect(int index) const;
    // The line under a viewport point, or -1.
    int rowAt(const QPointF& point) const;
    std::pair<int, int> rowsInSight() const;
    int currentRow() const { return current_; }
    int hoveredRow() const { return hovered_; }
    // What a click on the line's row or on its tick box does.
    void openRow(int index);
    void toggleRow(int index);
    // The clock the hover tints ease on; tests set one of their own.
    void setClock(const OV3Transition::Clock& clock);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollRange();
    void setHovered(int index);
    void updateLine(int index);
    // Starts loading the icon of a line in sight that has none in the shared cache yet.
    void loadIcon(const QString& path);
    void ensureVisible(int index);

    UninstallerScreenState& state_;
    QList<InstalledAppPtr> apps_;
    int hovered_ = -1;
    // The line the pointer left, whose tint is still easing out.
    int fading_ = -1;
    OV3Transition hoverIn_;
    OV3Transition hoverOut_;
    int current_ = -1;
    // The paths whose icons were asked for: an icon that cannot be read is not asked for
    // again while the list lives.
    QSet<QString> iconsAsked_;
    // The ring marks the current line for the keyboard's user, not after a click.
    bool keyboardFocus_ = false;
};
