#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

class OV3StorageBar;
class SpaceScreenModel;
class SpaceSpinner;
class SpaceUsageLegend;

// The card over the results: what was measured and how much it holds, the files and folders
// counted so far, the folder being read while a scan runs, and the stacked bar of the
// largest items with its key.
class SpaceUsageCard : public OV3GlassCard
{
    Q_OBJECT
public:
    static constexpr qreal barHeight = 16;

    explicit SpaceUsageCard(SpaceScreenModel& model, QWidget* parent = nullptr);

    // Re-reads everything it shows from the model.
    void refresh();

    QString title() const { return title_; }
    QString counts() const { return counts_; }
    // Empty while no scan runs.
    QString progress() const;
    bool showsProgress() const;
    OV3StorageBar* bar() const { return bar_; }
    SpaceUsageLegend* legend() const { return legend_; }
    SpaceSpinner* spinner() const { return spinner_; }

private:
    class Headline;
    class ProgressLine;
    class Track;

    SpaceScreenModel& model_;
    QString title_;
    QString counts_;
    Headline* headline_;
    QWidget* progressRow_;
    ProgressLine* progressText_;
    SpaceSpinner* spinner_;
    OV3StorageBar* bar_;
    SpaceUsageLegend* legend_;
};
