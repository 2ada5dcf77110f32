#pragma once

#include "Models/ShredItem.h"

#include <QWidget>

#include <functional>

class OV3Check;
class OV3Row;
class QAbstractButton;

// One queued item of the shredder: its tick, its icon, its name over the folder it lies in,
// its size and the control that takes it off the queue (the file itself stays). The tick
// writes the item's selection first and then tells the screen; the row redraws whenever the
// item's selection changes, whoever changed it.
class ShredRow3 : public QWidget
{
    Q_OBJECT
public:
    ShredRow3(ShredItemPtr item, bool showsDivider, const QString& home,
        std::function<void()> onToggle, std::function<void()> onRemove, QWidget* parent = nullptr);

    const ShredItemPtr& item() const { return item_; }
    OV3Row* row() const { return row_; }
    OV3Check* check() const { return check_; }
    QAbstractButton* removeButton() const { return remove_; }
    // The icon before the name: an OV3FileIcon or an OV3Icon3D.
    QWidget* iconView() const { return icon_; }

private:
    ShredItemPtr item_;
    std::function<void()> onToggle_;
    OV3Row* row_ = nullptr;
    OV3Check* check_ = nullptr;
    QWidget* icon_ = nullptr;
    QAbstractButton* remove_ = nullptr;
};
