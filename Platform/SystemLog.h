#pragma once

#include "Platform/Seam.h"

#include <QString>

namespace Platform
{

// The system's own log, where every application-log line is mirrored.
class SystemLog
{
public:
    virtual ~SystemLog() = default;
    virtual void info(const QString& subsystem, const QString& category, const QString& line) = 0;
};

// syslog(3), facility "user", level "info".
class LinuxSystemLog : public SystemLog
{
public:
    void info(const QString& subsystem, const QString& category, const QString& line) override;
};

inline SystemLog& systemLog()
{
    return Seam<SystemLog>::get();
}

} // namespace Platform
