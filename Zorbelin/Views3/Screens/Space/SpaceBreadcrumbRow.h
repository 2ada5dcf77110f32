#pragma once

#include "Views3/Screens/Space/SpaceBreadcrumb.h"

#include <QRectF>
#include <QString>
#include <QWidget>

class SpaceScreenModel;

// The path row above the folder list: the drive, the folders opened on the way and the
// current folder as plain text; long paths fold their middle into "…". From the keyboard it is
// one stop: it starts on the folder one up, Left and Right move along it, Return or Space
// opens the entry.
class SpaceBreadcrumbRow : public QWidget
{
    Q_OBJECT
public:
    explicit SpaceBreadcrumbRow(SpaceScreenModel& model, QWidget* parent = nullptr);

    struct Item {
        SpaceBreadcrumb::Entry entry;
        QString text;
        QString symbol; // empty for the ellipsis and the last entry
        QRectF box;
        bool clickable = false;
    };
    // The entries as laid out now, with their boxes in widget coordinates.
    std::vector<Item> layoutItems() const;

    void refresh();
    QSize sizeHint() const override;
    // The entry the keyboard is on, among the ones that can be pressed; none without one.
    const Item* keyboardItem(const std::vector<Item>& items) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Item* itemAt(const QPointF& point, const std::vector<Item>& items) const;

    SpaceScreenModel& model_;
    // Counted from the last entry that can be pressed (the folder one up), so it stays on the
    // way back up as the path grows or shrinks.
    int keyboardFromEnd_ = 0;
};
