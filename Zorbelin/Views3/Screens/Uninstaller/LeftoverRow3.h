#pragma once

#include "Models/AppLeftover.h"

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QWidget>

#include <functional>

class OV3Badge;
class OV3Check;
class QHBoxLayout;
class QMenu;

// One leftover of the shown application: its tick, its path, the "Dane programu" badge for
// an item that may hold the user's data, and its size. The tick reads off while the
// application is not in the batch; ticking it chooses the item and tells the owner, who puts
// the application in the batch. Its context menu reveals the item or copies its path.
class LeftoverRow3 : public QWidget
{
    Q_OBJECT
public:
    LeftoverRow3(AppLeftoverPtr item, bool appIsChecked, bool showsDivider,
        std::function<void(bool)> onToggle, QWidget* parent = nullptr);

    const AppLeftoverPtr& item() const { return item_; }
    bool appIsChecked() const { return appIsChecked_; }
    void setAppIsChecked(bool checked);
    bool showsDivider() const { return showsDivider_; }
    bool isHovered() const { return hovered_; }
    OV3Check* check() const { return check_; }
    QMenu* makeMenu(QWidget* parent);
    void revealInFileManager() const;
    void copyPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setHovered(bool hovered);
    void setNarrow(bool narrow);

    AppLeftoverPtr item_;
    bool appIsChecked_;
    bool showsDivider_;
    std::function<void(bool)> onToggle_;
    bool hovered_ = false;
    OV3Transition hover_;
    OV3Check* check_ = nullptr;
    OV3Badge* badge_ = nullptr;
    QWidget* size_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QHBoxLayout* secondLine_ = nullptr;
    bool narrow_ = false;
};
