/*
 * Passes screen requests on to the application state while it exists.
 */
#include "App/AppStateNavigator.h"

#include "App/AppState.h"

AppStateNavigator::AppStateNavigator(AppState& app)
    : app_(&app)
{
}

void AppStateNavigator::go(OV3Screen target)
{
    if (app_)
        app_->go(target);
}
