#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"

class OV3SymbolButton;
class QLineEdit;
class SpaceScreenModel;

// The search field over the folder list, with the result count and the clear button shown
// while something is typed.
class SpaceSearchBar : public OV3GlassCard
{
    Q_OBJECT
public:
    explicit SpaceSearchBar(SpaceScreenModel& model, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    OV3TextBlock* count() const { return count_; }
    OV3SymbolButton* clearButton() const { return clear_; }

    void refresh();

private:
    SpaceScreenModel& model_;
    QLineEdit* field_;
    OV3TextBlock* count_;
    OV3SymbolButton* clear_;
};
