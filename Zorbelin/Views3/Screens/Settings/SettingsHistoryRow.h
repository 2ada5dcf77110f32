#pragma once

#include "Views3/Screens/Settings/SettingsScreenState.h"

#include <QWidget>

#include <functional>

class OV3TextBlock;
class QAbstractButton;

// One cleanup of the settings' history: its tile, the screen that cleaned with when, how many
// items and how much, and the undo button or what became of the entry. Every row but the
// first has a rule above it.
class SettingsHistoryRow : public QWidget
{
    Q_OBJECT
public:
    SettingsHistoryRow(const SettingsScreenState::HistoryRow& row, bool ruleAbove,
        std::function<void()> undo, QWidget* parent = nullptr);

    const SettingsScreenState::HistoryRow& row() const { return row_; }
    bool hasRuleAbove() const { return ruleAbove_; }
    // "Przywróć"; none when the entry cannot be undone.
    QAbstractButton* undoButton() const { return undo_; }
    // "Przywrócone", "Przywracam…" or "Kosz opróżniony"; none beside the button.
    QString endText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsScreenState::HistoryRow row_;
    bool ruleAbove_;
    QAbstractButton* undo_ = nullptr;
    OV3TextBlock* endLabel_ = nullptr;
};
