// Writes the seal the installer checks into each bundle named on the command line.
#include "Platform/BundleSeal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "użycie: %s PAKIET.app…\n", argv[0]);
        return EXIT_FAILURE;
    }
    for (int i = 1; i < argc; ++i) {
        if (!Platform::writeBundleSeal(QByteArray(argv[i]))) {
            std::fprintf(stderr, "%s: nie można zapieczętować %s: %s\n", argv[0], argv[i],
                std::strerror(errno));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
