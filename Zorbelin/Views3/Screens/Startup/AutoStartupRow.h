#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AutoRowState;
class OV3Row;
class OV3Spinner;
class OV3TextBlock;
class OV3Toggle;
class OVInstantTooltipBinding;
class QVBoxLayout;
class StartupItem;
class StartupOwnerResolver;

// The row of one startup item: the owner's icon or a category tile, the name and the
// explanation, the verdict badge, the status text and the switch, and under it the notice of
// the last switch. Everything it shows comes from its AutoRowState and the item; the switch
// only asks the state to switch.
class AutoStartupRow : public QWidget
{
    Q_OBJECT
public:
    // `owners` answers the owning application from its cache, filled before the list came.
    AutoStartupRow(AutoRowState& state, StartupOwnerResolver& owners, QWidget* parent = nullptr);

    // The notice for a message, its "Zamknij" calling `onClose`.
    static QWidget* errorBox(const QString& message, std::function<void()> onClose);

    // Gone once a new listing replaced the rows, while this row waits to be deleted.
    AutoRowState& state() const { return *state_; }
    OV3Row* row() const { return row_; }
    OV3Toggle* toggle() const { return toggle_; }
    OV3Spinner* spinner() const { return spinner_; }
    OV3TextBlock* statusText() const { return status_; }
    QWidget* notice() const { return noticeSlot_; }
    QWidget* noticeDivider() const { return noticeDivider_; }

private:
    void refreshItem();
    void refreshState();

    QPointer<AutoRowState> state_;
    // Kept apart from the state: a switch may still announce a change of the item after a
    // new listing dropped the state and before this row is deleted.
    std::shared_ptr<StartupItem> item_;
    OV3Row* row_ = nullptr;
    OV3TextBlock* status_ = nullptr;
    OV3Toggle* toggle_ = nullptr;
    OVInstantTooltipBinding* tooltip_ = nullptr;
    QWidget* spinnerFrame_ = nullptr;
    OV3Spinner* spinner_ = nullptr;
    QWidget* noticeSlot_ = nullptr;
    QVBoxLayout* noticeHost_ = nullptr;
    QWidget* noticeDivider_ = nullptr;
    std::optional<QString> shownNotice_;
};
