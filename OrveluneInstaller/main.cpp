/*
 * Starts the installer: it checks that there is a display, builds the flow with its helpers, and
 * shows the window that drives it. The flow and the window both receive the destination as a
 * function, so the folder is worked out whenever they ask and not once at the start. The event
 * loop then runs until the window asks to quit.
 */
#include "InstallEngine.h"
#include "InstallFlow.h"
#include "InstallerView.h"
#include "Pause.h"
#include "QuitAlert.h"

#include "Platform/MainBundle.h"
#include "Platform/Paths.h"
#include "Platform/PropertyList.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <cstdlib>

namespace
{

// The image the installer's own Info.plist names as its icon; none without one.
QString iconOf(const Platform::Bundle& bundle)
{
    const auto info = Platform::PropertyList::readFile(
        bundle.bundlePath() + QStringLiteral("/Contents/Info.plist"));
    if (!info || !bundle.resourcePath())
        return {};
    const auto name = (*info)[QStringLiteral("CFBundleIconFile")].toString();
    // A name with a slash could lead out of the resource folder, so it counts as no icon.
    if (!name || name->isEmpty() || name->contains(u'/'))
        return {};
    const QString path = *bundle.resourcePath() + u'/' + *name;
    return QFileInfo(path).isFile() ? path : QString();
}

QString destination()
{
    return InstallEngine::preferredDirectory(
        Platform::paths().system(QStringLiteral("/Applications")),
        Platform::paths().home() + QStringLiteral("/Applications"));
}

} // namespace

int main(int argc, char** argv)
{
    // Checked before QApplication is built, because Qt ends the process itself when it can't load
    // a platform. One non-empty variable of the three is enough to go on.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "OrveluneInstaller: brak ekranu. Uruchom pod xvfb-run.\n");
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    // The flow keeps company with pointers to these two and the window with a reference to the
    // flow. Locals are destroyed in reverse, so this order lets each outlive its user.
    TimerPause pause;
    MessageBoxQuitAlert alert;
    const Platform::Bundle& bundle = Platform::mainBundle();
    InstallFlow flow({ QStringLiteral(ORVELUNE_APPLICATION_IDENTIFIER), bundle.resourcePath(),
        destination, Platform::paths().home() + QStringLiteral("/.Trash"), &pause, &alert });
    InstallerView window(flow, destination, iconOf(bundle));
    window.setWindowTitle(QStringLiteral("Instalator Zorbelin"));
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
        QGuiApplication::primaryScreen()->availableGeometry()));
    QObject::connect(&window, &InstallerView::quitRequested, &app, &QApplication::quit);
    window.show();
    app.exec();
    return EXIT_SUCCESS;
}
