#include "App/ProgramQuit.h"

#include "App/TrashRun.h"
#include "Foundation/WayOut.h"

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
    // A removal stops after its item and writes its record.
    TrashRun::windDownThen(std::move(quit));
}

void quit()
{
    windDownThen([] { QCoreApplication::exit(0); });
}

} // namespace ProgramQuit
