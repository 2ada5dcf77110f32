// A program that installs the crash sentinel and then crashes, so a test sees what a whole
// process leaves behind. A forked copy of the test program cannot stand in for it: the test's
// other threads may hold a lock at the fork that the copy's first thread or allocation then
// waits on for ever.
//
//   crash-sentinel-helper fault                     writes through a null pointer
//   crash-sentinel-helper exception                 an exception leaves a thread
//   crash-sentinel-helper exception-default-abort   the same, abort() left to its default
//
// The marker goes where the environment's data folder puts it.
#include "Services/Core/CrashSentinel.h"
#include "support/DeliberateFault.h"

#include <QCoreApplication>

#include <csignal>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace
{

// On the main thread nothing would be uncaught either; one that leaves a thread's function
// is.
template <typename Exception> void throwOnAThread(const char* what)
{
    std::thread([what] { throw Exception(what); }).join();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    const std::string_view mode = argv[1];
    QCoreApplication app(argc, argv);
    CrashSentinel::install();
    if (mode == "fault") {
        writeThroughNull();
    } else if (mode == "exception") {
        throwOnAThread<std::logic_error>("x");
    } else if (mode == "exception-default-abort") {
        std::signal(SIGABRT, SIG_DFL);
        throwOnAThread<std::runtime_error>("zły stan dziennika");
    } else {
        return 2;
    }
    return 0;
}
