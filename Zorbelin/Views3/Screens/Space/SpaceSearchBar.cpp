/*
 * Passes what is typed to the model as its search word, and in refresh() copies the word and its
 * result count back into the field. The bar does not listen for the model's changed() itself, so
 * the code that holds it has to call refresh() when the word or the results change.
 */
#include "Views3/Screens/Space/SpaceSearchBar.h"

#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Space/SpaceScreenModel.h"

#include <QLineEdit>

namespace
{

OV3SearchField::Measures spaceSearchMeasures()
{
    OV3SearchField::Measures measures;
    measures.radius = 14;
    measures.padding = { 14, 10, 14, 10 };
    measures.spacing = 10;
    measures.glassPoints = 13;
    measures.textPoints = 14;
    measures.clearPoints = 14;
    measures.ringRadius = 14;
    return measures;
}

} // namespace

SpaceSearchBar::SpaceSearchBar(SpaceScreenModel& model, QWidget* parent)
    : OV3SearchField(QStringLiteral("Szukaj pliku lub folderu…"),
        QStringLiteral("Wyczyść szukanie"), spaceSearchMeasures(), parent)
    , model_(model)
    , count_(new OV3TextBlock({}, OV3Fonts::system(12.5), OV3::Palette::ink3(), this))
{
    setObjectName(QStringLiteral("space-search"));
    field()->setObjectName(QStringLiteral("space-search-field"));
    count_->setObjectName(QStringLiteral("space-search-count"));
    addTrailing(count_);
    connect(this, &OV3SearchField::edited, this,
        [this](const QString& text) { model_.setSzukaneSlowo(text); });
    // A bar made while a word is already set shows it from the start.
    refresh();
}

void SpaceSearchBar::refresh()
{
    setText(model_.szukaneSlowo());
    const bool typed = !model_.szukaneSlowo().isEmpty();
    count_->setVisible(typed);
    // The count is asked for only while a word is set.
    if (typed)
        count_->setText(model_.resultCountText());
}
