#pragma once

#include <QObject>

// The live system monitor. Its menu-bar panel opens screens of the main window through
// ScreenNavigator, which the application registers. Main thread only.
class TemperatureMonitor : public QObject
{
    Q_OBJECT
public:
    static TemperatureMonitor& shared();

    // Shows or removes the menu-bar temperatures by the user's setting. The status item
    // comes with the monitor subsystem; until then there is nothing to show or remove.
    void syncStatusItem();

Q_SIGNALS:
    void statusItemSynced();
};
