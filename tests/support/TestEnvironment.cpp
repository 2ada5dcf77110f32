/*
 * Creates the temporary root, derives the fake home and data folder from it, and points the
 * process environment there. The paths hang on g_root, which is empty until install() has run, so
 * install() must come before any use of them. It must also precede the QApplication, which reads
 * variables such as QT_QPA_PLATFORM when it is constructed.
 */
#include "support/TestEnvironment.h"

#include "support/TemporaryFolder.h"

#include <QDir>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include <sys/stat.h>

namespace
{
QString g_root;
}

namespace TestEnvironment
{

QString root()
{
    return g_root;
}

QString home()
{
    return g_root + QStringLiteral("/Users/tester");
}

QString dataFolder()
{
    return home() + QStringLiteral("/.local/share/Orvelune");
}

void install()
{
    // mkdtemp replaces the XXXXXX in this buffer, so from here on `pattern` holds the real path.
    QByteArray pattern = QDir::tempPath().toUtf8() + "/zorbelin-tests-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create the temporary test root");
    g_root = QString::fromUtf8(pattern);
    QDir().mkpath(home());
    // Qt makes a runtime folder in the shared temporary folder when none is named.
    const QByteArray runtime = pattern + "/run";
    ::mkdir(runtime.constData(), 0700);

    // A last argument of 1 replaces an inherited value; the 0 for QT_QPA_PLATFORM lets one set
    // outside win.
    const QByteArray homeBytes = home().toUtf8();
    ::setenv("HOME", homeBytes.constData(), 1);
    ::setenv("XDG_DATA_HOME", (homeBytes + "/.local/share").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (homeBytes + "/.config").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (homeBytes + "/.cache").constData(), 1);
    ::setenv("XDG_DESKTOP_DIR", (homeBytes + "/Desktop").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
    ::setenv("ZORBELIN_SYSTEM_ROOT", g_root.toUtf8().constData(), 1);
    ::setenv("TZ", "Europe/Warsaw", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::unsetenv("ORVELUNE_API_KEY");
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
    ::tzset();
}

void remove()
{
    // Guards the recursive removal: nothing is deleted before install() or when the root lacks the
    // test prefix.
    if (!g_root.isEmpty() && g_root.contains(QStringLiteral("zorbelin-tests-")))
        removeFolderByBytes(g_root);
}

} // namespace TestEnvironment
