#pragma once

#include "App/MenuBarPanelModel.h"
#include "App/MenuBarPanelWindow.h"

#include <QList>
#include <QObject>

// A panel window without widgets: it records where it was shown, what the model held when
// the view was built, and whether a view exists. Objects in `inside` stand for the panel's
// own widgets.
class FakeMenuBarPanelWindow : public MenuBarPanelWindow
{
public:
    void show(const QRect& anchor, TemperatureMonitor&, MenuBarPanelModel& model,
        Open openAction) override
    {
        shown = true;
        hasView = true;
        anchors << anchor;
        diskTotalAtShow << model.diskTotal();
        open = std::move(openAction);
    }
    bool isShown() const override { return shown; }
    void hide() override { shown = false; }
    void dropView() override
    {
        hasView = false;
        open = {};
    }
    bool holds(const QObject* target) const override { return inside.contains(target); }

    bool shown = false;
    bool hasView = false;
    QList<QRect> anchors;
    QList<qint64> diskTotalAtShow;
    Open open;
    QList<const QObject*> inside;
};
