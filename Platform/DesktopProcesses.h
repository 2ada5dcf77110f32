#pragma once

#include <QStringList>

namespace Platform
{

// The programs that hold the user's session together on this system: ending one logs the
// user out or takes the screen, the sound or the bus with it, losing every unsaved document.
inline QStringList desktopProcessNames()
{
    return { QStringLiteral("systemd"), QStringLiteral("init"), QStringLiteral("Xwayland"),
        QStringLiteral("Xorg"), QStringLiteral("Xvfb"), QStringLiteral("gnome-shell"),
        QStringLiteral("gnome-session-binary"), QStringLiteral("mutter"),
        QStringLiteral("kwin_wayland"), QStringLiteral("kwin_x11"), QStringLiteral("plasmashell"),
        QStringLiteral("ksmserver"), QStringLiteral("xfwm4"), QStringLiteral("xfce4-session"),
        QStringLiteral("sway"), QStringLiteral("weston"), QStringLiteral("dbus-daemon"),
        QStringLiteral("dbus-broker"), QStringLiteral("pipewire"), QStringLiteral("wireplumber"),
        QStringLiteral("pulseaudio"), QStringLiteral("gdm"), QStringLiteral("sddm"),
        QStringLiteral("lightdm"), QStringLiteral("login"), QStringLiteral("sshd") };
}

} // namespace Platform
