#include "Services/Monitor/TemperatureMonitor.h"

TemperatureMonitor& TemperatureMonitor::shared()
{
    static TemperatureMonitor* monitor = new TemperatureMonitor;
    return *monitor;
}

void TemperatureMonitor::syncStatusItem()
{
    Q_EMIT statusItemSynced();
}
