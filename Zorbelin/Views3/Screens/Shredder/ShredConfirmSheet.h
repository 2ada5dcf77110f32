#pragma once

#include "Models/ShredItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class OV3Button;
class OV3TextBlock;
class QAbstractButton;

// The last question before a run: what goes and how much, that it cannot be undone, and a
// tick the user must set before the destructive button wakes. Return presses nothing here;
// Escape, through the window's sheet host, keeps the files. Each showing is a new sheet, so
// the tick always starts unset.
class ShredConfirmSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int width = 520;

    // `bytes` is shown as given.
    ShredConfirmSheet(QList<ShredItemPtr> items, qint64 bytes, std::function<void()> onConfirm,
        std::function<void()> onCancel, QWidget* parent = nullptr);

    bool understood() const { return understood_; }
    OV3TextBlock* titleText() const { return title_; }
    // The names listed, then the line of those not listed when there is one.
    const QList<OV3TextBlock*>& listLines() const { return lines_; }
    QAbstractButton* understoodBox() const { return box_; }
    OV3Button* keepButton() const { return keep_; }
    OV3Button* confirmButton() const { return confirm_; }

    QSize sizeHint() const override { return { width, heightForWidth(width) }; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUnderstood(bool understood);

    bool understood_ = false;
    OV3TextBlock* title_ = nullptr;
    QList<OV3TextBlock*> lines_;
    QAbstractButton* box_ = nullptr;
    OV3Button* keep_ = nullptr;
    OV3Button* confirm_ = nullptr;
};
