/*
 * Cleans nothing itself: running the action only navigates to the junk screen.
 */
#include "App/SafeCleanAction.h"

#include "App/AppState.h"

void SafeCleanAction::run() const
{
    app.go(OV3Screen::junk);
}
