#pragma once

#include <QPointer>
#include <QWidget>

#include "Views3/MainWindow3.h"
#include "Views3/WindowControlsBar.h"

class AppState;

// The application's one window: frameless, showing the onboarding while it is due and the
// main window afterwards, in the same window. Closing hides it; the program keeps running.
// Its edges resize it. Its window buttons, a strip that moves it and the quit shortcut are
// there whatever it shows. Its last frame is remembered, as the system does for a document
// window, and a later start opens there; the launch's own rules (minimum size, kept on a
// screen) then apply to it.
class ShellWindow3 : public QWidget
{
    Q_OBJECT
public:
    // Where the window system would keep the frame in the user defaults.
    inline static const QString frameKey = QStringLiteral("NSWindow Frame Zorbelin");
    // What the onboarding and the main window need; the window adds its resize border.
    static constexpr QSize rootContentMinimum { 1024, 700 };
    // The band along each edge that resizes the window, outside the content.
    static constexpr int resizeMargin = 5;

    explicit ShellWindow3(AppState& app, QWidget* parent = nullptr);

    MainWindow3* mainWindow() const { return main_; }
    QWidget* content() const { return content_; }
    // The bare window strip over the onboarding; none while the main window's title bar is
    // shown.
    WindowControlsBar* controlsBar() const { return controls_; }

Q_SIGNALS:
    // The quit command (Ctrl+Q, or the title bar's menu); the entry point ends the program
    // on it, by the same way out as SIGTERM.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showContent();
    void onActivated();
    void rememberFrame();
    void connectWindowButtons(WindowControlsBar* bar);
    void placeControls();

    AppState& app_;
    QPointer<QWidget> content_;
    QPointer<MainWindow3> main_;
    QPointer<WindowControlsBar> controls_;
    bool shownOnce_ = false;
};
