#include "Views3/MainWindow3.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "Zorbelin: brak ekranu (DISPLAY i WAYLAND_DISPLAY są puste).\n"
                     "Uruchom aplikację w sesji graficznej albo pod wirtualnym ekranem:\n"
                     "  xvfb-run -a build/Zorbelin/Zorbelin\n");
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorbelin"));
    QApplication::setOrganizationName(QStringLiteral("Orvelune"));

    MainWindow3 window;
    window.show();
    return app.exec();
}
