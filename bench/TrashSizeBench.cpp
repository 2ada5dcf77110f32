// Measures the user's Trash as the Mac-state notifications do, once, in a process of its
// own, so a script can time whole runs against du on the same folder.
//   TrashSizeBench --measure   prints the bytes counted in $HOME/.Trash and the seconds taken
#include "Services/Updates/PowiadomieniaStanu.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 || std::strcmp(argv[1], "--measure") != 0) {
        std::fprintf(stderr, "usage: %s --measure\n", argv[0]);
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    const qint64 bytes = PowiadomieniaStanu::rozmiarKosza();
    std::printf(
        "bytes %lld\nseconds %.4f\n", static_cast<long long>(bytes), timer.nsecsElapsed() / 1e9);
    return 0;
}
