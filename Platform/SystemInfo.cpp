/*
 * Gathers facts about the machine from the kernel, sysfs and Qt, and keeps nothing in the object
 * between calls. A value that cannot be read comes back as an empty string, no value or zeros, so
 * callers must take those as unknown.
 */
#include "Platform/SystemInfo.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include <sys/utsname.h>
#include <unistd.h>

namespace Platform
{

template <> std::shared_ptr<SystemInfo> Seam<SystemInfo>::makeDefault()
{
    return std::make_shared<LinuxSystemInfo>();
}

QString LinuxSystemInfo::machine() const
{
    utsname name {};
    if (::uname(&name) != 0)
        return {};
    return QString::fromUtf8(name.machine);
}

std::optional<QString> LinuxSystemInfo::hardwareModel() const
{
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString model = QString::fromUtf8(file.readAll()).trimmed();
    // A readable file may still hold only whitespace, which counts as no model.
    if (model.isEmpty())
        return std::nullopt;
    return model;
}

OsVersion LinuxSystemInfo::osVersion() const
{
    // Only the leading numbers count: "6.8.0-45-generic" gives 6, 8, 0. A missing part is captured
    // as an empty string, which toInt turns into 0, so "6.8" also gives 6, 8, 0.
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto match = numbers.match(QSysInfo::kernelVersion());
    if (!match.hasMatch())
        return {};
    return { match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt() };
}

QString SystemInfo::systemLine() const
{
    const OsVersion os = osVersion();
    return QStringLiteral("macOS: %1.%2.%3").arg(os.major).arg(os.minor).arg(os.patch);
}

QString LinuxSystemInfo::systemLine() const
{
    // The kernel's version is no macOS version: the line names the system as it is.
    QString name = QSysInfo::prettyProductName();
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    return QStringLiteral("System: ") + name + QStringLiteral(", jądro Linux ")
        + QSysInfo::kernelVersion();
}

quint64 LinuxSystemInfo::physicalMemory() const
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which the unsigned casts below would turn into a huge size.
    // Each factor is widened before multiplying, so the product is computed in 64 bits.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return quint64(pages) * quint64(pageSize);
}

int LinuxSystemInfo::processorCount() const
{
    // Counts logical processors; Qt answers 1 when it cannot tell.
    return QThread::idealThreadCount();
}

QString LinuxSystemInfo::localeIdentifier() const
{
    return QLocale::system().name();
}

} // namespace Platform
