#pragma once

#include <QPointer>
#include <QWidget>

class AppState;
#include "Views3/MainWindow3.h"

// The application's one window: frameless, showing the onboarding while it is due and the
// main window afterwards, in the same window. Closing hides it; the program keeps running.
// Its edges resize it.
class ShellWindow3 : public QWidget
{
    Q_OBJECT
public:
    explicit ShellWindow3(AppState& app, QWidget* parent = nullptr);

    MainWindow3* mainWindow() const { return main_; }
    QWidget* content() const { return content_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showContent();
    void onActivated();

    AppState& app_;
    QPointer<QWidget> content_;
    QPointer<MainWindow3> main_;
};
