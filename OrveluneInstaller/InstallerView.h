#pragma once

#include <QWidget>

#include <functional>

class InstallFlow;
class MainButton;
class QLabel;

// The installer's window: what the installation flow's state and the destination folder
// show now, and the one button that starts a run, retries the start or quits. The title
// and the location note read the disk whenever the state changes and whenever the window
// is shown or activated. Fixed at 520 × 480.
class InstallerView : public QWidget
{
    Q_OBJECT
public:
    // `destination` is the folder that receives the application, asked at each redraw;
    // `icon` the image file of the installer's icon, empty for none.
    InstallerView(InstallFlow& flow, std::function<QString()> destination, const QString& icon,
        QWidget* parent = nullptr);

    static constexpr int kWidth = 520;
    static constexpr int kHeight = 480;

Q_SIGNALS:
    // "Zamknij instalator" was pressed.
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void press();

    InstallFlow& flow_;
    std::function<QString()> destination_;
    QLabel* title_;
    QLabel* explanation_;
    QLabel* location_;
    QLabel* settingsNote_;
    QWidget* progress_;
    QLabel* failure_;
    MainButton* button_;
};
