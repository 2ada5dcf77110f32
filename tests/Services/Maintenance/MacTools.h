/*
 * Supplies tests with a changeable table of Mac tool paths from which chosen tools can be left
 * out.
 */
#pragma once

#include "support/FakeToolPaths.h"

#include <QStringList>

#include <memory>

// A Mac with every tool of the internet check and repair at its usual place.
inline std::shared_ptr<FakeToolPaths> macTools(const QStringList& missing = {})
{
    auto tools = std::make_shared<FakeToolPaths>();
    for (const char* path : { "/bin/sh", "/usr/sbin/systemsetup", "/bin/launchctl",
             "/usr/sbin/networksetup", "/usr/sbin/arp", "/usr/sbin/scutil", "/usr/bin/dscacheutil",
             "/usr/bin/killall", "/sbin/route", "/usr/bin/sntp", "/sbin/ping", "/usr/bin/grep",
             "/usr/sbin/netstat", "/usr/libexec/ApplicationFirewall/socketfilterfw",
             "/usr/bin/curl", "/usr/bin/dig", "/usr/bin/profiles" }) {
        const QString tool = QString::fromLatin1(path);
        if (missing.contains(tool))
            continue;
        // A path and its executable mark are stored separately, so a test can later remove or
        // redirect one of them alone. A tool in missing gets neither.
        tools->tools.insert(tool, tool);
        tools->executables.insert(tool);
    }
    return tools;
}
