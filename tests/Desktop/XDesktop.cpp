/*
 * Reads and drives the X server by running xprop, xwininfo and xdotool and parsing what they
 * print. Each query goes through tool, which turns a failed run into an empty string, so the
 * parsers find nothing and give empty results. tree lists the windows for trayRunning and
 * visibleWindowsOf, while geometry and minimumSize ask about one window by its id. Nothing is
 * cached: a window may move or vanish between two calls.
 */
#include "XDesktop.h"

#include <QProcess>
#include <QRegularExpression>

namespace XDesktop
{

bool Window::inside(const QString& className) const
{
    for (const QStringList& ancestor : ancestors) {
        if (ancestor.contains(className))
            return true;
    }
    return false;
}

// Blocks for up to 20 s. A program that cannot be started ends in the same empty result, as
// waitForFinished is false for it too.
QString tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool windowManagerRunning()
{
    // xprop prints "window id" only when the property is set on the root; otherwise it reports
    // that there is none.
    return tool(QStringLiteral("xprop"),
        { QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") })
        .contains(QStringLiteral("window id"));
}

bool trayRunning()
{
    for (const Window& window : tree()) {
        if (window.name == QStringLiteral("panel")
            && window.classes.contains(QStringLiteral("trayer")))
            return true;
    }
    return false;
}

// The pattern captures indentation, id, name, class list, width, height and the position on the
// root. The offset within the parent, right after the size, is matched but not captured. The
// sample line below gives a frame of 640×480 at (10, 20).
QList<Window> tree()
{
    // 0x600006 "Zorbelin": ("Zorbelin" "Zorbelin")  640x480+0+0  +10+20
    static const QRegularExpression line(QStringLiteral(
        R"x(^(\s*)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+?(-?\d+)\+?(-?\d+)\s*$)x"));
    static const QRegularExpression quoted(QStringLiteral(R"x("([^"]*)")x"));
    QList<Window> windows;
    // The classes of the open windows above the current line, by indentation.
    QList<QPair<int, QStringList>> open;
    const QString text
        = tool(QStringLiteral("xwininfo"), { QStringLiteral("-root"), QStringLiteral("-tree") });
    for (const QString& each : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(each);
        if (!match.hasMatch())
            continue;
        const int depth = int(match.captured(1).size());
        // Windows indented as far as this line or further are not its ancestors. With indentations
        // 5, 8, 8 the third line drops the second and keeps the first.
        while (!open.isEmpty() && open.last().first >= depth)
            open.removeLast();
        Window window;
        window.id = match.captured(2);
        window.name = match.captured(3);
        for (auto it = quoted.globalMatch(match.captured(4)); it.hasNext();)
            window.classes << it.next().captured(1);
        window.frame = QRect(match.captured(7).toInt(), match.captured(8).toInt(),
            match.captured(5).toInt(), match.captured(6).toInt());
        // The window itself is added to the open ones only after this, so it does not become its
        // own ancestor.
        for (auto it = open.crbegin(); it != open.crend(); ++it)
            window.ancestors << it->second;
        open.append({ depth, window.classes });
        windows << window;
    }
    return windows;
}

// The class is tested first because each window that passes costs up to two more tool runs. A
// window without _NET_WM_PID reads as process 0.
QStringList visibleWindowsOf(qint64 pid, const QString& className)
{
    static const QRegularExpression pidLine(QStringLiteral(R"(_NET_WM_PID\(CARDINAL\) = (\d+))"));
    QStringList found;
    for (const Window& window : tree()) {
        if (!window.classes.contains(className))
            continue;
        const QString owner = tool(QStringLiteral("xprop"),
            { QStringLiteral("-id"), window.id, QStringLiteral("_NET_WM_PID") });
        if (pidLine.match(owner).captured(1).toLongLong() != pid)
            continue;
        const QString state
            = tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), window.id });
        if (state.contains(QStringLiteral("Map State: IsViewable")))
            found << window.id;
    }
    return found;
}

QRect geometry(const QString& id)
{
    const QString text = tool(QStringLiteral("xwininfo"), { QStringLiteral("-id"), id });
    const auto number = [&](const QString& label) {
        // The match is case-sensitive, so the label "Width" does not catch the "Border width" that
        // xwininfo also prints. A label that is not found reads as 0.
        const QRegularExpression pattern(label + QStringLiteral(R"(:\s+(-?\d+))"));
        return pattern.match(text).captured(1).toInt();
    };
    if (text.isEmpty())
        return {};
    return { number(QStringLiteral("Absolute upper-left X")),
        number(QStringLiteral("Absolute upper-left Y")), number(QStringLiteral("Width")),
        number(QStringLiteral("Height")) };
}

QSize minimumSize(const QString& id)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(program specified minimum size: (\d+) by (\d+))"));
    const QRegularExpressionMatch match = pattern.match(tool(
        QStringLiteral("xprop"), { QStringLiteral("-id"), id, QStringLiteral("WM_NORMAL_HINTS") }));
    if (!match.hasMatch())
        return {};
    return { match.captured(1).toInt(), match.captured(2).toInt() };
}

// xdotool does not wait for the new size here, so a caller has to poll geometry until it changes.
void resize(const QString& id, const QSize& size)
{
    tool(QStringLiteral("xdotool"),
        { QStringLiteral("windowsize"), id, QString::number(size.width()),
            QString::number(size.height()) });
}

void movePointer(const QPoint& to)
{
    tool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()) });
}

// The move and the press of button 1 go in one xdotool run, in that order.
void click(const QPoint& at)
{
    tool(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
            QStringLiteral("click"), QStringLiteral("1") });
}

} // namespace XDesktop
