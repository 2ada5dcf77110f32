#include "App/PowiadomieniaHandlers.h"

#include "App/AppState.h"
#include "Services/Updates/DelegatPowiadomien.h"

#include <QPointer>

namespace PowiadomieniaHandlers
{

void install(AppState& app)
{
    QPointer<AppState> state(&app);
    DelegatPowiadomien& delegate = DelegatPowiadomien::shared();
    delegate.poKlikniecu = [state] {
        if (!state || !state->availableUpdate())
            return;
        state->setActiveSheet(std::nullopt);
        state->pokazPopupAktualizacji(state->availableUpdate()->latestVersion);
    };
    delegate.poKlikniecuStanu = [state](PowiadomieniaStanu::Rodzaj) {
        if (!state)
            return;
        state->setActiveSheet(std::nullopt);
        state->go(OV3Screen::junk);
    };
}

} // namespace PowiadomieniaHandlers
