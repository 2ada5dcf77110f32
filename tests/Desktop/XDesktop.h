#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// What the X server holds, read and moved with the desktop's own tools (xwininfo, xprop,
// xdotool), as a user's window manager and tray see the program: which windows it has
// mapped, where, at what size and with which size hints, and what lies inside the tray.
namespace XDesktop
{

struct Window {
    QString id;
    QString name;
    // WM_CLASS, instance and class.
    QStringList classes;
    // On the root window.
    QRect frame;
    // The classes of the windows it lies in, innermost first.
    QList<QStringList> ancestors;

    bool inside(const QString& className) const;
};

// A tool's standard output; empty when it could not run or failed.
QString tool(const QString& program, const QStringList& arguments);

// A window manager has taken the screen (it names its check window on the root).
bool windowManagerRunning();
// The tray's panel is on screen.
bool trayRunning();

// Every window on the server, the root's children first.
QList<Window> tree();
// The mapped windows of WM_CLASS `className` that the process `pid` made (its _NET_WM_PID).
QStringList visibleWindowsOf(qint64 pid, const QString& className = QStringLiteral("Zorbelin"));
// A window's frame on the root window; empty when it is gone.
QRect geometry(const QString& id);
// The minimum size the window asks of the window manager; empty when it asks none.
QSize minimumSize(const QString& id);
// Asks the window manager for a new size, as a user dragging the window's corner would.
void resize(const QString& id, const QSize& size);
void movePointer(const QPoint& to);
void click(const QPoint& at);

} // namespace XDesktop
