#pragma once

#include <QObject>

#include <functional>

namespace Platform
{

// Listens to logind's PrepareForSleep on the system bus; false there means the system has
// just woken. Without a system bus it never fires.
class LogindWakeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit LogindWakeWatcher(std::function<void()> onWake);
    ~LogindWakeWatcher() override;

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    std::function<void()> onWake_;
    bool connected_ = false;
};

} // namespace Platform
