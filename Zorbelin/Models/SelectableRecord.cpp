/*
 * Stores the new tick before announcing it, so slots read the current state.
 */
#include "Models/SelectableRecord.h"

void SelectableRecord::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    Q_EMIT selectedChanged(selected_);
}
