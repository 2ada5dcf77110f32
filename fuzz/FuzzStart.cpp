#include "FuzzSupport.h"

// libFuzzer calls this once, before the first input, in every fuzz program.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}
