#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include <vector>

class FullFileListModel;

// The path list of the full file list sheet: one line of text per path, shortened in the
// middle, with rows of one height. Only the rows in sight are read and painted, so a batch of
// new paths costs an update of the scroll range, and one repaint only when it lands in sight;
// a general item view lays out every row again instead. Rows can be chosen with the mouse
// (Shift and Ctrl extend) and the keys, and copied as text; they have no other action. Screen
// readers are told of the rows in sight, which painted rows would not give them.
class FullFileListView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit FullFileListView(FullFileListModel& model, QWidget* parent = nullptr);

    static constexpr int rowInsetX = 8;
    static constexpr int rowInsetY = 2;

    int rowHeight() const;
    int rowCount() const;
    // The row under `y` in viewport coordinates, or -1 below the last row.
    int rowAt(int y) const;
    int firstVisibleRow() const;
    // The last row at least partly in sight, or -1 when no row is.
    int lastVisibleRow() const;
    // A row's line in viewport coordinates.
    QRect rowRect(int row) const;
    // The whole path of a row; the row must exist.
    const QString& pathAt(int row) const;
    int currentRow() const { return current_; }
    bool isSelected(int row) const;
    // The chosen paths in row order.
    QStringList selectedPaths() const;
    void selectAll();
    void clearSelection();
    // The text a row shows at the current width.
    QString displayedText(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Row ranges, inclusive, kept disjoint and ordered.
    using Ranges = std::vector<std::pair<int, int>>;

    void onRowsInserted(int first, int last);
    void onReset();
    void updateScrollRange();
    void moveCurrent(int row, Qt::KeyboardModifiers modifiers);
    void chooseRange(int from, int to, bool keepOthers);
    void selectionChanged();
    void toggle(int row);
    void ensureVisible(int row);
    void copySelection() const;
    static Ranges merged(Ranges ranges);

    FullFileListModel& model_;
    Ranges selected_;
    // The selection before the current Shift or drag extension started.
    Ranges base_;
    int anchor_ = -1;
    int current_ = -1;
};
