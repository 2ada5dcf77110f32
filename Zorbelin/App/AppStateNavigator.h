#pragma once

#include "Services/Core/ScreenNavigator.h"

#include <QPointer>

class AppState;

// Opens screens by the application state's own navigation; once the state is gone it opens
// nothing.
class AppStateNavigator : public ScreenNavigator
{
public:
    explicit AppStateNavigator(AppState& app);
    void go(OV3Screen target) override;

private:
    QPointer<AppState> app_;
};
