#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QWidget>

class OV3TextBlock;

// The footer of a screen that moves chosen items to the Trash: what is chosen on two lines
// at the leading edge, the screen's button at the trailing one, on the footer bar padded as
// these screens pad it (44 pt at the sides, 14 above, 22 below).
class SelectionFooter : public QWidget
{
    Q_OBJECT
public:
    // Takes the button as its child. Each screen sets its own note under the headline.
    SelectionFooter(const OV3Font& headlineFont, QWidget* button,
        const OV3Font& noteFont = OV3Fonts::system(13), QWidget* parent = nullptr);

    OV3TextBlock* headline() const { return headline_; }
    OV3TextBlock* note() const { return note_; }

private:
    OV3TextBlock* headline_;
    OV3TextBlock* note_;
};
