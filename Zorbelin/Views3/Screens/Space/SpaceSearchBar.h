#pragma once

#include "DesignSystem3/Controls/OV3SearchField.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"

class SpaceScreenModel;

// The search field over the folder list, bound to the model's search word, with the result
// count shown while something is typed.
class SpaceSearchBar : public OV3SearchField
{
    Q_OBJECT
public:
    explicit SpaceSearchBar(SpaceScreenModel& model, QWidget* parent = nullptr);

    OV3TextBlock* count() const { return count_; }

    void refresh();

private:
    SpaceScreenModel& model_;
    OV3TextBlock* count_;
};
