#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A wait of the installation flow: the continuation runs after the pause, on the main
// thread, while the window keeps drawing.
class Pause
{
public:
    virtual ~Pause() = default;
    virtual void after(int milliseconds, QObject* context, std::function<void()> next) = 0;
};

class TimerPause : public Pause
{
public:
    void after(int milliseconds, QObject* context, std::function<void()> next) override
    {
        QTimer::singleShot(milliseconds, context, std::move(next));
    }
};
