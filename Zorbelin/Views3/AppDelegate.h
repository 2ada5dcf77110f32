#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class Clock;
class QWidget;

// Prepares the process after launch and brings the main window forward, at launch and each
// time a second start of the program asks for it (as a Dock click would). Main thread only.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    struct Steps {
        // Each launch step in its order; the defaults are the application's services.
        std::function<void()> installNotificationDelegate;
        std::function<void()> startErrorReports;
        std::function<void()> prewarmStartupOwners;
        std::function<void()> applyIcon;
        static Steps defaults();
    };

    static constexpr int maxRetries = 10;
    inline static const QString sizedOnceKey = QStringLiteral("orvelune.windowSizedOnce");

    explicit AppDelegate(Clock& clock, Steps steps = Steps::defaults(), QObject* parent = nullptr);

    // How the program came up: by the user, or quietly at login, when no window opens until
    // the user asks for one (the status item's panel, a second start).
    enum class Launch { shown, quiet };

    void applicationDidFinishLaunching(Launch launch = Launch::shown);
    // A new search: 0.15 s after the call, then every 0.25 s while no window exists.
    void showMainWindow(int retry = 0);

    // The real windows that qualify: no dialogs, tool windows, pop-ups or tooltips.
    static QList<QWidget*> mainWindows();
    // The window icon's pictures from an image file, largest first, at the sides a window
    // manager shows; none when the file does not load.
    static QList<QImage> windowIconImages(const QString& path);
    // Title, size rules and placement of one window.
    void prepareMainWindow(QWidget* window);

private:
    Clock& clock_;
    Steps steps_;
};
