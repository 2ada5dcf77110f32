// A program that ends on SIGTERM the way the application does: it stores a setting, says
// it is ready on standard output and runs its event loop until told to quit.
//
//   quit-on-terminate-helper <settings file> [busy]
//
// With "busy" its main thread never returns to the event loop once it is ready.
#include "Platform/QuitOnTerminate.h"
#include "Platform/Settings.h"

#include <QCoreApplication>

#include <cstdio>
#include <string_view>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 3 && argv[2] == std::string_view("busy")))
        return 2;
    QCoreApplication app(argc, argv);
    QuitOnTerminate quitOnTerminate;
    Platform::LinuxSettings settings(QString::fromLocal8Bit(argv[1]));
    settings.setValue(QStringLiteral("written"), QStringLiteral("before the signal"));
    std::puts("ready");
    std::fflush(stdout);
    if (argc == 3)
        for (;;)
            ::pause();
    return app.exec();
}
