/*
 * Runs a disk tool as a child process and returns what it printed, or none when it is not found or
 * does not succeed. SysfsDiskTools is the default behind the seam.
 */
#include "Platform/DiskTools.h"

#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"

namespace Platform
{

template <> std::shared_ptr<DiskTools> Seam<DiskTools>::makeDefault()
{
    return std::make_shared<SysfsDiskTools>();
}

// Only references are kept, so the runner and the paths must outlive this object.
ProcessDiskTools::ProcessDiskTools(ProcessRunner& runner, const ToolPaths& paths)
    : runner_(runner)
    , paths_(paths)
{
}

std::optional<QByteArray> ProcessDiskTools::run(
    const QString& tool, const QStringList& arguments) const
{
    const auto path = paths_.tool(tool);
    if (!path)
        return std::nullopt;
    const ProcessResult result = runner_.run(*path, arguments);
    if (!result.succeeded())
        return std::nullopt;
    return result.standardOutput;
}

} // namespace Platform
