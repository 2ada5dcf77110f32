// A copy of the program as far as the single-instance claim goes, in the runtime folder of
// XDG_RUNTIME_DIR:
//
//   single-instance-helper quitting
//       claims, begins the way out as a quit does, prints "quitting" and runs its event loop
//       until its standard input closes;
//   single-instance-helper start
//       claims, and prints "claimed" or "refused".
#include "Foundation/WayOut.h"
#include "Views3/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string_view mode = argv[1];
    QCoreApplication app(argc, argv);
    SingleInstance instance([] {
        std::puts("shown");
        std::fflush(stdout);
    });
    const bool claimed = instance.claim();
    if (mode == "start") {
        std::puts(claimed ? "claimed" : "refused");
        return 0;
    }
    if (mode != "quitting" || !claimed)
        return 2;
    WayOut::begin();
    std::puts("quitting");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [] { QCoreApplication::exit(0); });
    return QCoreApplication::exec();
}
