#pragma once

#include "DesignSystem3/Surfaces/OV3SheetPanel.h"
#include "Models/PrivacyItem.h"

#include <functional>

class OV3TextBlock;
class QAbstractButton;
class QLabel;
class QVBoxLayout;

// One privacy source opened path by path: its details with their sizes, the locked ones
// marked, the total of the current choice, sorting by size and select-all. "Gotowe" hands
// the choice back to the screen, which decides what the source's own flag becomes; the
// close button (and Escape, through the sheet host) leaves that flag alone.
class PrivacyDetailSheet : public OV3SheetPanel
{
    Q_OBJECT
public:
    static constexpr QSize fixedSize { 640, 560 };

    PrivacyDetailSheet(PrivacyItemPtr item, std::function<void()> onDone,
        std::function<void()> onClose, QWidget* parent = nullptr);

    const PrivacyItemPtr& item() const { return item_; }
    bool sortBySize() const { return sortBySize_; }
    int selectionVersion() const { return selectionVersion_; }
    QAbstractButton* closeButton() const { return close_; }
    QAbstractButton* doneButton() const { return done_; }
    QAbstractButton* sortButton() const { return sort_; }
    QAbstractButton* selectAllButton() const { return selectAll_; }
    QString summaryText() const;
    // The detail rows in the order shown.
    QList<QWidget*> rows() const;

    QSize sizeHint() const override { return fixedSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggled();
    void refresh();
    void rebuildList();

    PrivacyItemPtr item_;
    std::function<void()> onDone_;
    std::function<void()> onClose_;
    bool sortBySize_ = true;
    int selectionVersion_ = 0;
    QAbstractButton* close_ = nullptr;
    QAbstractButton* done_ = nullptr;
    QAbstractButton* sort_ = nullptr;
    QAbstractButton* selectAll_ = nullptr;
    OV3TextBlock* summary_ = nullptr;
    QVBoxLayout* list_ = nullptr;
};
