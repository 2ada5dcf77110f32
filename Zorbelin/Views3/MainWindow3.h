#pragma once

#include "Models/ActiveSheet.h"
#include "Models/ErrorReportRequest.h"
#include "Models/OV3Screen.h"
#include "Views3/Screens/ScreenContext.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AppState;
class ErrorReportCenter;
class MainWindowState;
class OV3Ambient;
class OV3ToastCenter;
class OV3ToastHost;
class OVInstantTooltipHost;
class SheetHost3;
class Sidebar3;
class TitleBar3;

// The main window's content once the onboarding is over: the title bar, the sidebar and the
// current screen, with the sheets and toasts over them. One screen view at a time: a change
// of screen builds the new one and discards the old one with its state.
class MainWindow3 : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow3(AppState& app, QWidget* parent = nullptr);
    // With the process's error-report centre replaced, as tests do.
    MainWindow3(AppState& app, ErrorReportCenter& reports, QWidget* parent = nullptr);
    ~MainWindow3() override;

    MainWindowState& state() const { return *state_; }
    OV3ToastCenter& toasts() const { return *toasts_; }
    ErrorReportCenter& reports() const { return reports_; }
    TitleBar3* titleBar() const { return titleBar_; }
    Sidebar3* sidebar() const { return sidebar_; }
    SheetHost3* sheets() const { return sheets_; }
    QWidget* currentScreen() const { return screen_; }
    OV3ToastHost* toastHost() const { return toastHost_; }
    OVInstantTooltipHost* tooltips() const { return tooltips_; }
    // The bottom layer, tinted with the current screen's theme.
    OV3Ambient* ambient() const { return ambient_; }
    // What each screen of this window is built with.
    ScreenContext screenContext() const;

    void applicationActivated();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Once the window is first active: the keyboard starts on the screen's first control.
    void placeFirstFocus();
    void focusScreensFirstControl();
    // The controls of the screen a Tab reaches, in the order it reaches them.
    QList<QWidget*> screenControls() const;
    // A control that had the focus was hidden, replaced or closed with its sheet.
    void focusLost(QWidget* old, QWidget* now);
    void showScreen();
    // Toasts over the sheets, the export progress over the toasts, tooltips over everything.
    void stackOverlays();
    void routeSheet();
    void routeReport();
    QWidget* sheetView(ActiveSheet sheet);

    AppState& app_;
    ErrorReportCenter& reports_;
    std::unique_ptr<MainWindowState> state_;
    std::unique_ptr<OV3ToastCenter> toasts_;
    OV3Ambient* ambient_ = nullptr;
    TitleBar3* titleBar_ = nullptr;
    Sidebar3* sidebar_ = nullptr;
    QWidget* screenArea_ = nullptr;
    QPointer<QWidget> screen_;
    SheetHost3* sheets_ = nullptr;
    OV3ToastHost* toastHost_ = nullptr;
    OVInstantTooltipHost* tooltips_ = nullptr;
    QWidget* exportHud_ = nullptr;

    bool contentShown_ = false;
    bool firstFocusPlaced_ = false;
    // A screen that came under the focus before it had a control: its first one takes it.
    QPointer<QWidget> focusAwaits_;
    std::optional<ErrorReportRequest> routedReport_;
};
