#pragma once

#include "App/MenuBarPanelWindow.h"
#include "DesignSystem3/Theme/OV3Styles.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class MenuBarBar3;
class MenuBarCard3;
class MenuBarPanelModel;
class OV3TextBlock;
class TemperatureMonitor;

// The menu-bar panel's content: a column of cards summing up the Mac (header with status,
// disk, memory, processor, fans, battery) over the footer's buttons. It redraws on every
// change of the monitor or the model; navigation leaves only through `open`.
class MenuBarPanel3 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int panelWidth = 360;

    MenuBarPanel3(TemperatureMonitor& monitor, MenuBarPanelModel& model,
        MenuBarPanelWindow::Open open, QWidget* parent = nullptr);
    ~MenuBarPanel3() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Figures;

    // A card of an orb, a title with its detail lines and, at the end, a button or a chevron.
    MenuBarCard3* makeCard(const QString& name, OV3::OrbStyle orbStyle, const QString& symbol,
        const QString& title, Figures& figures, QWidget* trailing, std::function<void()> action);
    void refresh();

    QPointer<TemperatureMonitor> monitor_;
    QPointer<MenuBarPanelModel> model_;
    MenuBarPanelWindow::Open open_;

    QWidget* header_ = nullptr;
    class StatusDot;
    StatusDot* statusDot_ = nullptr;
    OV3TextBlock* statusText_ = nullptr;
    MenuBarCard3* diskCard_ = nullptr;
    MenuBarCard3* memoryCard_ = nullptr;
    MenuBarCard3* processorCard_ = nullptr;
    MenuBarCard3* fansCard_ = nullptr;
    MenuBarCard3* batteryCard_ = nullptr;
    std::unique_ptr<Figures> disk_;
    std::unique_ptr<Figures> memory_;
    std::unique_ptr<Figures> processor_;
    std::unique_ptr<Figures> fans_;
    std::unique_ptr<Figures> battery_;
};
