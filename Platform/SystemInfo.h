#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>

namespace Platform
{

struct OsVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool operator==(const OsVersion&) const = default;
};

// What uname, sysctl and the process information tell about the machine. Injectable,
// because behaviour depends on the machine name ("arm…" is Apple silicon).
class SystemInfo
{
public:
    virtual ~SystemInfo() = default;

    // The machine field of uname ("arm64", "x86_64", "aarch64").
    virtual QString machine() const = 0;
    // The hardware model ("hw.model"); none when it cannot be read.
    virtual std::optional<QString> hardwareModel() const = 0;
    virtual OsVersion osVersion() const = 0;
    // The system by its name and version, as the diagnostics write it: a Mac's "macOS: 14.5.0"
    // from osVersion; elsewhere the system's own name with its kernel.
    virtual QString systemLine() const;
    virtual quint64 physicalMemory() const = 0;
    virtual int processorCount() const = 0;
    // The identifier of the current locale ("pl_PL").
    virtual QString localeIdentifier() const = 0;
};

// uname, /proc, the DMI product name and QLocale.
class LinuxSystemInfo : public SystemInfo
{
public:
    QString machine() const override;
    std::optional<QString> hardwareModel() const override;
    OsVersion osVersion() const override;
    // "System: <the distribution's name>, jądro Linux <version>".
    QString systemLine() const override;
    quint64 physicalMemory() const override;
    int processorCount() const override;
    QString localeIdentifier() const override;
};

inline SystemInfo& systemInfo()
{
    return Seam<SystemInfo>::get();
}

} // namespace Platform
