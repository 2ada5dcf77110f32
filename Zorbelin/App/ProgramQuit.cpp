#include "App/ProgramQuit.h"

#include "App/ShredStore.h"
#include "App/TrashRun.h"
#include "Foundation/WayOut.h"
#include "Services/Core/CleanupJournal.h"

#include <QCoreApplication>

namespace ProgramQuit
{

void windDownThen(std::function<void()> quit)
{
    static bool windingDown = false;
    if (windingDown)
        return;
    windingDown = true;
    WayOut::begin();
    // Each kind of run stops after its item and writes its record; the journal's saves of
    // them all are awaited last.
    TrashRun::windDownThen([quit = std::move(quit)]() mutable {
        CleanupJournal::thenWhenUndosEnded([quit = std::move(quit)]() mutable {
            ShredStore::thenWhenShredsEnded([quit = std::move(quit)]() mutable {
                CleanupJournal::thenWhenSaved(std::move(quit));
            });
        });
    });
}

void quit()
{
    windDownThen([] { QCoreApplication::exit(0); });
}

} // namespace ProgramQuit
