#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"
#include "Models/MaintenanceTask.h"

#include <QWidget>

#include <optional>

class MaintenanceScreenState;
class OV3Badge;
class OV3Button;
class OV3Icon3D;
class OV3TextBlock;
class QVBoxLayout;

// The row of one maintenance task: its tile, title, badge, description, the extra line and
// the success line, the run button or the progress line at its end, and under it the box of
// a failure. What it shows comes from the screen's state; its controls only call it.
class MaintenanceRow : public QWidget
{
    Q_OBJECT
public:
    MaintenanceRow(MaintenanceScreenState& state, MaintenanceTask task, bool showsDivider,
        QWidget* parent = nullptr);

    MaintenanceTask task() const { return task_; }
    OV3Button* runButton() const { return run_; }
    QWidget* progress() const { return progress_; }
    OV3TextBlock* extraText() const { return extra_; }
    OV3TextBlock* successText() const { return success_; }
    QWidget* successLine() const { return successLine_; }
    QWidget* errorSlot() const { return errorSlot_; }
    qreal iconOpacity() const;
    bool isHovered() const { return hovered_; }

    static QString symbol(MaintenanceTask task);

    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MaintenanceScreenState& state_;
    MaintenanceTask task_;
    QWidget* main_ = nullptr;
    OV3Icon3D* icon_ = nullptr;
    OV3TextBlock* extra_ = nullptr;
    OV3Badge* recommended_ = nullptr;
    QWidget* successLine_ = nullptr;
    OV3TextBlock* success_ = nullptr;
    OV3Button* run_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* errorSlot_ = nullptr;
    QVBoxLayout* errorHost_ = nullptr;
    std::optional<QString> shownError_;
    bool hovered_ = false;
    OV3Transition hover_;
};
