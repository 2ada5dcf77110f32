/*
 * Builds a row of a 14-pixel spinner and one text. The row has no parent, so the caller must put
 * it into a layout or otherwise own it.
 */
#include "Views3/Screens/Maintenance/MaintenanceProgress.h"

#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Surfaces/OV3Stack.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>

QWidget* maintenanceProgress(const QString& text, OV3TextBlock** label)
{
    auto* progress = new QWidget;
    auto* row = new QHBoxLayout(progress);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* spinner = new OV3Spinner(OV3::Palette::ink2(), 2);
    spinner->setFixedSize(14, 14);
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    auto* words = OV3Stack::text(text, OV3Fonts::system(12, QFont::DemiBold), OV3::Palette::ink2());
    row->addWidget(words, 0, Qt::AlignVCenter);
    // The row owns the text block, so the pointer handed out is valid only while the row lives.
    if (label)
        *label = words;
    return progress;
}
