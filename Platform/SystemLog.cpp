/*
 * Writes each line to syslog as UTF-8, in the form "subsystem[category] line".
 */
#include "Platform/SystemLog.h"

#include <syslog.h>

namespace Platform
{

template <> std::shared_ptr<SystemLog> Seam<SystemLog>::makeDefault()
{
    return std::make_shared<LinuxSystemLog>();
}

void LinuxSystemLog::info(const QString& subsystem, const QString& category, const QString& line)
{
    // The text is passed as an argument to "%s", so percent signs stay literal.
    const QByteArray text
        = (subsystem + QLatin1Char('[') + category + QLatin1String("] ") + line).toUtf8();
    ::syslog(LOG_USER | LOG_INFO, "%s", text.constData());
}

} // namespace Platform
