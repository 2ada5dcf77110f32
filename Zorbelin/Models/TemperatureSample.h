#pragma once

#include <QDateTime>

// One point of a monitor history: degrees Celsius, or per cent of load.
struct TemperatureSample {
    QDateTime date;
    double value = 0;

    bool operator==(const TemperatureSample&) const = default;
};
