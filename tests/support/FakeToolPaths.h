#pragma once

#include "Platform/ToolPaths.h"

#include <QMap>
#include <QSet>

// Tool locations a test chooses: a tool is present only when mapped, a file is executable
// only when listed.
class FakeToolPaths : public Platform::ToolPaths
{
public:
    QMap<QString, QString> tools;
    QSet<QString> executables;
    // This system's own tools by name.
    QMap<QString, QString> ownTools;

    std::optional<QString> tool(const QString& macPath) const override
    {
        if (!tools.contains(macPath))
            return std::nullopt;
        return tools.value(macPath);
    }
    bool isExecutable(const QString& path) const override { return executables.contains(path); }
    std::optional<QString> ownTool(const QString& name) const override
    {
        if (!ownTools.contains(name))
            return std::nullopt;
        return ownTools.value(name);
    }
};
