#pragma once

#include "Views3/Screens/Space/SpaceFolderRow.h"

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QWidget>

class OV3FrameTimer;

class SpaceScreenModel;

// The list card of the space map: one painted row per item of the current folder or per
// search result. Only rows inside the exposed area are built and painted, so the list stays
// smooth for folders of any size inside the screen's scroll view.
class SpaceFolderList : public QWidget
{
    Q_OBJECT
public:
    explicit SpaceFolderList(SpaceScreenModel& model, QWidget* parent = nullptr);

    static constexpr qreal placeholderHeight = 90;
    static constexpr qreal radius = 20;

    // Re-reads the rows' count after the tree, the folder or the search changed.
    void refresh();
    int rowCount() const { return rowCount_; }
    QRectF rowRect(int index) const;
    int rowAt(const QPointF& point) const;
    int hoveredRow() const { return hovered_; }
    // The row the keyboard is on: arrows move it, Return or Space opens it.
    int currentRow() const { return current_; }
    SpaceFolderRow row(int index) const;
    // What a click on the row does: opens its folder or reveals its file.
    void openRow(int index);
    void setClock(OV3Transition::Clock clock) { clock_ = std::move(clock); }
    qreal spinnerAngle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintPlaceholder(QPainter& painter);
    // Rows are on their way: a scan runs or a search has not answered yet.
    bool waiting() const;
    void setHovered(int index);
    void setCurrent(int index);
    void showCurrent();

    SpaceScreenModel& model_;
    int rowCount_ = 0;
    int hovered_ = -1;
    int current_ = 0;
    OV3Transition::Clock clock_;
    OV3FrameTimer* frames_ = nullptr;
};
