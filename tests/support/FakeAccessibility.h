#pragma once

#include "Platform/Accessibility.h"

#include <QStringList>

#include <atomic>

// Reduce Motion and Low Power Mode as a test sets them; both may change between reads. The
// announcements asked for are kept in order.
class FakeAccessibility : public Platform::Accessibility
{
public:
    std::atomic<bool> reduce = false;
    std::atomic<bool> lowPower = false;

    bool reduceMotion() const override { return reduce; }
    bool lowPowerMode() const override { return lowPower; }
    void announce(const QString& message) override { announcements.append(message); }

    QStringList announcements;
};
