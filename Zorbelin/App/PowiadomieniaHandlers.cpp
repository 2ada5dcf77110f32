/*
 * Turns clicks on notifications into changes of the application's state, through a handler
 * registered in a process-wide seam. The handler holds the state weakly, and both kinds of click
 * clear the active sheet before they show anything.
 */
#include "App/PowiadomieniaHandlers.h"

#include "App/AppState.h"
#include "Services/Updates/NotificationClickHandler.h"

#include <QPointer>

namespace
{

// Bound to the state it was installed for: once that is gone a click changes nothing.
class AppStateClickHandler : public NotificationClickHandler
{
public:
    explicit AppStateClickHandler(AppState& app)
        : state_(&app)
    {
    }

    void poKlikniecu() override
    {
        // The update may be gone by the time of the click; then the open sheet is left alone too.
        if (!state_ || !state_->availableUpdate())
            return;
        state_->setActiveSheet(std::nullopt);
        state_->pokazPopupAktualizacji(state_->availableUpdate()->latestVersion);
    }

    void poKlikniecuStanu(PowiadomieniaStanu::Rodzaj) override
    {
        if (!state_)
            return;
        state_->setActiveSheet(std::nullopt);
        state_->go(OV3Screen::junk);
    }

private:
    QPointer<AppState> state_;
};

} // namespace

namespace PowiadomieniaHandlers
{

void install(AppState& app)
{
    Platform::Seam<NotificationClickHandler>::set(std::make_shared<AppStateClickHandler>(app));
}

} // namespace PowiadomieniaHandlers
