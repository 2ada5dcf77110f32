/*
 * Decides which row of the monitor's lists a process belongs to and whether that row may be quit.
 * describe turns an executable path into a key, a shown name and, for application bundles, the
 * bundle path for the icon; processes with equal keys share a row. canQuit judges by that key
 * alone, so the key prefixes "app-", "bin-" and "pid-" must stay the same in describe and
 * protectedKeys.
 */
#include "Services/Monitor/ProcessGrouping.h"

#include "Platform/DesktopProcesses.h"

#include <QFile>
#include <QFileInfo>

namespace ProcessGrouping
{

namespace
{

const QSet<QString> spotlight { QStringLiteral("mds"), QStringLiteral("mds_stores"),
    QStringLiteral("mdworker"), QStringLiteral("mdworker_shared") };

} // namespace

Description describe(const QString& path, qint32 pid, List list)
{
    // The first match is the outermost bundle, so a helper at
    // "/Applications/Foo.app/Contents/Helper.app/Contents/MacOS/Helper" counts under "app-foo".
    const qsizetype bundle = path.indexOf(QLatin1String(".app/"));
    if (bundle >= 0) {
        const QString appPath = path.left(bundle) + QStringLiteral(".app");
        const QString name = QFileInfo(appPath).fileName().remove(QStringLiteral(".app"));
        QString shown = name;
        if (!shown.isEmpty())
            shown[0] = shown[0].toUpper();
        // The key is lower-cased, so bundle names differing only in case share a row, as do copies
        // in different folders.
        return { QStringLiteral("app-") + name.toLower(), shown, appPath };
    }
    const QString last = path.section(QLatin1Char('/'), -1);
    // Without a file name the pid goes into the key, which keeps unrelated unnamed processes
    // apart.
    if (last.isEmpty())
        return { QStringLiteral("pid-") + QString::number(pid), QStringLiteral("Proces systemowy"),
            std::nullopt };
    // The memory list keeps a key per executable: "mds" and "mdworker" stay two rows with the same
    // shown name, while the processor list below merges them under "bin-spotlight".
    if (list == List::memory)
        return { QStringLiteral("bin-") + last, friendlyProcessName(last), std::nullopt };
    if (last == QLatin1String("kernel_task"))
        return { QStringLiteral("bin-kernel_task"), QStringLiteral("System (jądro)"),
            std::nullopt };
    if (last == QLatin1String("WindowServer"))
        return { QStringLiteral("bin-WindowServer"), QStringLiteral("System (okna)"),
            std::nullopt };
    if (spotlight.contains(last))
        return { QStringLiteral("bin-spotlight"), QStringLiteral("Spotlight (indeksowanie)"),
            std::nullopt };
    return { QStringLiteral("bin-") + last, last, std::nullopt };
}

QString friendlyProcessName(const QString& executable)
{
    if (executable == QLatin1String("kernel_task"))
        return QStringLiteral("System (jądro)");
    if (executable == QLatin1String("WindowServer"))
        return QStringLiteral("System (okna)");
    if (spotlight.contains(executable))
        return QStringLiteral("Spotlight (indeksowanie)");
    if (executable == QLatin1String("coreaudiod"))
        return QStringLiteral("System (dźwięk)");
    if (executable == QLatin1String("bluetoothd"))
        return QStringLiteral("Bluetooth");
    if (executable == QLatin1String("com.apple.WebKit.WebContent")
        || executable == QLatin1String("com.apple.WebKit.Networking")
        || executable == QLatin1String("com.apple.WebKit.GPU"))
        return QStringLiteral("Strony WWW (WebKit)");
    if (executable == QLatin1String("mysqld") || executable == QLatin1String("mariadbd")
        || executable == QLatin1String("postgres"))
        return QStringLiteral("Baza danych (") + executable + QLatin1Char(')');
    if (executable == QLatin1String("node"))
        return QStringLiteral("Node.js (proces w tle)");
    if (executable == QLatin1String("com.apple.Virtualization.VirtualMachine"))
        return QStringLiteral("Maszyna wirtualna");
    // An unlisted executable keeps its own name.
    return executable;
}

const QSet<QString>& protectedKeys()
{
    // Built once on first call and shared afterwards, so desktop process names are read a single
    // time.
    static const QSet<QString> keys = [] {
        QSet<QString> set { QStringLiteral("app-orvelune"), QStringLiteral("app-finder"),
            QStringLiteral("bin-kernel_task"), QStringLiteral("bin-WindowServer"),
            QStringLiteral("bin-launchd"), QStringLiteral("bin-loginwindow") };
        // This program as the lists see it, wherever it was started from.
        const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
        // An unreadable link adds nothing. The pid of 0 does not matter, since a path with a file
        // name never uses it.
        if (!self.isEmpty())
            set.insert(describe(self, 0, List::memory).key);
        for (const QString& name : Platform::desktopProcessNames())
            set.insert(QStringLiteral("bin-") + name);
        return set;
    }();
    return keys;
}

bool canQuit(const QString& key)
{
    // A "pid-" row has no known executable behind it, so it is refused without being listed.
    return !protectedKeys().contains(key) && !key.startsWith(QLatin1String("pid-"));
}

} // namespace ProcessGrouping
