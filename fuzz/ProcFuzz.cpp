#include "FuzzSupport.h"

#include "Platform/HostStatistics.h"
#include "Platform/ProcessTable.h"

// The readers of /proc and /sys/block: a tree of files (see FuzzSupport::placeTree) stands
// for /proc, with the processes as numbered folders, and for the block devices beside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Platform;
    const QString folder = FuzzSupport::freshFolder();
    FuzzSupport::placeTree(folder, FuzzSupport::bytes(data, size));
    const QString proc = folder + QStringLiteral("/proc");
    const LinuxProcessTable table(QFile::encodeName(proc));
    (void)table.processes(ProcessTable::Detail::footprint);
    (void)table.process(4242);
    const LinuxHostStatistics host(proc, folder + QStringLiteral("/block"));
    (void)host.vmStatistics();
    (void)host.cpuLoadTicks();
    return 0;
}
