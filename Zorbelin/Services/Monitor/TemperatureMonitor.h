#pragma once

#include "Models/TemperatureReading.h"

#include <QObject>

#include <optional>

// The live system monitor. Its menu-bar panel opens screens of the main window through
// ScreenNavigator, which the application registers. Main thread only.
//
// The sensors come with the monitor subsystem; until then the reading holds no temperature
// and there are no memory figures.
class TemperatureMonitor : public QObject
{
    Q_OBJECT
public:
    static TemperatureMonitor& shared();

    const TemperatureReading& reading() const { return reading_; }
    const std::optional<MemoryReading>& memory() const { return memory_; }

    // Shows or removes the menu-bar temperatures by the user's setting. The status item
    // comes with the monitor subsystem; until then there is nothing to show or remove.
    void syncStatusItem();

Q_SIGNALS:
    void statusItemSynced();
    // reading() or memory() changed.
    void readingChanged();

private:
    TemperatureReading reading_;
    std::optional<MemoryReading> memory_;
};
