#pragma once

#include "Foundation/Clock.h"
#include "Platform/PowerSources.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class SerialQueue;

// Keeps battery-history.json while the application runs: a sample of the charge and the power
// source whenever BatteryHistory::minimalnyOdstep has passed since the newest one, samples
// older than BatteryHistory::okno dropped, the whole file replaced at once. The file is read,
// the battery measured and the file written on a thread of the recorder's own, so the window
// never waits on the disk. Nothing is written on a machine without a battery. Made and
// destroyed on the main thread.
class BatteryRecorder : public QObject
{
public:
    struct Services {
        // The system clock when none.
        Clock* clock = nullptr;
        // The process's power sources when none.
        std::shared_ptr<const Platform::PowerSources> sources;
        // The history's own file when empty.
        QString plik;
    };

    // How often the recorder looks. A quarter of the spacing, so a timer that fires a little
    // before the wall clock has moved on by the whole spacing delays that sample by seconds
    // instead of skipping it.
    static constexpr std::chrono::seconds interval { 30 };

    // Looks for the first time once the caller is back in the event loop.
    explicit BatteryRecorder(Services services, QObject* parent = nullptr);
    // Lets a write under way end.
    ~BatteryRecorder() override;

    // Waits until every look so far has ended and its sample is written.
    void flush();

private:
    struct Book;

    void look();

    Clock* clock_;
    std::shared_ptr<Book> book_;
    std::unique_ptr<SerialQueue> queue_;
    std::unique_ptr<Clock::Timer> timer_;
};
