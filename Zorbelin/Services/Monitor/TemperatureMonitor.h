#pragma once

#include <QObject>
#include <QPointer>

class AppState;

// The live system monitor. The shell hands it the application state so the menu-bar panel
// can open screens of the main window. Main thread only.
class TemperatureMonitor : public QObject
{
    Q_OBJECT
public:
    static TemperatureMonitor& shared();

    QPointer<AppState> appState;

    // Shows or removes the menu-bar temperatures by the user's setting. The status item
    // comes with the monitor subsystem; until then there is nothing to show or remove.
    void syncStatusItem();

Q_SIGNALS:
    void statusItemSynced();
};
