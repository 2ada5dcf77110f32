#pragma once

class OV3Button;
class QAbstractButton;
class QWidget;

// The button Return presses in a sheet or a screen. Unless a button is told otherwise, the one
// primary button of what is shown is the default; a destructive one never is by itself, and
// two primary buttons side by side leave the choice to the user.
namespace OV3DefaultButton
{

void set(OV3Button& button, bool isDefault);
// A button Return never presses, even with the keyboard on it: one whose press cannot be
// undone (a deletion past the Trash), which only a click or Space confirms.
void keepFromReturn(QAbstractButton& button);
// The default among what scope shows now, a scaled scene's content included; none when
// there is none.
OV3Button* in(const QWidget& scope);
// Presses scope's default when it is enabled; true when scope has a default at all, so that
// Return goes nowhere else.
bool press(const QWidget& scope);
// Return with the keyboard on `focused` (none when it is elsewhere): a push button there is
// pressed, as a click or Space would, a move to the Trash included, unless it is kept from
// Return; a check box, a switch or any other control leaves Return to scope's default. True
// when Return goes nowhere else.
bool pressOnReturn(const QWidget& scope, QWidget* focused);

} // namespace OV3DefaultButton
