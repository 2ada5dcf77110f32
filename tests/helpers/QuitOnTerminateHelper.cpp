// A program that ends on SIGTERM the way the application does: it stores a setting, says
// it is ready on standard output and runs its event loop until told to quit.
#include "Platform/QuitOnTerminate.h"
#include "Platform/Settings.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    QCoreApplication app(argc, argv);
    QuitOnTerminate quitOnTerminate;
    Platform::LinuxSettings settings(QString::fromLocal8Bit(argv[1]));
    settings.setValue(QStringLiteral("written"), QStringLiteral("before the signal"));
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
