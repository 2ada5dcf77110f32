#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QList>
#include <QWidget>

class OV3TextBlock;

// The footer of a screen that moves chosen items to the Trash: what is chosen on two lines
// at the leading edge, the screen's buttons at the trailing one, on the footer bar padded as
// these screens pad it (44 pt at the sides, 14 above, 22 below).
class SelectionFooter : public QWidget
{
    Q_OBJECT
public:
    // Takes the buttons as its children, in their order. Each screen sets its own note under
    // the headline.
    SelectionFooter(const OV3Font& headlineFont, const QList<QWidget*>& buttons,
        const OV3Font& noteFont = OV3Fonts::system(13), QWidget* parent = nullptr);
    SelectionFooter(const OV3Font& headlineFont, QWidget* button,
        const OV3Font& noteFont = OV3Fonts::system(13), QWidget* parent = nullptr)
        : SelectionFooter(headlineFont, QList<QWidget*> { button }, noteFont, parent)
    {
    }

    OV3TextBlock* headline() const { return headline_; }
    OV3TextBlock* note() const { return note_; }

private:
    OV3TextBlock* headline_;
    OV3TextBlock* note_;
};
