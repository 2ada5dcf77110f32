/*
 * Gathers running copies from two sources into one list. The workspace's applications go in first;
 * the process table then adds programs that the workspace did not report. The second pass looks at
 * the first one's results to avoid listing a pid twice, so their order matters.
 */
#include "RunningCopies.h"

#include "Platform/CompiledIdentity.h"
#include "Platform/ProcessTable.h"

#include <algorithm>

#include <unistd.h>

QList<Platform::RunningApplication> runningCopies(const QString& identifier)
{
    QList<Platform::RunningApplication> copies;
    for (const auto& application : Platform::workspace().runningApplications()) {
        if (application.bundleIdentifier == identifier)
            copies.append(application);
    }
    const qint32 self = qint32(::getpid());
    const uid_t user = ::getuid();
    for (const Platform::ProcessEntry& entry : Platform::processTable().processes()) {
        if (entry.pid == self || entry.user != user
            || std::any_of(copies.cbegin(), copies.cend(),
                [&entry](const auto& copy) { return copy.pid == entry.pid; }))
            continue;
        // The process's own program, also when the file at its path was replaced since.
        auto compiled
            = Platform::compiledBundleIdentifier("/proc/" + QByteArray::number(entry.pid) + "/exe");
        // The recorded path is tried only when the link under /proc yields no identifier.
        if (!compiled && entry.executable)
            compiled = Platform::compiledBundleIdentifier(*entry.executable);
        // An empty optional differs from any string, so a process without an identifier is skipped
        // here too.
        if (compiled != identifier)
            continue;
        Platform::RunningApplication copy;
        copy.bundleIdentifier = identifier;
        copy.pid = entry.pid;
        copy.startTime = entry.startTime;
        copies.append(copy);
    }
    return copies;
}
